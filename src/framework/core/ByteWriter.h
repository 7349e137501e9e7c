#pragma once

#include "framework/core/Bytes.h"

// Builds a block of bytes. Numbers are little-endian.
class CByteWriter
{
public:
    size_t GetSize() const { return m_bytes.size(); }
    ByteSpan GetBytes() const { return m_bytes; }
    ByteVector TakeBytes() { return std::exchange(m_bytes, {}); }

    void WriteBytes(ByteSpan bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void WriteUtf16(std::wstring_view text) { WriteBytes(AsBytes(text)); }
    void WriteZeros(size_t count) { m_bytes.resize(m_bytes.size() + count); }
    void AlignTo(size_t multiple) { WriteZeros((multiple - GetSize() % multiple) % multiple); }

    template <StoredValue T>
    void Write(T value)
    {
        WriteZeros(sizeof value);
        std::memcpy(m_bytes.data() + GetSize() - sizeof value, &value, sizeof value);
    }
    // Replaces a value written earlier, such as a length that was not known then.
    template <StoredValue T>
    void WriteAt(size_t position, T value)
    {
        std::memcpy(&m_bytes.at(position + sizeof value - 1) + 1 - sizeof value, &value, sizeof value);
    }

    void WriteU8(uint8_t value) { m_bytes.push_back(value); }
    void WriteU16(uint16_t value) { Write(value); }
    void WriteI16(int16_t value) { Write(value); }
    void WriteU32(uint32_t value) { Write(value); }
    void WriteI32(int32_t value) { Write(value); }

private:
    ByteVector m_bytes;
};
