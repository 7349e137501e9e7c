#include "layout/frames/FrameMoves.h"

#include "drawing/figure/DrawLine.h"
#include "framework/core/Numeric.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/FrameVisit.h"
#include "model/frame/FrameList.h"
#include "model/text/LineList.h"
#include "tables/TableFrames.h"

namespace
{
void ShiftLine(CLine& line, int dx, int dy)
{
    line.SetY(line.GetY() + dy);
    for (int& x : line.GetCellPositions())
        x += dx;
}

void MoveAnchoredFrames(CTavoWordDoc& doc, CPage& page, CLine& line, int dx, int dy)
{
    ForEachAnchoredFrame(doc, line, [&](CFrame& object, int index) {
        object.SetAnchor(&line, index);
        if (object.IsInline())
            MoveFrame(doc, page, object, dx, dy);
        else
            RepositionParagraphFrame(doc, page, object);
    });
}

// Maps one axis of a group onto its new extent. Along an axis without extent the members only move.
class CAxisScale
{
public:
    CAxisScale(int oldStart, int oldExtent, int newStart, int newExtent)
        : m_oldStart(oldStart), m_newStart(newStart),
          m_factor(oldExtent == 0 ? 1.0f : static_cast<float>(newExtent) / static_cast<float>(oldExtent))
    {
    }

    int operator()(int value) const
    {
        return m_newStart + SaturateTo<int>(m_factor * static_cast<float>(value - m_oldStart));
    }

private:
    int m_oldStart;
    int m_newStart;
    float m_factor;
};

bool IsPoint(const CRect& rect)
{
    return rect.Size() == CSize();
}
} // namespace

void MoveFrameTo(CTavoWordDoc& doc, CPage& page, CFrame& frame, int left, int top, bool invalidate)
{
    const CSize offset = CPoint(left, top) - frame.GetRect().TopLeft();
    if (offset == CSize() && frame.GetPage() == &page)
        return;

    const bool repaint = invalidate && !g_DragSourcePos.line;
    if (repaint)
        InvalidateFrame(doc, frame);
    MoveFrame(doc, page, frame, offset.cx, offset.cy);
    if (repaint)
        InvalidateFrame(doc, frame);
}

void MoveFrame(CTavoWordDoc& doc, CPage& page, CFrame& frame, int dx, int dy)
{
    static CFrameVisit::Path path;
    const CFrameVisit visit(path, frame);
    if (!visit)
        return;

    frame.SetOwner(&page);
    frame.SetRect(frame.GetRect() + CSize(dx, dy));
    frame.UpdateAnchorOffset();
    if (frame.IsFloating() && frame.GetList() && !frame.GetList()->GetGroup())
        AddPageWrapFrame(page, frame);

    if (CFrameList* members = frame.GetMembers())
        MoveGroupMembers(doc, page, *members, dx, dy);
    else if (frame.GetTable())
        OffsetTable(doc, &page, frame, CSize(dx, dy));
    else
        OffsetFrameContent(doc, frame, dx, dy);
}

void MoveGroupMembers(CTavoWordDoc& doc, CPage& page, CFrameList& members, int dx, int dy)
{
    for (CFrame& member : members)
        MoveFrame(doc, page, member, dx, dy);
}

void OffsetFrameContent(CTavoWordDoc& doc, CFrame& frame, int dx, int dy, bool shiftLines)
{
    if (dx == 0 && dy == 0)
        return;
    for (CLine* line = frame.GetFirstLine(); line && line->IsPlaced(); line = line->GetNext())
    {
        if (!line->HasValidPositions())
            continue;
        if (shiftLines && line->GetCellCount() > 0)
            ShiftLine(*line, dx, dy);
        if (line->HasFlag(LineFlag::HasAnchors) && frame.GetPage())
            MoveAnchoredFrames(doc, *frame.GetPage(), *line, dx, dy);
    }
}

void RepositionParagraphFrame(CTavoWordDoc& doc, CPage& page, CFrame& frame)
{
    const CLine* anchor = frame.GetAnchorLine();
    if (!anchor)
        return;
    frame.SetOwner(&page);
    if (frame.GetPositionBase() != PositionBase::Paragraph)
        return;
    const CRect rect = anchor->GetAnchoredFrameRect(frame);
    MoveFrameTo(doc, page, frame, rect.left, rect.top, false);
}

void SetFrameRect(CTavoWordDoc& doc, CPage& page, CFrame& frame, const CRect& rect)
{
    if (IsPoint(rect) || frame.IsTableCell())
        return;
    if (frame.IsGroup())
        return ScaleGroupToRect(doc, page, frame, rect);
    if (frame.IsTable())
    {
        ScaleTableToRect(doc, frame, rect);
        return;
    }

    frame.SetRect(rect);
    if (auto* line = dynamic_cast<CDrawLine*>(frame.GetFigure()); line && frame.Is(CFrameType::Line))
        line->FitToRect(rect);
    else if (frame.HasTextLines())
        RelayoutFrame(doc, frame);
}

void ScaleGroupToRect(CTavoWordDoc& doc, CPage& page, CFrame& group, const CRect& rect)
{
    if (!group.GetMembers() || IsPoint(rect))
        return;

    const CRect old = group.GetRect();
    const CAxisScale x(old.left, old.Width(), rect.left, rect.Width());
    const CAxisScale y(old.top, old.Height(), rect.top, rect.Height());
    group.SetRect(rect);
    for (CFrame& member : *group.GetMembers())
    {
        const CRect from = member.GetRect();
        SetFrameRect(doc, page, member, CRect(x(from.left), y(from.top), x(from.right), y(from.bottom)));
    }
}

bool HasWrapMode(const CFrame& frame)
{
    if (frame.GetWrapMode() != WrapMode::None)
        return true;
    for (const CFrame* member = frame.GetMembers() ? frame.GetMembers()->GetHead() : nullptr; member;
         member = member->GetNext())
    {
        if (HasWrapMode(*member))
            return true;
    }
    return false;
}
