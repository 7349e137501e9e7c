#include "imaging/codecs/TiffCodings.h"

#include "imaging/codecs/Decoder.h"

namespace
{
uint8_t ReverseBits(uint8_t byte)
{
    byte = (byte & 0x0F) << 4 | byte >> 4;
    byte = (byte & 0x33) << 2 | (byte >> 2 & 0x33);
    return (byte & 0x55) << 1 | (byte >> 1 & 0x55);
}

// Reads the highest bit first. Past the end it gives zeros.
class CBitReader
{
public:
    explicit CBitReader(const TiffBlock& block) : m_data(block.data), m_isLowBitFirst(block.isLowBitFirst) {}

    bool IsAtEnd() const { return m_position / 8 >= m_data.size(); }
    // At most 16 bits.
    int Peek(int count) const
    {
        const size_t index = static_cast<size_t>(m_position / 8);
        const uint32_t window = GetByte(index) << 16 | GetByte(index + 1) << 8 | GetByte(index + 2);
        return window >> (24 - count - m_position % 8) & ((1 << count) - 1);
    }
    void Skip(int count) { m_position += count; }
    int Read(int count)
    {
        const int value = Peek(count);
        Skip(count);
        return value;
    }
    void AlignToByte() { m_position = (m_position + 7) / 8 * 8; }

private:
    uint32_t GetByte(size_t index) const
    {
        const uint8_t byte = index < m_data.size() ? m_data[index] : 0;
        return m_isLowBitFirst ? ReverseBits(byte) : byte;
    }

    ByteSpan m_data;
    bool m_isLowBitFirst;
    uint64_t m_position = 0;
};

ByteVector DecodePackBits(CByteReader data, size_t size)
{
    ByteVector bytes;
    while (bytes.size() < size && data.CanRead(2))
    {
        const int header = data.ReadI8();
        if (header >= 0)
        {
            const ByteSpan literal = data.ReadAtMost(header + 1);
            bytes.insert(bytes.end(), literal.begin(), literal.end());
        }
        else if (header != INT8_MIN)
            bytes.insert(bytes.end(), 1 - header, data.ReadU8());
    }
    return bytes;
}

ByteVector DecodeLzw(CBitReader bits, size_t size)
{
    constexpr int kLiteralBits = 8;
    CLzwTable table(kLiteralBits);
    ByteVector bytes;
    for (int codeBits = kLiteralBits + 1; bytes.size() < size && !bits.IsAtEnd();)
    {
        const int code = bits.Read(codeBits);
        if (code == table.GetEndCode())
            break;
        if (code == table.GetClearCode())
        {
            table.Clear();
            codeBits = kLiteralBits + 1;
        }
        else if (!table.Expand(code, bytes))
            throw CArchiveException();
        else if (table.GetNextFreeCode() + 1 >= 1 << codeBits && codeBits < CLzwTable::kMostBits)
            ++codeBits;
    }
    return bytes;
}

// The codes of ITU-T T.4, for the runs 0 to 63 and then for each multiple of 64.
constexpr std::string_view kWhiteCodes =
    "00110101 000111 0111 1000 1011 1100 1110 1111 10011 10100 00111 01000 001000 000011 110100 110101 101010 "
    "101011 0100111 0001100 0001000 0010111 0000011 0000100 0101000 0101011 0010011 0100100 0011000 00000010 "
    "00000011 00011010 00011011 00010010 00010011 00010100 00010101 00010110 00010111 00101000 00101001 00101010 "
    "00101011 00101100 00101101 00000100 00000101 00001010 00001011 01010010 01010011 01010100 01010101 00100100 "
    "00100101 01011000 01011001 01011010 01011011 01001010 01001011 00110010 00110011 00110100 11011 10010 010111 "
    "0110111 00110110 00110111 01100100 01100101 01101000 01100111 011001100 011001101 011010010 011010011 "
    "011010100 011010101 011010110 011010111 011011000 011011001 011011010 011011011 010011000 010011001 010011010 "
    "011000 010011011 ";
constexpr std::string_view kBlackCodes =
    "0000110111 010 11 10 011 0011 0010 00011 000101 000100 0000100 0000101 0000111 00000100 00000111 000011000 "
    "0000010111 0000011000 0000001000 00001100111 00001101000 00001101100 00000110111 00000101000 00000010111 "
    "00000011000 000011001010 000011001011 000011001100 000011001101 000001101000 000001101001 000001101010 "
    "000001101011 000011010010 000011010011 000011010100 000011010101 000011010110 000011010111 000001101100 "
    "000001101101 000011011010 000011011011 000001010100 000001010101 000001010110 000001010111 000001100100 "
    "000001100101 000001010010 000001010011 000000100100 000000110111 000000111000 000000100111 000000101000 "
    "000001011000 000001011001 000000101011 000000101100 000001011010 000001100110 000001100111 0000001111 "
    "000011001000 000011001001 000001011011 000000110011 000000110100 000000110101 0000001101100 0000001101101 "
    "0000001001010 0000001001011 0000001001100 0000001001101 0000001110010 0000001110011 0000001110100 "
    "0000001110101 0000001110110 0000001110111 0000001010010 0000001010011 0000001010100 0000001010101 "
    "0000001011010 0000001011011 0000001100100 0000001100101 ";
constexpr std::string_view kSharedLongCodes =
    "00000001000 00000001100 00000001101 000000010010 000000010011 000000010100 000000010101 000000010110 "
    "000000010111 000000011100 000000011101 000000011110 000000011111 ";
constexpr int kRunUnit = 64;
// An end-of-line code is at least this many zeros and a one; no other code starts with as many.
constexpr int kEndOfLineZeros = 11;

// Finds the run of a code from the bits that start with it.
class CRunTable
{
public:
    explicit CRunTable(std::string_view ownCodes)
    {
        int run = 0;
        for (std::string_view codes : {ownCodes, kSharedLongCodes})
            for (; !codes.empty(); run += run < kRunUnit ? 1 : kRunUnit)
            {
                const int length = static_cast<int>(codes.find(' '));
                const int spare = kLongestCode - length;
                const int code = std::stoi(std::string(codes.substr(0, length)), nullptr, 2);
                std::fill_n(&m_entries[code << spare], 1 << spare, Entry{run, length});
                codes.remove_prefix(length + 1);
            }
    }

