// The anchor cell that ties a frame to the text, and the frame's offset from its position base.

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/edit/HeldPositions.h"
#include "layout/flow/Redraw.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/FrameMoves.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/LineGeometry.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/text/LineList.h"

namespace
{
// Where the frame's anchor belongs as the frame stands now.
std::optional<CTextPos> FindAnchorPlace(const CFrame& frame)
{
    const std::optional<CTextPos> position = frame.FindAnchorPosition(frame.GetPlacement());
    if (position && frame.IsFloating())
        return CTextPos(position->line->GetParagraphStartInList(), 0);
    return position;
}

bool IsAnchorOf(CTavoWordDoc& document, const CTextPos& position, const CFrame& frame)
{
    const CCharCell* cell = position.GetCell();
    return cell && cell->code == ToAnchorId(frame.GetId()) &&
           cell->GetKind(document.GetCharFormats()) == CellKind::Anchor;
}

// Typing may have moved the cell since the frame was last told where it is.
std::optional<CTextPos> FindOwnAnchor(CTavoWordDoc& document, const CFrame& frame)
{
    const CTextPos recorded(frame.GetAnchorLine(), frame.GetAnchorIndex());
    if (!recorded.line)
        return std::nullopt;
    if (IsAnchorOf(document, recorded, frame))
        return recorded;
    const std::optional<CTextPos> found = LocateAnchor(document, frame);
    return found && IsAnchorOf(document, *found, frame) ? found : std::nullopt;
}

// After a cell came or went at the place: the later anchors learn their indexes, and the caret keeps its character.
void FollowShiftedCells(CTavoWordDoc& document, const CTextPos& place, int shift)
{
    CLine& line = *place.line;
    for (int index = place.offset; index < line.GetCellCount(); ++index)
    {
        const CCharCell& cell = line.GetCells()[index];
        if (cell.GetKind(document.GetCharFormats()) != CellKind::Anchor)
            continue;
        if (CFrame* frame = cell.GetObjectFrame(document))
            frame->SetAnchor(&line, index);
    }
    MoveHeldPositions(&document.GetCaret(), [&](CTextPos held) {
        if (held.line == &line && held.offset > place.offset)
            held.offset += shift;
        return held;
    });
}

// Along the lines and across them.
CPoint GetOffsetFromParagraph(const CFrame& frame, const CLine& anchorLine, const CFrame& textFrame)
{
    CPoint offset = PageToFlow(textFrame, frame.GetRect()).TopLeft();
    const CTavoWordDoc* document = textFrame.GetDocument();
    if (const CLine* before = anchorLine.GetParagraphStartInList()->GetPrev())
        offset.y -= before->GetY() + (document ? GetLineSpacingBelow(*document, *before) : 0);
    if (frame.GetFloatAlign() != FloatAlign::ByOffset)
        (textFrame.IsVertical() ? offset.x : offset.y) = 0;
    return offset;
}

// A frame that its paragraph carried into a column further right may stand short of its offset, kept on the paper.
// The offset across stays the one the frame was given, so that it comes back to its place when the paragraph does.
CPoint KeepOffsetAcross(const CFrame& frame, const CLine& anchorLine, CPoint offset)
{
    const bool alongLines = !anchorLine.GetFrame()->IsVertical() && frame.GetFloatAlign() == FloatAlign::ByOffset;
    if (alongLines && anchorLine.GetAnchoredFrameRect(frame).left == frame.GetRect().left)
        offset.x = frame.GetOffset().x;
    return offset;
}

// None for a paragraph, whose place only layout knows. A frame placed by the margins measures from the page's
// margins, not from the body area: that area moves when a header is added or removed, and the frame would move with
// it although its stored offset did not change.
std::optional<CPoint> GetBaseCorner(const CFrame& frame)
{
    if (frame.GetPositionBase() == PositionBase::Page)
        return CPoint();
    if (frame.GetPositionBase() == PositionBase::Margin && frame.GetPage())
        return frame.GetPage()->GetColumns().GetMargins().TopLeft();
    return std::nullopt;
}
} // namespace

