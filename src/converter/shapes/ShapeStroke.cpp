#include "converter/shapes/ShapeStroke.h"

#include "converter/shapes/RenderContext.h"
#include "converter/shapes/ShapeDrawing.h"
#include "converter/workbook/ColumnRowInfo.h"
#include "framework/core/Numeric.h"
#include "shapegeom/Ellipse.h"

namespace
{
using enum ShapePathCommand;

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// In [0, 360), counter-clockwise on the screen.
double SegmentAngle(CPoint from, CPoint to)
{
    const double degrees = from == to ? 180 : std::atan2(from.y - to.y, to.x - from.x) / kRadiansPerDegree;
    return degrees < 0 ? degrees + 360 : degrees;
}

double GetDistance(CPoint a, CPoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// By half the distance, and no further than the target.
CPoint MovePointToward(int distance, CPoint point, CPoint target)
{
    const double share = point == target ? 0 : std::min(distance / (2 * GetDistance(point, target)), 1.0);
    return point +
           CSize(static_cast<int>((target.x - point.x) * share), static_cast<int>((target.y - point.y) * share));
}

int GetSizePixels(ArrowSize size)
{
    constexpr int kTwips[] = {3, 5, 10};
    return TwipsToPixels(kTwips[static_cast<int>(size)]);
}

// The tip is at the origin, and 200 stands for the head's length or width.
std::vector<CPoint> GetHeadOutline(ArrowStyle style)
{
    switch (style)
    {
    case ArrowStyle::Block: return {{0, 0}, {200, -100}, {200, 100}, {0, 0}};
    case ArrowStyle::Classic: return {{0, 0}, {200, -100}, {150, 0}, {200, 100}, {0, 0}};
    case ArrowStyle::Open: return {{0, 0}, {200, -100}, {100, 0}, {200, 100}, {0, 0}};
    case ArrowStyle::Diamond: return {{0, -100}, {100, 0}, {0, 100}, {-100, 0}, {0, -100}};
    default: return {{-100, -100}, {100, 100}};
    }
}

// Draws one arrowhead, and shortens the path under it.
class CArrowPainter
{
public:
    CArrowPainter(CDC& dc, const CShapeMapping& mapping, const ArrowHead& head, int penWidth)
        : m_dc(dc), m_mapping(mapping), m_head(head), m_penWidth(penWidth),
          m_length(GetSizePixels(head.length) + penWidth)
    {
    }

    // `inward` is 1 at the path's start and -1 at its end.
    void DrawOnPath(std::vector<CShapeSubPath>& paths, int pathIndex, int nodeIndex, int inward) const
    {
        if (m_head.style == ArrowStyle::None || !IsValidIndex(paths, pathIndex) ||
            !IsValidIndex(paths[pathIndex].GetNodes(), nodeIndex))
            return;
        const std::span<ShapePathNode> nodes = paths[pathIndex].GetNodes();
        // Any node but an arc's ends a straight or a curved segment, and takes its head the same way, so that a curved
        // connector keeps its end head.
        if (const ShapePathCommand command = nodes[nodeIndex].command; command == PathArcCcw || command == PathArcCw)
            DrawOnArc(nodes.subspan(nodeIndex), inward);
        else if (IsValidIndex(nodes, nodeIndex + inward))
            DrawOnLine(nodes, nodeIndex, inward);
    }

private:
    void DrawHead(CDC& dc, CPoint tip, double angle) const
    {
        constexpr int kWhole = 200;
        const double radians = m_head.style == ArrowStyle::Oval ? 0 : angle * kRadiansPerDegree;
        std::vector<CPoint> points = GetHeadOutline(m_head.style);
        for (CPoint& point : points)
        {
            const int x = MulDiv(point.x, m_penWidth + std::max(GetSizePixels(m_head.length), 1), kWhole);
            const int y = MulDiv(point.y, m_penWidth + std::max(GetSizePixels(m_head.width), 1), kWhole);
            point = tip + CSize(static_cast<int>(x * std::cos(radians) - y * std::sin(radians)),
                                -static_cast<int>(y * std::cos(radians) + x * std::sin(radians)));
        }
        if (m_head.style == ArrowStyle::Oval)
            dc.Ellipse(CRect(points[0], points[1]).Normalized());
        else
            dc.Polygon(points);
    }

    std::vector<CPoint> TraceHead(CPoint tip, double angle) const
    {
        CClientDC screen;
        const CScopedDCState state(screen);
        screen.BeginPath();
        DrawHead(screen, tip, angle);
        screen.EndPath();
        return GetPathPoints(screen);
    }

    bool HeadContainsPoint(CPoint tip, double angle, CPoint point) const
    {
        CRgn region;
        return region.CreatePolygonRgn(TraceHead(tip, angle), WINDING) && region.PtInRegion(point);
    }

    ShapePoint GetHeadCenter(CPoint tip, double angle) const
    {
        const std::vector<CPoint> points = TraceHead(tip, angle);
        ShapePoint center;
        for (const CPoint& point : points)
            center = {center.x + 1.0 * point.x / CountOf(points), center.y + 1.0 * point.y / CountOf(points)};
        return center;
    }

    // When the first segment is shorter than the head, the head leans towards the next one.
    void DrawOnLine(std::span<ShapePathNode> nodes, int index, int inward) const
    {
        const CPoint tip = m_mapping.ToPixel(nodes[index]), next = m_mapping.ToPixel(nodes[index + inward]);
        double angle = SegmentAngle(tip, next);
        const bool isBent =
            m_length > 0 && IsValidIndex(nodes, index + 2 * inward) && HeadContainsPoint(tip, angle, next);
        if (isBent)
        {
            const double further = SegmentAngle(tip, m_mapping.ToPixel(nodes[index + 2 * inward]));
            // The head turns the short way toward the further segment, by the exact share: the long way round would
            // point it backwards.
            angle += std::remainder(further - angle, 360) * (1 - GetDistance(tip, next) / m_length);
        }
        DrawHead(m_dc, tip, angle);

        const CPoint moved = MovePointToward(m_length, tip, next);
        const ShapePoint end = isBent ? GetHeadCenter(moved, angle) : ShapePoint{1.0 * moved.x, 1.0 * moved.y};
        m_mapping.MoveNode(nodes[index], end);
        if (isBent)
            m_mapping.MoveNode(nodes[index + inward], end);
    }

    // The arc is taken for a quarter, so the head lies along an axis.
    void DrawOnArc(std::span<ShapePathNode> nodes, int inward) const
    {
        ShapeBox box = m_mapping.ToPixelBox(nodes);
        CPoint tip = ArcPoint(box, nodes[2].x), other = ArcPoint(box, nodes[2].y);
        if (inward < 0)
            std::swap(tip, other);
        const bool leavesClockwise = (nodes[0].command == PathArcCw) == (inward > 0);
        const int counterClockwise = tip.x < other.x ? (tip.y < other.y ? 270 : 0) : (tip.y < other.y ? 180 : 90);
        const int angle = (counterClockwise + (leavesClockwise ? 90 : 0)) % 360;
        DrawHead(m_dc, tip, angle);
        ShrinkArcBox(box, angle);
        m_mapping.SetBox(nodes, box);
    }

    void ShrinkArcBox(ShapeBox& box, int angle) const
    {
        const bool isAcross = angle % 180 == 0;
        double& side = isAcross ? box.width : box.height;
        const double cut = std::min(2.0 * m_length, side);
        if (angle == 0 || angle == 270)
            (isAcross ? box.x : box.y) += cut;
        side -= cut;
        box.width = std::max(box.width, 1.0);
        box.height = std::max(box.height, 1.0);
    }

    CDC& m_dc;
    const CShapeMapping& m_mapping;
    ArrowHead m_head;
    int m_penWidth;
    int m_length;
};

void DrawLineEnds(CRenderContext& context, const CLineFormat& line, CShapeGeometry& geometry,
                  const ShapeLeaderData& ends, const CRect& rect)
{
    // The heads themselves are tiny; this pen gives them their body.
    constexpr int kHeadPenWidth = 10;
    CDC& dc = context.GetDC();
    const CScopedBrush brush(dc, context.ToColorRef(line.color));
    const CScopedPen pen(dc, PS_SOLID, kHeadPenWidth, context.ToColorRef(line.color));
    const CShapeMapping mapping(rect);
    const int penWidth = TwipsToPixels(line.weight);
    CArrowPainter(dc, mapping, line.ends.start, penWidth)
        .DrawOnPath(geometry.GetSubPaths(), ends.startSubPath, ends.startNode, 1);
    CArrowPainter(dc, mapping, line.ends.end, penWidth)
        .DrawOnPath(geometry.GetSubPaths(), ends.endSubPath, ends.endNode, -1);
}
} // namespace

void DrawOutline(CRenderContext& context, const CLineFormat& line, CShapeGeometry geometry,
                 const std::optional<ShapeLeaderData>& ends, const CRect& rect)
{
    constexpr COLORREF kGuideColor = RGB(192, 192, 192);
    if (line.style == LineStyle::None)
        return;
    if (ends && line.HasLineEnds())
        DrawLineEnds(context, line, geometry, *ends, rect);

    CDC& dc = context.GetDC();
    const CScopedSelect noFill(dc, GetStockObject(NULL_BRUSH));
    const CPen pen = context.MakePen(line), guidePen(PS_DOT, 1, kGuideColor);
    for (const CShapeSubPath& path : geometry.GetSubPaths())
    {
        if (path.GetStrokeMode() == ShapeStrokeMode::StrokeNone)
            continue;
        const CScopedSelect selection(dc, path.GetStrokeMode() == ShapeStrokeMode::StrokeGuide ? guidePen : pen);
        DrawShapePath(dc, path, rect);
    }
}
