#include "layout/render/PrimitiveTable.h"

#include "drawing/figure/DrawArc.h"
#include "drawing/style/DashStroker.h"
#include "framework/core/Numeric.h"
#include "model/util/DrawUtilities.h"

namespace
{
constexpr DWORD kVistaMajorVersion = 6;
constexpr float kQuarterTurn = 90;
constexpr float kFullTurn = 360;
constexpr float kArcStep = 0.03f; // radians

float ToRadians(float degrees)
{
    return static_cast<float>(degrees * 0.0027777778 * 6.283185);
}

CPoint GetCentre(const RECT& bounds)
{
    return CPoint(bounds.left + (bounds.right - bounds.left) / 2, bounds.top + (bounds.bottom - bounds.top) / 2);
}

// The platform's ellipse rasteriser keeps error terms that grow with the cube of the size, and they overflow on
// ellipses more than about a million pixels across. Larger curves, which extreme adjust values and zooms give, are
// handed to it as short lines instead; they are mostly outside the device, so the lines cost little.
constexpr double kLargestNativeCurve = 1 << 20; // device units
constexpr double kCurveSag = 0.25;              // device units between a curve and its lines
constexpr int kMostLinesPerTurn = 16384;
constexpr double kTurnRadians = 6.283185307179586;
constexpr double kLargestFlatCoordinate = 1 << 26;

bool IsBeyondNativeCurves(HDC dc, int left, int top, int right, int bottom)
{
    POINT corners[] = {{left, top}, {right, bottom}};
    if (!::LPtoDP(dc, corners, 2))
        return false;
    return std::abs(double(corners[1].x) - corners[0].x) > kLargestNativeCurve ||
           std::abs(double(corners[1].y) - corners[0].y) > kLargestNativeCurve;
}

// An ellipse given by its bounding box, in logical units, with angles counter-clockwise as seen on the device.
class CFlatEllipse
{
public:
    CFlatEllipse(int left, int top, int right, int bottom)
        : m_centreX((double(left) + right) / 2), m_centreY((double(top) + bottom) / 2),
          m_radiusX(std::abs(double(right) - left) / 2), m_radiusY(std::abs(double(bottom) - top) / 2)
    {
    }

    // The parameter of the point where the ray from the centre through (x, y) meets the ellipse.
    double AngleOfRay(int x, int y) const
    {
        return std::atan2(-(y - m_centreY) * m_radiusX, (x - m_centreX) * m_radiusY);
    }

    // The sweep from one ray to the other in the context's arc direction; equal rays make a whole turn.
    static double SweepBetween(HDC dc, double from, double to)
    {
        double sweep = std::fmod(to - from, kTurnRadians);
        if (::GetArcDirection(dc) == AD_COUNTERCLOCKWISE)
            return sweep <= 0 ? sweep + kTurnRadians : sweep;
        return sweep >= 0 ? sweep - kTurnRadians : sweep;
    }

    void AppendArc(std::vector<POINT>& points, double from, double sweep) const
    {
        const double radius = std::max(m_radiusX, m_radiusY);
        const double finest = kTurnRadians / kMostLinesPerTurn;
        const double step = radius > kCurveSag ? std::max(2 * std::acos(1 - kCurveSag / radius), finest) : kTurnRadians;
        const int count = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / step)));
        for (int index = 0; index <= count; ++index)
            points.push_back(PointAt(from + sweep * index / count));
    }

    POINT PointAt(double angle) const
    {
        return {ToFlatCoordinate(m_centreX + m_radiusX * std::cos(angle)),
                ToFlatCoordinate(m_centreY - m_radiusY * std::sin(angle))};
    }

    POINT Centre() const { return {ToFlatCoordinate(m_centreX), ToFlatCoordinate(m_centreY)}; }

private:
    static LONG ToFlatCoordinate(double value)
    {
        return static_cast<LONG>(std::lround(std::clamp(value, -kLargestFlatCoordinate, kLargestFlatCoordinate)));
    }

    double m_centreX, m_centreY, m_radiusX, m_radiusY;
};

std::vector<POINT> FlattenArc(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    const CFlatEllipse ellipse(left, top, right, bottom);
    const double from = ellipse.AngleOfRay(x1, y1);
    std::vector<POINT> points;
    ellipse.AppendArc(points, from, CFlatEllipse::SweepBetween(dc, from, ellipse.AngleOfRay(x2, y2)));
    return points;
}

BOOL WINAPI NativeArc(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    if (!IsBeyondNativeCurves(dc, left, top, right, bottom))
        return ::Arc(dc, left, top, right, bottom, x1, y1, x2, y2);
    const std::vector<POINT> points = FlattenArc(dc, left, top, right, bottom, x1, y1, x2, y2);
    return ::Polyline(dc, points.data(), CountOf(points));
}

