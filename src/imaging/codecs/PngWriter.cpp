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

// Where the bytes of the file go: a growing block, a buffer of a fixed size or an open file.
class CPngOutput
{
public:
    explicit CPngOutput(ByteVector& bytes) : m_bytes(&bytes) {}
    explicit CPngOutput(std::span<uint8_t> buffer) : m_buffer(buffer) {}
    explicit CPngOutput(HANDLE file) : m_file(file) {}

    static void Write(png_structp png, png_bytep data, size_t size)
    {
        static_cast<CPngOutput*>(png_get_io_ptr(png))->Take({data, size});
    }

    size_t GetCount() const { return m_count; }

private:
    void Take(ByteSpan data)
    {
        if (m_bytes)
            m_bytes->insert(m_bytes->end(), data.begin(), data.end());
        else if (m_file)
            WriteAll(data);
        // A file cut off where the buffer ends would be no picture.
        else if (data.size() > m_buffer.size() - m_count)
            throw CArchiveException();
        else
            std::ranges::copy(data, m_buffer.begin() + static_cast<std::ptrdiff_t>(m_count));
        m_count += data.size();
    }

    void WriteAll(ByteSpan data) const
    {
        for (size_t done = 0; done < data.size();)
        {
            const DWORD wanted = static_cast<DWORD>(std::min<size_t>(data.size() - done, MAXDWORD));
            DWORD written = 0;
            if (!WriteFile(m_file, data.data() + done, wanted, &written, nullptr) || written == 0)
                throw CArchiveException();
            done += written;
        }
    }

    ByteVector* m_bytes = nullptr;
    std::span<uint8_t> m_buffer;
    HANDLE m_file = nullptr;
    size_t m_count = 0;
};

// An indexed picture names its clear entry, one of more bits its clear colour (red in the low byte); any other value
// leaves the picture opaque.
void WriteTransparency(png_structp png, png_infop info, const CDib& dib, int transparent)
{
    if (dib.IsIndexed())
    {
        const std::optional<uint8_t> index = GetTransparentIndex(transparent);
        if (!index || *index >= dib.GetPalette().size())
            return;
        std::vector<png_byte> alphas(*index + 1u, 0xFF);
        alphas.back() = 0;
        png_set_tRNS(png, info, alphas.data(), CountOf(alphas), nullptr);
        return;
    }
    if (transparent < 0)
        return;
    png_color_16 colour{};
    colour.red = GetRValue(transparent);
    colour.green = GetGValue(transparent);
    colour.blue = GetBValue(transparent);
    png_set_tRNS(png, info, nullptr, 0, &colour);
}

void WriteHeader(png_structp png, png_infop info, const CDib& dib, int transparent)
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
    WriteTransparency(png, info, dib, transparent);
    png_write_info(png, info);
}

// The PNG file of a picture of 1, 4, 8 or 24 bits.
size_t WritePng(CPngOutput& output, const CDib& dib, int transparent)
{
    if (!dib)
        return 0;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowError, IgnoreWarning);
    png_infop info = png_create_info_struct(png);
    const CScopeGuard destroy = [&] { png_destroy_write_struct(&png, &info); };
    if (!info)
        return 0;

    png_set_write_fn(png, &output, CPngOutput::Write, [](png_structp) {});
    WriteHeader(png, info, dib, transparent);
    png_set_bgr(png);
    for (int y = 0; y < dib.GetHeight(); ++y)
        png_write_row(png, dib.GetRow(y).data());

    char key[] = "Software", text[] = "Tavox Tvp";
    const png_text software{PNG_TEXT_COMPRESSION_NONE, key, text};
    png_set_text(png, info, &software, 1);
    png_write_end(png, info);
    return output.GetCount();
}

// Other depths are written as 24 bits.
size_t WritePng(CPngOutput& output, HGLOBAL picture, int transparent)
{
    const CDib dib(picture);
    if (!dib)
        return 0;
    const bool isWritable = dib.IsIndexed() || dib.GetBitCount() == 24;
    return TryDecode([&]() -> size_t {
        return isWritable ? WritePng(output, dib, transparent)
                          : WritePng(output, CDib(ConvertDibTo24(picture).Get()), transparent);
    });
}
} // namespace

size_t DibToPng(HANDLE file, HGLOBAL dib, std::span<uint8_t> buffer, int transparent)
{
    CPngOutput output = file ? CPngOutput(file) : CPngOutput(buffer);
    return WritePng(output, dib, transparent);
}

ByteVector DibToPngMemory(HGLOBAL picture)
{
    ByteVector bytes;
    CPngOutput output(bytes);
    return WritePng(output, picture, kNoTransparency) != 0 ? std::move(bytes) : ByteVector();
}
