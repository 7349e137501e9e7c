#pragma once

#include "html/reader/HtmlTagTable.h"

// The attributes of one start tag, by attribute id: whether each appeared, and its value when it had one.
class CHtmlAttributes
{
public:
    bool IsPresent(int attribute) const { return IsValid(attribute) && m_present[attribute]; }
    // Null when the attribute is absent or has no value.
    const wchar_t* Get(int attribute) const
    {
        return IsPresent(attribute) && m_values[attribute] ? m_values[attribute]->c_str() : nullptr;
    }
    bool HasValue(int attribute) const { return Get(attribute) != nullptr; }

    void SetPresent(int attribute)
    {
        if (IsValid(attribute))
            m_present[attribute] = true;
    }
    // The first value of an attribute wins.
    void SetValueOnce(int attribute, std::wstring_view value)
    {
        if (IsValid(attribute) && !m_values[attribute])
            m_values[attribute] = std::wstring(value);
    }
    void Clear()
    {
        m_present.fill(false);
        for (auto& value : m_values)
            value.reset();
    }

private:
    static bool IsValid(int attribute) { return attribute >= 0 && attribute < kMaxHtmlTagAttributes; }

    std::array<bool, kMaxHtmlTagAttributes> m_present{};
    std::array<std::optional<std::wstring>, kMaxHtmlTagAttributes> m_values;
};
