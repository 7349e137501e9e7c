#pragma once

// The outline primitives that drawing objects call in place of GDI's. On the NT family they are GDI's own; elsewhere
// curves are reduced to lines, which go to the dash stroker while it is stroking.
struct CPrimitiveTable
{
    BOOL(WINAPI* Arc)(HDC, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    // The angles, in degrees, and the radial points describe the same arc.
    BOOL(WINAPI* ArcTo)
    (HDC, int left, int top, int right, int bottom, float startAngle, float endAngle, int x1, int y1, int x2, int y2);
    BOOL(WINAPI* Ellipse)(HDC, int left, int top, int right, int bottom);
    BOOL(WINAPI* RoundRect)(HDC, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    BOOL(WINAPI* Pie)(HDC, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    BOOL(WINAPI* MoveTo)(HDC, int x, int y, POINT* previous);
    BOOL(WINAPI* LineTo)(HDC, int x, int y);
    BOOL(WINAPI* Polygon)(HDC, const POINT* points, int count);
    BOOL(WINAPI* Polyline)(HDC, const POINT* points, int count);
    BOOL(WINAPI* PolyBezierTo)(HDC, const POINT* points, DWORD count);
    BOOL(WINAPI* Rectangle)(HDC, int left, int top, int right, int bottom);
};

struct CPlatformInfo
{
    bool isNtFamily = false;
    bool isVistaOrLater = false;
};
const CPlatformInfo& GetPlatformInfo();

// Whether GDI draws curves and dashes itself. It starts out as the platform decides.
inline bool UseNativePrimitives = GetPlatformInfo().isNtFamily;

// The table that UseNativePrimitives selects.
const CPrimitiveTable& GetPrimitives();

// Draws an arc as short lines in the context's arc direction; `joined` starts with a line from the current position.
void DrawArcSegments(HDC dc, const RECT& bounds, float startAngle, float endAngle, bool joined);
