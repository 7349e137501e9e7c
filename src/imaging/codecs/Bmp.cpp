#include "imaging/codecs/Bmp.h"

#include "imaging/codecs/Decoder.h"

namespace
{
// Rows from the top, each of which starts with its own length.
constexpr uint32_t kCountedRows = 99;

enum RunEscape
{
    EndOfLine = 0,
    EndOfBitmap = 1,
    Delta = 2
};

class CBmpReader
{
public:
    explicit CBmpReader(CImgMemStream& stream) : m_stream(stream), m_data(stream.GetReader()) {}

    CDecodedPicture Read()
    {
        ReadHeaders();
        const int outputBits = m_bitCount > 8 ? 24 : m_bitCount;
        CDib::CheckPlausible(m_size, outputBits, m_data.GetSize());
        CDib dib(m_size, outputBits);
        ReadPalette(dib);
        m_data.Seek(std::min<uint64_t>(m_pixelOffset.value_or(m_data.GetPosition()), m_data.GetSize()));
        if ((m_compression == BI_RLE8 && m_bitCount == 8) || (m_compression == BI_RLE4 && m_bitCount == 4))
            ReadRuns(dib);
        else if (m_compression == kCountedRows)
            ReadCountedRows(dib);
        else
            ReadPlainRows(dib);
        return dib.Detach();
    }

private:
    void ReadHeaders()
    {
        if (AsChars(m_data.PeekRest()).starts_with("BM"))
        {
            m_data.Skip(offsetof(BITMAPFILEHEADER, bfOffBits));
            m_pixelOffset = m_data.ReadU32();
        }
        const size_t start = m_data.GetPosition();
        const uint32_t headerSize = m_data.ReadU32();
        m_isCore = headerSize == sizeof(BITMAPCOREHEADER);
        const int width = m_isCore ? m_data.ReadU16() : m_data.ReadI32();
        const int height = m_isCore ? m_data.ReadU16() : m_data.ReadI32();
        m_data.Skip(sizeof(WORD)); // planes
        m_bitCount = m_data.ReadU16();
        if (height == INT32_MIN || m_bitCount == 0 || (m_bitCount > 8 && (m_bitCount % 8 != 0 || m_bitCount > 32)))
            throw CArchiveException();
        m_isTopDown = height < 0;
        m_size = {width, std::abs(height)};
        m_masks = ColourMasks::GetDefault(m_bitCount);
        if (m_isCore)
            return;

        m_compression = m_data.ReadU32();
        m_data.Seek(start + offsetof(BITMAPINFOHEADER, biClrUsed));
        m_coloursUsed = m_data.ReadU32();
        m_data.Seek(start + sizeof(BITMAPINFOHEADER));
        if (m_compression == BI_BITFIELDS)
            m_masks = {m_data.ReadU32(), m_data.ReadU32(), m_data.ReadU32()};
        m_data.Seek(std::max<uint64_t>(m_data.GetPosition(), start + uint64_t{headerSize}));
    }

    void ReadPalette(CDib& dib)
    {
        const size_t entrySize = m_isCore ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
        if (!m_pixelOffset && m_coloursUsed != 0)
            m_pixelOffset = m_data.GetPosition() + uint64_t{m_coloursUsed} * entrySize;
        for (RGBQUAD& colour : dib.GetPalette())
            if (const ByteSpan entry = m_data.ReadAtMost(entrySize); entry.size() == entrySize)
                colour = {entry[0], entry[1], entry[2], 0};
    }

    int GetRowFromTop(int rowInFile) const { return m_isTopDown ? rowInFile : m_size.cy - 1 - rowInFile; }

    void ReadPlainRows(CDib& dib)
    {
        CDecodeProgress progress(&m_stream, m_size.cy);
        for (int row = 0; row < m_size.cy && !m_data.IsAtEnd(); progress.Reach(++row))
        {
            CByteReader source(m_data.ReadAtMost(CDib::GetStride(m_size.cx, m_bitCount)));
            const int y = GetRowFromTop(row);
            if (m_bitCount == dib.GetBitCount())
                std::ranges::copy(source.PeekRest(), dib.GetRow(y).begin());
            else
                for (int x = 0; x < m_size.cx && source.CanRead(m_bitCount / 8); ++x)
                    dib.SetColour(x, y, m_masks.Decode(m_bitCount == 16 ? source.ReadU16() : source.ReadU32()));
        }
    }

    void ReadCountedRows(CDib& dib)
    {
        CDecodeProgress progress(&m_stream, m_size.cy);
        for (int y = 0; y < m_size.cy && m_data.CanRead(sizeof(uint16_t)); progress.Reach(++y))
        {
            const ByteSpan row = m_data.ReadAtMost(m_data.Peek<uint16_t>());
            std::ranges::copy(row.first(std::min(row.size(), dib.GetRow(y).size())), dib.GetRow(y).begin());
        }
    }

    void ReadRuns(CDib& dib)
    {
        CDecodeProgress progress(&m_stream, m_size.cy);
        const size_t perByte = 8 / m_bitCount;
        int x = 0;
        int row = 0;
        const auto put = [&](int index) {
            if (x < m_size.cx)
                dib.SetIndex(x++, GetRowFromTop(row), index);
        };
        while (row < m_size.cy && m_data.CanRead(2))
        {
            const size_t count = m_data.ReadU8();
            const uint8_t value = m_data.ReadU8();
            if (count > 0)
            {
                for (size_t i = 0; i < count; ++i)
                    put(GetPackedSample(&value, i % perByte, m_bitCount));
            }
            else if (value == EndOfLine)
            {
                x = 0;
                progress.Reach(++row);
            }
            else if (value == EndOfBitmap || !m_data.CanRead(2))
                break;
            else if (value == Delta)
            {
                x = std::min<int>(x + m_data.ReadU8(), m_size.cx);
                row += m_data.ReadU8();
            }
            else
            {
                const size_t size = (value + perByte - 1) / perByte;
                const ByteSpan literal = m_data.ReadAtMost(size + size % 2);
                for (size_t i = 0; i < value && i < literal.size() * perByte; ++i)
                    put(GetPackedSample(literal.data(), i, m_bitCount));
            }
        }
    }

    const CImgMemStream& m_stream;
    CByteReader& m_data;
    std::optional<uint64_t> m_pixelOffset;
    CSize m_size;
    int m_bitCount = 0;
    uint32_t m_compression = BI_RGB;
    uint32_t m_coloursUsed = 0;
    ColourMasks m_masks;
    bool m_isCore = false;
    bool m_isTopDown = false;
};
} // namespace

CDecodedPicture LoadBmpDib(CImgMemStream& stream)
{
    return TryDecode([&] { return CBmpReader(stream).Read(); });
}
