#include "drawing/figure/DrawFigure.h"

#include "drawing/DrawGeometry.h"
#include "model/frame/Frame.h"

bool CDrawFigure::HitTest(CPoint point, const CFrame& frame) const
{
    const int tolerance = GetLineHitTolerance(GetLine().GetWidth());
    return frame.GetRect().Inflated(tolerance, tolerance).PtInRect(point);
}

bool CDrawFigure::IsInteriorHit(const CFrame& frame) const
{
    return GetFill().IsPresent() || frame.IsPicture();
}

bool CDrawFigure::HitTestOutline(const FigureOutline& outline, CPoint point, const CFrame& frame) const
{
    if (IsInteriorHit(frame))
        return HitTestPathRegion(outline, point);
    return HitTestPathOutline(outline, point, GetLineHitTolerance(GetLine().GetWidth()));
}
