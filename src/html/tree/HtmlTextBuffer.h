#pragma once

#include "framework/core/String.h"
#include "html/tree/TreeHeap.h"

// A growable run of UTF-16 text that always keeps a zero behind its last character. A zero character is never stored,
// so the text is also a zero-terminated string. The room doubles as the text grows.
class CHtmlTextBuffer
{
public:
    static constexpr int kInitialCapacity = 512;

    CHtmlTextBuffer();
    // Room for the text and its terminator only: a tree holds many short runs.
    explicit CHtmlTextBuffer(std::wstring_view text);
    virtual ~CHtmlTextBuffer() = default;

    void Append(wchar_t unit);
    // The byte is widened with its sign, as a char converts.
    void AppendAscii(char unit) { Append(static_cast<wchar_t>(unit)); }
    // Stops at a zero; nothing for null.
    void AppendString(const wchar_t* text);
    void AppendString(std::wstring_view text);

    // 0 outside the text.
    wchar_t CharAt(int index) const { return index >= 0 && index < m_length ? m_data[index] : L'\0'; }
    // Only inside the text; a zero is not stored.
    void SetCharAt(int index, wchar_t unit);
    // The text must not be empty.
    void RemoveLast();
    // Shortens the text; a longer length changes nothing.
    void Truncate(int length);
    void Clear() { Truncate(0); }

    int GetLength() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }
    int GetCapacity() const { return static_cast<int>(m_data.size()); }
    const wchar_t* CStr() const { return m_data.data(); }
    std::wstring_view View() const { return {m_data.data(), static_cast<std::size_t>(m_length)}; }
    CString ToString() const { return CString(View()); }
    // The characters before the first zero, which is the length.
    int StringLength() const { return m_length; }

private:
    void EnsureRoom();

    std::vector<wchar_t, CTreeAllocator<wchar_t>> m_data; // all zero behind the text
    int m_length = 0;
};
