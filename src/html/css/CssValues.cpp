#include "html/css/CssValues.h"

#include "document/EditorState.h"
#include "html/tree/HtmlUnits.h"

#include <cmath>
#include <cwchar>

namespace
{
constexpr double kTwipsPerPixel = 15;
constexpr double kCssTwipsPerPt = 20;
constexpr double kTwipsPerPica = 240;
constexpr double kCssTwipsPerInch = 1440;
constexpr double kTwipsPerMillimetre = 56.69291338582677;
constexpr double kTwipsPerCentimetre = 566.9291338582676;
constexpr double kTwipsPerEm = 240; // 12 pt
constexpr double kTwipsPerEx = 120;
constexpr double kPixelsPerFontPercent = 0.16; // 100% is 16 pixels
constexpr int kFirstHangulSyllable = 0xAC00;
constexpr int kLastHangulSyllable = 0xD7A3;

double ReadNumber(std::wstring_view text, std::wstring_view* rest = nullptr)
{
    const std::wstring copy(text);
    wchar_t* end = nullptr;
    const double value = std::wcstod(copy.c_str(), &end);
    if (rest)
        *rest = text.substr(static_cast<size_t>(end - copy.c_str()));
    return value;
}

int RoundToTwips(double twips)
{
    return CutToInt(std::round(twips));
}

// Lengths whose unit is the last two characters, scaled before they are cut so that fractions of a pixel or point are
// not lost; none for other text.
std::optional<int> AbsoluteLengthToTwips(std::wstring_view text)
{
    if (text.size() < 2)
        return std::nullopt;
    const std::wstring_view unit = text.substr(text.size() - 2);
    const double v = ReadNumber(text.substr(0, text.size() - 2));
    if (EqualsNoCase(unit, L"px"))
        return CutToTwips(v * kTwipsPerPixel);
    if (EqualsNoCase(unit, L"pt"))
        return CutToTwips(v * kCssTwipsPerPt);
    if (EqualsNoCase(unit, L"pc"))
        return CutToTwips(v * kTwipsPerPica);
    // Metric and inch lengths round to the nearest twip, as their conversion always has.
    if (EqualsNoCase(unit, L"mm"))
        return RoundToTwips(v * kCssTwipsPerInch / 25.4);
    if (EqualsNoCase(unit, L"cm"))
        return RoundToTwips(v * kCssTwipsPerInch / 2.54);
    if (EqualsNoCase(unit, L"in"))
        return RoundToTwips(v * kCssTwipsPerInch);
    return std::nullopt;
}

COLORREF ColorFromHex(std::wstring_view digits)
{
    auto pair = [&](size_t at) {
        const std::wstring part(digits.substr(at, 2));
        return static_cast<BYTE>(std::wcstoul(part.c_str(), nullptr, 16) & 0xFF);
    };
    return RGB(pair(0), pair(2), pair(4));
}

bool IsHexDigits(std::wstring_view text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return std::iswxdigit(c) != 0; });
}
} // namespace

bool ParseCssColor(std::wstring_view text, COLORREF& color)
{
    if (text.empty())
        return false;
    std::wstring value(text);
    if (value.size() == 4 && value[0] == L'#')
        value = {L'#', value[1], value[1], value[2], value[2], value[3], value[3]};
    if (value.size() == 7 && value[0] == L'#')
    {
        color = ColorFromHex(std::wstring_view(value).substr(1));
        return true;
    }
    if (EqualsNoCase(value, L"windowtext"))
    {
        color = GetSysColor(COLOR_WINDOWTEXT);
        return true;
    }
    if (value.size() == 6 && IsHexDigits(value))
    {
        color = ColorFromHex(value);
        return true;
    }
    if (StartsWithNoCase(value, L"rgb("))
    {
        const size_t close = value.find(L')');
        if (close == std::wstring::npos)
            return false;
        std::vector<BYTE> parts;
        for (std::wstring_view part : SplitCssList(std::wstring_view(value).substr(4, close - 4), L','))
            if (!part.empty() && parts.size() < 3)
                parts.push_back(static_cast<BYTE>(std::wcstoul(std::wstring(part).c_str(), nullptr, 10) & 0xFF));
        if (parts.size() < 3)
            return false;
        color = RGB(parts[0], parts[1], parts[2]);
        return true;
    }
    if (value[0] == L'#')
        return false;
    const COLORREF named = ParseHtmlColor(value.c_str());
    if (named == kNoColor)
        return false;
    color = named;
    return true;
}

