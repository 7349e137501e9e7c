#include "html/reader/TagAttrList.h"

namespace
{
constexpr std::wstring_view kBlanks = L" \r\n\t";
constexpr std::wstring_view kSeparators = L"=<> \r\n\t\"'";
} // namespace

CTagAttrList::CTagAttrList(std::wstring_view tag)
{
    if (tag.starts_with(L'<') && tag.ends_with(L'>'))
        tag = tag.substr(1, tag.size() - 2);
    const std::size_t nameEnd = tag.find_first_of(kBlanks);
    if (nameEnd == 0)
        return;
    m_tokens.emplace_back(tag.substr(0, nameEnd));
    if (nameEnd != tag.npos)
        SplitAttributes(tag.substr(nameEnd + 1));
}

void CTagAttrList::SplitAttributes(std::wstring_view text)
{
    // A value may hold "=" when the sign before it stands apart from the name.
    bool afterLoneEquals = false;
    while (!text.empty())
    {
        const std::size_t end = text.find_first_of(kSeparators.substr(std::exchange(afterLoneEquals, false)));
        if (end != 0)
            m_tokens.emplace_back(text.substr(0, end));
        if (end == text.npos)
            return;
        const wchar_t separator = text[end];
        text.remove_prefix(end + 1);

        if (separator == L'"' || separator == L'\'')
        {
            const std::size_t closing = text.find(separator);
            if (closing == text.npos)
                return;
            m_tokens.emplace_back(text.substr(0, closing));
            text.remove_prefix(closing + 1);
        }
        else if (separator == L'=')
        {
            m_tokens.emplace_back(L"=");
            afterLoneEquals = end == 0;
            if (afterLoneEquals)
                text.remove_prefix(std::min(text.find_first_not_of(L'='), text.size()));
        }
    }
}

CString CTagAttrList::GetValue(std::wstring_view name) const
{
    for (std::size_t index = 1; index + 2 < m_tokens.size(); ++index)
    {
        if (EqualsNoCase(m_tokens[index], name) && m_tokens[index + 1] == L"=")
            return m_tokens[index + 2];
    }
    return {};
}
