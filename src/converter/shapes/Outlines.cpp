#include "converter/shapes/Outlines.h"

#include "framework/core/Numeric.h"

namespace
{
using Points = std::vector<ShapePoint>;
using enum ShapePathCommand;

// The polygons of these types end with their first vertex once more.
bool RepeatsFirstVertex(ShapeType type)
{
    using enum ShapeType;
    constexpr std::pair<ShapeType, ShapeType> kRanges[] = {{Rectangle, Rectangle},
                                                           {Diamond, Cube},
                                                           {Callout1, Callout2},
                                                           {AccentCallout3, AccentBorderCallout3},
                                                           {Chevron, Pentagon},
                                                           {Seal8, Seal32},
                                                           {FoldedCorner, Bevel},
                                                           {LeftUpArrow, LeftUpArrow},
                                                           {NotchedRightArrow, NotchedRightArrow}};
    return std::ranges::any_of(kRanges, [&](auto range) { return type >= range.first && type <= range.second; });
}

ShapePoint GetMidpoint(ShapePoint a, ShapePoint b)
{
    return {std::trunc((a.x + b.x) / 2), std::trunc((a.y + b.y) / 2)};
}

// A connector joins opposite corners of its box.
ShapePoint GetOpposite(ShapePoint corner)
{
    return {kShapeSpace - corner.x, kShapeSpace - corner.y};
}

ShapePoint GetCorner(bool isRight, bool isBottom)
{
    return {isRight ? 1000.0 : 0, isBottom ? 1000.0 : 0};
}

// The flipped start, turned clockwise with the shape. Any odd angle counts as three quarters.
ShapePoint GetConnectorStart(const ShapePlacement& shape)
{
    ShapePoint start = GetCorner(shape.flipsHorizontally, shape.flipsVertically);
    const int quarters = shape.rotation == 0 ? 0 : shape.rotation == 90 ? 1 : shape.rotation == 180 ? 2 : 3;
    if (quarters % 2 != 0)
        start.x = kShapeSpace - start.x;
    return quarters >= 2 ? GetOpposite(start) : start;
}

ShapePoint GetElbow(const ShapePlacement& shape)
{
    switch (shape.rotation)
    {
    case 0: return GetCorner(true, shape.flipsVertically);
    case 180: return GetCorner(false, !shape.flipsVertically);
    case 90: return GetCorner(!shape.flipsHorizontally, true);
    default: return GetCorner(shape.flipsHorizontally, false);
    }
}

// The start, the bends and the end. The segments run along one axis and the other in turn.
Points GetConnectorPoints(const ShapePlacement& shape, int segments)
{
    const ShapePoint start = GetConnectorStart(shape), end = GetOpposite(start);
    if (segments == 2)
        return {start, GetElbow(shape), end};

    const auto getAdjust = [&](int index) -> double {
        return shape.adjustValues[index].isSet ? shape.adjustValues[index].value : kAdjustSpace / 2;
    };
    const bool startsAlongX = shape.rotation == 0 || shape.rotation == 180;
    Points points{start};
    for (int i = 0; i < segments; ++i)
    {
        const auto axis = (i % 2 == 0) == startsAlongX ? &ShapePoint::x : &ShapePoint::y;
        ShapePoint next = points.back();
        if (i >= segments - 2)
            next.*axis = end.*axis;
        else
        {
            const double distance = std::trunc(ShapeUnitsFrom21600(getAdjust(i) - (i == 2 ? getAdjust(0) : 0)));
            // The direction is that from the start to the end, even where a bend has passed the end.
            next.*axis += end.*axis >= start.*axis ? distance : -distance;
        }
        points.push_back(next);
    }
    return points;
}

// Each inner point pulls one curve, and the curves meet halfway between those points.
void AddCurvesThrough(CShapeSubPath& path, ShapePathCommand command, const Points& points,
                      const std::function<ShapePoint(ShapePoint)>& place = std::identity())
{
    ShapePoint from = points[0];
    path.Add(PathMoveTo, {place(from)});
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        const ShapePoint to = i + 2 == points.size() ? points.back() : GetMidpoint(points[i], points[i + 1]);
        path.Add(command, {place(std::exchange(from, to)), place(points[i]), place(to)});
    }
}