std::optional<CTextPos> CFrame::FindAnchorPosition(FramePlacement placement) const
{
    CPage* page = GetPage();
    if (!page || !page->GetDocument())
        return std::nullopt;
    CCmdEngine& engine = page->GetDocument()->GetEngine();
    const bool skipTables = placement == FramePlacement::Floating;

    CPoint corner = GetRect().TopLeft();
    CFrame* textFrame = engine.TextFrameAtPagePoint(*page, *this, corner, skipTables);
    if (textFrame && textFrame->IsVertical())
    {
        corner.x = GetRect().right;
        textFrame = engine.TextFrameAtPagePoint(*page, *this, corner, skipTables);
    }
    if (!textFrame)
        return std::nullopt;
    return engine.PositionFromPoint(*textFrame, engine.PageToClientPoint(*page, corner), true);
}

bool CFrame::AttachAnchor()
{
    const std::optional<CTextPos> place = FindAnchorPlace(*this);
    if (!place)
        return false;

    CTavoWordDoc& document = *GetDocument();
    CLine& line = *place->line;
    const int formatIndex = line.GetFirstCell() ? line.GetFirstCell()->formatIndex : 0;
    line.InsertZeroWidthCell(place->offset,
                             MakeCharCell(document.GetCharFormats(), ToAnchorId(m_id), formatIndex, CellKind::Anchor));
    line.SetFlag(LineFlag::HasAnchors);
    if (IsInline())
        line.MarkForLayout();
    FollowShiftedCells(document, *place, 1);
    SetAnchor(&line, place->offset);
    return true;
}

void CFrame::DetachAnchor()
{
    CTavoWordDoc* document = GetDocument();
    const std::optional<CTextPos> anchor = document ? FindOwnAnchor(*document, *this) : std::nullopt;
    if (!anchor)
        return;

    anchor->line->RemoveZeroWidthCell(anchor->offset);
    anchor->line->MarkForLayout();
    FollowShiftedCells(*document, *anchor, -1);
    SetAnchor(nullptr);
    RedrawLineRange(*document, anchor->line, anchor->line);
}

bool CFrame::IsAnchorStale() const
{
    const std::optional<CTextPos> place = FindAnchorPlace(*this);
    return !place || place->line != GetAnchorLine();
}

void CFrame::UpdateAnchorOffset()
{
    if (IsInline())
        return;
    const CLine* line = GetAnchorLine();
    if (const std::optional<CPoint> base = GetBaseCorner(*this))
        SetOffset(CPoint(GetRect().TopLeft() - *base));
    else if (GetPositionBase() == PositionBase::Paragraph && line && line->GetFrame())
        SetOffset(KeepOffsetAcross(*this, *line, GetOffsetFromParagraph(*this, *line, *line->GetFrame())));
}

void CFrame::RepositionFromOffset()
{
    const std::optional<CPoint> base = GetBaseCorner(*this);
    if (!base)
        return;
    const CSize move = *base + GetOffset() - GetRect().TopLeft();
    if (GetPage() && GetDocument())
        MoveFrame(*GetDocument(), *GetPage(), *this, move.cx, move.cy);
    else
        MoveTo(GetRect() + move);

    // It may now stand beside an earlier paragraph.
    if (move.cy < 0 && IsFloating())
    {
        DetachAnchor();
        AttachAnchor();
    }
}

int CFrame::GetFloatingObjectsBottom() const
{
    CTavoWordDoc* document = GetDocument();
    if (!document || !GetLines() || IsVertical())
        return 0;

    int bottom = 0;
    for (const CLine& line : *GetLines())
    {
        if (!line.HasFlag(LineFlag::HasAnchors))
            continue;
        const int top = line.GetY() - line.GetAscent() - line.GetDescent();
        for (const CCharCell& cell : line.GetCells())
        {
            const CFrame* frame = cell.IsAnchor() ? cell.GetObjectFrame(*document) : nullptr;
            if (frame && frame->GetPositionBase() == PositionBase::Paragraph &&
                frame->GetFloatAlign() != FloatAlign::ByOffset)
                bottom = std::max(bottom, top + frame->GetHeight());
        }
    }
    return bottom;
}
