#include "html/reader/HtmlTextRun.h"

#include "html/reader/HtmlTagTable.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "html/forms/HtmlExtendTag.h"
#include "html/tree/HtmlMemFile.h"
#include "model/frame/Frame.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"

CHtmlTextRun::CHtmlTextRun(const CHtmlTextBuffer* source)
    : CHtmlElement(HtmlElementKind::TextRun), m_text(source ? source->View() : std::wstring_view())
{
}

CHtmlTextRun::CHtmlTextRun(std::wstring_view source) : CHtmlElement(HtmlElementKind::TextRun), m_text(source) {}

CHtmlTextRun::~CHtmlTextRun() = default;

CHtmlLineBreak::~CHtmlLineBreak() = default;

void CHtmlTextRun::WriteHtml(CHtmlMemFile& out, CTavoWordDoc*, CHtmlDoc*, int)
{
    out.WriteString(m_text.View());
}

void CHtmlTextRun::TrimLeadingBlanks()
{
    const std::wstring_view text = m_text.View();
    const auto kept = std::ranges::find_if_not(text, IsBlank);
    if (kept == text.begin())
        return;
    const std::wstring rest(kept, text.end());
    m_text.Clear();
    m_text.AppendString(rest);
}

void CHtmlTextRun::TrimTrailingBlanks()
{
    int length = m_text.GetLength();
    while (length > 0 && IsBlank(m_text.CharAt(length - 1)))
        --length;
    m_text.Truncate(length);
}

void CHtmlTextRun::InsertIntoDocument(CTavoWordDoc* document, CFrame*)
{
    if (!document || m_text.IsEmpty())
        return;
    const bool startsWithLineFeed = m_text.CharAt(0) == L'\n';
    InsertOptions options;
    options.relayout = startsWithLineFeed;
    options.inputField = document->IsCaretInField();
    document->GetEngine().InsertText(m_text.View(), options);
}

void CHtmlLineBreak::WriteHtml(CHtmlMemFile& out, CTavoWordDoc*, CHtmlDoc*, int)
{
    WriteStartTag(out, static_cast<int>(HtmlTagId::Br), nullptr);
}

CFrame* GetLastPageFrame(CTavoWordDoc* document)
{
    if (!document)
        return nullptr;
    const CPageArray& pages = document->GetActivePages();
    for (int number = pages.GetCount(); number >= 1; --number)
    {
        if (CFrame* frame = pages.GetPage(number)->GetBodyFrames().GetTail())
            return frame;
    }
    return nullptr;
}

void MoveCaretToFrameEnd(CTavoWordDoc* document, CFrame* frame)
{
    if (!document || document->IsCaretInField())
        return;
    if (frame && frame->GetType() == CFrameType::Body)
        frame = GetLastPageFrame(document);
    if (!frame || !frame->HasTextLines() || !frame->GetLines())
        return;
    CLine* last = frame->GetLines()->GetTail();
    if (!last)
        return;
    document->GetCaret().MoveTo(last, std::max(last->GetCellCount() - 1, 0), std::nullopt);
}

bool IsCaretAtVisibleLineStart(const CTavoWordDoc& document)
{
    const CCaret& caret = document.GetCaret();
    const CLine* line = caret.GetLine();
    if (!line)
        return caret.GetOffset() == 0;
    const CCharFormatTable& formats = document.GetCharFormats();
    for (int index = 0; index < caret.GetOffset() && index < line->GetCellCount(); ++index)
    {
        const CCharCell& cell = line->GetCells()[index];
        // A list item's bullet or number stands before its first block, on the same line.
        if (cell.IsListNumber())
            continue;
        if (formats.GetAt(cell.formatIndex).kind != CellKind::Anchor)
            return false;
        const CFrame* frame = document.GetFloatingFrames().FindByIdDeep(cell.code);
        const CHtmlExtendTag* tag = frame ? frame->GetHtmlTag() : nullptr;
        // A kept script shows nothing either.
        const bool script = tag && tag->GetTagName() && EqualsNoCase(*tag->GetTagName(), L"script");
        if (!tag || ((tag->GetFlags() & kExtendTagForm) == 0 && !script))
            return false;
    }
    return true;
}