void BuildConnector(CShapeGeometry& geometry, const ShapePlacement& shape)
{
    if (shape.type == ShapeType::StraightConnector)
    {
        const ShapePoint start = GetCorner(shape.flipsHorizontally, shape.flipsVertically);
        geometry.AddSubPath().Lines({start, GetOpposite(start)});
        return;
    }
    const bool isCurved = shape.type >= ShapeType::CurvedConnector2;
    const int segments = static_cast<int>(shape.type) -
                         static_cast<int>(isCurved ? ShapeType::CurvedConnector2 : ShapeType::BentConnector2) + 2;
    CShapeSubPath& path = geometry.AddSubPath(ShapeStrokeMode::StrokeNormal, ShapeFillMode::FillOpen);
    if (isCurved)
        AddCurvesThrough(path, PathBezierTo, GetConnectorPoints(shape, segments));
    else
        path.Lines(GetConnectorPoints(shape, segments));
}

// The vertices snap to the object's pixels.
void BuildPathFreeform(CShapeGeometry& geometry, const ShapePlacement& shape, CSize size)
{
    constexpr int kOneLineSegment = 1;
    if (shape.vertices.size() < 2)
        return;
    const auto toPixel = [](int64_t value, int side) {
        return static_cast<double>((side * value + kVertexSpace / 2) / kVertexSpace);
    };
    const auto toShapeSpace = [&](ShapePoint pixel) {
        return ShapePoint{size.cx == 0 ? 0 : pixel.x * (1000.0 / size.cx),
                          size.cy == 0 ? 0 : pixel.y * (1000.0 / size.cy)};
    };
    Points pixels;
    for (const CPoint& vertex : shape.vertices)
        pixels.push_back({toPixel(vertex.x, size.cx), toPixel(vertex.y, size.cy)});

    const bool isClosed = shape.vertices.front() == shape.vertices.back();
    const std::vector<int>& segments = shape.segments;
    CShapeSubPath& path = geometry.AddSubPath();
    // Any one-line segment after the first entry makes the outline straight. Looking only at every second entry, and
    // not at all in a short list, would draw a polyline of three or four vertices as a curve.
    if (segments.empty() || std::count(segments.begin() + 1, segments.end(), kOneLineSegment) > 0 ||
        CountOf(pixels) < 3 + isClosed)
    {
        for (const ShapePoint& pixel : pixels)
            path.Add(path.GetNodes().empty() ? PathPolyline : PathVertex, {toShapeSpace(pixel)});
        return;
    }
    AddCurvesThrough(path, PathOpenBezier, {pixels.begin(), pixels.end() - isClosed}, toShapeSpace);
    if (isClosed)
        path.Add(PathLineTo, {toShapeSpace(pixels.back())});
}
} // namespace

bool IsConnector(ShapeType type)
{
    return type >= ShapeType::StraightConnector && type <= ShapeType::CurvedConnector5;
}

bool HasOutline(ShapeType type)
{
    return IsConnector(type) || (type <= ShapeType::DoubleWave && CShapeGeometry::HasBuilder(type));
}

CShapeGeometry BuildOutline(const ShapePlacement& shape, CSize size)
{
    CShapeGeometry geometry(ShapeDialect::Converter);
    geometry.GetAdjustValues() = shape.adjustValues;
    if (IsConnector(shape.type))
        BuildConnector(geometry, shape);
    else if (shape.type == ShapeType::Freeform)
        BuildPathFreeform(geometry, shape, size);
    else
        geometry.BuildPath(shape.type, size);

    if (RepeatsFirstVertex(shape.type) && !geometry.GetSubPaths().empty())
    {
        CShapeSubPath& outline = geometry.GetSubPaths()[0];
        outline.Add(PathVertex, {{outline.GetNodes()[0].x, outline.GetNodes()[0].y}});
    }
    return geometry;
}

std::optional<ShapeLeaderData> GetLineEndBlock(ShapeType type, const CShapeGeometry& geometry)
{
    if (IsConnector(type))
        return ShapeLeaderData{.endNode = CountOf(geometry.GetSubPaths()[0].GetNodes()) - 1};
    return CShapeGeometry::GetLeaderData(type);
}
