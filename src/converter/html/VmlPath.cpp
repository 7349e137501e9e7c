#include "converter/html/VmlPath.h"

#include "converter/shapes/ShapeDrawing.h"
#include "shapegeom/Ellipse.h"
#include "shapegeom/ShapeGeometry.h"

namespace
{
using enum ShapePathCommand;

CPoint ToVml(double x, double y)
{
    constexpr double kScale = 21.6;
    return {ToCoordinate(x * kScale), ToCoordinate(y * kScale)};
}

CPoint ToVml(const ShapePathNode& node)
{
    return ToVml(node.x, node.y);
}

class CSubPathWriter
{
public:
    CSubPathWriter(std::string& text, const CShapeSubPath& path)
        : m_text(text), m_nodes(path.GetNodes()), m_isClosed(path.GetFillMode() == ShapeFillMode::FillOpen),
          m_first(ToVml(m_nodes[0])), m_last(m_first)
    {
        if (path.GetFillMode() == ShapeFillMode::FillOpen)
            m_flags += "nf";
        if (path.GetStrokeMode() == ShapeStrokeMode::StrokeGuide)
            m_flags += "ns";
    }

    void Write()
    {
        for (size_t index = 0; index < m_nodes.size();)
            index += WriteNode(index);
        EndFigure();
        if (!m_isClosed)
        {
            WriteJoin(m_last, m_first);
            m_text += 'e';
        }
    }

private:
    // Gives the number of nodes used.
    size_t WriteNode(size_t index)
    {
        const std::span<const ShapePathNode> nodes = std::span(m_nodes).subspan(index);
        switch (nodes[0].command)
        {
        case PathMoveTo:
            EndFigure();
            StartFigure(ToVml(nodes[0]));
            return 1;
        case PathLineTo: LineTo(ToVml(nodes[0])); return 1;
        // Free forms are made of polylines and open curves: without these a free form would have no path at all.
        // Each starts a figure of its own, whatever was open before.
        case PathPolygon:
        case PathPolyline:
            StartFigure(ToVml(nodes[0]));
            for (const ShapePathNode& node : nodes.subspan(1))
                LineTo(ToVml(node));
            EndFigure(nodes[0].command == PathPolygon ? "xe" : "e");
            m_isClosed = true;
            return nodes.size();
        case PathEllipse:
            Put("at", {ToVml(nodes[0]), GetFarCorner(nodes), ToVml(nodes[0]), ToVml(nodes[0])});
            m_text += m_flags + "xe";
            m_isClosed = true;
            return nodes.size();
        case PathArcCcw:
        case PathArcCw: WriteArc(nodes, index); return kNodesPerCurve;
        case PathOpenBezier: m_isClosed = true; [[fallthrough]];
        case PathBezierTo:
            m_isOpen = m_isInLine = false;
            Put("c", {ToVml(nodes[0]), ToVml(nodes[1]), m_last = ToVml(nodes[2])});
            return kNodesPerCurve;
        default: return 1;
        }
    }

    static CPoint GetFarCorner(std::span<const ShapePathNode> box) { return ToVml(box[0]) + ToVml(box[1]); }

    void WriteArc(std::span<const ShapePathNode> nodes, size_t index)
    {
        const auto pointAt = [&](double angle) {
            const CPoint point = ArcPoint({nodes[0].x, nodes[0].y, nodes[1].x, nodes[1].y}, angle);
            return ToVml(point.x, point.y);
        };
        const CPoint start = pointAt(nodes[2].x), end = pointAt(nodes[2].y);
        if (index == 0)
            m_first = start;
        if (index >= 2)
        {
            WriteJoin(start, m_last);
            m_isOpen = m_isInLine = false;
        }
        Put(nodes[0].command == PathArcCw ? "wr" : "ar", {ToVml(nodes[0]), GetFarCorner(nodes), start, end});
        m_text += m_flags;
        m_last = end;
    }

    void StartFigure(CPoint point)
    {
        Put("m", {point});
        m_isOpen = true;
        m_isInLine = false;
    }

    void LineTo(CPoint point)
    {
        if (!m_isOpen)
            StartFigure(m_last);
        Put(std::exchange(m_isInLine, true) ? "," : "l", {point});
        m_last = point;
    }

    void EndFigure(const char* end = "e")
    {
        if (std::exchange(m_isOpen, false))
            m_text += m_flags + end;
    }

    void WriteJoin(CPoint from, CPoint to)
    {
        Put("m", {from});
        Put("l", {to});
        m_text += m_flags;
    }

    void Put(const char* command, std::initializer_list<CPoint> points)
    {
        for (const CPoint& point : points)
            m_text += std::exchange(command, ",") + std::to_string(point.x) + ',' + std::to_string(point.y);
    }

    std::string& m_text;
    const std::vector<ShapePathNode>& m_nodes;
    std::string m_flags;
    bool m_isClosed;         // or needs no closing edge
    bool m_isOpen = false;   // a figure was started with "m"
    bool m_isInLine = false; // the points of an "l" are being listed
    CPoint m_first;
    CPoint m_last;
};
} // namespace

std::string BuildVmlPath(const CShapeGeometry& geometry)
{
    std::string text;
    for (const CShapeSubPath& path : geometry.GetSubPaths())
    {
        if (path.GetStrokeMode() == ShapeStrokeMode::StrokeNone)
            continue;
        if (path.GetNodes().empty())
            break;
        // Each sub-path starts from its own first node: every outline begins its sub-paths with a point of their own,
        // so the end of the one before is never where the next goes on from.
        CSubPathWriter(text, path).Write();
    }
    return text;
}
