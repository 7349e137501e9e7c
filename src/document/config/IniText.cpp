#include "document/config/IniText.h"

namespace
{
// Takes the first line off the text, and gives it without its comment and white space.
std::wstring_view TakeLine(std::wstring_view& text)
{
    const std::wstring_view line = text.substr(0, text.find(L'\n'));
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    return Trimmed(line.substr(0, line.find(L';')));
}

std::wstring_view Unquoted(std::wstring_view value)
{
    const bool isQuoted =
        value.size() > 1 && value.front() == value.back() && (value.front() == L'"' || value.front() == L'\'');
    return isQuoted ? value.substr(1, value.size() - 2) : value;
}
} // namespace

std::optional<CString> GetIniString(std::wstring_view text, std::wstring_view section, std::wstring_view key)
{
    const CString header = CString(L"[") + section + L']';
    const size_t start = text.find(header.View());
    if (start == std::wstring_view::npos)
        return std::nullopt;

    for (text.remove_prefix(start + header.GetLength()); !text.empty();)
    {
        const std::wstring_view line = TakeLine(text);
        if (line.starts_with(L'[') && line.ends_with(L']'))
            break;
        const size_t equals = line.find(L'=');
        if (equals != std::wstring_view::npos && Trimmed(line.substr(0, equals)) == key)
            return Unquoted(Trimmed(line.substr(equals + 1)));
    }
    return std::nullopt;
}

bool ParseBoolWord(std::wstring_view word, bool defaultValue)
{
    if (defaultValue)
        return !(word == L"0" || EqualsNoCase(word, L"No") || EqualsNoCase(word, L"false"));
    return word == L"1" || EqualsNoCase(word, L"Yes") || EqualsNoCase(word, L"true");
}
