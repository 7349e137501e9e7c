#pragma once

#include "framework/core/Flags.h"
#include "framework/core/Geometry.h"
#include "framework/core/String.h"

class CRecordArchive;

// A variable that the file stores with another width: StoredAs<std::uint8_t>(m_count).
template <class Stored, class Value>
struct StoredField
{
    Value& value;
};

template <class Stored, class Value>
StoredField<Stored, Value> StoredAs(Value& value)
{
    return {value};
}

// Bytes that are written as zeros and ignored when read.
struct ReservedBytes
{
    std::size_t count;
};

enum class StoredEncoding
{
    ByVersion, // code page 949 before kFirstUnicodeVersion, else UTF-16
    Utf16,
    Cp949,
};

// A string of a record. As a field of the payload it stands for the text's byte count (int32);
// the text itself follows the payload, through CRecordArchive::ExchangeText.
class CRecordText
{
public:
    explicit CRecordText(CString& text);

    CString& GetText() const { return m_text; }
    std::int32_t& ByteCount() { return m_byteCount; }

private:
    CString& m_text;
    std::int32_t m_byteCount;
};

// The fixed part of one record, packed and little-endian. The same list of fields packs it and unpacks it.
// A field is a number, an enumeration, a bool (one byte), Flags, a CPoint, CSize or CRect (int32 each),
// an array of such, a CRecordText, StoredAs or ReservedBytes.
class CRecordPayload
{
public:
    template <class... Fields>
    void Exchange(Fields&&... fields)
    {
        (Field(fields), ...);
    }

    // From here on Exchange takes the fields out of the bytes, starting at the first.
    // Only the first `storedSize` of them came from the stream.
    void BeginUnpacking(std::size_t storedSize);
    std::span<std::uint8_t> GetBytes() { return m_bytes; }

private:
    template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void Field(T& value) { Bytes(&value, sizeof value); }
    template <class E>
    void Field(Flags<E>& flags)
    {
        static_assert(sizeof flags == sizeof(E));
        Bytes(&flags, sizeof flags);
    }
    template <class T, std::size_t N>
    void Field(T (&values)[N])
    {
        for (T& value : values)
            Field(value);
    }
    template <class T, std::size_t N>
    void Field(std::array<T, N>& values)
    {
        for (T& value : values)
            Field(value);
    }
    template <class Stored, class Value>
    void Field(StoredField<Stored, Value>& field)
    {
        auto stored = static_cast<Stored>(field.value);
        Field(stored);
        if (m_unpacking)
            field.value = static_cast<Value>(stored);
    }
    void Field(bool& value);
    void Field(POINT& point) { Exchange(point.x, point.y); }
    void Field(SIZE& size) { Exchange(size.cx, size.cy); }
    void Field(RECT& rect) { Exchange(rect.left, rect.top, rect.right, rect.bottom); }
    void Field(CRecordText& text);
    void Field(ReservedBytes& reserved);
    void Bytes(void* value, std::size_t size);

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
    std::size_t m_storedSize = 0;
    bool m_unpacking = false;
};
