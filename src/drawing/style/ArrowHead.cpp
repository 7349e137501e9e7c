#include "drawing/style/ArrowHead.h"

#include "drawing/DrawGeometry.h"
#include "drawing/figure/DrawArc.h"
#include "drawing/shape/Shape.h"
#include "drawing/shape/ShapeMapping.h"
#include "drawing/style/ViewScale.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "model/record/RecordArchive.h"
#include "shapegeom/Ellipse.h"

namespace
{
constexpr std::array<int, 3> kSizeMillimetres = {3, 5, 10};
// The outlines of the heads run from the tip into the line, in these units of the head's length and width.
constexpr int kHeadUnits = 200;

// Directions on the screen.
constexpr int kRight = 0;
constexpr int kUp = 90;
constexpr int kLeft = 180;
constexpr int kDown = 270;

CSize GetHeadTwips(int sizeIndex)
{
    return {MillimetresToTwips(kSizeMillimetres[sizeIndex / kSizeMillimetres.size()]),
            MillimetresToTwips(kSizeMillimetres[sizeIndex % kSizeMillimetres.size()])};
}

std::vector<CPoint> GetHeadOutline(ArrowType type)
{
    switch (type)
    {
    case ArrowType::Triangle: return {{0, 0}, {200, -100}, {200, 100}, {0, 0}};
    case ArrowType::Notched: return {{0, 0}, {200, -100}, {150, 0}, {200, 100}, {0, 0}};
    case ArrowType::DeepNotched: return {{0, 0}, {200, -100}, {100, 0}, {200, 100}, {0, 0}};
    case ArrowType::Diamond: return {{0, -100}, {100, 0}, {0, 100}, {-100, 0}, {0, -100}};
    default: return {};
    }
}

// The others are centred on the end of the line.
bool IsPointed(ArrowType type)
{
    return type >= ArrowType::Triangle && type <= ArrowType::DeepNotched;
}

ArrowType KnownOrNone(ArrowType type)
{
    return type >= ArrowType::None && type <= ArrowType::Oval ? type : ArrowType::None;
}

// One head in device pixels.
struct Head
{
    ArrowType type;
    CSize size;

    // The angle leads from the tip into the line.
    void Draw(CDC& dc, CPoint tip, int angle) const
    {
        if (type == ArrowType::Oval)
        {
            dc.Ellipse(CRect(tip, tip).Inflated(MulDiv(size.cx, 1, 2), MulDiv(size.cy, 1, 2)));
            return;
        }
        const double radians = angle % kFullAngle * kFigureRadiansPerDegree;
        const double cosine = std::cos(radians);
        const double sine = std::sin(radians);
        std::vector<CPoint> points = GetHeadOutline(type);
        for (CPoint& point : points)
        {
            const int along = MulDiv(point.x, size.cx, kHeadUnits);
            const int across = MulDiv(point.y, size.cy, kHeadUnits);
            point = tip + ToPoint(along * cosine - across * sine, -(across * cosine + along * sine));
        }
        if (!points.empty())
            dc.Polygon(points);
    }

    CArrowHead::RegionHit Hit(CPoint tip, int angle, CPoint point) const
    {
        const std::vector<CPoint> path = TracePath([&](CDC& dc) { Draw(dc, tip, angle); });
        if (path.empty())
            return {false, tip};
        ShapePoint sum;
        for (const CPoint& corner : path)
            sum = {sum.x + corner.x, sum.y + corner.y};
        return {HitTestPathRegion(path, point), ToPoint(sum.x / CountOf(path), sum.y / CountOf(path))};
    }

    // Where the line ends under this head: half its length back from the tip, but not beyond the next point.
    CPoint Retreat(CPoint tip, CPoint next) const
    {
        if (!IsPointed(type) || tip == next)
            return tip;
        const double share = std::min(size.cx / (2 * GetDistance(tip, next)), 1.0);
        return tip + ToPoint((double(next.x) - tip.x) * share, (double(next.y) - tip.y) * share);
    }

