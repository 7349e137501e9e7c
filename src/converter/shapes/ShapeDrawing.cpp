#include "converter/shapes/ShapeDrawing.h"

#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "shapegeom/Ellipse.h"

namespace
{
using enum ShapePathCommand;

CRect ToRect(const ShapeBox& box)
{
    return {ToCoordinate(box.x), ToCoordinate(box.y), ToCoordinate(box.x + box.width),
            ToCoordinate(box.y + box.height)};
}

std::vector<CPoint> ToPixels(std::span<const ShapePathNode> nodes, const CShapeMapping& mapping)
{
    std::vector<CPoint> points;
    for (const ShapePathNode& node : nodes)
        points.push_back(mapping.ToPixel(node));
    return points;
}

CPoint GetArcPoint(const ShapeBox& box, double angle)
{
    const CPoint point = ArcPoint(box, angle);
    return {ToCoordinate(point.x), ToCoordinate(point.y)};
}

CPoint GetStart(std::span<const ShapePathNode> nodes, const CShapeMapping& mapping)
{
    const bool isArc = nodes[0].command == PathArcCcw || nodes[0].command == PathArcCw;
    return isArc ? GetArcPoint(mapping.ToPixelBox(nodes), nodes[2].x) : mapping.ToPixel(nodes[0]);
}

void DrawArc(CDC& dc, std::span<const ShapePathNode> nodes, const CShapeMapping& mapping)
{
    const ShapeBox box = mapping.ToPixelBox(nodes);
    const CPoint start = GetArcPoint(box, nodes[2].x), end = GetArcPoint(box, nodes[2].y);
    const int previous = dc.SetArcDirection(nodes[0].command == PathArcCw ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
    dc.LineTo(start);
    dc.ArcTo(ToRect(box), start, end);
    dc.LineTo(end);
    dc.SetArcDirection(previous);
}
} // namespace

int ToCoordinate(double value)
{
    constexpr int kLimit = 1 << 22;
    return std::clamp(SaturateTo<int>(value), -kLimit, kLimit);
}

CPoint CShapeMapping::ToPixel(const ShapePathNode& node) const
{
    // The scale is rounded, and a node on a pixel must not fall short of it.
    constexpr double kSlack = 1e-6;
    return {ToCoordinate(node.x * m_scale.x + m_origin.x + kSlack),
            ToCoordinate(node.y * m_scale.y + m_origin.y + kSlack)};
}

ShapeBox CShapeMapping::ToPixelBox(std::span<const ShapePathNode> nodes) const
{
    return {nodes[0].x * m_scale.x + m_origin.x, nodes[0].y * m_scale.y + m_origin.y, nodes[1].x * m_scale.x,
            nodes[1].y * m_scale.y};
}

void CShapeMapping::MoveNode(ShapePathNode& node, ShapePoint pixel) const
{
    if (m_scale.x != 0)
        node.x = (pixel.x - m_origin.x) / m_scale.x;
    if (m_scale.y != 0)
        node.y = (pixel.y - m_origin.y) / m_scale.y;
}

void CShapeMapping::SetBox(std::span<ShapePathNode> nodes, const ShapeBox& pixels) const
{
    MoveNode(nodes[0], {pixels.x, pixels.y});
    MoveNode(nodes[1], {m_origin.x + pixels.width, m_origin.y + pixels.height});
}

void DrawShapePath(CDC& dc, const CShapeSubPath& path, const CRect& target)
{
    const CShapeMapping mapping(target);
    std::span<const ShapePathNode> nodes = path.GetNodes();
    if (nodes.empty())
        return;
    switch (nodes[0].command)
    {
    case PathPolygon: return dc.Polygon(ToPixels(nodes, mapping));
    case PathPolyline: return dc.Polyline(ToPixels(nodes, mapping));
    case PathEllipse: return dc.Ellipse(ToRect(mapping.ToPixelBox(nodes)));
    default: break;
    }

    const CPoint start = GetStart(nodes, mapping);
    bool needsClosing = path.GetFillMode() != ShapeFillMode::FillOpen;
    // The nodes that a command owns draw nothing themselves.
    for (dc.MoveTo(start); !nodes.empty(); nodes = nodes.subspan(1))
    {
        switch (nodes[0].command)
        {
        case PathMoveTo: dc.MoveTo(mapping.ToPixel(nodes[0])); break;
        case PathLineTo: dc.LineTo(mapping.ToPixel(nodes[0])); break;
        case PathArcCcw:
        case PathArcCw: DrawArc(dc, nodes, mapping); break;
        case PathOpenBezier: needsClosing = false; [[fallthrough]];
        case PathBezierTo: dc.PolyBezierTo(ToPixels(nodes.first(kNodesPerCurve), mapping)); break;
        default: break;
        }
    }
    if (needsClosing)
        dc.LineTo(start);
}

std::vector<CPoint> GetPathPoints(CDC& dc)
{
    std::vector<CPoint> points(FlattenPath(dc) ? std::max(GetPath(dc, nullptr, nullptr, 0), 0) : 0);
    std::vector<BYTE> types(points.size());
    GetPath(dc, points.data(), types.data(), CountOf(points));
    return points;
}

std::optional<CRect> GetPathBounds(CDC& dc)
{
    const std::vector<CPoint> points = GetPathPoints(dc);
    if (points.empty())
        return std::nullopt;
    const auto [left, right] = std::ranges::minmax(points, {}, &CPoint::x);
    const auto [top, bottom] = std::ranges::minmax(points, {}, &CPoint::y);
    return CRect(left.x, top.y, right.x, bottom.y);
}
