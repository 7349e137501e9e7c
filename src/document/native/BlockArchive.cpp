#include "document/native/BlockArchive.h"

#include "framework/core/Archive.h"

#include <zlib.h>

namespace
{
constexpr size_t kWrittenBlockSize = 4096;
// What a reader accepts.
constexpr size_t kMaxPlainSize = 16384;
constexpr int kMaxCompressedSize = 8192;

[[noreturn]] void ThrowEndOfFile()
{
    throw CArchiveException(CArchiveException::Cause::EndOfFile);
}
} // namespace

CBlockArchive::CBlockArchive(CArchive& archive, CTavoWordDoc* document)
    : CRecordArchive(document), m_archive(archive), m_plain(kMaxPlainSize), m_compressed(kMaxCompressedSize)
{
}

bool CBlockArchive::IsStoring() const
{
    return m_archive.IsStoring();
}

void CBlockArchive::Write(const void* bytes, size_t count)
{
    ByteSpan rest(static_cast<const uint8_t*>(bytes), count);
    while (!rest.empty())
    {
        if (m_position + rest.size() >= kWrittenBlockSize)
            FlushBlock();
        const size_t chunk = std::min(rest.size(), kWrittenBlockSize);
        std::memcpy(m_plain.data() + m_position, rest.data(), chunk);
        m_position += chunk;
        rest = rest.subspan(chunk);
    }
}

void CBlockArchive::FlushBlock()
{
    if (m_position == 0)
        return;
    uLongf length = kMaxCompressedSize;
    if (compress(m_compressed.data(), &length, m_plain.data(), static_cast<uLong>(m_position)) != Z_OK)
        throw std::bad_alloc();
    m_archive << static_cast<int16_t>(length);
    m_archive.Write(m_compressed.data(), length);
    m_position = 0;
}

void CBlockArchive::WriteRaw(const void* bytes, size_t count)
{
    FlushBlock();
    m_archive.Write(bytes, count);
}

size_t CBlockArchive::Read(void* bytes, size_t count)
{
    std::span<uint8_t> rest(static_cast<uint8_t*>(bytes), count);
    while (!rest.empty())
    {
        if (m_position >= m_available)
            ReadBlock();
        const size_t chunk = std::min(rest.size(), m_available - m_position);
        std::memcpy(rest.data(), m_plain.data() + m_position, chunk);
        m_position += chunk;
        rest = rest.subspan(chunk);
    }
    return count;
}

void CBlockArchive::ReadBlock()
{
    int16_t length = 0;
    m_archive >> length;
    if (length < 0 || length > kMaxCompressedSize)
        ThrowEndOfFile();
    m_archive.ReadExactly(m_compressed.data(), length);

    uLongf plainSize = kMaxPlainSize;
    if (uncompress(m_plain.data(), &plainSize, m_compressed.data(), length) != Z_OK || plainSize == 0)
        ThrowEndOfFile();
    m_available = plainSize;
    m_position = 0;
}

size_t CBlockArchive::ReadRaw(void* bytes, size_t count)
{
    return m_archive.Read(bytes, count);
}
