#include "support/Screenshot.h"

#include "framework/core/File.h"
#include "framework/gdi/DC.h"
#include "framework/gdi/GdiObject.h"

#include <gtest/gtest.h>
#include <png.h>

CScreenshot::CScreenshot(CWindow window) : m_size(window.GetClientRect().Size())
{
    const CWindow root = GetAncestor(window, GA_ROOT);
    root.RedrawWindow(RDW_UPDATENOW | RDW_ALLCHILDREN);
    CBitmap bitmap;
    const auto* pixels = static_cast<const RGBQUAD*>(bitmap.CreateDIBSection(m_size.cx, -m_size.cy));
    if (!pixels)
        throw std::runtime_error("The window has no client area.");
    const CBitmapDC target(bitmap);
    // Through the top-level window, since a window's own context leaves out its children.
    const HDC source = GetDCEx(root, nullptr, DCX_CACHE);
    const CPoint origin = root.ScreenToClient(window.ClientToScreen(CPoint()));
    BitBlt(target, 0, 0, m_size.cx, m_size.cy, source, origin.x, origin.y, SRCCOPY);
    ReleaseDC(root, source);
    GdiFlush();
    m_pixels.assign(pixels, pixels + m_size.cx * m_size.cy);
}

COLORREF CScreenshot::At(CPoint point) const
{
    if (!GetBounds().PtInRect(point))
        return CLR_INVALID;
    const RGBQUAD pixel = m_pixels[point.y * m_size.cx + point.x];
    return RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue);
}

int CScreenshot::CountIf(const std::optional<CRect>& area, const std::function<bool(COLORREF)>& matches) const
{
    const CRect rect = area.value_or(GetBounds()) & GetBounds();
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
    {
        for (int x = rect.left; x < rect.right; ++x)
            count += matches(At({x, y}));
    }
    return count;
}

int CScreenshot::Count(COLORREF color, const std::optional<CRect>& area) const
{
    return CountIf(area, [&](COLORREF pixel) { return pixel == color; });
}

int CScreenshot::CountDark(const std::optional<CRect>& area) const
{
    return CountIf(area, [](COLORREF pixel) { return (pixel & RGB(0x80, 0x80, 0x80)) == 0; });
}

CRect CScreenshot::GetDifference(const CScreenshot& other) const
{
    CRect bounds;
    for (int y = 0; y < m_size.cy; ++y)
    {
        for (int x = 0; x < m_size.cx; ++x)
        {
            if (At({x, y}) != other.At({x, y}))
                bounds |= CRect(x, y, x + 1, y + 1);
        }
    }
    return bounds;
}

void CScreenshot::Save(const CString& path) const
{
    std::vector<RGBTRIPLE> pixels;
    for (const RGBQUAD pixel : m_pixels)
        pixels.push_back({pixel.rgbBlue, pixel.rgbGreen, pixel.rgbRed});
    png_image image{
        .version = PNG_IMAGE_VERSION, .width = UINT(m_size.cx), .height = UINT(m_size.cy), .format = PNG_FORMAT_BGR};
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    ByteVector file(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr));
    file.resize(size);
    ASSERT_TRUE(WriteFileBytes(path, file));
}
