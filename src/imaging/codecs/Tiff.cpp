#include "imaging/codecs/Tiff.h"

#include "framework/core/Numeric.h"
#include "imaging/codecs/Decoder.h"
#include "imaging/codecs/TiffCodings.h"

namespace
{
enum class Tag : uint16_t
{
    ImageWidth = 256,
    ImageLength = 257,
    BitsPerSample = 258,
    Compression = 259,
    Photometric = 262,
    FillOrder = 266,
    StripOffsets = 273,
    SamplesPerPixel = 277,
    RowsPerStrip = 278,
    XResolution = 282,
    YResolution = 283,
    PlanarConfiguration = 284,
    T4Options = 292,
    ResolutionUnit = 296,
    Predictor = 317,
    ColourMap = 320,
    TileWidth = 322,
    TileLength = 323,
    TileOffsets = 324
};

enum class Photometric
{
    WhiteIsZero = 0,
    BlackIsZero = 1,
    Rgb = 2,
    Palette = 3,
    Cmyk = 5
};

void Require(bool condition)
{
    if (!condition)
        throw CArchiveException();
}

// The fields of the file's first directory. Only the first image is shown, and nothing asks how many a file holds,
// so the directories that follow are not read.
class CTiffDirectory
{
public:
    explicit CTiffDirectory(ByteSpan bytes) : m_file(bytes), m_isBigEndian(AsChars(bytes).starts_with("MM"))
    {
        Require(m_isBigEndian || AsChars(bytes).starts_with("II"));
        CByteReader directory(bytes);
        directory.Skip(2 * sizeof(uint16_t)); // the byte order and the number 42
        directory.Seek(Read<uint32_t>(directory));
        for (int left = Read<uint16_t>(directory); left > 0 && directory.CanRead(kEntrySize); --left)
        {
            CByteReader entry = directory.ReadSection(kEntrySize);
            const Tag tag = Read<Tag>(entry);
            m_entries.emplace(tag, entry);
        }
    }

    bool IsBigEndian() const { return m_isBigEndian; }

    // A fraction gives its numerator and its denominator.
    std::vector<uint32_t> GetValues(Tag tag) const
    {
        constexpr int kShort = 3, kRational = 5;
        const auto found = m_entries.find(tag);
        if (found == m_entries.end())
            return {};
        CByteReader entry = found->second;
        const int type = Read<uint16_t>(entry);
        const uint64_t count = uint64_t{Read<uint32_t>(entry)} * (type == kRational ? 2 : 1);
        const uint64_t size = count * (type == kShort ? sizeof(uint16_t) : sizeof(uint32_t));
        CByteReader data = entry.CanRead(size) ? entry : m_file.GetSection(Read<uint32_t>(entry), size);
        std::vector<uint32_t> values(static_cast<size_t>(count));
        for (uint32_t& value : values)
            value = type == kShort ? Read<uint16_t>(data) : Read<uint32_t>(data);
        return values;
    }

    int Get(Tag tag, int fallback) const
    {
        const std::vector<uint32_t> values = GetValues(tag);
        return values.empty() ? fallback : SaturateTo<int>(values[0]);
    }

    int GetPelsPerMetre(Tag tag) const
    {
        constexpr int kInch = 2, kDefaultResolution = 300;
        const std::vector<uint32_t> values = TryDecode([&] { return GetValues(tag); });
        const double resolution =
            values.size() >= 2 && values[1] != 0 ? static_cast<double>(values[0]) / values[1] : kDefaultResolution;
        return SaturateTo<int>(resolution *
                               (Get(Tag::ResolutionUnit, kInch) == kInch ? kInchesPerMetre : kCentimetresPerMetre));
    }

private:
    static constexpr size_t kEntrySize = 12;

    template <typename T>
    T Read(CByteReader& reader) const
    {
        return m_isBigEndian ? reader.ReadBigEndian<T>() : reader.Read<T>();
    }

    CByteReader m_file;
    bool m_isBigEndian;
    std::map<Tag, CByteReader> m_entries;
};

class CTiffReader
{
public:
    explicit CTiffReader(ByteSpan bytes) : m_bytes(bytes), m_directory(bytes)
    {
        ReadPixelFormat();
        ReadCoding();
        ReadBlockLayout();
    }

