#include "imaging/codecs/Dib.h"

#include "framework/core/Exception.h"

#include <bit>

namespace
{
constexpr uint64_t kMostPixelBytes = 400 << 20;

size_t CountColours(const BITMAPINFOHEADER& header)
{
    return header.biClrUsed != 0 ? header.biClrUsed : header.biBitCount <= 8 ? 1u << header.biBitCount : 0;
}

size_t GetPaletteOffset(const BITMAPINFOHEADER& header)
{
    return sizeof header + (header.biCompression == BI_BITFIELDS ? sizeof(ColourMasks) : 0);
}

uint64_t CountPixelBytes(CSize size, int bitCount)
{
    if (size.cx <= 0 || size.cy <= 0 || CDib::GetStride(size.cx, bitCount) > kMostPixelBytes / size.cy)
        throw CArchiveException();
    return CDib::GetStride(size.cx, bitCount) * size.cy;
}

// The masked bits, moved to the top of a byte.
int ExtractChannel(uint32_t pixel, uint32_t mask)
{
    const int shift = static_cast<int>(std::bit_width(mask)) - 8;
    return shift >= 0 ? (pixel & mask) >> shift : (pixel & mask) << -shift;
}

// The top bits of a byte, moved into the mask.
uint32_t InsertChannel(int value, uint32_t mask)
{
    const int shift = static_cast<int>(std::bit_width(mask)) - 8;
    const uint32_t byte = static_cast<uint8_t>(value);
    return (shift >= 0 ? byte << shift : byte >> -shift) & mask;
}
} // namespace

bool IsValidPackedDib(ByteSpan bytes)
{
    BITMAPINFOHEADER header;
    if (bytes.size() < sizeof header)
        return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    const int bits = header.biBitCount;
    const bool takesMasks = bits == 16 || bits == 32;
    if (header.biSize != sizeof header || header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN ||
        !(bits == 1 || bits == 4 || bits == 8 || bits == 24 || takesMasks) ||
        !(header.biCompression == BI_RGB || (header.biCompression == BI_BITFIELDS && takesMasks)) ||
        header.biClrUsed > 1u << std::min(bits, 8))
        return false;
    const size_t pixelOffset = GetPaletteOffset(header) + CountColours(header) * sizeof(RGBQUAD);
    return pixelOffset <= bytes.size() &&
           CDib::GetStride(header.biWidth, bits) <= (bytes.size() - pixelOffset) / std::abs(header.biHeight);
}

CDib::CDib(HGLOBAL picture)
{
    Attach(picture);
}

CDib::CDib(CSize size, int bitCount, int colourCount)
{
    BITMAPINFOHEADER header{sizeof header, size.cx, size.cy, 1, static_cast<WORD>(bitCount), BI_RGB};
    header.biSizeImage = static_cast<DWORD>(CountPixelBytes(size, bitCount));
    header.biClrUsed = colourCount;
    m_owned = CDecodedPicture(CopyToGlobalMemory({reinterpret_cast<const uint8_t*>(&header), sizeof header},
                                                 CountColours(header) * sizeof(RGBQUAD) + header.biSizeImage)
                                  .Detach());
    Attach(m_owned.Get());
    if (!m_header)
        throw CArchiveException();
}

void CDib::CheckPlausible(CSize size, int bitCount, size_t dataSize)
{
    // Small files may be cut short or nearly blank; beyond that, no coding packs tighter than this.
    constexpr uint64_t kAlwaysAllowed = 32 << 20;
    constexpr uint64_t kBestRatio = 4096;
    if (CountPixelBytes(size, bitCount) > std::max(kAlwaysAllowed, dataSize * kBestRatio))
        throw CArchiveException();
}

