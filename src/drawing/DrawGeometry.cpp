#include "drawing/DrawGeometry.h"

#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "model/record/RecordArchive.h"

namespace
{
// Two millimetres.
constexpr int kLeastHitTolerance = 113;

// Positive when the point lies on one side of the line, negative on the other.
double SideOfLine(CPoint from, CPoint to, CPoint point)
{
    return (double(to.x) - from.x) * (double(point.y) - from.y) - (double(point.x) - from.x) * (double(to.y) - from.y);
}
// GDI turns a clip path into a region scan line by scan line, whatever part of it the device shows, so the figures
// of a path far larger than the device (as extreme adjust values give) are cut to the device's clip box first, with
// a margin. The part inside the box keeps its coverage.
constexpr int kClipPathMargin = 1 << 12;

struct PathFigures
{
    std::vector<POINT> points;
    std::vector<int> counts;
};

std::vector<POINT> ClipFigureToSide(const std::vector<POINT>& figure, const auto& isInside, const auto& crossing)
{
    std::vector<POINT> result;
    result.reserve(figure.size() + 4);
    for (size_t index = 0; index < figure.size(); ++index)
    {
        const POINT from = figure[(index + figure.size() - 1) % figure.size()];
        const POINT to = figure[index];
        if (isInside(to))
        {
            if (!isInside(from))
                result.push_back(crossing(from, to));
            result.push_back(to);
        }
        else if (isInside(from))
        {
            result.push_back(crossing(from, to));
        }
    }
    return result;
}

LONG Interpolate(LONG fromA, LONG toA, LONG fromB, LONG toB, LONG atA)
{
    const double share = (double(atA) - fromA) / (double(toA) - fromA);
    return static_cast<LONG>(std::lround(fromB + share * (double(toB) - fromB)));
}

std::vector<POINT> ClipFigure(std::vector<POINT> figure, const CRect& box)
{
    const auto clipX = [&](LONG edge, bool keepsGreater) {
        figure = ClipFigureToSide(
            figure, [&](POINT point) { return keepsGreater ? point.x >= edge : point.x <= edge; },
            [&](POINT from, POINT to) {
                return POINT{edge, Interpolate(from.x, to.x, from.y, to.y, edge)};
            });
    };
    const auto clipY = [&](LONG edge, bool keepsGreater) {
        figure = ClipFigureToSide(
            figure, [&](POINT point) { return keepsGreater ? point.y >= edge : point.y <= edge; },
            [&](POINT from, POINT to) {
                return POINT{Interpolate(from.y, to.y, from.x, to.x, edge), edge};
            });
    };
    clipX(box.left, true);
    clipX(box.right, false);
    clipY(box.top, true);
    clipY(box.bottom, false);
    return figure;
}

// The closed figures of the flattened path, or nothing when the path already fits in the box.
std::optional<PathFigures> CutPathToBox(CDC& dc, const CRect& box)
{
    const int count = FlattenPath(dc) ? GetPath(dc, nullptr, nullptr, 0) : 0;
    if (count <= 0)
        return std::nullopt;
    std::vector<POINT> points(count);
    std::vector<BYTE> types(count);
    points.resize(std::max(GetPath(dc, points.data(), types.data(), count), 0));
    const bool fits = std::ranges::all_of(points, [&](POINT point) {
        return point.x >= box.left && point.x <= box.right && point.y >= box.top && point.y <= box.bottom;
    });
    if (fits)
        return std::nullopt;

    PathFigures cut;
    const auto addFigure = [&](std::vector<POINT> figure) {
        figure = ClipFigure(std::move(figure), box);
        if (figure.size() >= 3)
        {
            cut.points.insert(cut.points.end(), figure.begin(), figure.end());
            cut.counts.push_back(CountOf(figure));
        }
    };
    std::vector<POINT> figure;
    for (size_t index = 0; index < points.size(); ++index)
    {
        if ((types[index] & ~PT_CLOSEFIGURE) == PT_MOVETO && !figure.empty())
            addFigure(std::exchange(figure, {}));
        figure.push_back(points[index]);
    }
    addFigure(std::move(figure));
    return cut;
}
} // namespace

int ToCoordinate(double value)
{
    constexpr int kLimit = 1 << 26;
    return std::clamp(SaturateTo<int>(value), -kLimit, kLimit);
}

double GetDistance(CPoint from, CPoint to)
{
    return std::hypot(double(to.x) - from.x, double(to.y) - from.y);
}

std::vector<CPoint> GetCorners(const CRect& rect)
{
    return {rect.TopLeft(), CPoint(rect.right, rect.top), rect.BottomRight(), CPoint(rect.left, rect.bottom)};
}

int GetCornerDiameter(const CRect& rect, int ratio)
{
    return ToCoordinate(double(std::min(rect.Width(), rect.Height())) * ratio / 100);
}

void ExchangePoints(CRecordArchive& archive, std::vector<CPoint>& points, int count)
{
    if (archive.IsStoring())
    {
        for (CPoint& point : points)
            archive.ExchangeValues(point);
        return;
    }
    points.clear();
    for (int index = 0; index < count; ++index)
        archive.ExchangeValues(points.emplace_back());
}