    // Moves in the side of an ellipse's box from which an arc under this head sets out in the direction.
    void ShrinkArcBox(CRect& box, int direction) const
    {
        const int by = IsPointed(type) ? 2 * size.cx : 0;
        if (direction == kRight)
            box.left = std::min(box.left + by, box.right - 1);
        else if (direction == kUp)
            box.bottom = std::max(box.bottom - by, box.top + 1);
        else if (direction == kLeft)
            box.right = std::max(box.right - by, box.left + 1);
        else
            box.top = std::min(box.top + by, box.bottom - 1);
    }
};

int WholeAngle(CPoint from, CPoint to)
{
    return static_cast<int>(AngleOfVector(from, to));
}

// The directions in which a quarter arc leaves its two ends.
int GetStartDirection(Quadrant quadrant)
{
    return (ToNumber(quadrant) + 1) * kRightAngle % kFullAngle;
}

int GetEndDirection(Quadrant quadrant)
{
    return ToNumber(quadrant) * kRightAngle;
}

ArcEnds GetQuarterEnds(const CRect& box, Quadrant quadrant)
{
    const CPoint center(box.left + box.Width() / 2, box.top + box.Height() / 2);
    const std::array onAxes = {CPoint(box.right, center.y), CPoint(center.x, box.top), CPoint(box.left, center.y),
                               CPoint(center.x, box.bottom)};
    const size_t first = ToNumber(quadrant);
    return {onAxes[first % onAxes.size()], onAxes[(first + 1) % onAxes.size()]};
}

bool IsOpenPoly(const Outline& outline)
{
    return !outline.form.closed && outline.points.size() >= 2;
}

// The point that the last one is reached from; a curve's last control point may lie on its end.
size_t GetIndexBeforeEnd(std::span<const CPoint> points)
{
    const size_t last = points.size() - 1;
    return last >= 2 && points[last - 1] == points[last] ? last - 2 : last - 1;
}

// One end of an autoshape's open outline. Painting its head moves the nodes back under it.
class CLeaderEnd
{
public:
    // The step is 1 at the start of the outline and -1 at its end.
    CLeaderEnd(const CShapeMapping& mapping, CShapeSubPath& subPath, int node, int step)
        : m_mapping(mapping), m_nodes(subPath.GetNodes()), m_node(node), m_step(step)
    {
    }

    void Paint(CDC& dc, const Head& head)
    {
        using enum ShapePathCommand;
        if (head.type == ArrowType::None || !IsValidIndex(m_nodes, m_node))
            return;
        const ShapePathCommand command = m_nodes[m_node].command;
        if ((command == PathMoveTo || command == PathLineTo) && IsValidIndex(m_nodes, m_node + m_step))
            PaintOnLine(dc, head);
        else if ((command == PathArcCcw || command == PathArcCw) && IsValidIndex(m_nodes, m_node + 2))
            PaintOnArc(dc, head);
    }

private:
    CPoint GetPoint(int node) const { return m_mapping.Map(m_nodes[node]); }

    void SetPoint(int node, CPoint point)
    {
        const ShapePoint inShape = m_mapping.Unmap(point);
        m_nodes[node].x = inShape.x;
        m_nodes[node].y = inShape.y;
    }

    void PaintOnLine(CDC& dc, const Head& head)
    {
        const CPoint tip = GetPoint(m_node);
        const CPoint next = GetPoint(m_node + m_step);
        int angle = WholeAngle(tip, next);
        const bool coversNext = IsValidIndex(m_nodes, m_node + 2 * m_step) && head.Hit(tip, angle, next).inside;
        if (coversNext)
        {
            // The head turns towards the second segment by as much of its length as lies on that.
            int beyond = WholeAngle(tip, GetPoint(m_node + 2 * m_step));
            if (std::abs(beyond - angle) > kStraightAngle)
                beyond += beyond > angle ? -kFullAngle : kFullAngle;
            angle = RoundToInt(std::lerp(double(beyond), double(angle), GetDistance(tip, next) / head.size.cx));
        }
        head.Draw(dc, tip, angle);

        CPoint end = head.Retreat(tip, next);
        if (coversNext)
        {
            end = head.Hit(end, angle, next).centroid;
            SetPoint(m_node + m_step, end);
        }
        SetPoint(m_node, end);
    }

    void PaintOnArc(CDC& dc, const Head& head)
    {
        const ShapeBox exactBox = m_mapping.MapExactBox(m_nodes[m_node], m_nodes[m_node + 1]);
        CPoint tip = EllipsePointAtAngle(exactBox, static_cast<float>(m_nodes[m_node + 2].x));
        CPoint other = EllipsePointAtAngle(exactBox, static_cast<float>(m_nodes[m_node + 2].y));
        bool clockwise = m_nodes[m_node].command == ShapePathCommand::PathArcCw;
        if (m_step < 0)
        {
            std::swap(tip, other);
            clockwise = !clockwise;
        }
        const bool isAbove = tip.y < other.y;
        const int counterClockwise = tip.x < other.x ? (isAbove ? kDown : kRight) : (isAbove ? kLeft : kUp);
        const int direction = (counterClockwise + (clockwise ? kRightAngle : 0)) % kFullAngle;
        head.Draw(dc, tip, direction);

        CRect box = m_mapping.MapBox(m_nodes[m_node], m_nodes[m_node + 1]);
        head.ShrinkArcBox(box, direction);
        SetPoint(m_node, box.TopLeft());
        const ShapePoint farCorner = m_mapping.Unmap(box.BottomRight());
        m_nodes[m_node + 1].x = farCorner.x - m_nodes[m_node].x;
        m_nodes[m_node + 1].y = farCorner.y - m_nodes[m_node].y;
    }