void CDib::Attach(HGLOBAL picture)
{
    const std::span<uint8_t> bytes = m_lock.emplace(picture).GetBytes();
    if (!IsValidPackedDib(bytes))
        return;
    m_header = m_lock->As<BITMAPINFOHEADER>();
    m_palette = {reinterpret_cast<RGBQUAD*>(bytes.data() + GetPaletteOffset(*m_header)), CountColours(*m_header)};
    m_bits = reinterpret_cast<uint8_t*>(m_palette.data() + m_palette.size());
    m_stride = static_cast<size_t>(GetStride(GetWidth(), GetBitCount()));
}

CDecodedPicture CDib::Detach()
{
    m_header = nullptr;
    m_lock.reset();
    return std::move(m_owned);
}

std::span<uint8_t> CDib::GetRow(int y) const
{
    return {m_bits + m_stride * (m_header->biHeight > 0 ? GetHeight() - 1 - y : y), m_stride};
}

int CDib::GetIndex(int x, int y) const
{
    return GetPackedSample(GetRow(y).data(), x, GetBitCount());
}

void CDib::SetIndex(int x, int y, int index)
{
    const size_t bit = static_cast<size_t>(x) * GetBitCount();
    const int shift = 8 - GetBitCount() - bit % 8;
    const int mask = ((1 << GetBitCount()) - 1) << shift;
    uint8_t& byte = GetRow(y)[bit / 8];
    byte = static_cast<uint8_t>((byte & ~mask) | (index << shift & mask));
}

RGBQUAD CDib::GetColour(int x, int y) const
{
    if (IsIndexed())
    {
        const size_t index = GetIndex(x, y);
        return index < m_palette.size() ? m_palette[index] : RGBQUAD{};
    }
    const size_t size = GetBitCount() / 8;
    const uint8_t* pixel = &GetRow(y)[x * size];
    if (GetBitCount() == 24)
        return {pixel[0], pixel[1], pixel[2], 0};

    uint32_t value = 0;
    std::memcpy(&value, pixel, size);
    return GetMasks().Decode(value);
}

ColourMasks CDib::GetMasks() const
{
    ColourMasks masks = ColourMasks::GetDefault(GetBitCount());
    if (m_header->biCompression == BI_BITFIELDS)
        std::memcpy(static_cast<void*>(&masks), m_header + 1, sizeof masks);
    return masks;
}

// A 32-bit pixel of the usual layout keeps its fourth byte.
void CDib::SetColour(int x, int y, RGBQUAD colour)
{
    const size_t size = GetBitCount() / 8;
    uint8_t* pixel = &GetRow(y)[static_cast<size_t>(x) * size];
    if (GetBitCount() == 24 || (GetBitCount() == 32 && m_header->biCompression != BI_BITFIELDS))
    {
        std::memcpy(pixel, &colour, sizeof(RGBTRIPLE));
        return;
    }
    const uint32_t value = GetMasks().Encode(colour);
    std::memcpy(pixel, &value, size);
}

void CDib::CopyResolution(const CDib& other)
{
    m_header->biXPelsPerMeter = other.m_header->biXPelsPerMeter;
    m_header->biYPelsPerMeter = other.m_header->biYPelsPerMeter;
}

void CDib::SetGreyPalette(int count)
{
    for (int i = 0; i < count; ++i)
    {
        const int grey = i * 255 / (count - 1);
        m_palette[i] = MakeQuad(grey, grey, grey);
    }
}

ColourMasks ColourMasks::GetDefault(int bitCount)
{
    return bitCount == 16 ? ColourMasks{0x7C00, 0x03E0, 0x001F} : ColourMasks{0xFF0000, 0x00FF00, 0x0000FF};
}

RGBQUAD ColourMasks::Decode(uint32_t pixel) const
{
    return MakeQuad(ExtractChannel(pixel, red), ExtractChannel(pixel, green), ExtractChannel(pixel, blue));
}

uint32_t ColourMasks::Encode(RGBQUAD colour) const
{
    return InsertChannel(colour.rgbRed, red) | InsertChannel(colour.rgbGreen, green) |
           InsertChannel(colour.rgbBlue, blue);
}
