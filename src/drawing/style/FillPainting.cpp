#include "drawing/DrawGeometry.h"
#include "drawing/figure/DrawArc.h"
#include "drawing/shape/Shape.h"
#include "drawing/style/FillStyle.h"
#include "drawing/style/Palette.h"
#include "framework/gdi/DC.h"

namespace
{
int GetBrightness(ShapeFillMode mode)
{
    switch (mode)
    {
    case ShapeFillMode::FillLight: return 113;
    case ShapeFillMode::FillLighter: return 130;
    case ShapeFillMode::FillDark: return 87;
    case ShapeFillMode::FillDarker: return 60;
    default: return CFillStyle::kUnshaded;
    }
}

bool IsFilled(const CShapeSubPath& subPath)
{
    return subPath.GetFillMode() != ShapeFillMode::FillOpen;
}
} // namespace

void CFillStyle::PaintRect(CDC& dc, const CRect& rect, int brightness) const
{
    if (!IsPresent())
        return;
    if (brightness != kUnshaded)
    {
        dc.FillSolidRect(rect, ShadeColor(m_color, brightness));
    }
    else if (m_type == FillType::Solid)
    {
        dc.FillSolidRect(rect, m_color);
    }
    else if (m_type == FillType::Gradient)
    {
        PaintGradient(dc, rect);
    }
    else if (m_type == FillType::Pattern)
    {
        const CScopedTextColor zeroBits(dc, m_color);
        // A pattern without a back colour is on white: "no colour" is no colour a device context can take, and the
        // pattern's other bits would be painted in whatever the context was left with.
        const CScopedBkColor oneBits(dc, m_backColor == kNoColor ? kWhite : m_backColor);
        if (const CBrush brush = CreateFillPatternBrush(m_pattern))
            dc.FillRect(rect, brush);
    }
}

void CFillStyle::PaintClipped(CDC& dc, const CRect& rect, const Outline& outline) const
{
    if (!IsPresent())
        return;
    const CScopedDCState saved(dc);
    if (ClipToPath(dc, [&] { CLineStyle::StrokeGeometry(dc, outline); }))
        PaintRect(dc, rect);
}

void CFillStyle::PaintRoundRect(CDC& dc, const CRect& rect, int ratio) const
{
    // The fill's corner is rounded to the nearest pixel; the outline's is cut.
    const int diameter = ::MulDiv(std::min(rect.Width(), rect.Height()), ratio, 100);
    if (diameter == 0)
        PaintRect(dc, rect);
    else
        PaintClipped(dc, rect, {.kind = OutlineKind::RoundRect, .rect = rect, .cornerDiameter = diameter});
}

void CFillStyle::PaintEllipse(CDC& dc, const CRect& rect) const
{
    PaintClipped(dc, rect, {.kind = OutlineKind::Ellipse, .rect = rect});
}

void CFillStyle::PaintPolygon(CDC& dc, std::span<const CPoint> points) const
{
    PaintClipped(dc, GetPointsBounds(points),
                 {.kind = OutlineKind::Poly, .points = {points.begin(), points.end()}, .form = {.closed = true}});
}

void CFillStyle::PaintCurve(CDC& dc, std::span<const CPoint> points) const
{
    PaintClipped(dc, GetPointsBounds(points),
                 {.kind = OutlineKind::Poly, .points = {points.begin(), points.end()}, .form = {.smoothed = true}});
}

void CFillStyle::PaintPie(CDC& dc, const CRect& rect, CPoint from, CPoint to) const
{
    PaintClipped(dc, rect, {.kind = OutlineKind::Pie, .rect = rect, .from = from, .to = to});
}

void CFillStyle::PaintArc(CDC& dc, const CRect& rect, Quadrant quadrant) const
{
    const CScopedDCState saved(dc);
    if (IsPresent() && ClipToPath(dc, [&] { TraceQuarter(dc, rect, quadrant); }))
        PaintRect(dc, rect);
}

void CFillStyle::PaintShapePath(CDC& dc, const CRect& rect, const CShape& shape) const
{
    if (!IsPresent())
        return;
    const std::vector<CShapeSubPath>& subPaths = shape.GetGeometry().GetSubPaths();
    if (shape.HasCombinedFill())
    {
        const auto drawAll = [&] {
            for (const CShapeSubPath& subPath : subPaths)
            {
                if (IsFilled(subPath))
                    shape.DrawSubPath(dc, subPath, rect);
            }
        };
        const CScopedDCState saved(dc);
        if (ClipToPath(dc, drawAll))
            PaintRect(dc, rect);
        return;
    }

    for (const CShapeSubPath& subPath : subPaths)
    {
        const auto draw = [&](CDC& target) { shape.DrawSubPath(target, subPath, rect); };
        const CScopedDCState saved(dc);
        if (!IsFilled(subPath) || !ClipToPath(dc, [&] { draw(dc); }))
            continue;
        if (subPath.GetFillMode() != ShapeFillMode::FillOwnBounds)
            PaintRect(dc, rect, GetBrightness(subPath.GetFillMode()));
        else if (const std::vector<CPoint> path = TracePath(draw); !path.empty())
            PaintRect(dc, GetPointsBounds(path));
    }
}

void PaintFilledRect(CDC& dc, const CRect& rect, int pattern, COLORREF color)
{
    CFillStyle fill;
    fill.SetColor(color);
    fill.SetPattern(pattern);
    fill.PaintRect(dc, rect);
}
