#pragma once

// Text in UTF-16 code units. Positions are ints, a failed search gives -1, and ranges are cut to the text.
class CString
{
public:
    CString() = default;
    CString(const wchar_t* text);
    CString(const wchar_t* text, int length);
    CString(std::wstring_view text);
    CString(std::wstring text);
    explicit CString(wchar_t unit, int count = 1);

    // Formats as wprintf does: %s takes any of our string types, %hs a narrow string.
    template <typename... Arguments>
    static CString Formatted(const CString& format, const Arguments&... arguments)
    {
        return FormatValues(format.c_str(), FormatValue(arguments)...);
    }
    static CString FromInt(int64_t number) { return std::to_wstring(number); }

    operator std::wstring_view() const { return m_text; }
    std::wstring_view View() const { return m_text; }
    const wchar_t* c_str() const { return m_text.c_str(); }
    auto begin() const { return m_text.begin(); }
    auto end() const { return m_text.end(); }
    auto begin() { return m_text.begin(); }
    auto end() { return m_text.end(); }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    // The unit at `index`, or 0 outside the text.
    wchar_t operator[](int index) const { return index >= 0 && index < GetLength() ? m_text[index] : L'\0'; }
    wchar_t Last() const { return (*this)[GetLength() - 1]; }

    CString Left(int count) const { return Mid(0, count); }
    CString Right(int count) const { return Mid(GetLength() - std::clamp(count, 0, GetLength())); }
    CString Mid(int first, int count = INT_MAX) const;

    int Find(wchar_t unit, int from = 0) const { return ToIndex(m_text.find(unit, std::max(from, 0))); }
    int Find(std::wstring_view text, int from = 0) const { return ToIndex(m_text.find(text, std::max(from, 0))); }
    int FindNoCase(std::wstring_view text, int from = 0) const;
    int FindOneOf(std::wstring_view units, int from = 0) const;
    int ReverseFind(wchar_t unit) const { return ToIndex(m_text.rfind(unit)); }
    bool Contains(wchar_t unit) const { return Find(unit) >= 0; }
    bool Contains(std::wstring_view text) const { return Find(text) >= 0; }
    bool StartsWith(std::wstring_view text) const { return m_text.starts_with(text); }
    bool EndsWith(std::wstring_view text) const { return m_text.ends_with(text); }

    int CompareNoCase(std::wstring_view other) const;
    // Compares in the order of the user's language.
    int CollateNoCase(std::wstring_view other) const;

    void Empty() { m_text.clear(); }
    void SetAt(int index, wchar_t unit) { m_text.at(index) = unit; }
    void Truncate(int length) { m_text.resize(std::clamp(length, 0, GetLength())); }
    void Insert(int index, std::wstring_view text) { m_text.insert(std::clamp(index, 0, GetLength()), text); }
    void Delete(int index, int count = 1);
    // These give the number of places changed.
    int Replace(wchar_t from, wchar_t to);
    int Replace(std::wstring_view from, std::wstring_view to);
    int Remove(wchar_t unit) { return static_cast<int>(std::erase(m_text, unit)); }

    CString& MakeLower();
    CString& MakeUpper();
    CString& TrimLeft(std::wstring_view units = kWhiteSpace);
    CString& TrimRight(std::wstring_view units = kWhiteSpace);
    CString& Trim(std::wstring_view units = kWhiteSpace) { return TrimRight(units).TrimLeft(units); }

    template <typename... Arguments>
    void Format(const CString& format, const Arguments&... arguments)
    {
        *this = Formatted(format, arguments...);
    }
    template <typename... Arguments>
    void AppendFormat(const CString& format, const Arguments&... arguments)
    {
        *this += Formatted(format, arguments...);
    }

    // Room for `length` units and a terminator, for a platform call to fill; ReleaseBuffer then sets the length,
    // by default at the first terminator.
    wchar_t* GetBuffer(int length);
    void ReleaseBuffer(int length = -1);

    CString& operator+=(std::wstring_view text)
    {
        m_text += text;
        return *this;
    }
    CString& operator+=(wchar_t unit)
    {
        m_text += unit;
        return *this;
    }
    bool operator==(const CString& other) const { return m_text == other.m_text; }
    bool operator==(std::wstring_view other) const { return View() == other; }
    bool operator==(const std::wstring& other) const { return m_text == other; }
    bool operator==(const wchar_t* other) const { return View() == other; }
    std::strong_ordering operator<=>(const CString& other) const { return m_text.compare(other.m_text) <=> 0; }

    static constexpr std::wstring_view kWhiteSpace = L" \t\r\n\v\f";

private:
    static int ToIndex(size_t position) { return position == std::wstring::npos ? -1 : static_cast<int>(position); }
    static CString FormatValues(const wchar_t* format, ...);
    static const wchar_t* FormatValue(const CString& text) { return text.c_str(); }
    static const wchar_t* FormatValue(const std::wstring& text) { return text.c_str(); }
    static const wchar_t* FormatValue(const wchar_t* text) { return text; }
    static const char* FormatValue(const char* text) { return text; }
    // The copy lives until the end of the full expression that formats it.
    static const wchar_t* FormatValue(std::wstring_view text, std::wstring&& copy = {})
    {
        return (copy = text).c_str();
    }
    template <typename Number>
    requires std::is_arithmetic_v<Number>
    static Number FormatValue(Number number) { return number; }

    std::wstring m_text;
};

CString operator+(CString text, std::wstring_view more);
CString operator+(CString text, wchar_t unit);

template <>
struct std::hash<CString>
{
    size_t operator()(const CString& text) const { return std::hash<std::wstring_view>()(text); }
};

wchar_t ToLower(wchar_t unit);
wchar_t ToUpper(wchar_t unit);
CString ToLower(std::wstring_view text);
CString ToUpper(std::wstring_view text);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
bool StartsWithNoCase(std::wstring_view text, std::wstring_view start);
bool EndsWithNoCase(std::wstring_view text, std::wstring_view end);
std::wstring_view Trimmed(std::wstring_view text, std::wstring_view units = CString::kWhiteSpace);

constexpr bool IsAsciiDigit(int unit)
{
    return unit >= '0' && unit <= '9';
}
constexpr bool IsAsciiLetter(int unit)
{
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z');
}
// 0 to 15, or -1 for a unit that is no hexadecimal digit.
int HexDigitValue(int unit);

// The pieces between separators, empty ones included; none for an empty text.
std::vector<CString> Split(std::wstring_view text, wchar_t separator);
CString Join(std::span<const CString> pieces, std::wstring_view separator);

// The number at the start of the text, after white space; 0 when there is none. Too large an int is limited.
int ParseInt(std::wstring_view text);
double ParseDouble(std::wstring_view text);