    const CShapeMapping& m_mapping;
    std::vector<ShapePathNode>& m_nodes;
    int m_node;
    int m_step;
};

bool PaintShapeArrows(CDC& dc, CShape& shape, const CRect& rect, const Head& start, const Head& end)
{
    const ShapeLeaderData* leader = shape.GetLeaderData();
    std::vector<CShapeSubPath>& subPaths = shape.GetGeometry().GetSubPaths();
    if (!leader || !IsValidIndex(subPaths, leader->startSubPath) || !IsValidIndex(subPaths, leader->endSubPath))
        return false;

    // Both heads sit on the outline as it was built, also where both ends belong to one arc.
    const CShapeMapping mapping(shape.GetPathExtent(), rect);
    CShapeSubPath asBuilt = subPaths[leader->endSubPath];
    CLeaderEnd(mapping, asBuilt, leader->endNode, -1).Paint(dc, end);
    CLeaderEnd(mapping, subPaths[leader->startSubPath], leader->startNode, 1).Paint(dc, start);
    CDC nowhere;
    CLeaderEnd(mapping, subPaths[leader->endSubPath], leader->endNode, -1).Paint(nowhere, end);
    return true;
}
} // namespace

void CArrowHead::SetSize(int index)
{
    m_size = std::clamp(index, 0, kArrowSizeCount - 1);
}

bool CArrowHead::SerializeRecord(CRecordArchive& archive)
{
    if (!archive.ExchangeRecord(RecordTag::ArrowHead, m_start, m_end, m_size))
        return false;
    m_start = KnownOrNone(m_start);
    m_end = KnownOrNone(m_end);
    SetSize(m_size);
    return true;
}

int CArrowHead::GetExtent() const
{
    const CSize twips = GetHeadTwips(m_size);
    return std::max(twips.cx, twips.cy);
}

CSize CArrowHead::GetHeadSize(int lineWidth) const
{
    CDrawContext scale = GetCurrentViewScale();
    if (m_deviceSize)
        scale.zoomPercent = kFullZoom;
    const CSize twips = GetHeadTwips(m_size);
    return {std::max(scale.LengthToDeviceX(twips.cx), 1) + lineWidth,
            std::max(scale.LengthToDeviceY(twips.cy), 1) + lineWidth};
}

bool CArrowHead::PaintArrows(CDC& dc, int lineWidth, Outline& outline, COLORREF color) const
{
    const CScopedBrush brush(dc, color);
    const CScopedSelect noPen(dc, GetStockObject(NULL_PEN));
    const Head start{m_start, GetHeadSize(lineWidth)};
    const Head end{m_end, start.size};
    const std::vector<CPoint>& points = outline.points;

    switch (outline.kind)
    {
    case OutlineKind::Line:
        start.Draw(dc, outline.from, WholeAngle(outline.from, outline.to));
        end.Draw(dc, outline.to, WholeAngle(outline.from, outline.to) + kStraightAngle);
        return true;
    case OutlineKind::Arc:
        start.Draw(dc, GetQuarterEnds(outline.rect, outline.quadrant).from, GetStartDirection(outline.quadrant));
        end.Draw(dc, GetQuarterEnds(outline.rect, outline.quadrant).to, GetEndDirection(outline.quadrant));
        return true;
    case OutlineKind::Poly:
        if (!IsOpenPoly(outline))
            return false;
        start.Draw(dc, points[0], WholeAngle(points[0], points[1]));
        end.Draw(dc, points.back(), WholeAngle(points.back(), points[GetIndexBeforeEnd(points)]));
        return true;
    case OutlineKind::Shape: return PaintShapeArrows(dc, *outline.shape, outline.rect, start, end);
    default: return false;
    }
}

void CArrowHead::ShortenLine(int lineWidth, Outline& outline) const
{
    const Head start{m_start, GetHeadSize(lineWidth)};
    const Head end{m_end, start.size};
    if (outline.kind == OutlineKind::Line)
    {
        outline.from = start.Retreat(outline.from, outline.to);
        outline.to = end.Retreat(outline.to, outline.from);
    }
    else if (outline.kind == OutlineKind::Arc)
    {
        start.ShrinkArcBox(outline.rect, GetStartDirection(outline.quadrant));
        end.ShrinkArcBox(outline.rect, GetEndDirection(outline.quadrant));
        const ArcEnds ends = GetQuarterEnds(outline.rect, outline.quadrant);
        outline.from = ends.from;
        outline.to = ends.to;
    }
    else if (outline.kind == OutlineKind::Poly && IsOpenPoly(outline))
    {
        std::vector<CPoint>& points = outline.points;
        points[0] = start.Retreat(points[0], points[1]);
        const size_t before = GetIndexBeforeEnd(points);
        std::fill(points.begin() + before + 1, points.end(), end.Retreat(points.back(), points[before]));
    }
}

CArrowHead::RegionHit CArrowHead::HitRegion(ArrowType type, int lineWidth, CPoint tip, int angle, CPoint point) const
{
    return Head{type, GetHeadSize(lineWidth)}.Hit(tip, angle, point);
}