    CDecodedPicture Read(const CImgStream& stream)
    {
        const int bits = m_samples > 1 || m_depth > 8 ? 24 : m_depth == 2 ? 4 : m_depth;
        CDib::CheckPlausible(m_size, bits, m_bytes.size());
        CDib::CheckPlausible(m_blockSize, m_depth * m_samples, m_bytes.size());
        CDib dib(m_size, bits, bits <= 8 ? 1 << bits : 0);
        dib.GetHeader().biXPelsPerMeter = m_directory.GetPelsPerMetre(Tag::XResolution);
        dib.GetHeader().biYPelsPerMeter = m_directory.GetPelsPerMetre(Tag::YResolution);
        if (dib.IsIndexed())
            FillPalette(dib);

        const uint64_t across = (m_size.cx - 1) / m_blockSize.cx + 1;
        const uint64_t count = across * ((m_size.cy - 1) / m_blockSize.cy + 1);
        // Tiles that mostly hang over the picture's edge would be decoded for nothing.
        CDib::CheckPlausible({m_blockSize.cx, SaturateTo<int>(count * m_blockSize.cy)}, 1, m_bytes.size());
        CDecodeProgress progress(&stream, m_size.cy);
        for (uint64_t index = 0; index < count && index < m_offsets.size(); ++index)
        {
            const CPoint origin(index % across * m_blockSize.cx, index / across * m_blockSize.cy);
            std::vector<ByteVector> planes;
            for (int plane = 0; plane < m_planes; ++plane)
                planes.push_back(DecodeBlock(plane * count + index, std::min(m_blockSize.cy, m_size.cy - origin.y)));
            PlaceBlock(dib, origin, planes);
            // A strip, or a row of tiles, is decoded whole: the bar moves past all its rows at once.
            if (index % across == across - 1)
                progress.Reach(std::min(origin.y + m_blockSize.cy, m_size.cy));
        }
        return dib.Detach();
    }

private:
    void ReadPixelFormat()
    {
        constexpr int kMostSamples = 5;
        m_size = {m_directory.Get(Tag::ImageWidth, 0), m_directory.Get(Tag::ImageLength, 0)};
        m_depth = m_directory.Get(Tag::BitsPerSample, 1);
        m_samples = m_directory.Get(Tag::SamplesPerPixel, 1);
        m_photometric = static_cast<Photometric>(m_directory.Get(Tag::Photometric, 0));
        for (const uint32_t depth : m_directory.GetValues(Tag::BitsPerSample))
            Require(std::cmp_equal(depth, m_depth));
        // Only samples that become colours are taken: samples of 32 bits or of fewer than 8 bits beside others would
        // give a garbled picture, and a sixth sample has no place beside a colour, its black and its alpha.
        Require(m_samples >= 1 && m_samples <= kMostSamples);
        Require(m_depth == 8 || m_depth == 16 || (m_samples == 1 && (m_depth == 1 || m_depth == 2 || m_depth == 4)));
        Require(m_photometric <= Photometric::Palette || m_photometric == Photometric::Cmyk);
        m_colourMap = m_directory.GetValues(Tag::ColourMap);
    }

    void ReadCoding()
    {
        constexpr int kTwoDimensional = 1, kLowBitFirst = 2, kNoPredictor = 1, kDifferencing = 2;
        constexpr int kInterleaved = 1, kSeparatePlanes = 2;
        m_compression = static_cast<TiffCompression>(m_directory.Get(Tag::Compression, 1));
        m_isLowBitFirst = m_directory.Get(Tag::FillOrder, 1) == kLowBitFirst;
        if (IsFaxCoding(m_compression))
            Require(m_depth == 1 && (m_compression == TiffCompression::FaxGroup4 ||
                                     !(m_directory.Get(Tag::T4Options, 0) & kTwoDimensional)));

        const int predictor = m_directory.Get(Tag::Predictor, kNoPredictor);
        Require(predictor == kNoPredictor || predictor == kDifferencing);
        m_isDifferenced = predictor == kDifferencing && m_compression == TiffCompression::Lzw;

        const int planar = m_samples > 1 ? m_directory.Get(Tag::PlanarConfiguration, kInterleaved) : kInterleaved;
        Require(planar == kInterleaved || planar == kSeparatePlanes);
        m_planes = planar == kSeparatePlanes ? m_samples : 1;
    }

    void ReadBlockLayout()
    {
        m_blockSize = {m_directory.Get(Tag::TileWidth, 0), m_directory.Get(Tag::TileLength, 0)};
        m_offsets = m_directory.GetValues(Tag::TileOffsets);
        if (m_offsets.empty())
            m_offsets = m_directory.GetValues(Tag::StripOffsets);
        Require(!m_offsets.empty());
        if (m_blockSize.cx == 0)
        {
            m_blockSize = CSize(m_size.cx, std::min<int>(m_directory.Get(Tag::RowsPerStrip, INT_MAX), m_size.cy));
            if (m_offsets.size() == 1)
                m_size.cy = m_blockSize.cy;
        }
    }

    size_t GetRowSize() const { return (uint64_t{1} * m_blockSize.cx * m_depth * (m_samples / m_planes) + 7) / 8; }

    // A palette picture of one bit shows its map's two colours, which need not be black and white.
    void FillPalette(CDib& dib) const
    {
        const int count = 1 << m_depth;
        if (!HasColourMap())
            return dib.SetGreyPalette(count);
        for (int i = 0; i < count; ++i)
            dib.GetPalette()[i] = LookUp(i);
    }

