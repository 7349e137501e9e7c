#include "layout/render/PrimitiveTable.h"

#include "drawing/figure/DrawArc.h"
#include "drawing/style/DashStroker.h"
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

BOOL WINAPI NativeArcTo(HDC dc, int left, int top, int right, int bottom, float, float, int x1, int y1, int x2, int y2)
{
    return ::ArcTo(dc, left, top, right, bottom, x1, y1, x2, y2);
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
    static const CPrimitiveTable native{::Arc,    NativeArcTo, ::Ellipse,  ::RoundRect,    ::Pie,      ::MoveToEx,
                                        ::LineTo, ::Polygon,   ::Polyline, ::PolyBezierTo, ::Rectangle};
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
