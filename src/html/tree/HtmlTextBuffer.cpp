#include "html/tree/HtmlTextBuffer.h"

CHtmlTextBuffer::CHtmlTextBuffer() : m_data(kInitialCapacity, L'\0') {}

CHtmlTextBuffer::CHtmlTextBuffer(std::wstring_view text) : m_data(text.size() + 1, L'\0')
{
    AppendString(text);
}

void CHtmlTextBuffer::EnsureRoom()
{
    // One zero always stays behind the text.
    if (m_length >= GetCapacity() - 1)
        m_data.resize(m_data.size() * 2, L'\0');
}

void CHtmlTextBuffer::Append(wchar_t unit)
{
    if (unit == L'\0')
        return;
    EnsureRoom();
    m_data[m_length++] = unit;
}

void CHtmlTextBuffer::AppendString(const wchar_t* text)
{
    if (text)
        AppendString(std::wstring_view(text));
}

void CHtmlTextBuffer::AppendString(std::wstring_view text)
{
    for (const wchar_t unit : text)
        Append(unit);
}

void CHtmlTextBuffer::SetCharAt(int index, wchar_t unit)
{
    if (index >= 0 && index < m_length && unit != L'\0')
        m_data[index] = unit;
}

void CHtmlTextBuffer::RemoveLast()
{
    if (m_length > 0)
        m_data[--m_length] = L'\0';
}

void CHtmlTextBuffer::Truncate(int length)
{
    if (length < 0 || length >= m_length)
        return;
    std::fill(m_data.begin() + length, m_data.begin() + m_length, L'\0');
    m_length = length;
}
