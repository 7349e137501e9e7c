#pragma once

#include "framework/core/Geometry.h"

#include <span>
#include <string_view>
#include <utility>

// Owns one GDI object and converts to its handle. An object must leave every device context before it is destroyed:
// declare it before the CScopedSelect that selects it. Each Create function replaces what the wrapper held.
template <class Handle>
class CGdiObject
{
public:
    CGdiObject() = default;
    explicit CGdiObject(Handle handle) : m_handle(handle) {}
    CGdiObject(CGdiObject&& other) noexcept : m_handle(other.Detach()) {}
    CGdiObject& operator=(CGdiObject&& other) noexcept
    {
        Attach(other.Detach());
        return *this;
    }
    ~CGdiObject() { DeleteObject(); }

    operator Handle() const { return m_handle; }
    Handle GetSafeHandle() const { return m_handle; }

    // Takes ownership; false for a null handle.
    bool Attach(Handle handle)
    {
        const Handle old = std::exchange(m_handle, handle);
        if (old && old != handle)
            ::DeleteObject(old);
        return handle != nullptr;
    }
    Handle Detach() { return std::exchange(m_handle, nullptr); }
    void DeleteObject() { Attach(nullptr); }

private:
    Handle m_handle = nullptr;
};

class CPen : public CGdiObject<HPEN>
{
public:
    using CGdiObject::CGdiObject;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

    bool CreatePen(int style, int width, COLORREF color);
    // An extended pen; dashes are the lengths of a PS_USERSTYLE pattern.
    bool CreatePen(int style, int width, const LOGBRUSH& brush, std::span<const DWORD> dashes = {});
    bool CreatePenIndirect(const LOGPEN& pen);
};

class CBrush : public CGdiObject<HBRUSH>
{
public:
    using CGdiObject::CGdiObject;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }

    bool CreateSolidBrush(COLORREF color);
    bool CreateHatchBrush(int hatch, COLORREF color);
    bool CreatePatternBrush(HBITMAP pattern);
    // A monochrome 8 x 8 pattern, one byte a row.
    bool CreatePatternBrush(std::span<const BYTE, 8> rows);
    bool CreateBrushIndirect(const LOGBRUSH& brush);
};

class CFont : public CGdiObject<HFONT>
{
public:
    using CGdiObject::CGdiObject;
    explicit CFont(const LOGFONTW& font) { CreateFontIndirect(font); }

    bool CreateFontIndirect(const LOGFONTW& font);
    // The size is in tenths of a point on the device of dc, by default the screen.
    bool CreatePointFont(int tenthsOfPoint, std::wstring_view face, HDC dc = nullptr);
    bool CreatePointFontIndirect(LOGFONTW font, HDC dc = nullptr);
    LOGFONTW GetLogFont() const;
};

// The description of any font; all zero for a null handle.
LOGFONTW GetLogFont(HFONT font);
// Stores a face name, cut to what a LOGFONTW holds.
void SetFaceName(LOGFONTW& font, std::wstring_view face);

class CBitmap : public CGdiObject<HBITMAP>
{
public:
    using CGdiObject::CGdiObject;

    // Loads a resource of this module as a screen-compatible bitmap.
    bool LoadBitmap(UINT id);
    // The same, with black, the greys and white replaced by the system's button colours.
    bool LoadMappedBitmap(UINT id);
    bool CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    bool CreateCompatibleBitmap(HDC dc, int width, int height);
    // A bottom-up true-colour section (top-down for a negative height). Returns its pixels, null on failure.
    void* CreateDIBSection(int width, int height, int bitsPerPixel = 32);

    BITMAP GetBitmap() const;
    CSize GetSize() const;
};

// The size in pixels of any bitmap; 0 x 0 for a null handle.
CSize GetBitmapSize(HBITMAP bitmap);
// Passes every pixel of a bitmap, which must not be selected into a context, through a function.
void RecolorBitmap(HBITMAP bitmap, const std::function<COLORREF(COLORREF)>& recolor);

class CRgn : public CGdiObject<HRGN>
{
public:
    using CGdiObject::CGdiObject;
    explicit CRgn(const RECT& rect) { CreateRectRgnIndirect(rect); }

    bool CreateRectRgn(int left, int top, int right, int bottom);
    bool CreateRectRgnIndirect(const RECT& rect);
    bool CreateEllipticRgnIndirect(const RECT& bounds);
    bool CreateRoundRectRgn(const RECT& bounds, CSize corner);
    bool CreatePolygonRgn(std::span<const CPoint> points, int fillMode);
    bool CreatePolyPolygonRgn(std::span<const CPoint> points, std::span<const int> counts, int fillMode);

    // Becomes the combination of two regions, either of which may be this one. Returns the kind of region.
    int CombineRgn(HRGN first, HRGN second, int mode);
    bool PtInRegion(CPoint point) const { return ::PtInRegion(*this, point.x, point.y); }
    CRect GetRgnBox() const;
};

// Whether there are enough points for polygons of these sizes.
bool CountsFitPoints(std::span<const CPoint> points, std::span<const int> counts);

class CPalette : public CGdiObject<HPALETTE>
{
public:
    using CGdiObject::CGdiObject;

    bool CreatePalette(std::span<const PALETTEENTRY> entries);
};
