#include "shapegeom/builders/ShapeBuilder.h"

#include "shapegeom/Ellipse.h"

double CShapeBuilder::RawOrStore(int number, int32_t fallback)
{
    if (!IsSet(number))
        m_geometry.GetAdjustValues()[number - 1].value = fallback;
    return Raw(number);
}

ShapePoint CShapeBuilder::Squared(double length) const
{
    if (m_size.cx <= 0 || m_size.cy <= 0)
        return {length, length};
    if (m_size.cy <= m_size.cx)
        return {length * m_size.cy / m_size.cx, length};
    return {length, length * m_size.cx / m_size.cy};
}

ShapePoint CShapeBuilder::PointAt(const ShapeBox& ellipse, double angle) const
{
    const CPoint point =
        IsForConverter() ? ArcPoint(ellipse, angle) : EllipsePointAtAngle(ellipse, static_cast<float>(angle));
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

CShapeSubPath& CShapeBuilder::Figure(ShapeFillMode fillMode)
{
    return m_geometry.AddSubPath(ShapeStrokeMode::StrokeNormal, fillMode);
}

CShapeSubPath& CShapeBuilder::Face(ShapeFillMode fillMode)
{
    return m_geometry.AddSubPath(ShapeStrokeMode::StrokeNone, fillMode);
}

void CShapeBuilder::Box(ShapeStrokeMode strokeMode)
{
    m_geometry.AddSubPath(strokeMode).Polygon({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
}

void CShapeBuilder::SetTextInside(const ShapeBox& ellipse)
{
    const ShapePoint topLeft = PointAt(ellipse, 135);
    const ShapePoint bottomRight = PointAt(ellipse, 315);
    SetText(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

Polygon2D Transposed(Polygon2D points)
{
    for (ShapePoint& point : points)
        std::swap(point.x, point.y);
    return points;
}

void AddRoundCorners(CShapeSubPath& path, ShapePoint radius, int first, int count)
{
    const double width = 2 * radius.x;
    const double height = 2 * radius.y;
    const ShapePoint corners[] = {{0, 0}, {0, 1000 - height}, {1000 - width, 1000 - height}, {1000 - width, 0}};
    for (int i = first; i < first + count; ++i)
        path.ArcCcw({corners[i].x, corners[i].y, width, height}, (i + 1) * 90 % 360, (i + 2) * 90 % 360);
}

Polygon2D RasterArc(const ShapeBox& ellipse, int startAngle, int sweep)
{
    Polygon2D points;
    if (ellipse.width > 0 && ellipse.height > 0)
        for (const CPoint point : BuildArcPolyline(ellipse, startAngle, sweep))
            points.push_back({static_cast<double>(point.x), static_cast<double>(point.y)});
    return points;
}
