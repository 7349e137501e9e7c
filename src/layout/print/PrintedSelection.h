#pragma once

#include "framework/core/ScopeGuard.h"
#include "layout/edit/ParagraphOffset.h"
#include "model/frame/Frame.h"

// While it lives, the selection of a document can be printed by itself: selected body text stands on pages of its
// own, and a text box with selected text holds nothing else and is the selected frame. The views do not paint
// meanwhile.
class CPrintedSelection
{
public:
    // Frames are selected, or text of a page body or a text box.
    static bool Exists(const CTavoWordDoc& doc);

    // The selection must exist.
    explicit CPrintedSelection(CTavoWordDoc& doc);
    CPrintedSelection(const CPrintedSelection&) = delete;
    CPrintedSelection& operator=(const CPrintedSelection&) = delete;
    ~CPrintedSelection();

    int GetFirstPage() const { return m_firstPage; }
    int GetLastPage() const { return m_lastPage; }

private:
    // Places in the body text.
    struct Span
    {
        ParagraphOffset start;
        ParagraphOffset end;
        bool caretAtStart = false; // the selection was made backwards
    };

    CTextPos Resolve(ParagraphOffset place) const;
    ParagraphOffset GetClosingBreak() const;
    void LayOutBodyFrom(const CLine& line) const;
    void IsolateBodyText();
    void RestoreBodyText();
    void IsolateBoxText(CFrame& box);
    void RestoreBoxText();

    CTavoWordDoc& m_doc;
    CScopedValue<bool> m_redrawSuspended;
    std::optional<Span> m_bodyText;
    CFrame* m_box = nullptr;
    FrameContent m_boxContent;
    int m_firstPage = 1;
    int m_lastPage = 1;
};
