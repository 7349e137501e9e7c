#include "shapegeom/ShapePath.h"

using enum ShapePathCommand;

CShapeSubPath& CShapeSubPath::Add(ShapePathCommand command, std::initializer_list<ShapePoint> points)
{
    for (const ShapePoint& point : points)
        m_nodes.push_back({point.x, point.y, std::exchange(command, PathVertex)});
    return *this;
}

CShapeSubPath& CShapeSubPath::BezierTo(ShapePoint control1, ShapePoint control2, ShapePoint end)
{
    return Add(PathBezierTo, {control1, control2, end});
}

CShapeSubPath& CShapeSubPath::Ellipse(const ShapeBox& box)
{
    return Add(PathEllipse, {{box.x, box.y}, {box.width, box.height}});
}

CShapeSubPath& CShapeSubPath::ArcCcw(const ShapeBox& box, double startAngle, double endAngle)
{
    return Add(PathArcCcw, {{box.x, box.y}, {box.width, box.height}, {startAngle, endAngle}});
}

CShapeSubPath& CShapeSubPath::ArcCw(const ShapeBox& box, double startAngle, double endAngle)
{
    return Add(PathArcCw, {{box.x, box.y}, {box.width, box.height}, {startAngle, endAngle}});
}

CShapeSubPath& CShapeSubPath::Lines(const std::vector<ShapePoint>& points)
{
    for (const ShapePoint& point : points)
        Add(&point == points.data() ? PathMoveTo : PathLineTo, {point});
    return *this;
}

CShapeSubPath& CShapeSubPath::Polygon(const std::vector<ShapePoint>& points)
{
    for (const ShapePoint& point : points)
        Add(m_nodes.empty() ? PathPolygon : PathVertex, {point});
    return *this;
}
