#include "filters/word/records/WordUnits.h"

#include "drawing/style/FillPattern.h"
#include "framework/core/Archive.h"
#include "framework/core/ByteReader.h"

uint16_t ReadLE16(ByteSpan bytes, size_t offset)
{
    CByteReader reader(bytes);
    reader.Seek(offset);
    return reader.ReadU16();
}

uint32_t ReadLE32(ByteSpan bytes, size_t offset)
{
    CByteReader reader(bytes);
    reader.Seek(offset);
    return reader.ReadU32();
}

void PutUInt32LE(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutUInt16LE(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// A buffer that cannot be had ends the save with an exception rather than a 0: the callers add up the sizes they
// wrote, and a short count would leave the file's offsets pointing past what is there.
size_t WriteZeroBytes(CArchive& archive, size_t count)
{
    const ByteVector zeros(count);
    archive.Write(zeros.data(), zeros.size());
    return count;
}

size_t WriteUInt32(CArchive& archive, uint32_t value)
{
    archive << value;
    return sizeof value;
}

double FixedToDouble(int32_t value)
{
    return value / 65536.0;
}

int HundredthsMmToTwips(int hundredths)
{
    return MulDiv(hundredths, 144, 254);
}

uint8_t RgbToWordColorIndex(COLORREF color)
{
    static constexpr std::pair<COLORREF, uint8_t> kColors[] = {
        {0x000080, 13}, {0x0000FF, 6}, {0x008000, 11}, {0x008080, 14}, {0x00FF00, 4},
        {0x00FFFF, 7},  {0x800000, 9}, {0xFFFFFF, 8},  {0x800080, 12}, {0x808000, 10},
        {0x808080, 15}, {0xC0C000, 3}, {0xC0C0C0, 16}, {0xFF0000, 2},  {0xFF00FF, 5},
    };
    for (const auto& [rgb, ico] : kColors)
    {
        if (rgb == color)
            return ico;
    }
    return 0;
}

namespace
{
struct PatternRange
{
    std::initializer_list<int> ipats; // the first is the one written
    uint8_t pattern;
};

const PatternRange kPatternRanges[] = {
    {{2, 3, 35, 36, 37, 38, 39}, 3},
    {{4, 5, 19, 25, 40, 41, 42, 43, 44}, 4},
    {{6, 7, 45, 46, 47, 48, 49}, 5},
    {{8, 9, 50, 51, 52, 53, 54}, 6},
    {{10, 11, 12, 13, 55, 56, 57, 58, 59, 60, 61, 62}, 7},
    {{14, 20}, 11},
    {{15, 21}, 9},
    {{16, 22}, 13},
    {{17, 23}, 14},
    {{18, 24}, 16},
};
} // namespace

std::optional<uint8_t> ParagraphPatternOf(int ipat)
{
    for (const auto& [ipats, pattern] : kPatternRanges)
    {
        if (std::ranges::find(ipats, ipat) != ipats.end())
            return pattern;
    }
    return std::nullopt;
}

std::optional<int> ShadingIpatOf(uint8_t pattern)
{
    for (const auto& [ipats, shown] : kPatternRanges)
    {
        if (shown == pattern)
            return *ipats.begin();
    }
    return std::nullopt;
}

uint8_t BorderStyleToBrcType(int lineStyle)
{
    static constexpr uint8_t kTypes[] = {0, 1, 7, 6, 8, 9, 3, 12, 11, 10};
    return lineStyle >= 0 && lineStyle < static_cast<int>(std::size(kTypes)) ? kTypes[lineStyle] : 0;
}

bool IsPlaceableMetafile(ByteSpan bytes)
{
    return bytes.size() >= 4 && ReadLE32(bytes, 0) == kPlaceableMetafileKey;
}

CGlobalMemory MakePatternDib(int pattern)
{
    if (pattern < 0 || pattern >= kFillPatternCount)
        return {};
    constexpr int kSide = 8;
    constexpr size_t kRowBytes = 4;
    ByteVector dib(kBitmapInfoHeaderSize + 2 * sizeof(RGBQUAD) + kSide * kRowBytes);
    BITMAPINFOHEADER header{};
    header.biSize = kBitmapInfoHeaderSize;
    header.biWidth = kSide;
    header.biHeight = kSide;
    header.biPlanes = 1;
    header.biBitCount = 1;
    std::memcpy(dib.data(), &header, sizeof header);
    const RGBQUAD white{0xFF, 0xFF, 0xFF, 0};
    std::memcpy(dib.data() + kBitmapInfoHeaderSize, &white, sizeof white); // the second entry stays black
    uint8_t* rows = dib.data() + kBitmapInfoHeaderSize + 2 * sizeof(RGBQUAD);
    for (int row = 0; row < kSide; ++row)
        rows[row * kRowBytes] = FillPatternTable[pattern][row];
    return CopyToGlobalMemory(dib);
}
