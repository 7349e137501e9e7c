#include "drawing/DrawGeometry.h"
#include "drawing/shape/Shape.h"
#include "drawing/shape/ShapeMapping.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "layout/render/DrawContext.h"
#include "layout/render/PrimitiveTable.h"
#include "model/frame/Frame.h"
#include "shapegeom/Ellipse.h"

namespace
{
// Draws the commands of one sub-path.
class CSubPathPainter
{
public:
    CSubPathPainter(CDC& dc, const CShapeMapping& mapping) : m_dc(dc), m_mapping(mapping) {}

    void Paint(const CShapeSubPath& subPath)
    {
        for (Nodes rest = subPath.GetNodes(); !rest.empty(); m_isFirst = false)
            rest = rest.subspan(std::min(PaintCommand(rest), rest.size()));
        if (m_start && subPath.GetFillMode() != ShapeFillMode::FillOpen)
            LineTo(*m_start);
    }

private:
    using Nodes = std::span<const ShapePathNode>;
    static constexpr size_t kEllipseNodes = 2;
    static constexpr size_t kArcNodes = 3;
    static constexpr size_t kBezierNodes = 3;

    // Returns the number of nodes that the command owns.
    size_t PaintCommand(Nodes nodes)
    {
        switch (nodes[0].command)
        {
        case ShapePathCommand::PathMoveTo: MoveTo(m_mapping.Map(nodes[0])); return 1;
        case ShapePathCommand::PathLineTo: JoinTo(m_mapping.Map(nodes[0])); return 1;
        case ShapePathCommand::PathPolygon:
            m_draw.Polygon(m_dc, MapAll(nodes).data(), CountOf(nodes));
            m_start.reset();
            return nodes.size();
        case ShapePathCommand::PathEllipse:
            if (nodes.size() >= kEllipseNodes)
                PaintEllipse(m_mapping.MapBox(nodes[0], nodes[1]));
            return kEllipseNodes;
        case ShapePathCommand::PathArcCcw:
        case ShapePathCommand::PathArcCw:
            if (nodes.size() >= kArcNodes)
                PaintArc(nodes);
            return kArcNodes;
        case ShapePathCommand::PathBezierTo:
            if (nodes.size() >= kBezierNodes)
                m_draw.PolyBezierTo(m_dc, MapAll(nodes.first(kBezierNodes)).data(), kBezierNodes);
            return kBezierNodes;
        default: return 1;
        }
    }

    void PaintEllipse(const CRect& box)
    {
        m_draw.Ellipse(m_dc, box.left, box.top, box.right, box.bottom);
        m_start.reset();
    }

    void PaintArc(Nodes nodes)
    {
        const auto startAngle = static_cast<float>(nodes[2].x);
        const auto endAngle = static_cast<float>(nodes[2].y);
        const ShapeBox exactBox = m_mapping.MapExactBox(nodes[0], nodes[1]);
        const CPoint from = PointOnEllipse(exactBox, startAngle);
        const CPoint to = PointOnEllipse(exactBox, endAngle);
        const CRect box = m_mapping.MapBox(nodes[0], nodes[1]);

        JoinTo(from);
        // The counter-clockwise arc is set too, not taken from the device context: a context left clockwise by
        // whoever drew before would draw the rest of the ellipse instead of the arc.
        const bool clockwise = nodes[0].command == ShapePathCommand::PathArcCw;
        const CScopedArcDirection direction(m_dc, clockwise ? AD_CLOCKWISE : AD_COUNTERCLOCKWISE);
        m_draw.ArcTo(m_dc, box.left, box.top, box.right, box.bottom, startAngle, endAngle, from.x, from.y, to.x, to.y);
        LineTo(to);
    }

    static CPoint PointOnEllipse(const ShapeBox& box, float angle)
    {
        const CPoint point = EllipsePointAtAngle(box, angle);
        return ToPoint(point.x, point.y);
    }

    std::vector<CPoint> MapAll(Nodes nodes) const
    {
        std::vector<CPoint> points;
        points.reserve(nodes.size());
        for (const ShapePathNode& node : nodes)
            points.push_back(m_mapping.Map(node));
        return points;
    }

