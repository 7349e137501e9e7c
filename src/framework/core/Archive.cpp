#include "framework/core/Archive.h"

#include "framework/core/CodePage.h"

namespace
{
constexpr uint8_t kWordFollows = 0xFF;
constexpr uint16_t kUtf16Mark = 0xFFFE;
constexpr uint16_t kDoubleWordFollows = 0xFFFF;
} // namespace

void CArchive::ReadExactly(void* buffer, size_t count)
{
    if (Read(buffer, count) != count)
        throw CArchiveException(CArchiveException::Cause::EndOfFile);
}

uint32_t CArchive::ReadCount()
{
    const uint16_t count = ReadValue<uint16_t>();
    return count == kDoubleWordFollows ? ReadValue<uint32_t>() : count;
}

void CArchive::WriteCount(uint32_t count)
{
    if (count < kDoubleWordFollows)
        *this << static_cast<uint16_t>(count);
    else
        *this << kDoubleWordFollows << count;
}

CArchive& CArchive::operator<<(const CString& text)
{
    const uint32_t length = text.GetLength();
    *this << kWordFollows << kUtf16Mark;
    if (length < kWordFollows)
        *this << static_cast<uint8_t>(length);
    else if (length < kUtf16Mark)
        *this << kWordFollows << static_cast<uint16_t>(length);
    else
        *this << kWordFollows << kDoubleWordFollows << length;
    m_stream.WriteBytes(AsBytes(text));
    return *this;
}

CArchive& CArchive::operator>>(CString& text)
{
    const auto readLength = [this]() -> uint32_t {
        const uint8_t length = ReadValue<uint8_t>();
        return length == kWordFollows ? ReadCount() : length;
    };
    uint64_t size = readLength();
    const bool isUtf16 = size == kUtf16Mark;
    if (isUtf16)
        size = uint64_t{readLength()} * sizeof(wchar_t);

    const ByteVector bytes = m_stream.ReadAtMost(size);
    if (bytes.size() != size)
        throw CArchiveException(CArchiveException::Cause::EndOfFile);
    text = DecodeText(AsChars(bytes), isUtf16 ? kCodePageUtf16 : CP_ACP);
    return *this;
}

CArchive& CArchive::operator<<(const std::vector<CString>& texts)
{
    WriteCount(static_cast<uint32_t>(texts.size()));
    for (const CString& text : texts)
        *this << text;
    return *this;
}

CArchive& CArchive::operator>>(std::vector<CString>& texts)
{
    texts.clear();
    for (uint32_t left = ReadCount(); left > 0; --left)
        *this >> texts.emplace_back();
    return *this;
}