int CssLengthToTwips(std::wstring_view text)
{
    if (std::optional<int> twips = AbsoluteLengthToTwips(text))
        return *twips;
    if (!text.empty() && text.back() == L'%')
        return CutToInt(-(ReadNumber(text.substr(0, text.size() - 1)) + 0.5));
    return CutToTwips(ReadNumber(text) * kTwipsPerPixel);
}

int CssFontSizeToTwips(std::wstring_view text)
{
    if (std::optional<int> twips = AbsoluteLengthToTwips(text))
        return *twips;
    if (text.size() >= 2)
    {
        const std::wstring_view unit = text.substr(text.size() - 2);
        const double v = ReadNumber(text.substr(0, text.size() - 2));
        // Sizes relative to the font are common in pages; without these units "2em" would be read as 2 pixels.
        if (EqualsNoCase(unit, L"em"))
            return CutToTwips(v * kTwipsPerEm);
        if (EqualsNoCase(unit, L"ex"))
            return CutToTwips(v * kTwipsPerEx);
    }
    // Cut in twips, not whole pixels, like the lengths above, so a size between pixels (90% is 14.4) keeps its part.
    if (!text.empty() && text.back() == L'%')
        return CutToTwips(ReadNumber(text.substr(0, text.size() - 1)) * kPixelsPerFontPercent * kTwipsPerPixel);
    struct Keyword
    {
        const wchar_t* name;
        int twips;
    };
    static constexpr Keyword kKeywords[] = {
        {L"xx-small", 160}, {L"x-small", 200}, {L"small", 240},    {L"medium", 280},
        {L"large", 360},    {L"x-large", 480}, {L"xx-large", 720},
    };
    for (const Keyword& keyword : kKeywords)
        if (EqualsNoCase(text, keyword.name))
            return keyword.twips;
    const int twips = CutToTwips(ReadNumber(text) * kTwipsPerPixel);
    return twips < 1 ? GetEditorState().defaultFontSize * kTwipsPerPoint : twips;
}

CssLength ParseCssLengthUnit(std::wstring_view text)
{
    CssLength result;
    std::wstring value(Trimmed(text));
    if (value.empty())
        return result;
    const bool negative = value[0] == L'-';
    if (negative)
        value.erase(0, 1);
    if (!value.empty() && IsAsciiDigit(value[0]))
        result.hasNumber = true;
    else if (value.size() > 1 && value[0] == L'.' && IsAsciiDigit(value[1]))
    {
        value.insert(0, 1, L'0');
        result.hasNumber = true;
    }
    std::wstring_view rest = value;
    if (result.hasNumber)
    {
        result.value = ReadNumber(value, &rest);
        rest = Trimmed(rest, L" \t\r\n");
    }
    if (rest.empty())
    {
        result.unit = result.hasNumber ? CssLengthUnit::Number : CssLengthUnit::Other;
        result.exact = result.hasNumber;
    }
    else
    {
        struct UnitName
        {
            const wchar_t* name;
            CssLengthUnit unit;
        };
        static constexpr UnitName kUnits[] = {
            {L"px", CssLengthUnit::Px}, {L"pt", CssLengthUnit::Pt}, {L"pc", CssLengthUnit::Pc},
            {L"mm", CssLengthUnit::Mm}, {L"cm", CssLengthUnit::Cm}, {L"in", CssLengthUnit::In},
            {L"em", CssLengthUnit::Em}, {L"ex", CssLengthUnit::Ex},
        };
        result.unit = CssLengthUnit::Other;
        for (const UnitName& entry : kUnits)
            if (StartsWithNoCase(rest, entry.name))
            {
                result.unit = entry.unit;
                result.exact = rest.size() == 2;
            }
        if (result.unit == CssLengthUnit::Other && rest[0] == L'%')
        {
            result.unit = CssLengthUnit::Percent;
            result.exact = rest.size() == 1;
        }
    }
    if (negative)
        result.value = -result.value;
    return result;
}