    void MoveTo(CPoint point)
    {
        m_draw.MoveTo(m_dc, point.x, point.y, nullptr);
        if (m_isFirst)
            m_start = point;
    }

    void LineTo(CPoint point) { m_draw.LineTo(m_dc, point.x, point.y); }

    // A sub-path never begins with a line from wherever the last one ended.
    void JoinTo(CPoint point)
    {
        if (m_isFirst)
            MoveTo(point);
        else
            LineTo(point);
    }

    CDC& m_dc;
    const CShapeMapping& m_mapping;
    const CPrimitiveTable& m_draw = GetPrimitives();
    std::optional<CPoint> m_start; // where the closing line leads
    bool m_isFirst = true;
};

bool HitTestEdges(std::span<const CPoint> path, bool isOpen, CPoint point, int tolerance)
{
    if (!isOpen)
        return HitTestPathOutline(path, point, tolerance);
    // As for a closed path, the vertices count too: a point outside a bend has its foot on neither segment.
    const auto isHit = [&](CPoint from, CPoint to) { return HitTestSegment(from, to, point, tolerance); };
    const auto isNear = [&](CPoint vertex) { return std::trunc(GetDistance(point, vertex)) <= tolerance; };
    return std::ranges::adjacent_find(path, isHit) != path.end() || std::ranges::any_of(path, isNear);
}
} // namespace

void CShape::DrawSubPath(CDC& dc, const CShapeSubPath& subPath, const CRect& rect) const
{
    const CShapeMapping mapping(pathExtent, rect);
    CSubPathPainter(dc, mapping).Paint(subPath);
}

CRect CShape::GetPathBounds(CDC& dc)
{
    const std::vector<CPoint> path = GetFlattenedPath(dc);
    return path.empty() ? CRect() : GetPointsBounds(path);
}

void CShape::Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool pictureBorder)
{
    // A copy has the blocks but no model yet.
    if (Is3D() && !renderer3D)
        Update3D(rect);
    // A solid whose view could not be set up projects nothing; it is drawn flat rather than not at all, so that it
    // stays on the page and can be found and selected.
    if (Get3DBounds())
    {
        Draw3D(dc, rect.TopLeft(), context);
        return;
    }

    const CRect deviceRect = context.TwipsToDevice(rect);
    if (GetFill().IsPresent() && !pictureBorder)
        DrawShadow(dc, rect, context);
    GetFill().PaintShapePath(dc, deviceRect, *this);
    StrokeOutline(dc, GetLine(), rect, deviceRect, DcState::Save);
}

// Arrowheads move the nodes under them, so an outline that has some is stroked through a copy.
void CShape::StrokeOutline(CDC& dc, const CLineStyle& line, const CRect& rect, const CRect& deviceRect, DcState state)
{
    if (HasOpenPath() && line.HasArrows())
        line.PaintShape(dc, deviceRect, *CloneShape(rect), state);
    else
        line.PaintShape(dc, deviceRect, *this, state);
}

void CShape::DrawShadow(CDC& dc, const CRect& rect, const CDrawContext& context)
{
    if (const CShadowStyle* shadow = FindShadow())
        shadow->PaintShape(dc, rect, context, *this);
}

bool CShape::HitTestPath(CPoint point, ShapeHitArea area, const CFrame& frame) const
{
    const CRect& rect = frame.GetRect();
    const CPoint onPage = rect.TopLeft() + point;
    const bool testsInterior = area == ShapeHitArea::FilledInterior && IsInteriorHit(frame);
    const auto isHit = [&](const CShapeSubPath& subPath) {
        const bool isOpen = subPath.GetFillMode() == ShapeFillMode::FillOpen;
        const std::vector<CPoint> path = TracePath([&](CDC& dc) { DrawSubPath(dc, subPath, rect); });
        if (!testsInterior || isOpen)
            return HitTestEdges(path, isOpen, onPage, GetLineHitTolerance(GetLine().GetWidth()));
        return subPath.GetFillMode() != ShapeFillMode::FillCombined && HitTestPathRegion(path, onPage);
    };
    return std::ranges::any_of(m_geometry->GetSubPaths(), isHit);
}
