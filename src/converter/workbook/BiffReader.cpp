#include "converter/workbook/BiffReader.h"

#include "framework/core/CodePage.h"

#include <bit>
#include <cstdio>

namespace
{
constexpr uint8_t kWideCharacters = 0x01;
constexpr uint8_t kHasPhonetics = 0x04;
constexpr uint8_t kHasRuns = 0x08;
} // namespace

void ReportCorruptFile()
{
    std::fputs("Error = throwCorruptFile\n", stdout);
}

void CBiffReader::SetCodePage(UINT codePage)
{
    if (codePage != kCodePageUtf16 && IsValidCodePage(codePage))
        m_codePage = codePage;
}

// A record's id means the same in both versions, and the ones the older version lacks never occur in its files;
// each handler reads only within its record, so records are taken by their own id with no per-version table.
BiffRecord CBiffReader::ReadRecord()
{
    constexpr size_t kLongestInBiff8 = 8224, kLongestInBiff5 = 2080;
    const auto id = m_stream.Read<BiffRecord>();
    const size_t length = m_stream.ReadU16();
    if (length > (IsBiff8() ? kLongestInBiff8 : kLongestInBiff5))
        throw CArchiveException();
    m_record = m_stream.ReadSection(length);
    return id;
}

std::optional<BiffRecord> CBiffReader::PeekRecord() const
{
    return m_stream.CanRead(sizeof(BiffRecord)) ? std::optional(m_stream.Peek<BiffRecord>()) : std::nullopt;
}

void CBiffReader::SkipSubstream()
{
    for (int depth = 1; depth > 0;)
    {
        const BiffRecord id = ReadRecord();
        depth += (id == BiffRecord::Bof) - (id == BiffRecord::Eof);
    }
}

bool CBiffReader::HasMore()
{
    while (m_record.IsAtEnd() && PeekRecord() == BiffRecord::Continue)
        ReadRecord();
    return !m_record.IsAtEnd();
}

void CBiffReader::ReadRest(ByteVector& bytes)
{
    while (HasMore())
    {
        const ByteSpan piece = m_record.ReadAtMost(UINT64_MAX);
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    }
}

void CBiffReader::ReadBytes(std::span<uint8_t> bytes)
{
    while (!bytes.empty() && HasMore())
    {
        const ByteSpan piece = m_record.ReadAtMost(bytes.size());
        std::ranges::copy(piece, bytes.begin());
        bytes = bytes.subspan(piece.size());
    }
    if (!bytes.empty())
        ReportCorruptFile();
    std::ranges::fill(bytes, 0);
}

void CBiffReader::Skip(uint64_t count)
{
    while (count > 0 && HasMore())
        count -= m_record.ReadAtMost(count).size();
}

double CBiffReader::ReadRk()
{
    constexpr int32_t kInHundredths = 1, kIsInteger = 2;
    const auto stored = Read<int32_t>();
    const double value =
        stored & kIsInteger
            ? stored >> 2
            : std::bit_cast<double>(static_cast<uint64_t>(stored & ~(kInHundredths | kIsInteger)) << 32);
    return stored & kInHundredths ? value * 0.01 : value;
}

int CBiffReader::ReadXfIndex()
{
    constexpr int kHighestIndex = 4094;
    const int index = ReadUInt16();
    if (index > kHighestIndex)
        ReportCorruptFile();
    return index;
}

std::optional<CArea3DToken> CBiffReader::DecodeReference(size_t length)
{
    return length <= PeekRest().size() ? m_formulas->DecodeRef3D(PeekRest().first(length)) : std::nullopt;
}

CString CBiffReader::ReadString(int length)
{
    if (IsBiff8())
        return ReadUnicodeString(length);
    std::string bytes;
    while (std::cmp_less(bytes.size(), length) && HasMore())
        bytes += AsChars(m_record.ReadAtMost(length - bytes.size()));
    if (std::cmp_less(bytes.size(), length))
        ReportCorruptFile();
    return DecodeText(bytes, m_codePage);
}

// Each CONTINUE record inside the characters starts with an option byte of its own.
CString CBiffReader::ReadUnicodeString(int length)
{
    constexpr int kRunSize = 4;
    if (!HasMore())
        return {};
    uint8_t options = ReadUInt8();
    const int runs = options & kHasRuns ? ReadUInt16() : 0;
    const uint32_t phoneticSize = options & kHasPhonetics ? ReadUInt32() : 0;

    CString text;
    while (text.GetLength() < length)
    {
        if (m_record.IsAtEnd())
        {
            if (!HasMore())
                break;
            options = ReadUInt8();
        }
        const bool isWide = options & kWideCharacters;
        const std::string_view bytes = AsChars(m_record.ReadAtMost((length - text.GetLength()) << isWide));
        text += isWide ? DecodeText(bytes, kCodePageUtf16) : FromLatin1(bytes);
    }
    Skip(uint64_t{phoneticSize} + kRunSize * runs);
    return text;
}
