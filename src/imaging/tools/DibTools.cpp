#include "imaging/tools/DibTools.h"

#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "imaging/codecs/Decoder.h"

namespace
{
// Blue, green and red, with room for errors and sums.
using Channels = std::array<int, 3>;

Channels ToChannels(RGBQUAD colour)
{
    return {colour.rgbBlue, colour.rgbGreen, colour.rgbRed};
}

CDecodedPicture MakeMask(CDib& source, int transparent)
{
    constexpr COLORREF kColourBits = 0xFFFFFF;
    // The input's colour count only where a table of one bit holds it: a count of one would leave the set bits
    // without a colour, and one of more than two makes no valid header.
    constexpr int kMaskColours = 2;
    CDib mask(source.GetSize(), 1, source.GetHeader().biClrUsed == 0 ? 0 : kMaskColours);
    mask.CopyResolution(source);
    mask.SetGreyPalette(kMaskColours);
    for (int y = 0; y < source.GetHeight(); ++y)
        for (int x = 0; x < source.GetWidth(); ++x)
        {
            const bool isClear = source.IsIndexed() ? source.GetIndex(x, y) == static_cast<uint8_t>(transparent)
                                                    : ToColorRef(source.GetColour(x, y)) == (transparent & kColourBits);
            if (!isClear)
                mask.SetIndex(x, y, 1);
            else if (source.GetBitCount() >= 24)
                source.SetColour(x, y, kWhiteQuad);
        }
    return mask.Detach();
}

CDecodedPicture Widen(const CDib& source, int transparent)
{
    const std::optional<uint8_t> clear = source.IsIndexed() ? GetTransparentIndex(transparent) : std::nullopt;
    CDib wide(source.GetSize(), 24);
    wide.CopyResolution(source);
    for (int y = 0; y < source.GetHeight(); ++y)
        for (int x = 0; x < source.GetWidth(); ++x)
            wide.SetColour(x, y, clear && source.GetIndex(x, y) == *clear ? kWhiteQuad : source.GetColour(x, y));
    return wide.Detach();
}

int FindNearest332(const Channels& colour)
{
    const auto topBits = [](int value, int count) { return std::clamp(value, 0, 255) >> (8 - count); };
    return topBits(colour[2], 3) << 5 | topBits(colour[1], 3) << 2 | topBits(colour[0], 2);
}

// Burkes error diffusion, from the bottom row up and to and fro.
CDecodedPicture Dither332(const CDib& source)
{
    constexpr int kMargin = 2;
    constexpr struct
    {
        int row, ahead, shift;
    } kShares[] = {{0, 1, 2}, {0, 2, 3}, {1, -2, 4}, {1, -1, 3}, {1, 0, 2}, {1, 1, 3}, {1, 2, 4}};

    CDib result(source.GetSize(), 8);
    result.CopyResolution(source);
    for (int i = 0; RGBQUAD & colour : result.GetPalette())
    {
        colour = MakeQuad((i >> 5) * 255 / 7, (i >> 2 & 7) * 255 / 7, (i & 3) * 85);
        ++i;
    }

    const int width = source.GetWidth();
    const auto readRow = [&](int y) {
        std::vector<Channels> row(width + 2 * kMargin);
        for (int x = 0; x < width; ++x)
            row[kMargin + x] = ToChannels(source.GetColour(x, std::max(y, 0)));
        return row;
    };
    std::vector<Channels> rows[2] = {{}, readRow(source.GetHeight() - 1)};
    for (int y = source.GetHeight() - 1, step = 1; y >= 0; --y, step = -step)
    {
        rows[0] = std::exchange(rows[1], readRow(y - 1));
        for (int x = step > 0 ? 0 : width - 1; x >= 0 && x < width; x += step)
        {
            const Channels wanted = rows[0][kMargin + x];
            const int index = FindNearest332(wanted);
            const Channels shown = ToChannels(result.GetPalette()[index]);
            result.SetIndex(x, y, index);
            for (const auto& share : kShares)
                for (size_t c = 0; c < wanted.size(); ++c)
                    rows[share.row][kMargin + x + share.ahead * step][c] += (wanted[c] - shown[c]) >> share.shift;
        }
    }
    return result.Detach();
}

// Each pixel is the rounded average of a block of the stream's reduction; what is left beyond the last whole block is
// dropped. Indexed pixels are averaged through their colour table, in which the transparent entry is white, as it is
// when the picture is widened: the entry's own colour is only a key, and a picture reduced by whole factors would
// otherwise show it where one resized by any other factor shows white.
CDecodedPicture AverageBlocks(const CDib& source, CImgStream& reduction, int transparent)
{
    const CSize block = reduction.GetReduction();
    CDib result(CSize(source.GetWidth() / block.cx, source.GetHeight() / block.cy), 24);
    std::vector<RGBQUAD> palette(source.GetPalette().begin(), source.GetPalette().end());
    if (const std::optional<uint8_t> clear = source.IsIndexed() ? GetTransparentIndex(transparent) : std::nullopt;
        clear && *clear < palette.size())
        palette[*clear] = kWhiteQuad;
    reduction.SetPalette(palette);
    const CScopeGuard forgetPalette([&reduction] { reduction.SetPalette({}); });

    const int dropped = source.GetHeight() % block.cy;
    std::vector<ByteSpan> rows(static_cast<size_t>(block.cy));
    for (int y = 0; y < result.GetHeight(); ++y)
    {
        for (int row = 0; row < block.cy; ++row)
            rows[static_cast<size_t>(row)] = source.GetRow(dropped + y * block.cy + row);
        const std::span<uint8_t> out = result.GetRow(y);
        switch (source.GetBitCount())
        {
        case 1: reduction.AverageRow1(out, rows); break;
        case 4: reduction.AverageRow4(out, rows); break;
        case 8: reduction.AverageRow8(out, rows); break;
        default: reduction.AverageRow24(out, rows); break;
        }
    }
    return result.Detach();
}

// The depths whose rows the stream averages as they are.
bool IsAveragedAsItIs(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

constexpr int kWeightBits = 12;

// The source pixels that one target pixel covers along an axis. The weights add up to 1 << kWeightBits.
struct Coverage
{
    int first = 0;
    std::vector<uint32_t> weights;
};

std::vector<Coverage> GetCoverages(int64_t from, int64_t to)
{
    std::vector<Coverage> coverages(static_cast<size_t>(to));
    for (int64_t start = 0; Coverage & coverage : coverages)
    {
        coverage.first = static_cast<int>(start / to);
        for (int64_t end = (coverage.first + 1) * to, given = 0; given < 1 << kWeightBits; end += to)
        {
            const int64_t share = (std::min(end - start, from) << kWeightBits) / from;
            coverage.weights.push_back(static_cast<uint32_t>(share - std::exchange(given, share)));
        }
        start += from;
    }
    return coverages;
}

CDecodedPicture AverageAreas(const CDib& source, CSize size)
{
    CDib result(size, 24);
    const std::vector<Coverage> columns = GetCoverages(source.GetWidth(), size.cx);
    std::vector<uint32_t> blended(sizeof(RGBTRIPLE) * source.GetWidth());
    for (int y = 0; const Coverage& rows : GetCoverages(source.GetHeight(), size.cy))
    {
        std::ranges::fill(blended, 0);
        for (int row = rows.first; const uint32_t weight : rows.weights)
            for (const uint8_t* value = source.GetRow(row++).data(); uint32_t & sum : blended)
                sum += weight * *value++;

        uint8_t* out = result.GetRow(y++).data();
        for (const Coverage& column : columns)
            for (size_t c = 0; c < sizeof(RGBTRIPLE); ++c)
            {
                uint32_t sum = 0;
                for (size_t x = column.first; const uint32_t weight : column.weights)
                    sum += weight * blended[sizeof(RGBTRIPLE) * x++ + c];
                *out++ = static_cast<uint8_t>(sum >> 2 * kWeightBits);
            }
    }
    return result.Detach();
}

CDecodedPicture Resize(HGLOBAL picture, CSize size, int transparent)
{
    CDecodedPicture latest;
    const auto apply = [&](auto change) {
        CDecodedPicture changed = change(CDib(picture));
        latest = std::move(changed);
        picture = latest.Get();
    };
    CSize now = GetDecodedPictureSize(picture);
    // Whole factors first, by the rule of the decoders' stream, which averages indexed rows through their colour
    // table; any other depth, and any picture that is not reduced, is widened to 24 bits first.
    CImgMemStream reduction;
    const bool reduces = reduction.ComputeReduction(now, size) != now;
    const int bitCount = GetDibBitCount(picture);
    if (bitCount != 24 && !(reduces && IsAveragedAsItIs(bitCount)))
        apply([&](const CDib& dib) { return Widen(dib, transparent); });
    if (reduces)
        apply([&](const CDib& dib) { return AverageBlocks(dib, reduction, transparent); });

    // Whatever grows is enlarged before the rest shrinks.
    now = GetDecodedPictureSize(picture);
    for (const CSize next : {CSize(std::max(now.cx, size.cx), std::max(now.cy, size.cy)), size})
        if (std::exchange(now, next) != next)
            apply([&](const CDib& dib) { return AverageAreas(dib, next); });
    return latest;
}
} // namespace

CDecodedPicture MakeColourMask(HGLOBAL picture, int transparent)
{
    CDib dib(picture);
    return dib && transparent != kNoTransparency ? TryDecode([&] { return MakeMask(dib, transparent); })
                                                 : CDecodedPicture();
}

CDecodedPicture BitmapToDib(HBITMAP bitmap, int bitsPerPixel)
{
    BITMAP facts;
    if (!GetObjectW(bitmap, sizeof facts, &facts))
        return {};
    return TryDecode([&] {
        CDib dib(CSize(facts.bmWidth, facts.bmHeight),
                 bitsPerPixel != 0 ? bitsPerPixel : facts.bmPlanes * facts.bmBitsPixel);
        const BITMAPINFOHEADER header = dib.GetHeader();
        // The colours of a bitmap of the screen's palette are read through the default one.
        const CClientDC screen;
        const HPALETTE previous = SelectPalette(screen, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        const CScopeGuard restore = [&] {
            if (previous)
                SelectPalette(screen, previous, FALSE);
        };
        RealizePalette(screen);
        if (!GetDIBits(screen, bitmap, 0, facts.bmHeight, dib.GetBits(), dib.GetInfo(), DIB_RGB_COLORS))
            return CDecodedPicture();
        dib.GetHeader() = header;
        return dib.Detach();
    });
}

CDecodedPicture ConvertDib16To24(HGLOBAL picture)
{
    const CDib dib(picture);
    return dib && dib.GetBitCount() == 16 ? TryDecode([&] { return Widen(dib, kNoTransparency); }) : CDecodedPicture();
}

CDecodedPicture ConvertDibTo24(HGLOBAL picture, int transparent)
{
    if (GetDibBitCount(picture) == 16)
        return ConvertDib16To24(picture);
    const CDib dib(picture);
    return dib ? TryDecode([&] { return Widen(dib, transparent); }) : CDecodedPicture();
}

CDecodedPicture ConvertDibTo332(HGLOBAL picture)
{
    const CDib dib(picture);
    return dib && dib.GetBitCount() > 1 ? TryDecode([&] { return Dither332(dib); }) : CDecodedPicture();
}

CDecodedPicture ResizeDib(HGLOBAL picture, CSize size, int transparent)
{
    if (GetDibBitCount(picture) == 0 || size.cx <= 0 || size.cy <= 0 || GetDecodedPictureSize(picture) == size)
        return {};
    return TryDecode([&] { return Resize(picture, size, transparent); });
}
