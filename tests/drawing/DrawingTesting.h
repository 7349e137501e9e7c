#pragma once

#include "drawing/shape/Shape.h"
#include "framework/gdi/DC.h"
#include "layout/render/DrawContext.h"
#include "model/ModelTesting.h"

#include <filesystem>
#include <fstream>

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kTwipsPerPixel = 15;

// A white picture of 96 dots to the inch, to draw on and look at.
class CCanvas
{
public:
    explicit CCanvas(CSize size = {200, 200})
        : m_size(size), m_pixels(static_cast<RGBQUAD*>(m_bitmap.CreateDIBSection(size.cx, -size.cy))), m_dc(m_bitmap)
    {
        m_context.dpiX = m_context.dpiY = 96;
        m_dc.FillSolidRect(CRect(CPoint(), size), kWhite);
    }

    operator CDC&() { return m_dc; }
    const CDrawContext& GetContext() const { return m_context; }

    static CRect ToTwips(const CRect& pixels)
    {
        return CRect(pixels.left * kTwipsPerPixel, pixels.top * kTwipsPerPixel, pixels.right * kTwipsPerPixel,
                     pixels.bottom * kTwipsPerPixel);
    }

    CCanvas& Draw(CDrawFigure& figure, const CRect& pixels = {50, 50, 150, 150})
    {
        figure.Draw(m_dc, ToTwips(pixels), m_context, false);
        return *this;
    }

    COLORREF At(int x, int y) const
    {
        GdiFlush();
        const RGBQUAD& pixel = m_pixels[y * m_size.cx + x];
        return RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue);
    }

    // The lengths of the runs of one colour along a row, the first and the last left out.
    std::vector<int> GetRuns(int y) const
    {
        std::vector<int> runs;
        for (int x = 1, start = 0; x < m_size.cx; ++x)
        {
            if (At(x, y) == At(x - 1, y))
                continue;
            if (start > 0)
                runs.push_back(x - start);
            start = x;
        }
        return runs;
    }

    // Of all that is not white.
    CRect GetInkBounds() const
    {
        CRect bounds;
        for (int y = 0; y < m_size.cy; ++y)
        {
            for (int x = 0; x < m_size.cx; ++x)
            {
                if (const RGBQUAD& pixel = m_pixels[y * m_size.cx + x];
                    (pixel.rgbRed & pixel.rgbGreen & pixel.rgbBlue) != 255)
                    bounds |= CRect(x, y, x + 1, y + 1);
            }
        }
        return bounds;
    }

    // As a 32-bit bitmap file, to be looked at.
    void Save(const std::filesystem::path& path) const
    {
        constexpr WORD kBitmapFileType = 'B' | 'M' << 8;
        GdiFlush();
        const DWORD pixelBytes = static_cast<DWORD>(sizeof(RGBQUAD) * m_size.cx * m_size.cy);
        BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), m_size.cx, -m_size.cy, 1, 32, BI_RGB};
        BITMAPFILEHEADER header{};
        header.bfType = kBitmapFileType;
        header.bfOffBits = sizeof(header) + sizeof(info);
        header.bfSize = header.bfOffBits + pixelBytes;
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(&header), sizeof(header));
        file.write(reinterpret_cast<const char*>(&info), sizeof(info));
        file.write(reinterpret_cast<const char*>(m_pixels), pixelBytes);
    }

    bool operator==(const CCanvas& other) const
    {
        GdiFlush();
        return std::memcmp(m_pixels, other.m_pixels, sizeof(RGBQUAD) * m_size.cx * m_size.cy) == 0;
    }

private:
    CSize m_size;
    CBitmap m_bitmap;
    RGBQUAD* m_pixels;
    CBitmapDC m_dc;
    CDrawContext m_context;
};

// The shape as a document that was saved with it would have it.
inline std::unique_ptr<CShape> Reopen(CShape& shape, const CRect& rect)
{
    std::unique_ptr<CShape> copy = CreateShape(shape.GetType(), rect);
    Load(*copy, Store(shape));
    copy->Update3D(rect);
    return copy;
}

// The tag and the length of each record.
using RecordHeaders = std::vector<std::pair<int, int>>;
inline RecordHeaders GetHeaders(const ByteVector& bytes)
{
    RecordHeaders headers;
    for (CByteReader reader(bytes); !reader.IsAtEnd(); reader.Skip(headers.back().second))
    {
        const int tag = reader.ReadI32();
        headers.emplace_back(tag, reader.ReadI32());
    }
    return headers;
}
