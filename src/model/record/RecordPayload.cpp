#include "model/record/RecordPayload.h"

#include "framework/core/Numeric.h"

CRecordText::CRecordText(CString& text)
    : m_text(text), m_byteCount(SaturateTo<std::int32_t>(text.View().size() * sizeof(wchar_t)))
{
}

void CRecordPayload::BeginUnpacking(std::size_t storedSize)
{
    m_storedSize = storedSize;
    m_unpacking = true;
    m_position = 0;
}

void CRecordPayload::Field(bool& value)
{
    std::uint8_t stored = value;
    Field(stored);
    value = stored != 0;
}

// A payload that ends before the count has no such text behind it.
void CRecordPayload::Field(CRecordText& text)
{
    Field(text.ByteCount());
    if (m_unpacking && m_position > m_storedSize)
        text.ByteCount() = 0;
}

void CRecordPayload::Field(ReservedBytes& reserved)
{
    if (m_unpacking)
        m_position += reserved.count;
    else
        m_bytes.resize(m_bytes.size() + reserved.count);
}

// Unpacking goes through the fields that were packed, so it cannot leave the bytes.
void CRecordPayload::Bytes(void* value, std::size_t size)
{
    if (m_unpacking)
    {
        std::memcpy(value, m_bytes.data() + m_position, size);
        m_position += size;
        return;
    }
    constexpr std::size_t kUsualSize = 96;
    if (m_bytes.empty())
        m_bytes.reserve(kUsualSize);
    const auto* bytes = static_cast<const std::uint8_t*>(value);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}
