#include "html/tree/HtmlUnits.h"

#include "framework/core/Numeric.h"
#include "html/reader/HtmlTagTable.h"
#include "model/Units.h"
#include "model/frame/FrameType.h"

namespace
{
constexpr double kTwipsPerCentimetre = 566.9291338582676;
constexpr double kTwipsPerMillimetre = 56.69291338582677;
constexpr double kTwipsPerPica = 240;
constexpr double kHundredthsPerEm = 100;
constexpr double kHundredthsPerEx = 70;
constexpr int kTwipsPerMillimetrePoint = 20; // an HTML length in millimetres is read through points

// A decimal number at the start of the text, read in the "C" way whatever the locale; `used` is the count of units
// read, 0 when there is no number.
double ReadNumber(std::wstring_view text, std::size_t& used)
{
    std::size_t index = 0;
    const bool negative = index < text.size() && text[index] == L'-';
    if (index < text.size() && (text[index] == L'-' || text[index] == L'+'))
        ++index;
    double value = 0;
    bool digits = false;
    for (; index < text.size() && IsAsciiDigit(text[index]); ++index, digits = true)
        value = value * 10 + (text[index] - L'0');
    if (index < text.size() && text[index] == L'.')
    {
        double scale = 0.1;
        for (++index; index < text.size() && IsAsciiDigit(text[index]); ++index, digits = true, scale /= 10)
            value += (text[index] - L'0') * scale;
    }
    if (!digits)
    {
        used = 0;
        return 0;
    }
    if (index < text.size() && (text[index] == L'e' || text[index] == L'E'))
    {
        std::size_t exponentIndex = index + 1;
        const bool negativeExponent = exponentIndex < text.size() && text[exponentIndex] == L'-';
        if (exponentIndex < text.size() && (text[exponentIndex] == L'-' || text[exponentIndex] == L'+'))
            ++exponentIndex;
        if (exponentIndex < text.size() && IsAsciiDigit(text[exponentIndex]))
        {
            int exponent = 0;
            for (; exponentIndex < text.size() && IsAsciiDigit(text[exponentIndex]); ++exponentIndex)
                exponent = std::min(exponent * 10 + (text[exponentIndex] - L'0'), 400);
            value *= std::pow(10.0, negativeExponent ? -exponent : exponent);
            index = exponentIndex;
        }
    }
    used = index;
    return negative ? -value : value;
}

int Truncate(double value)
{
    return SaturateTo<int>(value);
}

struct NamedColor
{
    std::wstring_view name;
    COLORREF color;
};

constexpr COLORREF Hex(std::uint32_t rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The extended colour keywords of CSS, sorted.
constexpr NamedColor kColorKeywords[] = {
    {L"aliceblue", Hex(0xF0F8FF)},
    {L"antiquewhite", Hex(0xFAEBD7)},
    {L"aqua", Hex(0x00FFFF)},
    {L"aquamarine", Hex(0x7FFFD4)},
    {L"azure", Hex(0xF0FFFF)},
    {L"beige", Hex(0xF5F5DC)},
    {L"bisque", Hex(0xFFE4C4)},
    {L"black", Hex(0x000000)},
    {L"blanchedalmond", Hex(0xFFEBCD)},
    {L"blue", Hex(0x0000FF)},
    {L"blueviolet", Hex(0x8A2BE2)},
    {L"brown", Hex(0xA52A2A)},
    {L"burlywood", Hex(0xDEB887)},
    {L"cadetblue", Hex(0x5F9EA0)},
    {L"chartreuse", Hex(0x7FFF00)},
    {L"chocolate", Hex(0xD2691E)},
    {L"coral", Hex(0xFF7F50)},
    {L"cornflowerblue", Hex(0x6495ED)},
    {L"cornsilk", Hex(0xFFF8DC)},
    {L"crimson", Hex(0xDC143C)},
    {L"cyan", Hex(0x00FFFF)},
    {L"darkblue", Hex(0x00008B)},
    {L"darkcyan", Hex(0x008B8B)},
    {L"darkgoldenrod", Hex(0xB8860B)},
    {L"darkgray", Hex(0xA9A9A9)},
    {L"darkgreen", Hex(0x006400)},
    {L"darkgrey", Hex(0xA9A9A9)},
    {L"darkkhaki", Hex(0xBDB76B)},
    {L"darkmagenta", Hex(0x8B008B)},
    {L"darkolivegreen", Hex(0x556B2F)},
    {L"darkorange", Hex(0xFF8C00)},
    {L"darkorchid", Hex(0x9932CC)},
    {L"darkred", Hex(0x8B0000)},
    {L"darksalmon", Hex(0xE9967A)},
    {L"darkseagreen", Hex(0x8FBC8F)},
    {L"darkslateblue", Hex(0x483D8B)},
    {L"darkslategray", Hex(0x2F4F4F)},
    {L"darkslategrey", Hex(0x2F4F4F)},
    {L"darkturquoise", Hex(0x00CED1)},
    {L"darkviolet", Hex(0x9400D3)},
    {L"deeppink", Hex(0xFF1493)},
    {L"deepskyblue", Hex(0x00BFFF)},
    {L"dimgray", Hex(0x696969)},
    {L"dimgrey", Hex(0x696969)},
    {L"dodgerblue", Hex(0x1E90FF)},
    {L"firebrick", Hex(0xB22222)},
    {L"floralwhite", Hex(0xFFFAF0)},
    {L"forestgreen", Hex(0x228B22)},
    {L"fuchsia", Hex(0xFF00FF)},
    {L"gainsboro", Hex(0xDCDCDC)},
    {L"ghostwhite", Hex(0xF8F8FF)},
    {L"gold", Hex(0xFFD700)},
    {L"goldenrod", Hex(0xDAA520)},
    {L"gray", Hex(0x808080)},
    {L"green", Hex(0x008000)},
    {L"greenyellow", Hex(0xADFF2F)},
    {L"grey", Hex(0x808080)},
    {L"honeydew", Hex(0xF0FFF0)},
    {L"hotpink", Hex(0xFF69B4)},
    {L"indianred", Hex(0xCD5C5C)},
    {L"indigo", Hex(0x4B0082)},
    {L"ivory", Hex(0xFFFFF0)},
    {L"khaki", Hex(0xF0E68C)},
    {L"lavender", Hex(0xE6E6FA)},
    {L"lavenderblush", Hex(0xFFF0F5)},
    {L"lawngreen", Hex(0x7CFC00)},
    {L"lemonchiffon", Hex(0xFFFACD)},
    {L"lightblue", Hex(0xADD8E6)},
    {L"lightcoral", Hex(0xF08080)},
    {L"lightcyan", Hex(0xE0FFFF)},
    {L"lightgoldenrodyellow", Hex(0xFAFAD2)},
    {L"lightgray", Hex(0xD3D3D3)},
    {L"lightgreen", Hex(0x90EE90)},
    {L"lightgrey", Hex(0xD3D3D3)},
    {L"lightpink", Hex(0xFFB6C1)},
    {L"lightsalmon", Hex(0xFFA07A)},
    {L"lightseagreen", Hex(0x20B2AA)},
    {L"lightskyblue", Hex(0x87CEFA)},
    {L"lightslategray", Hex(0x778899)},
    {L"lightslategrey", Hex(0x778899)},
    {L"lightsteelblue", Hex(0xB0C4DE)},
    {L"lightyellow", Hex(0xFFFFE0)},
    {L"lime", Hex(0x00FF00)},
    {L"limegreen", Hex(0x32CD32)},
    {L"linen", Hex(0xFAF0E6)},
    {L"magenta", Hex(0xFF00FF)},
    {L"maroon", Hex(0x800000)},
    {L"mediumaquamarine", Hex(0x66CDAA)},
    {L"mediumblue", Hex(0x0000CD)},
    {L"mediumorchid", Hex(0xBA55D3)},
    {L"mediumpurple", Hex(0x9370DB)},
    {L"mediumseagreen", Hex(0x3CB371)},
    {L"mediumslateblue", Hex(0x7B68EE)},
    {L"mediumspringgreen", Hex(0x00FA9A)},
    {L"mediumturquoise", Hex(0x48D1CC)},
    {L"mediumvioletred", Hex(0xC71585)},
    {L"midnightblue", Hex(0x191970)},
    {L"mintcream", Hex(0xF5FFFA)},
    {L"mistyrose", Hex(0xFFE4E1)},
    {L"moccasin", Hex(0xFFE4B5)},
    {L"navajowhite", Hex(0xFFDEAD)},
    {L"navy", Hex(0x000080)},
    {L"oldlace", Hex(0xFDF5E6)},
    {L"olive", Hex(0x808000)},
    {L"olivedrab", Hex(0x6B8E23)},
    {L"orange", Hex(0xFFA500)},
    {L"orangered", Hex(0xFF4500)},
    {L"orchid", Hex(0xDA70D6)},
    {L"palegoldenrod", Hex(0xEEE8AA)},
    {L"palegreen", Hex(0x98FB98)},
    {L"paleturquoise", Hex(0xAFEEEE)},
    {L"palevioletred", Hex(0xDB7093)},
    {L"papayawhip", Hex(0xFFEFD5)},
    {L"peachpuff", Hex(0xFFDAB9)},
    {L"peru", Hex(0xCD853F)},
    {L"pink", Hex(0xFFC0CB)},
    {L"plum", Hex(0xDDA0DD)},
    {L"powderblue", Hex(0xB0E0E6)},
    {L"purple", Hex(0x800080)},
    {L"red", Hex(0xFF0000)},
    {L"rosybrown", Hex(0xBC8F8F)},
    {L"royalblue", Hex(0x4169E1)},
    {L"saddlebrown", Hex(0x8B4513)},
    {L"salmon", Hex(0xFA8072)},
    {L"sandybrown", Hex(0xF4A460)},
    {L"seagreen", Hex(0x2E8B57)},
    {L"seashell", Hex(0xFFF5EE)},
    {L"sienna", Hex(0xA0522D)},
    {L"silver", Hex(0xC0C0C0)},
    {L"skyblue", Hex(0x87CEEB)},
    {L"slateblue", Hex(0x6A5ACD)},
    {L"slategray", Hex(0x708090)},
    {L"slategrey", Hex(0x708090)},
    {L"snow", Hex(0xFFFAFA)},
    {L"springgreen", Hex(0x00FF7F)},
    {L"steelblue", Hex(0x4682B4)},
    {L"tan", Hex(0xD2B48C)},
    {L"teal", Hex(0x008080)},
    {L"thistle", Hex(0xD8BFD8)},
    {L"tomato", Hex(0xFF6347)},
    {L"turquoise", Hex(0x40E0D0)},
    {L"violet", Hex(0xEE82EE)},
    {L"wheat", Hex(0xF5DEB3)},
    {L"white", Hex(0xFFFFFF)},
    {L"whitesmoke", Hex(0xF5F5F5)},
    {L"yellow", Hex(0xFFFF00)},
    {L"yellowgreen", Hex(0x9ACD32)},
};
static_assert(std::size(kColorKeywords) == 147);

// The colours that HTML 4.01 names, which the writer uses.
constexpr NamedColor kHtmlColorNames[] = {
    {L"black", Hex(0x000000)},  {L"maroon", Hex(0x800000)},  {L"red", Hex(0xFF0000)},    {L"green", Hex(0x008000)},
    {L"olive", Hex(0x808000)},  {L"lime", Hex(0x00FF00)},    {L"yellow", Hex(0xFFFF00)}, {L"navy", Hex(0x000080)},
    {L"purple", Hex(0x800080)}, {L"teal", Hex(0x008080)},    {L"gray", Hex(0x808080)},   {L"silver", Hex(0xC0C0C0)},
    {L"blue", Hex(0x0000FF)},   {L"fuchsia", Hex(0xFF00FF)}, {L"aqua", Hex(0x00FFFF)},   {L"white", Hex(0xFFFFFF)},
};

COLORREF FindColorKeyword(std::wstring_view name)
{
    const auto found = std::ranges::lower_bound(
        kColorKeywords, name,
        [](std::wstring_view a, std::wstring_view b) { return HtmlTagData::CompareNames(a, b) < 0; },
        &NamedColor::name);
    if (found == std::end(kColorKeywords) || !EqualsNoCase(found->name, name))
        return kNoColor;
    return found->color;
}

// Six hexadecimal digits as red, green and blue.
COLORREF ReadHexColor(std::wstring_view digits)
{
    if (digits.size() != 6 || !std::ranges::all_of(digits, [](wchar_t unit) { return HexDigitValue(unit) >= 0; }))
        return kNoColor;
    const auto pair = [&](int first) { return HexDigitValue(digits[first]) * 16 + HexDigitValue(digits[first + 1]); };
    return RGB(pair(0), pair(2), pair(4));
}

std::wstring_view UnitSuffix(CssUnitSuffix unit)
{
    switch (unit)
    {
    case CssUnitSuffix::Percent: return L"%";
    case CssUnitSuffix::Point: return L"pt";
    case CssUnitSuffix::Pixel: return L"px";
    default: return L"";
    }
}

CString Quote(std::wstring_view value, wchar_t quote, std::wstring_view reference)
{
    CString text(quote);
    for (const wchar_t unit : value)
    {
        if (unit == quote)
            text += reference;
        else
            text += unit;
    }
    return text + quote;
}
} // namespace

int PixelsToTwips(int pixels)
{
    if (pixels == kHtmlLengthUnset)
        return pixels;
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t(pixels) * kTwipsPerHtmlPixel, INT_MIN, INT_MAX));
}