BOOL WINAPI NativeArcTo(HDC dc, int left, int top, int right, int bottom, float, float, int x1, int y1, int x2, int y2)
{
    if (!IsBeyondNativeCurves(dc, left, top, right, bottom))
        return ::ArcTo(dc, left, top, right, bottom, x1, y1, x2, y2);
    const std::vector<POINT> points = FlattenArc(dc, left, top, right, bottom, x1, y1, x2, y2);
    return ::PolylineTo(dc, points.data(), static_cast<DWORD>(points.size()));
}

BOOL WINAPI NativeEllipse(HDC dc, int left, int top, int right, int bottom)
{
    if (!IsBeyondNativeCurves(dc, left, top, right, bottom))
        return ::Ellipse(dc, left, top, right, bottom);
    std::vector<POINT> points;
    CFlatEllipse(left, top, right, bottom).AppendArc(points, 0, kTurnRadians);
    return ::Polygon(dc, points.data(), CountOf(points));
}

BOOL WINAPI NativePie(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    if (!IsBeyondNativeCurves(dc, left, top, right, bottom))
        return ::Pie(dc, left, top, right, bottom, x1, y1, x2, y2);
    std::vector<POINT> points = FlattenArc(dc, left, top, right, bottom, x1, y1, x2, y2);
    points.push_back(CFlatEllipse(left, top, right, bottom).Centre());
    return ::Polygon(dc, points.data(), CountOf(points));
}

BOOL WINAPI NativeRoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    const CRect bounds = CRect(left, top, right, bottom).Normalized();
    width = std::min(std::abs(width), bounds.Width());
    height = std::min(std::abs(height), bounds.Height());
    if (!IsBeyondNativeCurves(dc, 0, 0, width, height))
        return ::RoundRect(dc, left, top, right, bottom, width, height);
    constexpr double kQuarter = kTurnRadians / 4;
    const CPoint corners[] = {{bounds.right - width, bounds.top},
                              {bounds.left, bounds.top},
                              {bounds.left, bounds.bottom - height},
                              {bounds.right - width, bounds.bottom - height}};
    std::vector<POINT> points;
    double from = 0;
    for (const CPoint corner : corners)
    {
        CFlatEllipse(corner.x, corner.y, corner.x + width, corner.y + height).AppendArc(points, from, kQuarter);
        from += kQuarter;
    }
    return ::Polygon(dc, points.data(), CountOf(points));
}

BOOL WINAPI EmulatedMoveTo(HDC dc, int x, int y, POINT* previous)
{
    if (!g_dashStroker.IsActive())
        return ::MoveToEx(dc, x, y, previous);
    g_dashStroker.MoveTo(CPoint(x, y));
    return TRUE;
}

BOOL WINAPI EmulatedLineTo(HDC dc, int x, int y)
{
    if (!g_dashStroker.IsActive())
        return ::LineTo(dc, x, y);
    g_dashStroker.LineTo(CPoint(x, y));
    return TRUE;
}

BOOL WINAPI EmulatedArc(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    const auto [start, end] = QuadrantAnglesFromPoints(CPoint(x1, y1), CPoint(x2, y2));
    DrawArcSegments(dc, CRect(left, top, right, bottom), start, end, false);
    return TRUE;
}

BOOL WINAPI EmulatedArcTo(HDC dc, int left, int top, int right, int bottom, float start, float end, int, int, int, int)
{
    DrawArcSegments(dc, CRect(left, top, right, bottom), start, end, true);
    return TRUE;
}

BOOL WINAPI EmulatedEllipse(HDC dc, int left, int top, int right, int bottom)
{
    DrawArcSegments(dc, CRect(left, top, right, bottom), 0, kFullTurn, false);
    return TRUE;
}

BOOL WINAPI EmulatedRoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    const CPoint corners[] = {
        {left, top}, {left, bottom - height}, {right - width, bottom - height}, {right - width, top}};
    EmulatedMoveTo(dc, left + width / 2, top, nullptr);
    float start = kQuarterTurn;
    for (const CPoint corner : corners)
    {
        const float end = std::fmod(start + kQuarterTurn, kFullTurn);
        DrawArcSegments(dc, CRect(corner, CSize(width, height)), start, end, true);
        start = end;
    }
    return EmulatedLineTo(dc, left + width / 2, top);
}

