#include "framework/gdi/GdiObject.h"

#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"

namespace
{
constexpr int kTenthsOfPointPerInch = 720;
constexpr int kPatternSize = 8;
} // namespace

bool CPen::CreatePen(int style, int width, COLORREF color)
{
    return Attach(::CreatePen(style, width, color));
}

bool CPen::CreatePen(int style, int width, const LOGBRUSH& brush, std::span<const DWORD> dashes)
{
    return Attach(::ExtCreatePen(style, width, &brush, CountOf(dashes), dashes.empty() ? nullptr : dashes.data()));
}

bool CPen::CreatePenIndirect(const LOGPEN& pen)
{
    return Attach(::CreatePenIndirect(&pen));
}

bool CBrush::CreateSolidBrush(COLORREF color)
{
    return Attach(::CreateSolidBrush(color));
}

bool CBrush::CreateHatchBrush(int hatch, COLORREF color)
{
    return Attach(::CreateHatchBrush(hatch, color));
}

bool CBrush::CreatePatternBrush(HBITMAP pattern)
{
    return Attach(::CreatePatternBrush(pattern));
}

bool CBrush::CreatePatternBrush(std::span<const BYTE, kPatternSize> rows)
{
    WORD paddedRows[kPatternSize];
    std::ranges::copy(rows, paddedRows);
    CBitmap pattern;
    pattern.CreateBitmap(kPatternSize, kPatternSize, 1, 1, paddedRows);
    return CreatePatternBrush(pattern);
}

bool CBrush::CreateBrushIndirect(const LOGBRUSH& brush)
{
    return Attach(::CreateBrushIndirect(&brush));
}

bool CFont::CreateFontIndirect(const LOGFONTW& font)
{
    return Attach(::CreateFontIndirectW(&font));
}

bool CFont::CreatePointFont(int tenthsOfPoint, std::wstring_view face, HDC dc)
{
    LOGFONTW font{};
    font.lfHeight = tenthsOfPoint;
    font.lfCharSet = DEFAULT_CHARSET;
    SetFaceName(font, face);
    return CreatePointFontIndirect(font, dc);
}

bool CFont::CreatePointFontIndirect(LOGFONTW font, HDC dc)
{
    const CClientDC screen;
    const CDC device(dc ? dc : screen.GetSafeHdc());
    const int pixels = MulDiv(font.lfHeight, device.GetDeviceCaps(LOGPIXELSY), kTenthsOfPointPerInch);
    font.lfHeight = -std::abs(device.DPtoLP(CRect(0, 0, 0, pixels)).Height());
    return CreateFontIndirect(font);
}

LOGFONTW CFont::GetLogFont() const
{
    return ::GetLogFont(*this);
}

LOGFONTW GetLogFont(HFONT font)
{
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    return description;
}

void SetFaceName(LOGFONTW& font, std::wstring_view face)
{
    std::ranges::fill(font.lfFaceName, L'\0');
    face.copy(font.lfFaceName, LF_FACESIZE - 1);
}

bool CBitmap::LoadBitmap(UINT id)
{
    return Attach(::LoadBitmapW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(id)));
}

bool CBitmap::LoadMappedBitmap(UINT id)
{
    return Attach(CreateMappedBitmap(AfxGetInstanceHandle(), id, 0, nullptr, 0));
}

bool CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

bool CBitmap::CreateCompatibleBitmap(HDC dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc, width, height));
}

void* CBitmap::CreateDIBSection(int width, int height, int bitsPerPixel)
{
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    void* pixels = nullptr;
    return Attach(::CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &pixels, nullptr, 0)) ? pixels : nullptr;
}

BITMAP CBitmap::GetBitmap() const
{
    BITMAP description{};
    GetObjectW(GetSafeHandle(), sizeof description, &description);
    return description;
}

CSize CBitmap::GetSize() const
{
    return GetBitmapSize(*this);
}

void RecolorBitmap(HBITMAP bitmap, const std::function<COLORREF(COLORREF)>& recolor)
{
    const CSize size = GetBitmapSize(bitmap);
    std::vector<RGBQUAD> pixels(static_cast<size_t>(size.cx) * size.cy);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const CClientDC screen;
    if (pixels.empty() || !GetDIBits(screen, bitmap, 0, size.cy, pixels.data(), &format, DIB_RGB_COLORS))
        return;
    for (RGBQUAD& pixel : pixels)
    {
        const COLORREF color = recolor(RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue));
        pixel = {GetBValue(color), GetGValue(color), GetRValue(color), 0};
    }
    SetDIBits(screen, bitmap, 0, size.cy, pixels.data(), &format, DIB_RGB_COLORS);
}

CSize GetBitmapSize(HBITMAP bitmap)
{
    BITMAP description{};
    GetObjectW(bitmap, sizeof description, &description);
    return CSize(description.bmWidth, description.bmHeight);
}

bool CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

bool CRgn::CreateRectRgnIndirect(const RECT& rect)
{
    return Attach(::CreateRectRgnIndirect(&rect));
}

bool CRgn::CreateEllipticRgnIndirect(const RECT& bounds)
{
    return Attach(::CreateEllipticRgnIndirect(&bounds));
}

bool CRgn::CreateRoundRectRgn(const RECT& bounds, CSize corner)
{
    return Attach(::CreateRoundRectRgn(bounds.left, bounds.top, bounds.right, bounds.bottom, corner.cx, corner.cy));
}

bool CRgn::CreatePolygonRgn(std::span<const CPoint> points, int fillMode)
{
    return Attach(::CreatePolygonRgn(points.data(), CountOf(points), fillMode));
}

bool CRgn::CreatePolyPolygonRgn(std::span<const CPoint> points, std::span<const int> counts, int fillMode)
{
    if (!CountsFitPoints(points, counts))
        return Attach(nullptr);
    return Attach(::CreatePolyPolygonRgn(points.data(), counts.data(), CountOf(counts), fillMode));
}

int CRgn::CombineRgn(HRGN first, HRGN second, int mode)
{
    if (!GetSafeHandle())
        CreateRectRgn(0, 0, 0, 0);
    return ::CombineRgn(*this, first, second, mode);
}

CRect CRgn::GetRgnBox() const
{
    CRect box;
    ::GetRgnBox(*this, &box);
    return box;
}

bool CountsFitPoints(std::span<const CPoint> points, std::span<const int> counts)
{
    return std::ranges::all_of(counts, [](int count) { return count >= 0; }) &&
           std::accumulate(counts.begin(), counts.end(), int64_t{0}) <= std::ssize(points);
}

bool CPalette::CreatePalette(std::span<const PALETTEENTRY> entries)
{
    constexpr WORD kPaletteVersion = 0x300;
    static_assert(offsetof(LOGPALETTE, palPalEntry) == sizeof(PALETTEENTRY));

    // The first element makes room for the header.
    std::vector<PALETTEENTRY> block(entries.size() + 2);
    std::ranges::copy(entries, block.begin() + 1);
    const WORD header[] = {kPaletteVersion, SaturateTo<WORD>(entries.size())};
    std::memcpy(block.data(), header, sizeof header);
    return Attach(::CreatePalette(reinterpret_cast<const LOGPALETTE*>(block.data())));
}
