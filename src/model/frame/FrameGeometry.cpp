// A frame's rectangle: moving, measuring, hitting and flipping.

#include "document/EditorState.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/shape/Shape.h"
#include "layout/measure/Coordinates.h"
#include "model/Units.h"
#include "model/frame/FrameList.h"

namespace
{
// Twips around a frame in which its selection handles may be drawn.
constexpr int kHandleRoom = 452;

enum class FlipAxis
{
    TopToBottom,
    LeftToRight,
};

bool ContainsInclusive(const CRect& rect, CPoint point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

bool IsNear(CPoint point, CPoint target, int tolerance)
{
    return ContainsInclusive(CRect(target, target).Inflated(tolerance, tolerance), point);
}

void OffsetWithInnerFrames(CFrame& frame, CSize distance)
{
    frame.SetRect(frame.GetRect() + distance);
    for (CFrame* inner : frame.GetInnerFrames(Propagate::GroupMembers | Propagate::TableCells))
        OffsetWithInnerFrames(*inner, distance);
}

CRect GetShapeExtent(const CShape& shape, const CRect& rect)
{
    if (const std::optional<CRect> extruded = shape.Get3DBounds())
        return *extruded + rect.TopLeft();
    const CShadowStyle* shadow = shape.FindShadow();
    return shadow ? rect + shadow->GetOffset() : rect;
}

CRect GetDrawnRect(const CFrame& frame)
{
    CRect rect = frame.GetRect();
    if (const CFrameList* members = frame.GetMembers(); members && !members->IsEmpty())
        return UnionRectValues(rect, members->GetOuterRect(OuterRectMode::Drawn));
    if (frame.GetShape() && frame.HasTextLines() && !frame.IsTableCell())
        return UnionRectValues(rect, GetShapeExtent(*frame.GetShape(), rect));
    if (frame.GetFigure())
        frame.GetFigure()->InflateByLine(rect);
    return UnionRectValues(rect, frame.GetRect());
}

int RoundUpToPixel(int twips, int dpi)
{
    return PixelsToTwips(TwipsToPixels(twips, dpi) + 1, dpi);
}

bool Flip(CFrame& frame, FlipAxis axis);

bool FlipMembers(const CFrame& group, FlipAxis axis)
{
    const CRect& whole = group.GetRect();
    bool flipped = false;
    for (CFrame& member : *group.GetMembers())
    {
        const CRect rect = member.GetRect();
        OffsetWithInnerFrames(member, axis == FlipAxis::TopToBottom
                                          ? CSize(0, (whole.bottom - rect.bottom) - (rect.top - whole.top))
                                          : CSize((whole.right - rect.right) - (rect.left - whole.left), 0));
        flipped |= Flip(member, axis);
    }
    return flipped;
}

bool Flip(CFrame& frame, FlipAxis axis)
{
    const bool isVertical = axis == FlipAxis::TopToBottom;
    if (frame.GetMembers())
        return FlipMembers(frame, axis);
    if (frame.IsBody() || frame.IsTable())
        return frame.IsPicture();
    if (CShape* shape = frame.GetShape(); shape && frame.IsTextBox())
    {
        isVertical ? shape->MirrorVertical() : shape->MirrorHorizontal();
        frame.UpdateShapeTextRect();
        return true;
    }
    CDrawFigure* figure = frame.GetFigure();
    if (figure) // a figure wants an odd extent
        isVertical ? figure->FlipVertical(frame.GetHeight() | 1) : figure->FlipHorizontal(frame.GetWidth() | 1);
    return figure != nullptr;
}
} // namespace

void CFrame::SetRectUpdate(const CRect& rect)
{
    SetRect(rect);
    if (IsTextBox() && GetShapeType() != kNoShapeType)
        UpdateShapeTextRect();
}

void CFrame::MoveTo(const CRect& rect)
{
    const CSize distance = rect.TopLeft() - GetRect().TopLeft();
    SetRect(rect);
    for (CFrame* member : GetInnerFrames(Propagate::GroupMembers))
        OffsetWithInnerFrames(*member, distance);
}

CRect CFrame::GetMarginRect() const
{
    CRect rect = GetRect();
    rect.InflateRect(GetMargins());
    return rect;
}

CRect CFrame::GetOuterRect(OuterRectMode mode) const
{
    if (mode == OuterRectMode::Plain)
        return GetRect();
    CRect rect = GetDrawnRect(*this);
    if (mode == OuterRectMode::Drawn)
    {
        const CSize dpi = GetEditorState().screenDpi;
        return {rect.left, rect.top, RoundUpToPixel(rect.right, dpi.cx), RoundUpToPixel(rect.bottom, dpi.cy)};
    }
    rect.InflateRect(0, 0, 1, 1);
    rect.InflateRect(GetMargins());
    return rect.Inflated(kHandleRoom, kHandleRoom);
}

bool CFrame::IsInsideRect(const CRect& rect) const
{
    return !IsTableCell() && !IsHeaderOrFooter() && rect.Contains(GetRect());
}

bool CFrame::HitTest(CPoint point, int tolerance) const
{
    if (GetFigure() && !IsPicture())
        return GetFigure()->HitTest(point, *this);
    if (IsBody() && !m_next)
        return point.x >= GetRect().left - tolerance;
    return ContainsInclusive(GetRect().Inflated(tolerance, tolerance), point);
}

FrameHandle CFrame::HitTestHandle(CPoint point, int tolerance) const
{
    tolerance = tolerance < 1 ? kDefaultHitTolerance : tolerance;
    if (IsTableCell() || !ContainsInclusive(GetRect().Inflated(tolerance, tolerance), point))
        return FrameHandle::None;

    const auto* line = dynamic_cast<const CDrawLine*>(GetFigure());
    const CRect rect = line ? CRect(line->GetStart(), line->GetEnd()).Normalized() + GetRect().TopLeft() : GetRect();
    const CPoint middle = rect.CenterPoint();
    const std::pair<FrameHandle, CPoint> handles[] = {
        {FrameHandle::TopLeft, rect.TopLeft()},
        {FrameHandle::TopRight, CPoint(rect.right, rect.top)},
        {FrameHandle::BottomRight, rect.BottomRight()},
        {FrameHandle::BottomLeft, CPoint(rect.left, rect.bottom)},
        {FrameHandle::Top, CPoint(middle.x, rect.top)},
        {FrameHandle::Right, CPoint(rect.right, middle.y)},
        {FrameHandle::Bottom, CPoint(middle.x, rect.bottom)},
        {FrameHandle::Left, CPoint(rect.left, middle.y)},
    };
    for (const auto& [handle, place] : handles)
    {
        if (IsNear(point, place, tolerance))
            return handle;
    }
    return FrameHandle::None;
}

std::optional<int> CFrame::HitTestVertex(CPoint point, int tolerance) const
{
    constexpr int kPieCenter = 1;
    tolerance = tolerance < 1 ? kDefaultHitTolerance : tolerance;
    if (!GetFigure() || Is(CFrameType::RoundRect) ||
        !ContainsInclusive(GetRect().Inflated(tolerance, tolerance), point))
        return std::nullopt;

    int index = 0;
    for (const CPoint vertex : GetFigure()->GetHandles(GetRect()))
    {
        if (IsNear(point, vertex + GetRect().TopLeft(), tolerance) && !(Is(CFrameType::Pie) && index == kPieCenter))
            return index;
        ++index;
    }
    return std::nullopt;
}

bool CFrame::FlipVertical()
{
    return Flip(*this, FlipAxis::TopToBottom);
}

bool CFrame::FlipHorizontal()
{
    return Flip(*this, FlipAxis::LeftToRight);
}