int CssUnitToTwips(double value, CssLengthUnit unit)
{
    if (value == 0)
        return 0;
    double factor = kTwipsPerPixel;
    switch (unit)
    {
    case CssLengthUnit::Pt: factor = kCssTwipsPerPt; break;
    case CssLengthUnit::Pc:
    case CssLengthUnit::Em: factor = kTwipsPerPica; break;
    case CssLengthUnit::Mm: factor = kTwipsPerMillimetre; break;
    case CssLengthUnit::Cm: factor = kTwipsPerCentimetre; break;
    case CssLengthUnit::In: factor = kCssTwipsPerInch; break;
    case CssLengthUnit::Ex: factor = kTwipsPerEx; break;
    default: break;
    }
    return CutToTwips(value * factor);
}

int ParseCssBoxSides(std::wstring_view text, CssBoxSides& sides)
{
    constexpr size_t kMaxValues = 4;
    std::vector<std::pair<double, CssLengthUnit>> pairs;
    bool pending = false;
    bool stopped = false;
    size_t at = 0;
    bool first = true;
    while (at < text.size())
    {
        const size_t start = text.find_first_not_of(L" \t\r\n", at);
        if (start == std::wstring_view::npos)
            break;
        size_t end = text.find_first_of(L" \t\r\n", start);
        if (end == std::wstring_view::npos)
            end = text.size();
        at = end;
        const CssLength token = ParseCssLengthUnit(text.substr(start, end - start));
        if (!token.hasNumber)
        {
            if (first)
            {
                stopped = true;
                break;
            }
            if (pending)
            {
                pairs.back().second = ParseCssLengthUnit(L"1" + std::wstring(text.substr(start, end - start))).unit;
                pending = false;
                continue;
            }
        }
        first = false;
        if (pairs.size() == kMaxValues)
        {
            stopped = true;
            break;
        }
        pairs.emplace_back(token.value, token.unit);
        pending = token.unit == CssLengthUnit::Number;
        if (!token.exact)
        {
            stopped = true;
            break;
        }
    }
    std::vector<int> twips;
    for (const auto& [value, unit] : pairs)
        twips.push_back(CssUnitToTwips(value, unit));
    switch (twips.size())
    {
    case 0: sides = {}; break;
    case 1: sides = {twips[0], twips[0], stopped ? 0 : twips[0], twips[0]}; break;
    case 2: sides = {twips[0], twips[1], twips[0], stopped ? 0 : twips[1]}; break;
    case 3: sides = {twips[0], twips[1], twips[2], twips[1]}; break;
    default: sides = {twips[0], twips[1], twips[2], twips[3]}; break;
    }
    return static_cast<int>(twips.size());
}

