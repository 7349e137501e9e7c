#include "document/native/MemRecordArchive.h"

void CMemRecordArchive::Write(const void* bytes, size_t count)
{
    m_writer.WriteBytes({static_cast<const uint8_t*>(bytes), count});
}

size_t CMemRecordArchive::Read(void* bytes, size_t count)
{
    std::ranges::copy(m_reader.ReadBytes(count), static_cast<uint8_t*>(bytes));
    return count;
}
