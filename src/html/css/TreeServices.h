#pragma once

// What the CSS readers take from the element tree's units and tag table.
COLORREF ParseHtmlColor(const wchar_t* text);
int ParseBorderStyle(const wchar_t* text);
int FindHtmlTag(std::wstring_view name);