namespace
{
int UnboundedCoordToTwips(std::wstring_view text, CssPropertyId property, const CssCoordSpace* group)
{
    std::wstring_view unit = text.size() >= 2 ? text.substr(text.size() - 2) : std::wstring_view();
    const bool hasUnit = !unit.empty() && std::iswalpha(unit[0]) && std::iswalpha(unit[1]);
    const double v = ReadNumber(hasUnit ? text.substr(0, text.size() - 2) : text);
    if (hasUnit && !EqualsNoCase(unit, L"px"))
    {
        if (EqualsNoCase(unit, L"pt"))
            return CutToTwips(v * kCssTwipsPerPt);
        if (EqualsNoCase(unit, L"pc"))
            return CutToTwips(v * 12 * kCssTwipsPerPt);
        if (EqualsNoCase(unit, L"mm"))
            return CutToTwips(v * kTwipsPerMillimetre);
        if (EqualsNoCase(unit, L"cm"))
            return CutToTwips(v * 10 * kTwipsPerMillimetre);
        if (EqualsNoCase(unit, L"in"))
            return CutToTwips(v * 25.4 * kTwipsPerMillimetre);
    }
    if (group)
    {
        const double width = std::max(group->width, 0);
        const double height = std::max(group->height, 0);
        // A coordinate size of 0 leaves the value unscaled.
        const double scaleX = group->coordWidth != 0 ? width / group->coordWidth : 1;
        const double scaleY = group->coordHeight != 0 ? height / group->coordHeight : 1;
        switch (property)
        {
        case CssPropertyId::Height:
        case CssPropertyId::MarginTop: return CutToInt(v * scaleY);
        case CssPropertyId::Width:
        case CssPropertyId::MarginLeft: return CutToInt(v * scaleX);
        case CssPropertyId::Left: return CutToInt((v - group->originX) * scaleX + group->left);
        case CssPropertyId::Top: return CutToInt((v - group->originY) * scaleY + group->top);
        case CssPropertyId::Margin: return 0;
        default: break;
        }
    }
    return CutToTwips(static_cast<double>(CutToInt(v)) * kTwipsPerPixel);
}
} // namespace

int CssCoordToTwips(std::wstring_view text, CssPropertyId property, const CssCoordSpace* group)
{
    return std::clamp(UnboundedCoordToTwips(text, property, group), -kFarthestCoordTwips, kFarthestCoordTwips);
}

bool IsCssBorderStyle(std::wstring_view text)
{
    static constexpr const wchar_t* kStyles[] = {L"none",   L"dotted", L"dashed", L"solid", L"double",
                                                 L"groove", L"ridge",  L"inset",  L"outset"};
    return std::any_of(std::begin(kStyles), std::end(kStyles), [&](const wchar_t* s) { return EqualsNoCase(text, s); });
}

BorderLineStyle CssBorderStyleToLineStyle(std::wstring_view text)
{
    if (EqualsNoCase(text, L"dashed"))
        return BorderLineStyle::Dashed;
    if (EqualsNoCase(text, L"dotted"))
        return BorderLineStyle::Dotted;
    if (EqualsNoCase(text, L"double"))
        return BorderLineStyle::Double;
    if (EqualsNoCase(text, L"none"))
        return BorderLineStyle::None;
    return BorderLineStyle::Solid;
}

bool ContainsHangulSyllable(std::wstring_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](wchar_t c) { return c > kFirstHangulSyllable && c < kLastHangulSyllable; });
}

bool IsCssBoldWeight(std::wstring_view weight)
{
    static constexpr const wchar_t* kBold[] = {L"bold", L"600", L"700", L"800", L"900"};
    return std::any_of(std::begin(kBold), std::end(kBold), [&](const wchar_t* s) { return EqualsNoCase(weight, s); });
}

