#pragma once

#include "framework/core/String.h"

// The text of one tag, cut into its name, attribute names, "=" signs and values without their quotes.
class CTagAttrList
{
public:
    // The angle brackets may be left out.
    explicit CTagAttrList(std::wstring_view tag);

    const std::vector<CString>& GetTokens() const { return m_tokens; }
    int GetTokenCount() const { return static_cast<int>(m_tokens.size()); }
    CString GetTagName() const { return m_tokens.empty() ? CString() : m_tokens.front(); }
    // The name is compared without case. Empty when the tag has no such attribute.
    CString GetValue(std::wstring_view name) const;

private:
    void SplitAttributes(std::wstring_view text);

    std::vector<CString> m_tokens;
};