int PixelsToFrameTwips(std::int64_t pixels)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(pixels * kTwipsPerHtmlPixel, -kLongestFrameSide, kLongestFrameSide));
}

int TwipsToPixels(int twips)
{
    constexpr int kNoPixelBelow = 5;
    constexpr int kOnePixelBelow = 8;
    constexpr int kRoundingTwips = 7;
    const bool negative = twips < 0;
    const std::int64_t magnitude = std::abs(std::int64_t(twips));
    int pixels = 0;
    if (magnitude < kNoPixelBelow)
        pixels = 0;
    else if (magnitude < kOnePixelBelow)
        pixels = 1;
    else
        pixels = static_cast<int>((magnitude + kRoundingTwips + kTwipsPerHtmlPixel / 2) / kTwipsPerHtmlPixel);
    return negative ? -pixels : pixels;
}

int ParseCssLength(std::wstring_view text, CssLengthClass* lengthClass)
{
    CssLengthClass found = CssLengthClass::Absolute;
    int value = 0;
    text = Trimmed(text);
    if (text.empty())
        found = CssLengthClass::Percent;
    else
    {
        std::size_t used = 0;
        const double number = ReadNumber(text, used);
        const std::wstring_view unit = Trimmed(text.substr(used));
        if (unit.empty())
        {
            found = CssLengthClass::Number;
            value = Truncate(number * 100);
        }
        else
        {
            static constexpr std::pair<std::wstring_view, double> kAbsoluteUnits[] = {
                {L"cm", kTwipsPerCentimetre}, {L"mm", kTwipsPerMillimetre},    {L"in", double(kTwipsPerInch)},
                {L"px", kTwipsPerHtmlPixel},  {L"pt", double(kTwipsPerPoint)}, {L"pc", kTwipsPerPica},
            };
            const auto absolute = std::ranges::find_if(
                kAbsoluteUnits, [&](const auto& entry) { return EqualsNoCase(entry.first, unit); });
            const wchar_t first = ToLower(unit.front());
            if (absolute != std::end(kAbsoluteUnits))
                value = Truncate(number * absolute->second);
            else if (EqualsNoCase(unit, L"em") || EqualsNoCase(unit, L"ex"))
            {
                found = CssLengthClass::FontRelative;
                value = Truncate(number * (EqualsNoCase(unit, L"em") ? kHundredthsPerEm : kHundredthsPerEx));
            }
            else if (std::wstring_view(L"ceimp").find(first) != std::wstring_view::npos)
                value = 0;
            else
            {
                found = CssLengthClass::Percent;
                value = Truncate(std::trunc(number) * 100);
            }
        }
    }
    if (lengthClass)
        *lengthClass = found;
    return value;
}

