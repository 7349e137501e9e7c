#pragma once

#include "framework/core/File.h"

// Stores values in a stream, or loads them from it. Data that ends too early throws CArchiveException.
class CArchive
{
public:
    enum class Mode
    {
        Load,
        Store
    };

    CArchive(CStream& stream, Mode mode) : m_stream(stream), m_mode(mode) {}

    bool IsStoring() const { return m_mode == Mode::Store; }
    bool IsLoading() const { return m_mode == Mode::Load; }
    CStream& GetStream() const { return m_stream; }

    // Gives the number of bytes that were there.
    size_t Read(void* buffer, size_t count) { return m_stream.Read(buffer, count); }
    void ReadExactly(void* buffer, size_t count);
    void Write(const void* buffer, size_t count) { m_stream.Write(buffer, count); }

    // A count takes 16 bits, or 0xFFFF and then 32 bits.
    uint32_t ReadCount();
    void WriteCount(uint32_t count);

    template <StoredValue T>
    CArchive& operator<<(T value)
    {
        Write(&value, sizeof value);
        return *this;
    }
    template <StoredValue T>
    CArchive& operator>>(T& value)
    {
        ReadExactly(&value, sizeof value);
        return *this;
    }
    // A string is a mark for UTF-16, a length of 8, 16 or 32 bits, and its units. One without the mark is read in
    // the system's code page.
    CArchive& operator<<(const CString& text);
    CArchive& operator>>(CString& text);
    CArchive& operator<<(const std::vector<CString>& texts);
    CArchive& operator>>(std::vector<CString>& texts);

private:
    template <StoredValue T>
    T ReadValue()
    {
        T value;
        *this >> value;
        return value;
    }

    CStream& m_stream;
    Mode m_mode;
};
