// Web layout has one endless page, so for its duration the floating frames are positioned from their paragraphs.

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "layout/measure/LineGeometry.h"
#include "model/page/Page.h"
#include "model/text/LineList.h"

namespace
{
CLine* FindAnchorLine(const CFrame& frame)
{
    if (CLine* line = frame.GetAnchorLine())
        return line;
    return frame.FindAnchorPosition(FramePlacement::Floating).value_or(CTextPos()).line;
}

// Along the lines and across them, measured as layout places a frame from its paragraph: from the foot of the line
// before it, with that line's spacing below. Measured from the paragraph's own line instead, the frame would stand
// higher by that line's height in web layout, and a page written from there would carry it so.
CPoint GetOffsetFromParagraph(const CTavoWordDoc& document, const CFrame& frame, const CLine& paragraph)
{
    const CFrame& column = *paragraph.GetFrame();
    const CRect& outer = column.GetRect();
    const CRect& rect = frame.GetRect();
    const CLine* before = paragraph.GetPrev();
    const int paragraphTop = before ? before->GetY() + GetLineSpacingBelow(document, *before) : 0;
    if (column.IsVertical())
        return CPoint(rect.top - outer.top - column.GetInsets().top, outer.right - rect.right - paragraphTop);
    return CPoint(rect.left - outer.left, rect.top - outer.top - paragraphTop);
}

void RebaseToParagraph(const CTavoWordDoc& document, CFrame& frame, const CLine* firstLine)
{
    const CLine* anchor = FindAnchorLine(frame);
    if (!anchor || !anchor->GetFrame())
        return;
    const CLine& paragraph = *anchor->GetParagraphStartInList();
    CPoint offset = GetOffsetFromParagraph(document, frame, paragraph);
    if (offset.y < 0 && &paragraph != firstLine)
        offset.y = 0;

    const bool isPageBased = frame.GetPositionBase() == PositionBase::Page;
    if (isPageBased)
        frame.SetSavedOffset(frame.GetOffset());
    frame.SetFlag(isPageBased ? FrameFlag::RebasedFromPage : FrameFlag::RebasedFromMargin);
    frame.SetOffset(offset);
    frame.SetPositionBase(PositionBase::Paragraph);
}

void RestorePageBase(CFrame& frame)
{
    const CPoint saved = frame.GetSavedOffset();
    frame.SetOffset(saved.x == CFrame::kNoSavedOffset.x ? frame.GetRect().TopLeft() : saved);
    frame.SetPositionBase(PositionBase::Page);
    frame.ClearFlag(FrameFlag::RebasedFromPage);
    if (CLine* anchor = frame.GetAnchorLine())
        anchor->MarkForLayout();
}

void RestoreMarginBase(CFrame& frame)
{
    if (const CPage* page = frame.GetPage())
        frame.SetOffset(CPoint(frame.GetRect().TopLeft() - page->GetBodyRect().TopLeft()));
    frame.SetPositionBase(PositionBase::Margin);
    frame.ClearFlag(FrameFlag::RebasedFromMargin);
}
} // namespace

void CTavoWordDoc::EnterWebLayout()
{
    if (!IsWebLayout())
    {
        RebaseFramesToParagraphs();
        m_engine->SetWebMode(true);
    }
    m_engine->FitWebPageWidth(true);
}

void CTavoWordDoc::LeaveWebLayout()
{
    if (!IsWebLayout())
        return;
    m_engine->SetWebMode(false);
    RestoreFramePositionBase();
}

void CTavoWordDoc::RebaseFramesToParagraphs()
{
    if (m_floatingFrames->IsEmpty())
        return;
    LinkAnchorFrames();
    const CLine* firstLine = GetFirstLine();
    for (CFrame& frame : *m_floatingFrames)
    {
        if (frame.IsFloating() && frame.GetPositionBase() != PositionBase::Paragraph)
            RebaseToParagraph(*this, frame, firstLine);
    }
}

void CTavoWordDoc::RestoreFramePositionBase()
{
    for (CFrame& frame : *m_floatingFrames)
    {
        if (frame.GetPositionBase() != PositionBase::Paragraph)
            continue;
        if (frame.HasFlag(FrameFlag::RebasedFromPage))
            RestorePageBase(frame);
        else if (frame.HasFlag(FrameFlag::RebasedFromMargin))
            RestoreMarginBase(frame);
    }
}

void CTavoWordDoc::LinkAnchorFrames()
{
    for (CLine* line = GetFirstLine(); line; line = CLineList::GetNextLine(line))
    {
        if (!line->IsDirty())
            continue;
        for (int index = 0; index < line->GetCellCount(); ++index)
        {
            const CCharCell& cell = line->GetCells()[index];
            if (cell.GetKind(*m_charFormats) != CellKind::Anchor)
                continue;
            if (CFrame* frame = cell.GetObjectFrame(*this))
                frame->SetAnchor(line, index);
        }
    }
}
