#include "html/css/CssProperties.h"

#include "framework/core/String.h"

#include <cwchar>

const wchar_t* const CssPropertyNames[kCssPropertyCount] = {
    L"background",
    L"background-color",
    L"border",
    L"border-bottom",
    L"border-bottom-color",
    L"border-bottom-style",
    L"border-bottom-width",
    L"border-color",
    L"border-left",
    L"border-left-color",
    L"border-left-style",
    L"border-left-width",
    L"border-right",
    L"border-right-color",
    L"border-right-style",
    L"border-right-width",
    L"border-style",
    L"border-top",
    L"border-top-color",
    L"border-top-style",
    L"border-top-width",
    L"border-width",
    L"bottom",
    L"color",
    L"display",
    L"float",
    L"font",
    L"font-family",
    L"font-size",
    L"font-style",
    L"font-weight",
    L"height",
    L"left",
    L"letter-spacing",
    L"line-height",
    L"list-style-type",
    L"margin",
    L"margin-bottom",
    L"margin-left",
    L"margin-right",
    L"margin-top",
    L"mso-hansi-font-family",
    L"padding",
    L"padding-bottom",
    L"padding-left",
    L"padding-right",
    L"padding-top",
    L"position",
    L"right",
    L"text-align",
    L"text-decoration",
    L"text-decoration-style",
    L"text-indent",
    L"top",
    L"underbasic",
    L"vertical-align",
    L"visibility",
    L"width",
    L"word-spacing",
    L"z-index",
};

namespace
{
int CompareNoCase(std::wstring_view entry, std::wstring_view key)
{
    const size_t length = std::min(entry.size(), key.size());
    for (size_t i = 0; i < length; ++i)
    {
        const wchar_t a = ToLower(entry[i]);
        const wchar_t b = ToLower(key[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return entry.size() == key.size() ? 0 : (entry.size() < key.size() ? -1 : 1);
}

constexpr double kTwipsPerCssPixel = 15;
constexpr double kCssTwipsPerPt = 20;
constexpr double kTwipsPerPica = 240;
constexpr double kTwipsPerCssInch = 1440;
constexpr double kTwipsPerMillimetre = kTwipsPerCssInch / 25.4;
constexpr double kTwipsPerCentimetre = kTwipsPerMillimetre * 10;
constexpr int kMediumFontSize = 240; // twips, 12 pt
} // namespace

int FindCssName(std::wstring_view key, std::span<const wchar_t* const> table)
{
    size_t lower = 0;
    size_t upper = table.size();
    while (lower < upper)
    {
        const size_t middle = lower + (upper - lower) / 2;
        const int order = CompareNoCase(table[middle], key);
        if (order == 0)
            return static_cast<int>(middle);
        if (order < 0)
            lower = middle + 1;
        else
            upper = middle;
    }
    return -1;
}

CssPropertyId FindCssProperty(std::wstring_view name)
{
    return static_cast<CssPropertyId>(FindCssName(name, CssPropertyNames));
}

CssStyleUnit ParseCssStyleLength(std::wstring_view text, double& value)
{
    value = 0;
    if (text.empty())
        return CssStyleUnit::Inherit;
    const std::wstring copy(text);
    wchar_t* end = nullptr;
    const double number = std::wcstod(copy.c_str(), &end);
    const std::wstring_view unit(end);
    struct UnitName
    {
        const wchar_t* name;
        CssStyleUnit unit;
    };
    static constexpr UnitName kUnits[] = {
        {L"%", CssStyleUnit::Percent}, {L"cm", CssStyleUnit::Cm}, {L"em", CssStyleUnit::Em},
        {L"ex", CssStyleUnit::Ex},     {L"in", CssStyleUnit::In}, {L"mm", CssStyleUnit::Mm},
        {L"px", CssStyleUnit::Px},     {L"pt", CssStyleUnit::Pt}, {L"pc", CssStyleUnit::Pc},
    };
    CssStyleUnit kind = CssStyleUnit::Unreadable;
    if (unit.empty())
        kind = CssStyleUnit::Number;
    for (const UnitName& entry : kUnits)
        if (EqualsNoCase(unit, entry.name))
            kind = entry.unit;
    if (kind != CssStyleUnit::Unreadable)
        value = number;
    return kind;
}

void CCssStyle::SetDefaults()
{
    for (CssStyleUnit& kind : m_kinds)
        kind = CssStyleUnit::Inherit;
    Kind(CssStyleSlot::FontSize) = CssStyleUnit::Medium;
    Kind(CssStyleSlot::Height) = CssStyleUnit::Auto;
    Kind(CssStyleSlot::Width) = CssStyleUnit::Auto;
    m_height = 0;
    m_width = 0;
}

bool CCssStyle::SetLength(CssStyleSlot slot, double& value, std::wstring_view text)
{
    if (EqualsNoCase(text, L"inherit"))
    {
        Kind(slot) = CssStyleUnit::Inherit;
        return true;
    }
    if (EqualsNoCase(text, L"auto"))
    {
        Kind(slot) = CssStyleUnit::Auto;
        return true;
    }
    double number = 0;
    const CssStyleUnit kind = ParseCssStyleLength(text, number);
    if (kind == CssStyleUnit::Unreadable)
        return false;
    Kind(slot) = kind;
    value = number;
    return true;
}

bool CCssStyle::SetHeight(std::wstring_view text)
{
    return SetLength(CssStyleSlot::Height, m_height, text);
}

bool CCssStyle::SetWidth(std::wstring_view text)
{
    return SetLength(CssStyleSlot::Width, m_width, text);
}

int CCssStyle::GetFontSize() const
{
    return kMediumFontSize;
}

int CCssStyle::GetLength(CssStyleSlot slot, double value) const
{
    const double fontSize = GetFontSize();
    double factor = 0;
    switch (Kind(slot))
    {
    case CssStyleUnit::Number:
    case CssStyleUnit::Px: factor = kTwipsPerCssPixel; break;
    case CssStyleUnit::Pt: factor = kCssTwipsPerPt; break;
    case CssStyleUnit::Pc: factor = kTwipsPerPica; break;
    case CssStyleUnit::Mm: factor = kTwipsPerMillimetre; break;
    case CssStyleUnit::Cm: factor = kTwipsPerCentimetre; break;
    case CssStyleUnit::In: factor = kTwipsPerCssInch; break;
    case CssStyleUnit::Em: factor = fontSize; break;
    case CssStyleUnit::Ex: factor = fontSize * 0.5; break;
    case CssStyleUnit::Percent: return CutToTwips(-value);
    default: return kCssNoLength;
    }
    const int twips = CutToTwips(value * factor);
    return twips < 0 ? kCssNoLength : twips;
}

int CCssStyle::GetHeight() const
{
    return GetLength(CssStyleSlot::Height, m_height);
}

int CCssStyle::GetWidth() const
{
    return GetLength(CssStyleSlot::Width, m_width);
}
