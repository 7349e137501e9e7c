#include "layout/measure/Coordinates.h"

#include "model/frame/Frame.h"

CRect RectToFrameRelative(const CFrame& frame, const CRect& rect)
{
    return rect - frame.GetRect().TopLeft();
}

CRect RectFromFrameRelative(const CFrame& frame, const CRect& rect)
{
    return rect + frame.GetRect().TopLeft();
}

CPoint PointToFrameRelative(const CFrame& frame, CPoint point)
{
    return CPoint(point - frame.GetRect().TopLeft());
}

CPoint PointFromFrameRelative(const CFrame& frame, CPoint point)
{
    return point + frame.GetRect().TopLeft();
}

CRect UnionRectValues(const CRect& a, const CRect& b)
{
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}
