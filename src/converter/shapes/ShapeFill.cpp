#include "converter/shapes/ShapeFill.h"

#include "converter/shapes/RenderContext.h"
#include "converter/shapes/ShapeDrawing.h"
#include "shapegeom/ColorShade.h"
#include "shapegeom/ShapeGeometry.h"

namespace
{
using enum ShapeFillMode;

// The colours from one towards another.
struct ColorRamp
{
    // As many as can be told apart, and at least one.
    int CountBands(int room) const
    {
        const int steps =
            std::max({std::abs(GetRValue(to) - GetRValue(from)), std::abs(GetGValue(to) - GetGValue(from)),
                      std::abs(GetBValue(to) - GetBValue(from))});
        return std::max(std::min(steps, room), 1);
    }

    COLORREF At(int band, int count) const
    {
        const auto mix = [&](int a, int b) { return (a * (count - band) + b * band) / count; };
        return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                   mix(GetBValue(from), GetBValue(to)));
    }

    ColorRamp Reversed() const { return {to, from}; }

    COLORREF from;
    COLORREF to;
};

enum class Axis
{
    Across,
    Down
};

enum class Corner
{
    TopLeft,
    TopRight
};

int GetShare(int64_t length, int band, int count)
{
    return static_cast<int>(length * band / count);
}

void PaintLinearBands(CDC& dc, Axis axis, ColorRamp ramp, const CRect& rect)
{
    const auto [start, end] =
        axis == Axis::Across ? std::pair(&CRect::left, &CRect::right) : std::pair(&CRect::top, &CRect::bottom);
    const int length = rect.*end - rect.*start, count = ramp.CountBands(length);
    for (int i = 0; i < count; ++i)
    {
        CRect band = rect;
        band.*start = rect.*start + GetShare(length, i, count);
        band.*end = rect.*start + GetShare(length, i + 1, count);
        dc.FillSolidRect(band, ramp.At(i, count));
    }
}

// There and back again.
void PaintMirroredBands(CDC& dc, Axis axis, ColorRamp ramp, const CRect& rect)
{
    CRect first = rect, second = rect;
    if (axis == Axis::Across)
        first.right = second.left = rect.CenterPoint().x;
    else
        first.bottom = second.top = rect.CenterPoint().y;
    PaintLinearBands(dc, axis, ramp, first);
    PaintLinearBands(dc, axis, ramp.Reversed(), second);
}

// From a corner to the opposite one; a mirrored ramp turns back at the diagonal between them.
void PaintDiagonalBands(CDC& dc, Corner corner, ColorRamp ramp, const CRect& rect, bool mirrored)
{
    const int count = ramp.CountBands(std::min(rect.Width(), rect.Height()));
    const auto x = [&](int k) {
        return corner == Corner::TopLeft ? rect.left + GetShare(rect.Width(), k, count)
                                         : rect.right - GetShare(rect.Width(), k, count);
    };
    const auto y = [&](int k) { return rect.top + GetShare(rect.Height(), k, count); };
    const auto at = [&](int across, int down) { return CPoint(x(across), y(down)); };
    const auto paint = [&](COLORREF color, std::array<CPoint, 4> band) {
        const CScopedBrush brush(dc, color);
        dc.Polygon(band);
    };
    const CScopedSelect noOutline(dc, GetStockObject(NULL_PEN));
    for (int k = 0; k < count; ++k)
    {
        paint(ramp.At(k, mirrored ? count : 2 * count), {at(k, 0), at(0, k), at(0, k + 1), at(k + 1, 0)});
        paint(mirrored ? ramp.Reversed().At(k, count) : ramp.At(count + k, 2 * count),
              {at(count, k), at(k, count), at(k + 1, count), at(count, k + 1)});
    }
}

void PaintGradient(CDC& dc, FillPattern pattern, const CRect& rect, ColorRamp ramp)
{
    switch (pattern)
    {
    case FillPattern::Downward: return PaintLinearBands(dc, Axis::Down, ramp, rect);
    case FillPattern::Rightward: return PaintLinearBands(dc, Axis::Across, ramp, rect);
    case FillPattern::HorizontalMirrored: return PaintMirroredBands(dc, Axis::Across, ramp.Reversed(), rect);
    case FillPattern::DiagonalDown:
    case FillPattern::FromTopLeft:
    case FillPattern::FromBottomRight: return PaintDiagonalBands(dc, Corner::TopLeft, ramp, rect, false);
    case FillPattern::DiagonalUp:
    case FillPattern::FromBottomLeft: return PaintDiagonalBands(dc, Corner::TopRight, ramp.Reversed(), rect, false);
    case FillPattern::FromTopRight: return PaintDiagonalBands(dc, Corner::TopRight, ramp, rect, false);
    case FillPattern::DiagonalDownMirrored: return PaintDiagonalBands(dc, Corner::TopLeft, ramp.Reversed(), rect, true);
    case FillPattern::DiagonalUpMirrored: return PaintDiagonalBands(dc, Corner::TopRight, ramp.Reversed(), rect, true);
    default: return PaintMirroredBands(dc, Axis::Down, ramp, rect);
    }
}

void FillClipped(CRenderContext& context, const CFillFormat& fill, const CRect& rect, ShapeFillMode mode)
{
    CDC& dc = context.GetDC();
    const bool isPattern = IsTwoColorPattern(fill.pattern);
    if (const std::optional<int> percent = GetShadePercent(mode))
        dc.FillSolidRect(rect, ShadeColor(context.ToColorRef(isPattern ? fill.backColor : fill.foreColor), *percent));
    else if (IsGradient(fill.pattern))
        PaintGradient(dc, fill.pattern, rect, {context.ToColorRef(fill.foreColor), context.ToColorRef(fill.backColor)});
    else if (isPattern || fill.pattern == FillPattern::Solid)
        dc.FillRect(rect, context.MakeBrush(fill));
}

void FillPaths(CRenderContext& context, const CFillFormat& fill, std::span<const CShapeSubPath> paths,
               const CRect& rect, ShapeFillMode mode)
{
    CDC& dc = context.GetDC();
    const CScopedDCState state(dc);
    dc.BeginPath();
    for (const CShapeSubPath& path : paths)
        if (path.GetFillMode() != FillOpen)
            DrawShapePath(dc, path, rect);
    dc.EndPath();
    const CRect painted = mode == FillOwnBounds ? GetPathBounds(dc).value_or(rect) : rect;
    if (dc.SelectClipPath(RGN_AND))
        FillClipped(context, fill, painted, mode);
}
} // namespace

void FillShape(CRenderContext& context, const CFillFormat& fill, const CShapeGeometry& geometry, const CRect& rect)
{
    const std::vector<CShapeSubPath>& paths = geometry.GetSubPaths();
    if (fill.pattern == FillPattern::None)
        return;
    if (std::ranges::count(paths, FillCombined, &CShapeSubPath::GetFillMode) > 0)
        return FillPaths(context, fill, paths, rect, FillNormal);
    for (const CShapeSubPath& path : paths)
        if (path.GetFillMode() != FillOpen)
            FillPaths(context, fill, {&path, 1}, rect, path.GetFillMode());
}
