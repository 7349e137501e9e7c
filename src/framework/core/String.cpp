#include "framework/core/String.h"

#include "framework/core/Numeric.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace
{
constexpr wchar_t kFirstNonAscii = 0x80;
constexpr int kCaseDistance = 'a' - 'A';

bool SameLetter(wchar_t a, wchar_t b)
{
    return a == b || ToLower(a) == ToLower(b);
}

std::wstring_view TrimmedLeft(std::wstring_view text, std::wstring_view units = CString::kWhiteSpace)
{
    return text.substr(std::min(text.find_first_not_of(units), text.size()));
}
} // namespace

CString::CString(const wchar_t* text) : m_text(text ? text : L"") {}

CString::CString(const wchar_t* text, int length) : m_text(text, std::max(length, 0)) {}

CString::CString(std::wstring_view text) : m_text(text) {}

CString::CString(std::wstring text) : m_text(std::move(text)) {}

CString::CString(wchar_t unit, int count) : m_text(std::max(count, 0), unit) {}

CString CString::Mid(int first, int count) const
{
    return View().substr(std::clamp(first, 0, GetLength()), std::max(count, 0));
}

int CString::FindNoCase(std::wstring_view text, int from) const
{
    if (from > GetLength())
        return -1;
    const auto found = std::search(begin() + std::max(from, 0), end(), text.begin(), text.end(), SameLetter);
    return found == end() && !text.empty() ? -1 : static_cast<int>(found - begin());
}

int CString::FindOneOf(std::wstring_view units, int from) const
{
    return ToIndex(m_text.find_first_of(units, std::max(from, 0)));
}

int CString::CompareNoCase(std::wstring_view other) const
{
    const auto [mine, theirs] = std::mismatch(begin(), end(), other.begin(), other.end(), SameLetter);
    if (mine == end() || theirs == other.end())
        return (mine != end()) - (theirs != other.end());
    return ToLower(*mine) < ToLower(*theirs) ? -1 : 1;
}

int CString::CollateNoCase(std::wstring_view other) const
{
    const wchar_t* otherText = other.empty() ? L"" : other.data();
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, c_str(), GetLength(), otherText, CountOf(other)) -
           CSTR_EQUAL;
}

void CString::Delete(int index, int count)
{
    m_text.erase(std::clamp(index, 0, GetLength()), std::max(count, 0));
}

int CString::Replace(wchar_t from, wchar_t to)
{
    const auto count = std::ranges::count(m_text, from);
    std::ranges::replace(m_text, from, to);
    return static_cast<int>(count);
}

int CString::Replace(std::wstring_view from, std::wstring_view to)
{
    if (from.empty())
        return 0;
    std::wstring result;
    size_t done = 0;
    int count = 0;
    for (size_t at; (at = m_text.find(from, done)) != std::wstring::npos; ++count)
    {
        result.append(m_text, done, at - done).append(to);
        done = at + from.size();
    }
    if (count > 0)
        m_text = std::move(result.append(m_text, done));
    return count;
}

CString& CString::MakeLower()
{
    for (wchar_t& unit : m_text)
        unit = ToLower(unit);
    return *this;
}

CString& CString::MakeUpper()
{
    for (wchar_t& unit : m_text)
        unit = ToUpper(unit);
    return *this;
}

CString& CString::TrimLeft(std::wstring_view units)
{
    m_text.erase(0, m_text.find_first_not_of(units));
    return *this;
}

CString& CString::TrimRight(std::wstring_view units)
{
    m_text.erase(m_text.find_last_not_of(units) + 1);
    return *this;
}

wchar_t* CString::GetBuffer(int length)
{
    m_text.resize(std::max(length, GetLength()));
    return m_text.data();
}

void CString::ReleaseBuffer(int length)
{
    Truncate(length < 0 ? static_cast<int>(wcsnlen(c_str(), m_text.size())) : length);
}

CString CString::FormatValues(const wchar_t* format, ...)
{
    va_list values;
    va_start(values, format);
    const int length = _vscwprintf(format, values);
    va_end(values);

    std::wstring text(std::max(length, 0), L'\0');
    va_start(values, format);
    _vsnwprintf(text.data(), text.size(), format, values);
    va_end(values);
    return text;
}

CString operator+(CString text, std::wstring_view more)
{
    text += more;
    return text;
}

CString operator+(CString text, wchar_t unit)
{
    text += unit;
    return text;
}

wchar_t ToLower(wchar_t unit)
{
    if (unit < kFirstNonAscii)
        return unit >= 'A' && unit <= 'Z' ? static_cast<wchar_t>(unit + kCaseDistance) : unit;
    CharLowerBuffW(&unit, 1);
    return unit;
}

wchar_t ToUpper(wchar_t unit)
{
    if (unit < kFirstNonAscii)
        return unit >= 'a' && unit <= 'z' ? static_cast<wchar_t>(unit - kCaseDistance) : unit;
    CharUpperBuffW(&unit, 1);
    return unit;
}

CString ToLower(std::wstring_view text)
{
    return std::move(CString(text).MakeLower());
}

CString ToUpper(std::wstring_view text)
{
    return std::move(CString(text).MakeUpper());
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b)
{
    return std::ranges::equal(a, b, SameLetter);
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view start)
{
    return EqualsNoCase(text.substr(0, start.size()), start);
}

bool EndsWithNoCase(std::wstring_view text, std::wstring_view end)
{
    return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

std::wstring_view Trimmed(std::wstring_view text, std::wstring_view units)
{
    text = TrimmedLeft(text, units);
    return text.substr(0, text.find_last_not_of(units) + 1);
}

// The whole unit is compared, so that no letter beyond ASCII is taken for the digit its low byte would be.
int HexDigitValue(int unit)
{
    constexpr int kValueOfA = 10;
    if (IsAsciiDigit(unit))
        return unit - '0';
    if (unit >= 'a' && unit <= 'f')
        return unit - 'a' + kValueOfA;
    return unit >= 'A' && unit <= 'F' ? unit - 'A' + kValueOfA : -1;
}

std::vector<CString> Split(std::wstring_view text, wchar_t separator)
{
    std::vector<CString> pieces;
    for (size_t start = 0; !text.empty() && start <= text.size();)
    {
        const size_t end = std::min(text.find(separator, start), text.size());
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

CString Join(std::span<const CString> pieces, std::wstring_view separator)
{
    CString text;
    for (const CString& piece : pieces)
    {
        if (&piece != pieces.data())
            text += separator;
        text += piece;
    }
    return text;
}

int ParseInt(std::wstring_view text)
{
    text = TrimmedLeft(text);
    const bool negative = text.starts_with(L'-');
    if (negative || text.starts_with(L'+'))
        text.remove_prefix(1);
    int64_t value = 0;
    for (size_t i = 0; i < text.size() && IsAsciiDigit(text[i]) && value <= INT_MAX; ++i)
        value = value * 10 + (text[i] - '0');
    return SaturateTo<int>(negative ? -value : value);
}

double ParseDouble(std::wstring_view text)
{
    text = TrimmedLeft(text);
    if (text.starts_with(L'+'))
        text.remove_prefix(1);
    text = text.substr(0, text.find_first_not_of(L"0123456789.+-eE"));
    const std::string digits(text.begin(), text.end());
    double value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}
