#include "converter/html/HtmlOutput.h"

#include "framework/core/CodePage.h"

#include <charconv>

CHtmlOutput::CHtmlOutput(const CString& path) : m_file(path), m_buffer("\xEF\xBB\xBF") {}

CHtmlOutput& CHtmlOutput::operator<<(std::string_view markup)
{
    constexpr size_t kBufferSize = 1 << 18;
    m_buffer += markup;
    if (m_buffer.size() >= kBufferSize)
        Flush();
    return *this;
}

CHtmlOutput& CHtmlOutput::operator<<(int number)
{
    char digits[12];
    return *this << std::string_view(digits, std::to_chars(digits, std::end(digits), number).ptr);
}

void CHtmlOutput::WriteEscaped(std::wstring_view text)
{
    for (const char byte : ToUtf8(text))
    {
        switch (byte)
        {
        case '&': m_buffer += "&amp;"; break;
        case '<': m_buffer += "&lt;"; break;
        case '>': m_buffer += "&gt;"; break;
        case '"': m_buffer += "&quot;"; break;
        case '\n': m_buffer += "<br>"; break;
        case '\0': break;
        default: m_buffer += byte;
        }
    }
}

// The file has always ended with one zero byte.
void CHtmlOutput::Commit()
{
    m_buffer += '\0';
    Flush();
    m_file.Commit();
}

void CHtmlOutput::Flush()
{
    m_file.WriteText(m_buffer);
    m_buffer.clear();
}