int ParseHtmlLength(const wchar_t* text, int defaultValue)
{
    const std::wstring_view length = text ? std::wstring_view(text) : std::wstring_view();
    if (length.empty())
        return defaultValue;
    if (length.back() == L'%')
        return SaturateTo<int>(-std::int64_t(ParseInt(length.substr(0, length.size() - 1))));
    if (length.size() > 2 && EndsWithNoCase(length, L"mm"))
    {
        std::size_t used = 0;
        const int twips = Truncate(ReadNumber(length, used) * kTwipsPerMillimetre);
        return MulDiv(twips, 1, kTwipsPerMillimetrePoint);
    }
    if (!IsAsciiDigit(length.front()))
        return defaultValue;
    return ParseInt(length);
}

int ParseAlign(const wchar_t* text, int defaultValue)
{
    if (!text)
        return defaultValue;
    static constexpr std::pair<std::wstring_view, HtmlAlign> kWords[] = {
        {L"left", HtmlAlign::Left},         {L"right", HtmlAlign::Right},     {L"center", HtmlAlign::Center},
        {L"middle", HtmlAlign::Center},     {L"justify", HtmlAlign::Justify}, {L"adjust", HtmlAlign::Justify},
        {L"absmiddle", HtmlAlign::Justify},
    };
    for (const auto& [word, code] : kWords)
    {
        if (EqualsNoCase(word, text))
            return static_cast<int>(code);
    }
    return static_cast<int>(HtmlAlign::Left);
}

