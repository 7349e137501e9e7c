#include "framework/core/Time.h"

namespace
{
constexpr int kBaseYear = 1900;

CString FormatDirective(const CString& directive, const std::tm& fields)
{
    constexpr std::wstring_view kKnownLetters = L"aAbBcdHIjmMpSUwWxXyYzZ%";
    if (kKnownLetters.find(directive.Last()) == std::wstring_view::npos)
        return directive;
    wchar_t text[128];
    return CString(text, static_cast<int>(wcsftime(text, std::size(text), directive.c_str(), &fields)));
}
} // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm fields{second, minute, hour, day, month - 1, year - kBaseYear, 0, 0, -1};
    m_seconds = _mktime64(&fields);
}

CTime CTime::Now()
{
    return CTime(_time64(nullptr));
}

SYSTEMTIME CTime::GetLocalFields() const
{
    const std::tm t = ToLocal();
    const auto word = [](int value) { return static_cast<WORD>(value); };
    return {word(t.tm_year + kBaseYear),
            word(t.tm_mon + 1),
            word(t.tm_wday),
            word(t.tm_mday),
            word(t.tm_hour),
            word(t.tm_min),
            word(t.tm_sec),
            0};
}

CString CTime::Format(std::wstring_view pattern) const
{
    const std::tm fields = ToLocal();
    CString text;
    while (!pattern.empty())
    {
        const size_t length = pattern.starts_with(L"%#") ? 3 : pattern.starts_with(L'%') ? 2 : 1;
        const std::wstring_view item = pattern.substr(0, length);
        text += item.size() == length && length > 1 ? FormatDirective(item, fields) : CString(item);
        pattern.remove_prefix(item.size());
    }
    return text;
}

std::tm CTime::ToLocal() const
{
    const __time64_t seconds = m_seconds;
    const std::tm* fields = _localtime64(&seconds);
    return fields ? *fields : std::tm{0, 0, 0, 1, 0, 1970 - kBaseYear, 0, 0, 0};
}
