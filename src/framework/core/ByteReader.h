#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/Exception.h"

// The cursor through which all bytes from outside are read. Any step past the end throws CArchiveException.
// Numbers are little-endian unless the name says otherwise.
class CByteReader
{
public:
    CByteReader() = default;
    explicit CByteReader(ByteSpan bytes) : m_bytes(bytes) {}

    size_t GetSize() const { return m_bytes.size(); }
    size_t GetPosition() const { return m_position; }
    size_t GetRemaining() const { return m_bytes.size() - m_position; }
    bool IsAtEnd() const { return GetRemaining() == 0; }
    bool CanRead(uint64_t count) const { return count <= GetRemaining(); }
    ByteSpan PeekRest() const { return m_bytes.subspan(m_position); }

    void Seek(uint64_t position);
    void Skip(uint64_t count) { ReadBytes(count); }

    ByteSpan ReadBytes(uint64_t count)
    {
        if (!CanRead(count))
            ThrowEndOfData();
        const size_t start = std::exchange(m_position, m_position + static_cast<size_t>(count));
        return m_bytes.subspan(start, static_cast<size_t>(count));
    }
    // As many of `count` bytes as are left.
    ByteSpan ReadAtMost(uint64_t count) { return ReadBytes(std::min<uint64_t>(count, GetRemaining())); }
    // A reader of the next `count` bytes, which this one steps over.
    CByteReader ReadSection(uint64_t count) { return CByteReader(ReadBytes(count)); }
    // A reader of a range counted from the start; this one does not move.
    CByteReader GetSection(uint64_t offset, uint64_t count) const;
    CString ReadUtf16(uint64_t units);

    template <StoredValue T>
    T Read()
    {
        if constexpr (std::is_same_v<T, bool>)
            return ReadU8() != 0;
        T value;
        std::memcpy(&value, ReadBytes(sizeof value).data(), sizeof value);
        return value;
    }
    template <StoredValue T>
    T ReadBigEndian()
    {
        T value;
        std::ranges::reverse_copy(ReadBytes(sizeof value), reinterpret_cast<uint8_t*>(&value));
        return value;
    }
    template <StoredValue T>
    T Peek() const
    {
        return CByteReader(*this).Read<T>();
    }

    uint8_t ReadU8() { return ReadBytes(1)[0]; }
    int8_t ReadI8() { return Read<int8_t>(); }
    uint16_t ReadU16() { return Read<uint16_t>(); }
    int16_t ReadI16() { return Read<int16_t>(); }
    uint32_t ReadU32() { return Read<uint32_t>(); }
    int32_t ReadI32() { return Read<int32_t>(); }
    double ReadDouble() { return Read<double>(); }

private:
    [[noreturn]] static void ThrowEndOfData();

    ByteSpan m_bytes;
    size_t m_position = 0;
};