int ParseVAlign(std::wstring_view text)
{
    if (EqualsNoCase(text, L"top"))
        return static_cast<int>(HtmlVAlign::Top);
    if (EqualsNoCase(text, L"bottom"))
        return static_cast<int>(HtmlVAlign::Bottom);
    return static_cast<int>(HtmlVAlign::Middle);
}

CString AlignName(int code)
{
    switch (static_cast<HtmlAlign>(code))
    {
    case HtmlAlign::Right: return L"right";
    case HtmlAlign::Center: return L"center";
    case HtmlAlign::Justify: return L"justify";
    default: return L"left";
    }
}

CString VAlignName(int code)
{
    switch (static_cast<HtmlVAlign>(code))
    {
    case HtmlVAlign::Top: return L"top";
    case HtmlVAlign::Bottom: return L"bottom";
    default: return L"middle";
    }
}

// Blanks around the value are dropped first: pages write color=" red" or bgcolor="#ff0000 ", and browsers show those
// colours.
COLORREF ParseHtmlColor(const wchar_t* text)
{
    const std::wstring_view color = text ? Trimmed(text) : std::wstring_view();
    if (color.empty())
        return kNoColor;
    if (color.front() == L'#')
    {
        const std::wstring_view digits = color.substr(1);
        if (digits.size() == 3)
            return ReadHexColor(std::wstring{digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]});
        return ReadHexColor(digits);
    }
    if (EqualsNoCase(color, L"windowtext"))
        return GetSysColor(COLOR_WINDOWTEXT);
    if (const COLORREF bare = ReadHexColor(color); bare != kNoColor)
        return bare;
    return FindColorKeyword(color);
}