BOOL WINAPI EmulatedPie(HDC dc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    const CRect bounds(left, top, right, bottom);
    const CPoint centre = GetCentre(bounds);
    EmulatedMoveTo(dc, centre.x, centre.y, nullptr);
    DrawArcSegments(dc, bounds, static_cast<float>(GetLineAngle(centre, CPoint(x1, y1))),
                    static_cast<float>(GetLineAngle(centre, CPoint(x2, y2))), true);
    return EmulatedLineTo(dc, centre.x, centre.y);
}

BOOL WINAPI EmulatedPolyline(HDC dc, const POINT* points, int count)
{
    if (!g_dashStroker.IsActive() || count <= 0)
        return ::Polyline(dc, points, count);
    EmulatedMoveTo(dc, points[0].x - 1, points[0].y - 1, nullptr);
    for (const POINT point : std::span(points + 1, count - 1))
        EmulatedLineTo(dc, point.x - 1, point.y - 1);
    return TRUE;
}

BOOL WINAPI EmulatedPolygon(HDC dc, const POINT* points, int count)
{
    if (!g_dashStroker.IsActive() || count <= 0)
        return ::Polygon(dc, points, count);
    EmulatedPolyline(dc, points, count);
    return EmulatedLineTo(dc, points[0].x - 1, points[0].y - 1);
}

BOOL WINAPI EmulatedPolyBezierTo(HDC dc, const POINT* points, DWORD count)
{
    constexpr DWORD kSegmentPoints = 3;
    if (!g_dashStroker.IsActive() || count < kSegmentPoints)
        return ::PolyBezierTo(dc, points, count);
    const CPoint segment[kSegmentPoints] = {points[0], points[1], points[2]};
    g_dashStroker.PolyBezierTo(segment);
    return TRUE;
}

BOOL WINAPI EmulatedRectangle(HDC dc, int left, int top, int right, int bottom)
{
    if (!g_dashStroker.IsActive())
        return ::Rectangle(dc, left, top, right, bottom);
    EmulatedMoveTo(dc, left, top, nullptr);
    EmulatedLineTo(dc, right - 1, top);
    EmulatedLineTo(dc, right - 1, bottom - 1);
    EmulatedLineTo(dc, left, bottom - 1);
    return EmulatedLineTo(dc, left, top);
}

CPlatformInfo ReadPlatformInfo()
{
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    const bool isNt = ::GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    return {.isNtFamily = isNt, .isVistaOrLater = isNt && version.dwMajorVersion >= kVistaMajorVersion};
}
} // namespace

const CPlatformInfo& GetPlatformInfo()
{
    static const CPlatformInfo info = ReadPlatformInfo();
    return info;
}

const CPrimitiveTable& GetPrimitives()
{
    static const CPrimitiveTable native{NativeArc, NativeArcTo, NativeEllipse, NativeRoundRect, NativePie,  ::MoveToEx,
                                        ::LineTo,  ::Polygon,   ::Polyline,    ::PolyBezierTo,  ::Rectangle};
    static const CPrimitiveTable emulated{EmulatedArc,      EmulatedArcTo,        EmulatedEllipse,  EmulatedRoundRect,
                                          EmulatedPie,      EmulatedMoveTo,       EmulatedLineTo,   EmulatedPolygon,
                                          EmulatedPolyline, EmulatedPolyBezierTo, EmulatedRectangle};
    return UseNativePrimitives ? native : emulated;
}

void DrawArcSegments(HDC dc, const RECT& bounds, float startAngle, float endAngle, bool joined)
{
    const CPoint centre = GetCentre(bounds);
    const CSize radius = centre - CPoint(bounds.left, bounds.top);
    const auto pointAt = [&](double angle) {
        return CPoint(static_cast<int>(centre.x + std::cos(angle) * radius.cx + 0.5),
                      static_cast<int>(centre.y - std::sin(angle) * radius.cy + 0.5));
    };

    const bool growing = ::GetArcDirection(dc) == AD_COUNTERCLOCKWISE;
    float sweep = endAngle - startAngle;
    if (growing ? sweep < 0 : sweep > 0)
        sweep += growing ? kFullTurn : -kFullTurn;
    const float finalAngle = ToRadians(startAngle + sweep);
    float angle = ToRadians(startAngle);

    CPoint last = pointAt(angle);
    if (!joined)
        EmulatedMoveTo(dc, last.x, last.y, nullptr);
    EmulatedLineTo(dc, last.x, last.y);
    for (; growing ? angle <= finalAngle : angle > finalAngle; angle += growing ? kArcStep : -kArcStep)
    {
        if (const CPoint point = pointAt(angle); std::exchange(last, point) != point)
            EmulatedLineTo(dc, point.x, point.y);
    }
    if (!joined)
        EmulatedMoveTo(dc, last.x, last.y, nullptr);
}
