#include "imaging/codecs/Png.h"

#include "framework/core/Numeric.h"
#include "imaging/codecs/Compression.h"
#include "imaging/codecs/Decoder.h"

namespace
{
enum class ColourType : uint8_t
{
    Grey = 0,
    Rgb = 2,
    Palette = 3,
    GreyAlpha = 4,
    RgbAlpha = 6
};

enum class RowFilter : uint8_t
{
    None,
    Sub,
    Up,
    Average,
    Paeth
};

// The pixels that one pass carries.
struct Pass
{
    int left, top, stepX, stepY;

    CSize GetSize(CSize whole) const
    {
        return CSize((whole.cx - left + stepX - 1) / stepX, (whole.cy - top + stepY - 1) / stepY);
    }
};
constexpr Pass kSinglePass[] = {{0, 0, 1, 1}};
constexpr Pass kInterlacedPasses[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

int Predict(RowFilter filter, int left, int above, int aboveLeft)
{
    switch (filter)
    {
    case RowFilter::Sub: return left;
    case RowFilter::Up: return above;
    case RowFilter::Average: return (left + above) / 2;
    case RowFilter::Paeth:
    {
        const int fromLeft = std::abs(above - aboveLeft), fromAbove = std::abs(left - aboveLeft);
        const int fromCorner = std::abs(left + above - 2 * aboveLeft);
        return fromLeft <= fromAbove && fromLeft <= fromCorner ? left : fromAbove <= fromCorner ? above : aboveLeft;
    }
    default: return 0;
    }
}

// `row` comes in as the row above.
void Unfilter(RowFilter filter, ByteSpan filtered, ByteVector& row, size_t pixelSize)
{
    const ByteVector above = row;
    for (size_t i = 0; i < row.size(); ++i)
    {
        const bool hasLeft = i >= pixelSize;
        row[i] = static_cast<uint8_t>(filtered[i] + Predict(filter, hasLeft ? row[i - pixelSize] : 0, above[i],
                                                            hasLeft ? above[i - pixelSize] : 0));
    }
}

class CPngReader
{
public:
    DecodeResult Read(CImgMemStream& stream)
    {
        ReadChunks(stream);
        const bool isIndexed = m_samples == 1 && m_depth <= 8;
        const int bits = !isIndexed ? 24 : m_depth == 2 ? 4 : m_depth;
        CDib::CheckPlausible(m_size, bits, stream.GetReader().GetSize());
        const ByteVector filtered = ZUncompressBuffer(m_packed, GetInflateLimit()).value();
        CDib dib(m_size, bits, isIndexed ? 1 << bits : 0);
        if (isIndexed)
            FillPalette(dib);

        CByteReader rows(filtered);
        for (const Pass& pass : m_passes)
            ReadPass(rows, pass, dib, &pass == &m_passes.back() ? &stream : nullptr);
        return {dib.Detach(), m_transparent};
    }

private:
    // Chunks keep pointing into the stream's bytes.
    void ReadChunks(CImgMemStream& stream)
    {
        constexpr size_t kSignatureSize = 8, kNameSize = 4, kChecksumSize = 4;
        CByteReader& file = stream.GetReader();
        stream.SetLittleEndian(false);
        for (file.Skip(kSignatureSize); file.CanRead(sizeof(uint32_t) + kNameSize); file.ReadAtMost(kChecksumSize))
        {
            const uint32_t length = stream.ReadU32();
            const std::string_view name = AsChars(file.ReadBytes(kNameSize));
            const ByteSpan data = file.ReadAtMost(length);
            if (name == "IEND")
                break;
            if (name == "IHDR")
                ReadHeader(CByteReader(data));
            else if (name == "PLTE")
                m_palette = data;
            else if (name == "tRNS" && m_type == ColourType::Palette)
                FindTransparentEntry(data);
            else if (name == "IDAT")
                m_packed.insert(m_packed.end(), data.begin(), data.end());
        }
    }

    void ReadHeader(CByteReader header)
    {
        m_size = {header.ReadBigEndian<int32_t>(), header.ReadBigEndian<int32_t>()};
        m_depth = header.ReadU8();
        m_type = header.Read<ColourType>();
        header.Skip(2); // the compression and filter methods
        m_passes = header.ReadU8() != 0 ? std::span<const Pass>(kInterlacedPasses) : kSinglePass;
        switch (m_type)
        {
        case ColourType::Grey:
        case ColourType::Palette: m_samples = 1; break;
        case ColourType::GreyAlpha: m_samples = 2; break;
        case ColourType::Rgb: m_samples = 3; break;
        case ColourType::RgbAlpha: m_samples = 4; break;
        default: throw CArchiveException();
        }
        const bool isPacked = m_samples == 1 && (m_depth == 1 || m_depth == 2 || m_depth == 4);
        if (!isPacked && m_depth != 8 && (m_depth != 16 || m_type == ColourType::Palette))
            throw CArchiveException();
    }

    void FindTransparentEntry(ByteSpan alphas)
    {
        for (int i = 0; i < CountOf(alphas) && i < 1 << m_depth; ++i)
            if (alphas[i] == 0)
                m_transparent = MakeTransparentIndex(i);
    }

    uint64_t GetRowSize(int width) const { return (int64_t{width} * m_depth * m_samples + 7) / 8; }

    // Some writers add a few bytes after the last row.
    size_t GetInflateLimit() const
    {
        constexpr uint64_t kSurplus = 1 << 16;
        uint64_t size = kSurplus;
        for (const Pass& pass : m_passes)
            size += (GetRowSize(pass.GetSize(m_size).cx) + 1) * pass.GetSize(m_size).cy;
        return static_cast<size_t>(std::min<uint64_t>(size, kLargestInflatedSize));
    }

    void FillPalette(CDib& dib) const
    {
        const std::span<RGBQUAD> colours = dib.GetPalette();
        if (m_type == ColourType::Grey)
        {
            dib.SetGreyPalette(1 << m_depth);
            if (m_depth == 2)
                std::ranges::copy(std::array{MakeQuad(86, 86, 86), MakeQuad(172, 172, 172)}, colours.begin() + 1);
            return;
        }
        for (size_t i = 0; i < colours.size() && 3 * i + 2 < m_palette.size(); ++i)
            colours[i] = MakeQuad(m_palette[3 * i], m_palette[3 * i + 1], m_palette[3 * i + 2]);

        // The clear entry must not look like the picture's own black or white.
        if (const std::optional<size_t> clear = GetTransparentIndex(m_transparent); clear && *clear < colours.size())
            if (const COLORREF colour = ToColorRef(colours[*clear]); colour == 0 || colour == ToColorRef(kWhiteQuad))
                colours[*clear] = MakeQuad(240, 240, 240);
    }

    // Only a pass given the stream shows progress.
    void ReadPass(CByteReader& rows, const Pass& pass, CDib& dib, const CImgStream* stream) const
    {
        const CSize size = pass.GetSize(m_size);
        if (size.cx == 0)
            return;
        CDecodeProgress progress(stream, size.cy);
        ByteVector row(static_cast<size_t>(GetRowSize(size.cx)));
        for (int i = 0; i < size.cy && rows.CanRead(row.size() + 1); progress.Reach(++i))
        {
            const auto filter = rows.Read<RowFilter>();
            Unfilter(filter, rows.ReadBytes(row.size()), row, std::max(m_depth * m_samples / 8, 1));
            for (int k = 0, y = pass.top + i * pass.stepY; k < size.cx; ++k)
            {
                if (dib.IsIndexed())
                    dib.SetIndex(pass.left + k * pass.stepX, y, GetPackedSample(row.data(), k, m_depth));
                else
                    dib.SetColour(pass.left + k * pass.stepX, y, GetColour(row, k));
            }
        }
    }

    RGBQUAD GetColour(ByteSpan row, size_t x) const
    {
        const size_t sampleSize = m_depth / 8;
        const uint8_t* pixel = &row[x * m_samples * sampleSize];
        const uint8_t* alpha = pixel + (m_samples - 1) * sampleSize;
        const bool hasAlpha = m_type == ColourType::GreyAlpha || m_type == ColourType::RgbAlpha;
        if (hasAlpha && alpha[0] == 0 && alpha[sampleSize - 1] == 0)
            return kWhiteQuad;
        const size_t step = m_samples >= 3 ? sampleSize : 0;
        return MakeQuad(pixel[0], pixel[step], pixel[2 * step]);
    }

    CSize m_size;
    int m_depth = 0;
    int m_samples = 0;
    ColourType m_type = ColourType::Grey;
    std::span<const Pass> m_passes;
    ByteSpan m_palette;
    ByteVector m_packed;
    int m_transparent = kNoTransparency;
};
} // namespace

DecodeResult LoadPngDib(CImgMemStream& stream)
{
    return TryDecode([&] { return CPngReader().Read(stream); });
}
