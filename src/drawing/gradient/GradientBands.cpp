#include "drawing/gradient/GradientBands.h"

#include "drawing/DrawGeometry.h"
#include "drawing/gradient/ColorRamp.h"
#include "drawing/style/FillStyle.h"
#include "framework/core/Numeric.h"

using enum GradientType;

namespace
{
constexpr int kWhole = 100; // percent

// Turns the types that depend on the focus into those that are really painted.
GradientParams ResolveFocus(GradientParams gradient)
{
    const int halves = gradient.focus / (kWhole / 2);
    if (gradient.gradientType == RectangularReversed && gradient.focusX == 0 && gradient.focusY == 0)
    {
        gradient.focusX = SaturateTo<int>(gradient.focusParams[2] * kWhole);
        gradient.focusY = SaturateTo<int>(gradient.focusParams[3] * kWhole);
    }
    else if (gradient.gradientType == Rectangular && halves == 2)
    {
        gradient.gradientType = RectangularReversed;
    }
    else if (gradient.gradientType == LinearByFocus && std::abs(halves) == 2)
    {
        gradient.gradientType = Linear;
    }
    else if (gradient.gradientType == LinearByFocus && std::abs(halves) == 1)
    {
        gradient.gradientType = (halves > 0) == (gradient.angle == 0) ? LinearMirrored : LinearMirroredReversed;
    }
    return gradient;
}

// The centre of a gradient, and how far the box reaches from it at most.
struct Focus
{
    CPoint center;
    CSize reach;

