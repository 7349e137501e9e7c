#include "framework/core/ByteReader.h"

#include "framework/core/CodePage.h"

void CByteReader::Seek(uint64_t position)
{
    if (position > m_bytes.size())
        ThrowEndOfData();
    m_position = static_cast<size_t>(position);
}

CByteReader CByteReader::GetSection(uint64_t offset, uint64_t count) const
{
    CByteReader whole(m_bytes);
    whole.Seek(offset);
    return whole.ReadSection(count);
}

CString CByteReader::ReadUtf16(uint64_t units)
{
    if (units > GetRemaining() / sizeof(wchar_t))
        ThrowEndOfData();
    return DecodeText(AsChars(ReadBytes(units * sizeof(wchar_t))), kCodePageUtf16);
}

void CByteReader::ThrowEndOfData()
{
    throw CArchiveException(CArchiveException::Cause::EndOfFile);
}
