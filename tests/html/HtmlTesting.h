#pragma once

#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlLoader.h"
#include "html/reader/HtmlTextRun.h"

#include <gtest/gtest.h>

// The tree as text: a text run as 'its text', any other element as its kind number and, when it has children, the
// children in brackets. A line break shows as "|".
inline std::wstring DumpTree(const CHtmlElement& element)
{
    std::wstring out;
    for (int index = 0; index < element.GetChildCount(); ++index)
    {
        const CHtmlElement& child = *element.GetChild(index);
        if (!out.empty())
            out += L' ';
        if (child.IsKind(HtmlElementKind::TextRun))
        {
            std::wstring text(static_cast<const CHtmlTextRun&>(child).GetText().View());
            std::ranges::replace(text, CHtmlTextRun::kLineBreak, L'|');
            out += L"'" + text + L"'";
            continue;
        }
        out += std::to_wstring(static_cast<int>(child.GetKind()));
        if (child.GetChildCount() > 0)
            out += L"[" + DumpTree(child) + L"]";
    }
    return out;
}

inline std::unique_ptr<CHtmlDoc> ParseHtml(std::wstring_view text)
{
    return CHtmlLoader::ParseText(nullptr, text);
}

inline std::wstring ParseAndDump(std::wstring_view text)
{
    return DumpTree(*ParseHtml(text));
}