CString ColorToHtml(COLORREF color)
{
    for (const auto& [name, value] : kHtmlColorNames)
    {
        if (value == color)
            return CString(name);
    }
    return CString::Formatted(L"#%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
}

CString IntToCss(int value, CssUnitSuffix unit, bool quoted)
{
    const CString text = CString::FromInt(value) + UnitSuffix(unit);
    return quoted ? L"\"" + text + L"\"" : text;
}

CString DecimalToCss(double value, CssUnitSuffix unit)
{
    const bool negative = value < 0;
    const double magnitude = std::min(std::abs(value), double(INT_MAX));
    std::int64_t whole = static_cast<std::int64_t>(magnitude);
    const double fraction = magnitude - double(whole);
    int hundredths = 0;
    if (fraction > 0)
    {
        const int thousandths = static_cast<int>(fraction * 1000);
        hundredths = thousandths / 10 + (thousandths % 10 >= 5 ? 1 : 0);
        if (hundredths == 100)
        {
            hundredths = 0;
            ++whole;
        }
    }
    CString text = CString::FromInt(whole);
    if (hundredths != 0)
        text += CString::Formatted(L".%02d", hundredths);
    if (negative)
        text.Insert(0, L"-");
    return text + UnitSuffix(unit);
}

CString QuoteValue(std::wstring_view value)
{
    return Quote(value, L'"', L"&quot;");
}

CString QuoteValueSingle(std::wstring_view value)
{
    return Quote(value, L'\'', L"&#39;");
}

CString AttrName(int tag, int attribute)
{
    return L" " + CString(GetHtmlAttributeName(static_cast<HtmlTagId>(tag), attribute)) + L"=";
}

int ParseBorderStyle(const wchar_t* text)
{
    if (!text || !*text)
        return -1;
    static constexpr std::pair<std::wstring_view, int> kStyles[] = {
        {L"none", 0}, {L"solid", 1}, {L"dashed", 2}, {L"dotted", 3}};
    for (const auto& [word, code] : kStyles)
    {
        if (EqualsNoCase(word, text))
            return code;
    }
    return 1;
}

CString BorderStyleName(int code)
{
    switch (code)
    {
    case 0:
    case 12: return L"none";
    case 1: return L"solid";
    case 2:
    case 4: return L"dashed";
    case 3:
    case 5: return L"dotted";
    case 6:
    case 7:
    case 8:
    case 9: return L"double";
    case 11: return L"hidden";
    default: return L"";
    }
}
