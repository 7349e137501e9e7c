#pragma once

#include "framework/window/Dialog.h"

class CLine;
class CTavoWordDoc;
enum class NoteTarget;

// The modeless dialog that goes to a page, a line, a note, a bookmark, a link or an object.
class CDlgGoTo : public CDialog
{
public:
    explicit CDlgGoTo(CTavoWordDoc& doc);

    // Creates the window when there is none, and shows it; false when the window cannot be made.
    bool ShowModeless(CWindow parent);

    enum class Target
    {
        Page,
        Line,
        Footnote,
        Endnote,
        FootnoteLine,
        EndnoteLine,
        Bookmark,
        Hyperlink,
        Table,
        Picture,
        Shape,
        TextBox,
    };
    static constexpr int kTargetCount = 12;

protected:
    // The dialog stays open while the user works in another editor: its own document is the current one.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    DECLARE_MESSAGE_MAP()

private:
    void OnTargetChange();
    void OnNumberChange();
    void OnPrevious();
    void RefreshLayout();
    void RefreshStatus();
    Target GetTarget() const;
    // Every move starts from a caret, at the caret end of any selection.
    void CollapseSelection();
    // Moves by the entry; false when there is no such item.
    bool GoForward();
    bool GoBack();
    bool GoToLine(int number, int sign);
    bool GoToNoteMark(NoteTarget target, bool forward);
    std::pair<CLine*, int> GetFieldSearchStart(int sign) const;
    bool GoToFieldMarker(int count, int sign);
    bool GoToObject(int count, int sign, bool forward);
    void ShowFailure() const;

    CTavoWordDoc& m_doc;
};