bool ClipToPath(CDC& dc, const std::function<void()>& draw)
{
    if (!dc.BeginPath())
        return false;
    draw();
    if (!dc.EndPath())
        return false;
    CRect box = dc.GetClipBox();
    box.InflateRect(kClipPathMargin, kClipPathMargin);
    if (const std::optional<PathFigures> cut = CutPathToBox(dc, box))
    {
        if (cut->counts.empty() || !dc.BeginPath())
            return false;
        ::PolyPolygon(dc, cut->points.data(), cut->counts.data(), CountOf(cut->counts));
        if (!dc.EndPath())
            return false;
    }
    return dc.SelectClipPath(RGN_AND);
}

std::vector<CPoint> GetFlattenedPath(CDC& dc)
{
    const int count = FlattenPath(dc) ? GetPath(dc, nullptr, nullptr, 0) : 0;
    if (count <= 0)
        return {};
    std::vector<CPoint> points(count);
    std::vector<BYTE> types(count);
    points.resize(std::max(GetPath(dc, points.data(), types.data(), count), 0));
    return points;
}

std::vector<CPoint> TracePath(const std::function<void(CDC&)>& draw)
{
    CDC dc;
    if (!dc.CreateCompatibleDC() || !dc.BeginPath())
        return {};
    draw(dc);
    return dc.EndPath() ? GetFlattenedPath(dc) : std::vector<CPoint>();
}

CRect GetPointsBounds(std::span<const CPoint> points)
{
    CRect bounds(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (const CPoint& point : points)
    {
        bounds.SetRect(std::min(bounds.left, point.x), std::min(bounds.top, point.y), std::max(bounds.right, point.x),
                       std::max(bounds.bottom, point.y));
    }
    return bounds;
}

double AngleOfVector(CPoint from, CPoint to)
{
    if (from.y == to.y)
        return from.x < to.x ? 0 : kStraightAngle;
    if (from.x == to.x)
        return to.y < from.y ? kRightAngle : kStraightAngle + kRightAngle;
    const double angle = std::atan2(double(from.y) - to.y, double(to.x) - from.x) * kFigureDegreesPerRadian;
    return angle < 0 ? angle + kFullAngle : angle;
}

double AngleOfVectorRadians(CPoint from, CPoint to)
{
    return AngleOfVector(from, to) * kFigureRadiansPerDegree;
}

int GetLineHitTolerance(int lineWidth)
{
    return std::max(lineWidth / 2, kLeastHitTolerance);
}

bool HitTestSegment(CPoint from, CPoint to, CPoint point, int tolerance)
{
    const CRect bounds = CRect(from, to).Normalized();
    if (from.x == to.x)
        return bounds.Inflated(tolerance, 0).PtInRect(point);
    if (from.y == to.y)
        return bounds.Inflated(0, tolerance).PtInRect(point);

    const double slope = (double(to.y) - from.y) / (double(to.x) - from.x);
    const double intercept = from.y - slope * from.x;
    const double footX = (point.y + point.x / slope - intercept) / (slope + 1 / slope);
    const CPoint foot = ToPoint(footX, intercept + slope * footX);
    return bounds.PtInRect(foot) && std::trunc(GetDistance(point, foot)) <= tolerance;
}

// A point whose foot falls beyond both segments at a vertex (outside a bend, or by rounding of the foot) is nearest
// to the vertex itself, so the vertices are tested too. The segments alone would leave a notch at every corner, where
// a click as near the outline as one beside an edge misses; a path flattened into short segments would have many.
bool HitTestPathOutline(std::span<const CPoint> path, CPoint point, int tolerance)
{
    for (size_t index = 0; index < path.size(); ++index)
    {
        if (HitTestSegment(path[index], path[(index + 1) % path.size()], point, tolerance) ||
            std::trunc(GetDistance(point, path[index])) <= tolerance)
            return true;
    }
    return false;
}

// Counts the windings directly: a GDI region in twips would cost a scan line for each twip of its height.
bool HitTestPathRegion(std::span<const CPoint> path, CPoint point)
{
    int windings = 0;
    for (size_t index = 0; index < path.size(); ++index)
    {
        const CPoint from = path[index];
        const CPoint to = path[(index + 1) % path.size()];
        if (from.y <= point.y && point.y < to.y && SideOfLine(from, to, point) > 0)
            ++windings;
        else if (to.y <= point.y && point.y < from.y && SideOfLine(from, to, point) < 0)
            --windings;
    }
    return windings != 0;
}

std::vector<CPoint> EllipseArcPoints(CSize radii, double start, double end)
{
    constexpr double kHalfTurn = 3.1415926535;
    constexpr double kWholeTurn = 6.283185307;
    if (start >= end)
        end += kWholeTurn;
    const double a = std::abs(double(radii.cx));
    const double b = std::abs(double(radii.cy));
    if (a == 0 && b == 0)
        return {};

    // A half is added and the rest cut off towards zero, for negative coordinates as well: the arc reaches one less
    // than a radius on the negative side of each axis.
    const auto rounded = [](double x, double y) { return ToPoint(x + 0.5, y + 0.5); };
    std::vector<CPoint> points{rounded(a * std::cos(start), -b * std::sin(start))};
    CPoint previous = ToPoint(a * std::cos(start), -b * std::sin(start));
    const double step = kHalfTurn / (2 * std::max(a, b));
    for (double angle = start + step; angle <= end; angle += step)
    {
        const auto x = static_cast<float>(a * std::cos(angle));
        const auto y = static_cast<float>(-b * std::sin(angle));
        if (std::exchange(previous, ToPoint(x, y)) != ToPoint(x, y))
            points.push_back(rounded(x, y));
    }
    points.emplace_back(0, 0);
    return points;
}
