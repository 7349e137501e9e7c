#include "drawing/style/DashStroker.h"

#include "drawing/DrawGeometry.h"
#include "framework/gdi/DC.h"
#include "shapegeom/ShapePath.h"

namespace
{
using Bezier = std::array<ShapePoint, 4>;

ShapePoint Exact(CPoint point)
{
    return {double(point.x), double(point.y)};
}

CPoint Rounded(ShapePoint point)
{
    return ToPoint(point.x + 0.5, point.y + 0.5);
}

double Distance(ShapePoint from, ShapePoint to)
{
    return std::hypot(to.x - from.x, to.y - from.y);
}

// The parts of the curve before and after a parameter.
std::pair<Bezier, Bezier> SplitBezier(const Bezier& curve, double at)
{
    const auto between = [at](ShapePoint from, ShapePoint to) {
        return ShapePoint{std::lerp(from.x, to.x, at), std::lerp(from.y, to.y, at)};
    };
    const ShapePoint first = between(curve[0], curve[1]);
    const ShapePoint middle = between(curve[1], curve[2]);
    const ShapePoint last = between(curve[2], curve[3]);
    const ShapePoint before = between(first, middle);
    const ShapePoint after = between(middle, last);
    const ShapePoint cut = between(before, after);
    return {{curve[0], first, before, cut}, {cut, after, last, curve[3]}};
}

// A walk along a curve up to a length.
struct BezierWalk
{
    double target;
    double parameter = 0;
    double length = 0;
    bool arrived = false;
};

void FindBezierParameter(const Bezier& curve, BezierWalk& walk, int depth)
{
    constexpr double kTolerance = 0.5;
    constexpr int kMaxDepth = 32;
    if (walk.arrived)
        return;

    const double legs = Distance(curve[0], curve[1]) + Distance(curve[1], curve[2]) + Distance(curve[2], curve[3]);
    const bool isFlat = legs - Distance(curve[0], curve[3]) <= kTolerance;
    if (depth == kMaxDepth || (isFlat && walk.length + legs <= walk.target + kTolerance))
    {
        walk.length += legs;
        walk.parameter += std::ldexp(1.0, -depth);
        walk.arrived = walk.length >= walk.target - kTolerance;
        return;
    }
    const auto [first, second] = SplitBezier(curve, 0.5);
    FindBezierParameter(first, walk, depth + 1);
    FindBezierParameter(second, walk, depth + 1);
}

// The parameter at which the remaining length is used up, or 1; takes what the curve uses off that length.
double LengthParameter(const Bezier& curve, int& remaining)
{
    // On so short a piece it matters that drawing starts at a whole pixel.
    constexpr int kShortLength = 2;
    const double rounding =
        remaining <= kShortLength ? Distance(curve[0], curve[3]) - Distance(Exact(Rounded(curve[0])), curve[3]) : 0;
    BezierWalk walk{remaining + rounding};
    FindBezierParameter(curve, walk, 0);
    remaining = walk.arrived ? 0 : std::max(remaining - ToCoordinate(walk.length - rounding + 0.5), 1);
    return walk.parameter;
}
} // namespace

std::vector<int> BuildDashPattern(int width, LineType type)
{
    const int dot = std::max(width, 1);
    const int dash = 3 * dot;
    switch (type)
    {
    case LineType::Dash: return {dash, dash};
    case LineType::Dot: return {dot, dot};
    case LineType::DashDot: return {dash, dot, dot, dot};
    case LineType::DashDotDot: return {dash, dot, dot, dot, dot, dot};
    default: return {};
    }
}

void CDashStroker::Begin(CDC& dc, int width, LineType type)
{
    m_dc = &dc;
    m_pattern = BuildDashPattern(width, type);
    m_active = !m_pattern.empty();
    Reset();
}

void CDashStroker::Reset()
{
    m_index = 0;
    m_remaining = m_pattern.empty() ? 0 : m_pattern[0];
}

void CDashStroker::MoveTo(CPoint point)
{
    Reset();
    m_current = point;
    m_dc->MoveTo(point);
}

void CDashStroker::LineTo(CPoint point)
{
    if (point == m_current)
        return;
    if (m_pattern.empty())
        m_dc->LineTo(point);
    else
        DashLine(point);
    m_current = point;
}

void CDashStroker::PolyBezierTo(std::span<const CPoint, 3> points)
{
    if (m_pattern.empty())
    {
        m_dc->PolyBezierTo(points);
        m_current = points[2];
        return;
    }

    Bezier rest{Exact(m_current), Exact(points[0]), Exact(points[1]), Exact(points[2])};
    for (;;)
    {
        const double parameter = LengthParameter(rest, m_remaining);
        const auto [piece, after] = SplitBezier(rest, parameter);
        m_current = Rounded(piece[3]);
        if (IsInDash())
            m_dc->PolyBezierTo(std::array{Rounded(piece[1]), Rounded(piece[2]), m_current});
        else
            m_dc->MoveTo(m_current);
        if (m_remaining == 0)
            Advance();
        if (parameter >= 1)
            return;
        rest = after;
    }
}

void CDashStroker::Advance()
{
    m_index = (m_index + 1) % m_pattern.size();
    m_remaining = m_pattern[m_index];
}

void CDashStroker::DashLine(CPoint point)
{
    const CSize delta = point - m_current;
    const bool isSteep = std::abs(delta.cx) < std::abs(delta.cy);
    const CSize stepX(delta.cx < 0 ? -1 : 1, 0);
    const CSize stepY(0, delta.cy < 0 ? -1 : 1);
    const int major = std::abs(isSteep ? delta.cy : delta.cx);
    const int minor = std::abs(isSteep ? delta.cx : delta.cy);

    int error = major;
    for (int step = 0; step < major; ++step)
    {
        error -= minor;
        if (error <= 0)
        {
            m_current += isSteep ? stepX : stepY;
            error += major;
        }
        m_current += isSteep ? stepY : stepX;
        if (--m_remaining > 0)
            continue;

        if (IsInDash())
            m_dc->LineTo(m_current);
        else
            m_dc->MoveTo(m_current);
        Advance();
        if (step + 1 == major)
            return;
    }
    if (m_index == 0)
        m_dc->LineTo(m_current);
}