bool SplitCssFontShorthand(std::wstring_view text, CssFontShorthand& parts)
{
    std::vector<std::wstring_view> tokens;
    for (std::wstring_view token : SplitCssList(text, L' '))
        if (std::wstring_view trimmed = Trimmed(token); !trimmed.empty())
            tokens.push_back(trimmed);
    static constexpr const wchar_t* kWeights[] = {L"normal", L"bold", L"bolder", L"lighter", L"100", L"200", L"300",
                                                  L"400",    L"500",  L"600",    L"700",     L"800", L"900"};
    static constexpr const wchar_t* kSizes[] = {L"xx-small", L"x-small",  L"small",  L"medium", L"large",
                                                L"x-large",  L"xx-large", L"larger", L"smaller"};
    size_t index = 0;
    for (; index < tokens.size(); ++index)
    {
        const std::wstring_view token = tokens[index];
        auto isOneOf = [&](auto& words) {
            return std::any_of(std::begin(words), std::end(words),
                               [&](const wchar_t* w) { return EqualsNoCase(token, w); });
        };
        if (EqualsNoCase(token, L"italic") || EqualsNoCase(token, L"oblique"))
            parts.style = token;
        else if (EqualsNoCase(token, L"small-caps"))
            parts.variant = token;
        else if (isOneOf(kWeights))
            parts.weight = token;
        else
        {
            const bool sizeWord = std::any_of(std::begin(kSizes), std::end(kSizes),
                                              [&](const wchar_t* w) { return StartsWithNoCase(token, w); });
            if (!sizeWord && token.find(L'/') == std::wstring_view::npos && CssFontSizeToTwips(token) == 0)
                return false;
            break;
        }
    }
    int state = 0;
    for (; index < tokens.size(); ++index)
    {
        const std::wstring_view token = tokens[index];
        const size_t slash = token.find(L'/');
        switch (state)
        {
        case 0:
            if (slash == 0)
                return false;
            if (slash == std::wstring_view::npos)
            {
                parts.size = token;
                state = 1;
            }
            else
            {
                parts.size = token.substr(0, slash);
                parts.lineHeight = token.substr(slash + 1);
                state = 3;
            }
            break;
        case 1:
            if (slash == std::wstring_view::npos)
            {
                parts.family = token;
                state = 3;
            }
            else if (token == L"/")
                state = 2;
            else if (slash == 0)
            {
                parts.lineHeight = token.substr(1);
                state = 3;
            }
            else
                return false;
            break;
        case 2:
            parts.lineHeight = token;
            state = 3;
            break;
        default:
            if (!parts.family.IsEmpty())
                parts.family += L' ';
            parts.family += token;
            break;
        }
    }
    return true;
}

std::vector<std::wstring_view> SplitCssList(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::wstring_view::npos)
            end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::optional<UnderlineShape> CssUnderlineShape(std::wstring_view word)
{
    static constexpr std::pair<std::wstring_view, UnderlineShape> kStyles[] = {
        {L"solid", UnderlineShape::Solid},   {L"wavy", UnderlineShape::Solid},    {L"dashed", UnderlineShape::Dashed},
        {L"dotted", UnderlineShape::Dotted}, {L"double", UnderlineShape::Double},
    };
    for (const auto& [name, shape] : kStyles)
        if (EqualsNoCase(word, name))
            return shape;
    return std::nullopt;
}

std::wstring_view CssUnderlineStyle(UnderlineShape shape)
{
    switch (shape)
    {
    case UnderlineShape::Dashed: return L"dashed";
    case UnderlineShape::Dotted: return L"dotted";
    case UnderlineShape::Double:
    case UnderlineShape::Triple: return L"double";
    case UnderlineShape::Solid: break;
    }
    return {};
}

std::vector<std::wstring_view> CssWords(std::wstring_view value)
{
    std::vector<std::wstring_view> words;
    for (std::wstring_view word : SplitCssList(value, L' '))
        if (!word.empty())
            words.push_back(word);
    return words;
}

COLORREF HtmlColorOf(std::wstring_view text)
{
    return ParseHtmlColor(std::wstring(text).c_str());
}

bool SplitCssDeclaration(std::wstring_view part, CString& name, CString& value)
{
    const size_t colon = part.find(L':');
    if (colon == std::wstring_view::npos)
        return false;
    name = ToLower(Trimmed(part.substr(0, colon)));
    value = ToLower(Trimmed(part.substr(colon + 1), L" \"\r\n"));
    return true;
}
