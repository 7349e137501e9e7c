#pragma once

#include "imaging/codecs/Picture.h"

struct ColourMasks;

// The pixels of a PackedDib, locked for as long as this object lives. Rows count from the top.
class CDib
{
public:
    // Borrows a picture. Anything but a well-formed PackedDib gives an invalid object.
    explicit CDib(HGLOBAL picture);
    // Makes a picture of zeros, with a full colour table unless a count is given.
    // Throws CArchiveException for a size that no picture can have, and std::bad_alloc.
    CDib(CSize size, int bitCount, int colourCount = 0);

    // For a decoder, before it allocates: throws unless so much data can hold so large a picture.
    static void CheckPlausible(CSize size, int bitCount, size_t dataSize);
    static constexpr uint64_t GetStride(int64_t width, int bitCount) { return (width * bitCount + 31) / 32 * 4; }

    explicit operator bool() const { return m_header != nullptr; }
    // Hands over a picture that this object made.
    CDecodedPicture Detach();

    BITMAPINFOHEADER& GetHeader() const { return *m_header; }
    BITMAPINFO* GetInfo() const { return reinterpret_cast<BITMAPINFO*>(m_header); }
    int GetWidth() const { return m_header->biWidth; }
    int GetHeight() const { return std::abs(m_header->biHeight); }
    CSize GetSize() const { return {GetWidth(), GetHeight()}; }
    int GetBitCount() const { return m_header->biBitCount; }
    bool IsIndexed() const { return GetBitCount() <= 8; }
    std::span<RGBQUAD> GetPalette() const { return m_palette; }
    uint8_t* GetBits() const { return m_bits; }
    std::span<uint8_t> GetRow(int y) const;

    int GetIndex(int x, int y) const;
    void SetIndex(int x, int y, int index);
    // At any depth. An index beyond the colour table is black.
    RGBQUAD GetColour(int x, int y) const;
    // At 16, 24 and 32 bits.
    void SetColour(int x, int y, RGBQUAD colour);
    void CopyResolution(const CDib& other);
    // Fills the first `count` entries of the colour table with greys from black to white.
    void SetGreyPalette(int count);

private:
    void Attach(HGLOBAL picture);
    ColourMasks GetMasks() const;

    CDecodedPicture m_owned;
    std::optional<CGlobalLock> m_lock;
    BITMAPINFOHEADER* m_header = nullptr;
    std::span<RGBQUAD> m_palette;
    uint8_t* m_bits = nullptr;
    size_t m_stride = 0;
};

constexpr RGBQUAD kWhiteQuad{255, 255, 255, 0};

constexpr RGBQUAD MakeQuad(int red, int green, int blue)
{
    return {static_cast<BYTE>(blue), static_cast<BYTE>(green), static_cast<BYTE>(red), 0};
}

constexpr COLORREF ToColorRef(RGBQUAD colour)
{
    return RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
}

// The sample at `index` of a row of samples of 1, 2, 4 or 8 bits, the first in the highest bits.
inline int GetPackedSample(const uint8_t* row, size_t index, int bits)
{
    const size_t bit = index * bits;
    return row[bit / 8] >> (8 - bits - bit % 8) & ((1 << bits) - 1);
}

// Where red, green and blue lie in a pixel of 16 or 32 bits.
struct ColourMasks
{
    static ColourMasks GetDefault(int bitCount);
    RGBQUAD Decode(uint32_t pixel) const;
    uint32_t Encode(RGBQUAD colour) const;

    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
};