    CRect GetBox() const { return CRect(center, center).Inflated(reach.cx, reach.cy); }
};

// The linear painter rounds the focus to the nearest pixel; the others cut it.
Focus FindFocus(const GradientParams& gradient, const CRect& box, bool rounded = false)
{
    const auto along = [rounded](int length, int percent) {
        return rounded ? MulDiv(length, percent, kWhole) : ToCoordinate(std::trunc(double(length) * percent / kWhole));
    };
    const CPoint center(box.left + along(box.Width(), gradient.focusX), box.top + along(box.Height(), gradient.focusY));
    return {center, CSize(std::max(center.x - box.left, box.right - center.x),
                          std::max(center.y - box.top, box.bottom - center.y))};
}

// The edge at which a linear gradient starts, and the way that it travels across the box.
struct LinearSweep
{
    CPoint first;
    CPoint second;
    CSize travel;
};

LinearSweep GetLinearSweep(const CRect& box, int angle)
{
    constexpr int kOctantDegrees = 45;
    constexpr double kRadiansPerDegree = 0.017453292519943295;
    const int octant = NormalizeGradientAngle(angle) % kFullAngle / kOctantDegrees;
    const bool isVertical = octant % 4 == 0 || octant % 4 == 3;
    const double tangent = std::abs(std::tan(angle * kRadiansPerDegree));
    const int slant =
        angle % kRightAngle == 0 ? 0 : ToCoordinate(isVertical ? tangent * box.Width() : box.Height() / tangent);

    const int left = box.left;
    const int top = box.top;
    const int right = box.right;
    const int bottom = box.bottom;
    const CSize down(0, box.Height() + slant);
    const CSize across(box.Width() + slant, 0);
    const LinearSweep sweeps[] = {
        {{left, top}, {right, top - slant}, down},        {{left, top}, {left - slant, bottom}, across},
        {{left - slant, top}, {left, bottom}, across},    {{left, bottom}, {right, bottom + slant}, -down},
        {{left, bottom + slant}, {right, bottom}, -down}, {{right + slant, top}, {right, bottom}, -across},
        {{right, top}, {right + slant, bottom}, -across}, {{left, top - slant}, {right, top}, down},
    };
    return sweeps[octant];
}

GradientBands BuildLinear(const CColorRamp& ramp, const Focus& focus, int angle)
{
    const auto [first, second, travel] = GetLinearSweep(focus.GetBox(), angle);
    const int span = std::abs(travel.cx + travel.cy);
    const std::vector<COLORREF> colors = ramp.GetBandColors(MulDiv(span, 1, ramp.GetSegmentCount()));

    GradientBands result;
    CPoint behind;
    for (int band = 0; band < CountOf(colors); ++band)
    {
        const double share = double(band + 1) / CountOf(colors);
        const CPoint ahead = ToPoint(travel.cx * share, travel.cy * share);
        result.bands.push_back({colors[band], {first + behind, second + behind, second + ahead, first + ahead}});
        behind = ahead;
    }
    return result;
}

// Rectangles or ellipses that shrink towards the focus, on a ground of the first colour.
GradientBands BuildNested(const CColorRamp& ramp, const Focus& focus, OutlineKind kind)
{
    constexpr int kGroundMargin = 5;
    const int span = std::max(focus.reach.cx, focus.reach.cy);
    const std::vector<COLORREF> colors = ramp.GetBandColors(MulDiv(span, 1, ramp.GetSegmentCount()));

    GradientBands result{{{colors[0], GetCorners(focus.GetBox().Inflated(kGroundMargin, kGroundMargin))}}, true};
    for (int band = 1; band < CountOf(colors); ++band)
    {
        const auto shrink = [&](int reach) { return ToCoordinate(double(reach) * band / CountOf(colors) - 0.5); };
        const CRect box = focus.GetBox().Inflated(-shrink(focus.reach.cx), -shrink(focus.reach.cy));
        if (kind == OutlineKind::Ellipse)
            result.bands.push_back({.color = colors[band], .ellipse = box});
        else
            result.bands.push_back({colors[band], GetCorners(box)});
    }
    return result;
}

GradientBands BuildSweep(const CColorRamp& ramp, const Focus& focus, int angle)
{
    constexpr double kOverhang = 1.3;
    constexpr double kWholeTurn = 6.28318;
    constexpr int kCircleSpan = 240; // what a turn counts as, in pixels
    // The reach and the radius are whole pixels.
    const int reachX = static_cast<int>(kOverhang * focus.reach.cx);
    const int reachY = static_cast<int>(kOverhang * focus.reach.cy);
    const double radius = static_cast<int>(std::hypot(double(reachX), double(reachY)));
    const std::vector<COLORREF> colors = ramp.GetBandColors(MulDiv(kCircleSpan, 1, ramp.GetSegmentCount()));

    // The ramp ends as it starts, so its last colour needs no wedge.
    const int wedgeCount = CountOf(colors) - 1;
    const auto edge = [&](int wedge) {
        const double radians = angle * kFigureRadiansPerDegree + (wedge % wedgeCount - 0.5) * kWholeTurn / wedgeCount;
        return focus.center + ToPoint(radius * std::cos(radians), -radius * std::sin(radians));
    };
    GradientBands result;
    for (int wedge = 0; wedge < wedgeCount; ++wedge)
        result.bands.push_back({colors[wedge], {focus.center, edge(wedge), edge(wedge + 1)}});
    return result;
}
} // namespace

GradientBands BuildGradientBands(const CFillStyle& fill, const CRect& box)
{
    const bool isGradient = fill.GetType() == FillType::Gradient;
    const GradientParams gradient =
        ResolveFocus(isGradient ? CompleteGradient(fill.GetGradient(), fill.GetGradientId()) : fill.GetGradient());
    const GradientType type = gradient.gradientType;
    const CColorRamp ramp(fill, type);
    const Focus focus = FindFocus(gradient, box);

    if ((type >= Linear && type <= LinearMirroredReversedAlt) || (type >= FirstPreset && type <= LastPreset))
        return BuildLinear(ramp, FindFocus(gradient, box, true), gradient.angle);
    if (type == Rectangular || type == RectangularReversed)
        return BuildNested(ramp, focus, OutlineKind::Rect);
    if (type == Radial || type == RadialReversed)
        return BuildNested(ramp, focus, OutlineKind::Ellipse);
    if (type == Sweep || type == SweepReversed)
        return BuildSweep(ramp, focus, gradient.angle);
    return {};
}
