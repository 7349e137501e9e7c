#include "shapegeom/builders/ShapeBuilder.h"

using enum ShapeFillMode;

void BuildPathRectangle(CShapeBuilder& shape)
{
    shape.Box();
}

void BuildPathEllipse(CShapeBuilder& shape)
{
    shape.Figure().Ellipse(kWholeBox);
    shape.SetTextInside(kWholeBox);
}

void BuildPathDiamond(CShapeBuilder& shape)
{
    shape.Polygon({{500, 0}, {1000, 500}, {500, 1000}, {0, 500}});
    shape.SetTextInset(250, 250);
}

namespace
{
constexpr double kDefaultCornerRadius = ShapeUnitsFrom21600(3600);

ShapeBox InsetBox(double inset)
{
    return {inset, inset, 1000 - 2 * inset, 1000 - 2 * inset};
}

void BuildPathRoundRectangle(CShapeBuilder& shape)
{
    const ShapePoint radius = shape.Squared(shape.Length(1, kDefaultCornerRadius));
    AddRoundCorners(shape.Figure(), radius);
    shape.SetTextInset(radius.x / 2, radius.y / 2);
}

void BuildPathPlaque(CShapeBuilder& shape)
{
    const auto [rx, ry] = shape.Squared(shape.Length(1, kDefaultCornerRadius));
    const auto around = [&](double x, double y) { return ShapeBox{x - rx, y - ry, 2 * rx, 2 * ry}; };
    shape.Figure()
        .ArcCcw(around(0, 0), 270, 0)
        .ArcCcw(around(1000, 0), 180, 270)
        .ArcCcw(around(1000, 1000), 90, 180)
        .ArcCcw(around(0, 1000), 0, 90);
    shape.SetTextInset(rx, ry);
}

void BuildPathIsoscelesTriangle(CShapeBuilder& shape)
{
    const double apex = shape.Length(1, 500);
    shape.Polygon({{apex, 0}, {1000, 1000}, {0, 1000}});
    shape.SetText(apex / 2, 500, 1000 - apex / 2, 1000);
}

void BuildPathRightTriangle(CShapeBuilder& shape)
{
    shape.Polygon({{0, 0}, {1000, 1000}, {0, 1000}});
    shape.SetText(0, 500, 500, 1000);
}

void BuildPathParallelogram(CShapeBuilder& shape)
{
    const double slant = shape.Length(1, 250);
    shape.Polygon({{slant, 0}, {1000, 0}, {1000 - slant, 1000}, {0, 1000}});
    shape.SetTextInset(slant, slant);
}

void BuildPathTrapezoid(CShapeBuilder& shape)
{
    const double inset = shape.Length(1, 250);
    shape.Polygon({{0, 0}, {1000, 0}, {1000 - inset, 1000}, {inset, 1000}});
    shape.SetTextInset(inset, inset);
}

void BuildPathPentagon(CShapeBuilder& shape)
{
    shape.Polygon({{500, 0}, {1000, 363.3}, {837.6, 1000}, {162.4, 1000}, {0, 363.3}});
    shape.SetText(162, 181, 837, 1000);
}

void BuildPathHexagon(CShapeBuilder& shape)
{
    const double inset = shape.Length(1, 250);
    shape.Polygon({{inset, 0}, {1000 - inset, 0}, {1000, 500}, {1000 - inset, 1000}, {inset, 1000}, {0, 500}});
    shape.SetTextInset(inset / 2, 250);
}

void BuildPathOctagon(CShapeBuilder& shape)
{
    const auto [l, t] = shape.Squared(shape.Length(1, ShapeUnitsFrom21600(6326)));
    const double r = 1000 - l, b = 1000 - t;
    shape.Polygon({{l, 0}, {r, 0}, {1000, t}, {1000, b}, {r, 1000}, {l, 1000}, {0, b}, {0, t}});
    shape.SetTextInset(l / 2, t / 2);
}

void BuildPathPlus(CShapeBuilder& shape)
{
    const auto [l, t] = shape.Squared(shape.Length(1, 250));
    const double r = 1000 - l, b = 1000 - t;
    shape.Polygon(
        {{l, 0}, {r, 0}, {r, t}, {1000, t}, {1000, b}, {r, b}, {r, 1000}, {l, 1000}, {l, b}, {0, b}, {0, t}, {l, t}});
    shape.SetTextInset(l, t);
}

void BuildPathCube(CShapeBuilder& shape)
{
    const auto [dx, dy] = shape.Squared(shape.Length(1, 250));
    const ShapePoint corner{1000 - dx, dy};
    shape.Polygon({{0, dy}, {dx, 0}, {1000, 0}, {1000, 1000 - dy}, {corner.x, 1000}, {0, 1000}});
    shape.Face(FillLight).Polygon({{0, dy}, {dx, 0}, {1000, 0}, corner});
    shape.Face(FillDark).Polygon({corner, {1000, 0}, {1000, 1000 - dy}, {corner.x, 1000}});
    shape.Edge().Lines({{0, dy}, corner, {1000, 0}}).Lines({corner, {corner.x, 1000}});
    shape.SetText(0, dy, corner.x, 1000);
}

void BuildPathCan(CShapeBuilder& shape)
{
    const double radius = shape.Length(1, 125);
    const ShapeBox lid{0, 0, 1000, 2 * radius};
    shape.Figure().ArcCcw({0, 1000 - lid.height, 1000, lid.height}, 180, 0).ArcCcw(lid, 0, 180);
    if (radius != 0)
    {
        shape.Face(FillLight).Ellipse(lid);
        shape.Edge().ArcCw(lid, 0, 180);
    }
    shape.SetText(0, lid.height, 1000, 1000 - radius);
}

void BuildPathBevel(CShapeBuilder& shape)
{
    const double a = shape.Length(1, 125), b = 1000 - a;
    shape.Box();
    shape.Face(FillLighter).Polygon({{0, 0}, {a, a}, {a, b}, {0, 1000}});
    shape.Face(FillLight).Polygon({{0, 0}, {1000, 0}, {b, a}, {a, a}});
    shape.Face(FillDark).Polygon({{0, 1000}, {a, b}, {b, b}, {1000, 1000}});
    shape.Face(FillDarker).Polygon({{1000, 0}, {1000, 1000}, {b, b}, {b, a}});
    shape.Edge()
        .Lines({{0, 0}, {a, a}, {b, a}, {1000, 0}})
        .Lines({{b, a}, {b, b}, {1000, 1000}})
        .Lines({{b, b}, {a, b}, {0, 1000}})
        .Lines({{a, b}, {a, a}});
    shape.SetTextInset(a, a);
}

void BuildPathFoldedCorner(CShapeBuilder& shape)
{
    const double fold = shape.Length(1, 875), size = 1000 - fold;
    const ShapePoint control1{fold + size / 2, fold + size / 6}, control2{fold + 5 * size / 8, control1.y};
    shape.Polygon({{0, 0}, {1000, 0}, {1000, fold}, {fold, 1000}, {0, 1000}});
    shape.Face(FillDark).MoveTo(fold + size / 4, fold).BezierTo(control1, control2, {1000, fold}).LineTo(fold, 1000);
    shape.Edge().MoveTo(fold, 1000).LineTo(fold + size / 4, fold).BezierTo(control1, control2, {1000, fold});
    shape.SetText(0, 0, 1000, control1.y);
}

void BuildPathDonut(CShapeBuilder& shape)
{
    BuildPathEllipse(shape);
    shape.Figure(FillCombined).Ellipse(InsetBox(shape.Length(1, 250)));
}

// Two segments are cut out of the disc, and the band between their chords is the bar.
void BuildPathNoSmoking(CShapeBuilder& shape)
{
    constexpr double kDegreesPerRadian = 180 / 3.14;
    const double ring = shape.Length(1, 120);
    const ShapeBox inner = InsetBox(ring);
    const double halfChordSquared = inner.width / 2 * (inner.width / 2) - ring / 2 * (ring / 2);
    BuildPathEllipse(shape);
    if (halfChordSquared <= 0)
    {
        shape.Figure().Ellipse(inner);
        return;
    }
    const double halfAngle = std::atan(std::sqrt(halfChordSquared) / (ring / 2)) * kDegreesPerRadian;
    for (const int middle : {45, 225})
        shape.Figure(FillCombined).ArcCcw(inner, middle - halfAngle, middle + halfAngle);
}

void BuildPathBlockArc(CShapeBuilder& shape)
{
    const int angle = shape.Degrees(1, 180);
    const ShapeBox inner = InsetBox(500 - shape.Length(2, 250));
    const int start = angle < -90 ? angle + 180 : angle < 90 ? 360 - angle : angle - 180;
    const int end = angle < -90 ? -angle : angle < 90 ? angle + 180 : 360 - angle;
    const int innerTurn = angle < 90 ? 0 : 360;
    shape.Figure().ArcCcw(kWholeBox, start, end).ArcCw(inner, end + innerTurn, start + innerTurn);
    shape.SetText(146, 146, 854, shape.PointAt(kWholeBox, start).y);
}

void BuildPathSmileyFace(CShapeBuilder& shape)
{
    constexpr int kStraightMouth = 16514;
    constexpr double kStraight = ShapeUnitsFrom21600(kStraightMouth);
    const double mouth = shape.Length(1, 800);
    const double bend = std::abs((kStraightMouth - mouth * 21.6) * (250.0 / 251));
    BuildPathEllipse(shape);
    shape.Figure(FillDark).Ellipse({300, 300, 100, 100});
    shape.Figure(FillDark).Ellipse({600, 300, 100, 100});
    if (mouth > kStraight)
        shape.Edge().ArcCcw({0, mouth - bend, 1000, bend}, 235, 305);
    else if (mouth == kStraight)
        shape.Edge().ArcCcw({0, mouth, 1000, 10}, 235, 305);
    else
        shape.Edge().ArcCcw({0, mouth, 1000, bend}, 55, 125);
}

void BuildPathHeart(CShapeBuilder& shape)
{
    constexpr double kRows = 214;
    Polygon2D points = {{99, 214}, {2, 73},   {0, 63},   {0, 45},   {5, 30},   {15, 16}, {19, 12},
                        {33, 5},   {42, 2},   {64, 2},   {79, 7},   {87, 12},  {92, 16}, {98, 23},
                        {102, 23}, {108, 16}, {113, 12}, {121, 7},  {136, 2},  {158, 2}, {167, 5},
                        {181, 12}, {185, 16}, {195, 30}, {200, 45}, {200, 63}, {198, 73}};
    for (ShapePoint& point : points)
        point = {5 * point.x, 1000 * point.y / kRows};
    shape.Polygon(points);
    shape.SetText(247.5, 1000 * 23 / kRows, 752.5, 1000 * 143.5 / kRows);
}

void BuildPathLightningBolt(CShapeBuilder& shape)
{
    Polygon2D points = {{1000, 0},    {1600, 700},  {1400, 800}, {2000, 1500}, {1800, 1600}, {2500, 2500},
                        {1200, 1800}, {1500, 1700}, {600, 1200}, {900, 1000},  {0, 400}};
    for (ShapePoint& point : points)
        point = {FromInchGrid(point.x), FromInchGrid(point.y)};
    shape.Polygon(points);
    shape.SetText(FromInchGrid(900), FromInchGrid(1000), FromInchGrid(1600), FromInchGrid(1500));
}

void BuildPathSun(CShapeBuilder& shape)
{
    const double inset = shape.Length(1, 250);
    // A ring this small would give the rays no direction.
    constexpr double kLeastRadius = 1e-6;
    double radius = (0.8 - (0.125 - inset * 0.001) * -1.4836363636363636) * 500;
    if (std::abs(radius) < kLeastRadius)
        radius = kLeastRadius;
    const double halfRay = (radius * 0.00628 - 0.76) * 360 / (radius * 0.001 * 50.24) * 0.5;
    const ShapeBox ring = InsetBox((1000 - 2 * radius) * 0.5);

    shape.Figure().Ellipse(InsetBox(inset));
    for (int angle = 0; angle < 360; angle += 45)
        shape.Polygon({shape.PointAt(kWholeBox, angle), shape.PointAt(ring, angle - halfRay),
                       shape.PointAt(ring, angle + halfRay)});
    shape.SetTextInside(InsetBox(inset));
}

void BuildPathMoon(CShapeBuilder& shape)
{
    constexpr double kDegreesPerRadian = 57.29579143313326;
    constexpr ShapeBox kOuter{0, 0, 2000, 1000};
    // The inner ellipse grows without bound as the width nears -1/3 or 1, and beyond them none passes through both
    // horns: the width stops an adjust unit short of either.
    constexpr double kNarrowest = (1 - kAdjustSpace / 3) / double(kAdjustSpace);
    constexpr double kWidest = (kAdjustSpace - 1) / double(kAdjustSpace);
    const double width = std::clamp(shape.Share(1, 0.5), kNarrowest, kWidest);
    const double height = (width + 1) * 0.5 / std::sqrt((width + 1) * (width + 1) * 0.25 - width * width);
    const double horn = std::asin(std::min(1 / height, 1.0)) * kDegreesPerRadian;
    shape.Figure()
        .ArcCcw(kOuter, 90, 270)
        .ArcCw({1000 * width, (0.5 - height * 0.5) * 1000, 2000 * (width + 1), 1000 * height}, 180 + horn, 180 - horn);
    const ShapePoint topLeft = shape.PointAt(kOuter, 165);
    shape.SetText(topLeft.x, topLeft.y, 1000 * width, shape.PointAt(kOuter, 195).y);
}

double Sine(int degrees)
{
    return std::sin(degrees * kShapeRadiansPerDegree);
}

double Cosine(int degrees)
{
    return std::cos(degrees * kShapeRadiansPerDegree);
}

// The next two give, in radii, where the ellipse's corner lies in the arc's frame and how large that frame is.
// `left` and `top` are the distances from the centre to the frame's edges.
ShapeBox GetFrameOfFallingArc(int start, int end, double left, double top)
{
    if (start < -90)
        return {left - 1, -1, left, Sine(-start)};
    if (start < 0)
        return end < -90 ? ShapeBox{left - 1, -1, Cosine(-start) + left, 1}
                         : ShapeBox{-1, -1, Cosine(-start), Sine(-end)};
    if (start < 90)
    {
        if (end >= 0)
            return {-1, top - 1, Cosine(end), top};
        return end >= -90 ? ShapeBox{-1, top - 1, 1, Sine(-end) + top} : ShapeBox{left - 1, top - 1, left + 1, top + 1};
    }
    if (end >= 90)
        return {left - 1, top - 1, left, top};
    if (end >= 0)
        return {left - 1, 0, Cosine(end) + left, 1};
    return {left - 1, 0, left + 1, end >= -90 ? Sine(-end) + top : 2};
}

ShapeBox GetFrameOfWrappingArc(int start, int end, double top)
{
    constexpr ShapeBox kWholeEllipse{0, 0, 2, 2};
    if (end < -90)
        return kWholeEllipse;
    if (end < 0)
        return start < -90 ? ShapeBox{0, 0, 2, Sine(std::max(start + 180, -end)) + 1} : kWholeEllipse;
    if (end < 90)
    {
        if (start < -90)
            return {0, 0, Cosine(end) + 1, Sine(-start) + 1};
        return start < 0 ? ShapeBox{0, 0, Cosine(std::min(-start, end)) + 1, 2} : kWholeEllipse;
    }
    if (start < -90)
        return {top - 1, 0, 1, Sine(-start) + top};
    if (start < 90)
        return {0, top - 1, start < 0 ? Cosine(-start) + 1 : 2, top + 1};
    return kWholeEllipse;
}

// The shape's box is the frame of the arc alone, not of its ellipse.
void BuildPathArc(CShapeBuilder& shape)
{
    const int start = -shape.Degrees(1, -90);
    int end = -shape.Degrees(2, 0);
    const ShapeBox frame = start > end ? GetFrameOfFallingArc(start, end, shape.Share(3, 0), shape.Share(4, 1))
                                       : GetFrameOfWrappingArc(start, end, shape.Share(4, 1));
    if (start <= end)
        end -= 360;
    const double width = frame.width == 0 ? 1 : frame.width;
    const double height = frame.height == 0 ? 1 : frame.height;
    const ShapeBox ellipse{frame.x / width * 1000, frame.y / height * 1000, 2 / width * 1000, 2 / height * 1000};
    const auto arc = start >= end ? &CShapeSubPath::ArcCw : &CShapeSubPath::ArcCcw;
    (shape.Face().*arc)(ellipse, start, end).LineTo((frame.x + 1) / width * 1000, (frame.y + 1) / height * 1000);
    (shape.Edge().*arc)(ellipse, start, end);
}

constexpr ShapeRecipe kRecipes[] = {
    {ShapeType::Rectangle, BuildPathRectangle},
    {ShapeType::RoundRectangle, BuildPathRoundRectangle},
    {ShapeType::Ellipse, BuildPathEllipse},
    {ShapeType::Diamond, BuildPathDiamond},
    {ShapeType::IsoscelesTriangle, BuildPathIsoscelesTriangle},
    {ShapeType::RightTriangle, BuildPathRightTriangle},
    {ShapeType::Parallelogram, BuildPathParallelogram},
    {ShapeType::Trapezoid, BuildPathTrapezoid},
    {ShapeType::Pentagon, BuildPathPentagon},
    {ShapeType::Hexagon, BuildPathHexagon},
    {ShapeType::Octagon, BuildPathOctagon},
    {ShapeType::Plus, BuildPathPlus},
    {ShapeType::Cube, BuildPathCube},
    {ShapeType::Plaque, BuildPathPlaque},
    {ShapeType::Can, BuildPathCan},
    {ShapeType::Bevel, BuildPathBevel},
    {ShapeType::FoldedCorner, BuildPathFoldedCorner},
    {ShapeType::Donut, BuildPathDonut},
    {ShapeType::NoSmoking, BuildPathNoSmoking},
    {ShapeType::BlockArc, BuildPathBlockArc},
    {ShapeType::SmileyFace, BuildPathSmileyFace},
    {ShapeType::Heart, BuildPathHeart},
    {ShapeType::LightningBolt, BuildPathLightningBolt},
    {ShapeType::Sun, BuildPathSun},
    {ShapeType::Moon, BuildPathMoon},
    {ShapeType::Arc, BuildPathArc, 0},
};
} // namespace

ShapeRecipes GetBasicShapeRecipes()
{
    return kRecipes;
}
