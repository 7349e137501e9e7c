#include "shapegeom/Ellipse.h"

#include "framework/core/Numeric.h"

namespace
{
constexpr int kFullTurn = 360;
// Sweeps are reduced against sixteen turns, as angles in sixteenths of a degree would be.
constexpr int kLongestSweep = 16 * kFullTurn;
// The raster holds a point for each unit of the radii, so an adjust value far outside the shape would allocate
// without bound; such a box draws no arc, as no device could show one.
constexpr int kLargestRasterSide = 32767;
// The angle factors are of single precision on purpose: the outlines' whole coordinates depend on it.
constexpr float kTurnsPerDegree = 0.0027777778f;

// The midpoint raster of one quadrant, from (0, b) to the x axis.
std::vector<CPoint> RasterQuadrant(int a, int b)
{
    const double aa = static_cast<double>(a) * a;
    const double bb = static_cast<double>(b) * b;
    int x = 0;
    int y = b;
    std::vector<CPoint> points{{x, y}};

    for (double decision = bb - aa * b + aa / 4; bb * (x + 0.5) < aa * (y - 0.5); points.emplace_back(++x, y))
    {
        const bool stepDown = decision >= 0;
        decision += bb * (2 * x + 3);
        if (stepDown)
            decision += aa * (2 - 2 * y--);
    }
    for (double decision = bb * (x + 0.5) * (x + 0.5) + aa * (y - 1) * (y - 1) - aa * bb; y > 0;
         points.emplace_back(x, --y))
    {
        if (decision < 0)
            decision += bb * (2 * x++ + 2);
        decision += aa * (3 - 2 * y);
    }
    return points;
}

int AddSaturated(int64_t a, int64_t b)
{
    return SaturateTo<int>(a + b);
}
} // namespace

CPoint EllipsePointAtAngle(const ShapeBox& box, float angle)
{
    constexpr float kRadiansPerTurn = 6.2831850f;
    const double radians = static_cast<double>(angle) * kTurnsPerDegree * kRadiansPerTurn;
    return {SaturateTo<int>(box.x + box.width * 0.5 + std::cos(radians) * box.width * 0.5 + 0.5),
            SaturateTo<int>(box.y + box.height * 0.5 - std::sin(radians) * box.height * 0.5 + 0.5)};
}

CPoint ArcPoint(const ShapeBox& box, double angle)
{
    constexpr float kRadiansPerTurn = 6.283184f;
    const double radians = std::trunc(angle) * kTurnsPerDegree * kRadiansPerTurn;
    return {SaturateTo<int>(box.x + box.width / 2 + box.width / 2 * std::cos(radians)),
            SaturateTo<int>(box.y + box.height / 2 - box.height / 2 * std::sin(radians))};
}

std::vector<CPoint> RasterEllipseQuadrant(int x, int y, int width, int height)
{
    const auto isUsable = [](int side) { return side != 0 && std::abs(int64_t{side}) <= kLargestRasterSide; };
    if (!isUsable(width) || !isUsable(height))
        return {};

    const int a = std::abs(width) / 2;
    const int b = std::abs(height) / 2;
    const int64_t centerX = int64_t{x} + std::min(width, 0) + a;
    const int64_t centerY = int64_t{y} + std::min(height, 0) + b;
    const std::vector<CPoint> quadrant = RasterQuadrant(a, b);
    const size_t count = quadrant.size();
    std::vector<CPoint> outline(4 * count);
    for (size_t i = 0; i < count; ++i)
    {
        const int left = AddSaturated(centerX, -quadrant[i].x);
        const int right = AddSaturated(centerX, quadrant[i].x);
        const int top = AddSaturated(centerY, -quadrant[i].y);
        const int bottom = AddSaturated(centerY, quadrant[i].y);
        outline[count - 1 - i] = {right, top};
        outline[count + i] = {left, top};
        outline[3 * count - 1 - i] = {left, bottom};
        outline[3 * count + i] = {right, bottom};
    }
    return outline;
}

std::vector<CPoint> BuildArcPolyline(const ShapeBox& box, int startAngle, int sweep)
{
    const std::vector<CPoint> outline = RasterEllipseQuadrant(SaturateTo<int>(box.x), SaturateTo<int>(box.y),
                                                              SaturateTo<int>(box.width), SaturateTo<int>(box.height));
    const int64_t total = CountOf(outline);
    if (std::abs(int64_t{sweep}) > kLongestSweep)
        sweep %= kLongestSweep;
    std::vector<CPoint> points(static_cast<size_t>(std::abs(sweep) * total / kFullTurn));
    int64_t index = (startAngle % kFullTurn + kFullTurn) % kFullTurn * total / kFullTurn;
    for (CPoint& point : points)
    {
        point = outline[static_cast<size_t>(index)];
        index = (index + (sweep > 0 ? 1 : total - 1)) % total;
    }
    return points;
}