    bool HasColourMap() const
    {
        // A colour map belongs to palette pictures only: in a file that calls itself grey or RGB the samples are
        // not indices, and reading them through a stray map would show wrong colours.
        return m_photometric == Photometric::Palette && m_depth <= 8 && m_colourMap.size() >= 3u << m_depth;
    }

    RGBQUAD LookUp(size_t index) const
    {
        const size_t count = size_t{1} << m_depth;
        return MakeQuad(m_colourMap[index] >> 8, m_colourMap[count + index] >> 8, m_colourMap[2 * count + index] >> 8);
    }

    // Samples of 16 bits come out little-endian, and white comes out as the highest value.
    ByteVector DecodeBlock(uint64_t index, int rows) const
    {
        if (index >= m_offsets.size() || m_offsets[index] >= m_bytes.size())
            return {};
        const size_t rowSize = GetRowSize();
        ByteVector bytes = DecodeTiffBlock(
            m_compression, {m_bytes.subspan(m_offsets[index]), m_blockSize.cx, rows, rowSize, m_isLowBitFirst});
        bytes.resize(std::min<size_t>(bytes.size() / rowSize, rows) * rowSize);
        if (m_depth == 16 && m_directory.IsBigEndian())
            for (size_t i = 0; i < bytes.size(); i += 2)
                std::swap(bytes[i], bytes[i + 1]);
        for (size_t row = 0; m_isDifferenced && row < bytes.size(); row += rowSize)
            Undifference(std::span(bytes).subspan(row, rowSize));
        // Fax rows are read through the photometric value like every other coding, not always as 1 for white, so a
        // fax page stored as BlackIsZero shows the way its writer stored it rather than inverted.
        if (m_photometric == Photometric::WhiteIsZero)
            for (uint8_t& byte : bytes)
                byte = ~byte;
        return bytes;
    }

    // Samples of 16 bits are differenced as whole values, as their writers store them: added byte by byte, the
    // carry from the low byte would be lost.
    void Undifference(std::span<uint8_t> row) const
    {
        const size_t sampleSize = m_depth == 16 ? 2 : 1;
        const size_t distance = sampleSize * (m_samples / m_planes);
        for (size_t i = distance, carry = 0; i < row.size(); ++i)
        {
            const size_t sum = row[i] + row[i - distance] + (i % sampleSize != 0 ? carry : 0);
            row[i] = static_cast<uint8_t>(sum);
            carry = sum >> 8;
        }
    }

    void PlaceBlock(CDib& dib, CPoint origin, const std::vector<ByteVector>& planes) const
    {
        const size_t rowSize = GetRowSize();
        const size_t shortest = std::ranges::min_element(planes, {}, &ByteVector::size)->size();
        const int width = std::min(m_blockSize.cx, m_size.cx - origin.x);
        for (size_t start = 0, y = origin.y; start < shortest; start += rowSize, ++y)
            for (int x = 0; x < width; ++x)
            {
                if (dib.IsIndexed())
                    dib.SetIndex(origin.x + x, y, GetPackedSample(&planes[0][start], x, m_depth));
                else
                    dib.SetColour(origin.x + x, y, GetColour(planes, start, x));
            }
    }

    RGBQUAD GetColour(const std::vector<ByteVector>& planes, size_t rowStart, size_t x) const
    {
        // The high byte.
        const auto sample = [&](size_t index) -> int {
            const size_t place = m_planes > 1 ? x : x * m_samples + index;
            return planes[m_planes > 1 ? index : 0][rowStart + (place + 1) * (m_depth / 8) - 1];
        };
        if (m_photometric == Photometric::Cmyk && m_samples >= 4)
        {
            const auto light = [black = sample(3)](int ink) { return 255 - (black + ink * (255 - black) / 255); };
            return MakeQuad(light(sample(0)), light(sample(1)), light(sample(2)));
        }
        if (m_samples >= 3)
            return MakeQuad(sample(0), sample(1), sample(2));
        return HasColourMap() ? LookUp(sample(0)) : MakeQuad(sample(0), sample(0), sample(0));
    }

    ByteSpan m_bytes;
    CTiffDirectory m_directory;
    CSize m_size;
    int m_depth = 1; // bits of a sample
    int m_samples = 1;
    int m_planes = 1;
    Photometric m_photometric = Photometric::WhiteIsZero;
    std::vector<uint32_t> m_colourMap;
    TiffCompression m_compression = TiffCompression::None;
    bool m_isLowBitFirst = false;
    bool m_isDifferenced = false;
    CSize m_blockSize; // of a strip or a tile
    std::vector<uint32_t> m_offsets;
};
} // namespace

// Offsets in the file count from the stream's position.
CDecodedPicture LoadTiffDib(CImgMemStream& stream)
{
    return TryDecode([&] { return CTiffReader(stream.GetReader().PeekRest()).Read(stream); });
}
