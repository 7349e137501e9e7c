#include "imaging/codecs/Png.h"

#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "imaging/codecs/Decoder.h"
#include "imaging/tools/DibTools.h"

#include <png.h>

namespace
{
// The library is built with unwind tables, so its errors can leave it as exceptions.
[[noreturn]] void ThrowError(png_structp, png_const_charp)
{
    throw CArchiveException();
}

void IgnoreWarning(png_structp, png_const_charp) {}

void Append(png_structp png, png_bytep data, size_t size)
{
    auto& bytes = *static_cast<ByteVector*>(png_get_io_ptr(png));
    bytes.insert(bytes.end(), data, data + size);
}

void WriteHeader(png_structp png, png_infop info, const CDib& dib)
{
    png_set_IHDR(png, info, dib.GetWidth(), dib.GetHeight(), std::min(dib.GetBitCount(), 8),
                 dib.IsIndexed() ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const BITMAPINFOHEADER& header = dib.GetHeader();
    if (header.biXPelsPerMeter > 0 && header.biYPelsPerMeter > 0)
        png_set_pHYs(png, info, header.biXPelsPerMeter, header.biYPelsPerMeter, PNG_RESOLUTION_METER);
    if (dib.IsIndexed())
    {
        std::vector<png_color> colours;
        for (const RGBQUAD& colour : dib.GetPalette())
            colours.push_back({colour.rgbRed, colour.rgbGreen, colour.rgbBlue});
        png_set_PLTE(png, info, colours.data(), CountOf(colours));
        png_set_check_for_invalid_index(png, 0);
    }
    png_write_info(png, info);
}

// The PNG file of a picture of 1, 4, 8 or 24 bits.
ByteVector DibToPng(const CDib& dib)
{
    if (!dib)
        return {};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowError, IgnoreWarning);
    png_infop info = png_create_info_struct(png);
    const CScopeGuard destroy = [&] { png_destroy_write_struct(&png, &info); };
    if (!info)
        return {};

    ByteVector bytes;
    png_set_write_fn(png, &bytes, Append, [](png_structp) {});
    WriteHeader(png, info, dib);
    png_set_bgr(png);
    for (int y = 0; y < dib.GetHeight(); ++y)
        png_write_row(png, dib.GetRow(y).data());

    char key[] = "Software", text[] = "Tavox Tvp";
    const png_text software{PNG_TEXT_COMPRESSION_NONE, key, text};
    png_set_text(png, info, &software, 1);
    png_write_end(png, info);
    return bytes;
}
} // namespace

ByteVector DibToPngMemory(HGLOBAL picture)
{
    const CDib dib(picture);
    if (!dib)
        return {};
    const bool isWritable = dib.IsIndexed() || dib.GetBitCount() == 24;
    return TryDecode([&] { return isWritable ? DibToPng(dib) : DibToPng(CDib(ConvertDibTo24(picture).Get())); });
}
