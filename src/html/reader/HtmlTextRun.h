#pragma once

#include "html/tree/HtmlElement.h"
#include "html/tree/HtmlTextBuffer.h"

class CFrame;

// The characters of the tree: what the reader collects between tags, a line break (U+000B, for br), or the escaped
// text of the export.
class CHtmlTextRun : public CHtmlElement
{
public:
    // The line-break character that br becomes.
    static constexpr wchar_t kLineBreak = 0x000B;

    explicit CHtmlTextRun(const CHtmlTextBuffer* source = nullptr);
    explicit CHtmlTextRun(std::wstring_view source);
    ~CHtmlTextRun() override;

    // The characters unchanged: whoever filled the run escaped them.
    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;

    CHtmlTextBuffer& GetText() { return m_text; }
    const CHtmlTextBuffer& GetText() const { return m_text; }
    // Blanks are space, carriage return, line feed and tab.
    void TrimLeadingBlanks();
    void TrimTrailingBlanks();
    static bool IsBlank(wchar_t unit) { return unit == L' ' || unit == L'\r' || unit == L'\n' || unit == L'\t'; }
    // At the caret, in the caret's format; the frame is not used.
    void InsertIntoDocument(CTavoWordDoc* document, CFrame* frame);

    // Read inside PRE, XMP, LISTING or PLAINTEXT: its blanks and tabs stay, and it is set in a fixed-pitch face.
    bool preformatted = false;
    // The first text of a PRE or XMP block, which begins a line of its own.
    bool startsBlock = false;
    // Read inside CODE, KBD, SAMP or TT: set in the fixed-pitch face, its blanks collapsed as usual.
    bool fixedPitch = false;

private:
    CHtmlTextBuffer m_text;
};

// The export's line break: it writes a br tag.
class CHtmlLineBreak : public CHtmlElement
{
public:
    CHtmlLineBreak() : CHtmlElement(HtmlElementKind::LineBreak) {}
    ~CHtmlLineBreak() override;

    void WriteHtml(CHtmlMemFile& out, CTavoWordDoc* document, CHtmlDoc* html, int reserved) override;
};

// The last frame of the last page that has one, in the pages of the current layout; where text at the end of the
// document goes. Null when no page has a frame.
CFrame* GetLastPageFrame(CTavoWordDoc* document);

// Puts the caret before the final cell of the frame's text; a page body stands for the last frame of the last page.
// Nothing happens inside a field, or for a frame that holds no text.
void MoveCaretToFrameEnd(CTavoWordDoc* document, CFrame* frame);

// Whether the caret stands at the start of its line but for the start or end marks of forms, which show nothing, and
// a list item's bullet or number: a block or list item begins there without a line of its own.
bool IsCaretAtVisibleLineStart(const CTavoWordDoc& document);