    // The result is cut to `limit`.
    int ReadRun(CBitReader& bits, int limit) const
    {
        for (int total = 0;;)
        {
            const Entry entry = m_entries[bits.Peek(kLongestCode)];
            if (entry.length == 0)
                throw CArchiveException();
            bits.Skip(entry.length);
            total += std::min(entry.run, limit - total);
            if (entry.run < kRunUnit)
                return total;
        }
    }

private:
    static constexpr int kLongestCode = 13;
    struct Entry
    {
        int run = 0;
        int length = 0;
    };
    std::vector<Entry> m_entries = std::vector<Entry>(1 << kLongestCode);
};

// A row is the list of the places where its colour changes, from white.
class CFaxDecoder
{
public:
    CFaxDecoder(TiffCompression compression, const TiffBlock& block)
        : m_compression(compression), m_block(block), m_bits(block)
    {
    }

    ByteVector Decode()
    {
        ByteVector bytes;
        for (int row = 0; row < m_block.rows && StartRow(); ++row)
        {
            m_above = std::exchange(m_changes, {});
            if (m_compression == TiffCompression::FaxGroup4)
                ReadRowAgainstAbove();
            else
                for (int x = 0; x < m_block.width;)
                    x = AddRun(x);
            bytes.resize(bytes.size() + m_block.rowSize);
            PaintRow(&bytes[row * m_block.rowSize]);
        }
        return bytes;
    }

private:
    bool StartRow()
    {
        if (m_compression == TiffCompression::ModifiedHuffman)
            m_bits.AlignToByte();
        if (m_compression == TiffCompression::FaxGroup3 && m_bits.Peek(kEndOfLineZeros) == 0)
            while (!m_bits.IsAtEnd() && m_bits.Read(1) == 0)
                ;
        return m_bits.Peek(kEndOfLineZeros) != 0;
    }

    int AddRun(int x)
    {
        static const CRunTable kTables[] = {CRunTable(kWhiteCodes), CRunTable(kBlackCodes)};
        return m_changes.emplace_back(x + kTables[m_changes.size() % 2].ReadRun(m_bits, m_block.width - x));
    }

    int GetChangeAbove(size_t index) const { return index < m_above.size() ? m_above[index] : m_block.width; }

    // A mode's code is told by its leading zeros: 1 is vertical 0, 01x is vertical 1, 001 horizontal, 0001 pass,
    // 00001x vertical 2 and 000001x vertical 3, where x is set for a shift to the right.
    void ReadRowAgainstAbove()
    {
        constexpr int kHorizontal = 2, kPass = 3, kMostZeros = 5;
        for (int x = -1; x < m_block.width;)
        {
            size_t next = std::ranges::upper_bound(m_above, x) - m_above.begin();
            next += (next + m_changes.size()) % 2;
            int zeros = 0;
            while (m_bits.Read(1) == 0)
                if (++zeros > kMostZeros)
                    throw CArchiveException();

            if (zeros == kPass)
                x = GetChangeAbove(next + 1);
            else if (zeros == kHorizontal)
                x = AddRun(AddRun(std::max(x, 0)));
            else
            {
                const int distance = zeros > kPass ? zeros - 2 : zeros;
                const int shift = distance == 0 || m_bits.Read(1) ? distance : -distance;
                x = m_changes.emplace_back(std::clamp(GetChangeAbove(next) + shift, std::max(x, 0), m_block.width));
            }
        }
    }

    void PaintRow(uint8_t* row) const
    {
        for (size_t i = 0; i < m_changes.size(); i += 2)
            for (int x = m_changes[i], end = i + 1 < m_changes.size() ? m_changes[i + 1] : m_block.width; x < end; ++x)
                row[x / 8] |= 0x80 >> x % 8;
    }

    TiffCompression m_compression;
    TiffBlock m_block;
    CBitReader m_bits;
    std::vector<int> m_changes;
    std::vector<int> m_above;
};
} // namespace

ByteVector DecodeTiffBlock(TiffCompression compression, const TiffBlock& block)
{
    const size_t size = block.rowSize * block.rows;
    if (IsFaxCoding(compression))
        return CFaxDecoder(compression, block).Decode();
    switch (compression)
    {
    case TiffCompression::None:
    {
        const ByteSpan stored = CByteReader(block.data).ReadAtMost(size);
        ByteVector bytes(stored.begin(), stored.end());
        // The fill order names the bit order of the stored bytes whatever the coding; left as stored, a 1-bit
        // picture written low bit first would show every group of eight pixels mirrored.
        if (block.isLowBitFirst)
            std::ranges::transform(bytes, bytes.begin(), ReverseBits);
        return bytes;
    }
    case TiffCompression::PackBits: return DecodePackBits(CByteReader(block.data), size);
    case TiffCompression::Lzw: return DecodeLzw(CBitReader(block), size);
    default: throw CArchiveException();
    }
}
