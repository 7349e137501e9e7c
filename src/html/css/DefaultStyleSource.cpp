#include "html/css/DefaultStyleSource.h"

#include "document/EditorState.h"

namespace
{
constexpr double kPointsPerEm = 0.12; // hundredths of an em to points, with 1em as 12 pt

void ApplyDefaultDeclaration(CssPropertyId id, const CString& value)
{
    CEditorState& state = GetEditorState();
    switch (id)
    {
    case CssPropertyId::FontFamily:
    case CssPropertyId::MsoHansiFontFamily: state.defaultFontName = value; break;
    case CssPropertyId::FontSize:
    {
        // A size of no points would leave every later size and line height relative to nothing.
        const int points = MulDiv(CssFontSizeToTwips(value), 1, kTwipsPerPoint);
        if (points > 0)
            state.defaultFontSize = points;
        break;
    }
    case CssPropertyId::LineHeight:
    {
        const CssLength length = ParseCssLengthUnit(value);
        if (!length.IsExact())
            break;
        CDefaultLineSpacing& spacing = DefaultLineSpacing();
        switch (length.unit)
        {
        case CssLengthUnit::Number:
            spacing.kind = CDefaultLineSpacing::Kind::Percent;
            spacing.value = CutToTwips(length.value * 100);
            break;
        case CssLengthUnit::Em:
        case CssLengthUnit::Ex:
        case CssLengthUnit::Percent:
        {
            const double scale = length.unit == CssLengthUnit::Em ? 100 : (length.unit == CssLengthUnit::Ex ? 50 : 1);
            spacing.kind = CDefaultLineSpacing::Kind::FromFontSize;
            spacing.value = CssUnitToTwips(CutToTwips(length.value * scale * kPointsPerEm), CssLengthUnit::Pt);
            break;
        }
        default:
            spacing.kind = CDefaultLineSpacing::Kind::Fixed;
            spacing.value = CssUnitToTwips(length.value, length.unit);
            break;
        }
        spacing.unit = length.unit;
        break;
    }
    case CssPropertyId::Margin:
    {
        CssBoxSides sides;
        ParseCssBoxSides(value, sides);
        DefaultParagraphSpacing().above = sides.top / kCssTwipsPerPixel;
        DefaultParagraphSpacing().below = sides.bottom / kCssTwipsPerPixel;
        break;
    }
    case CssPropertyId::MarginTop: DefaultParagraphSpacing().above = CssLengthToTwips(value) / kCssTwipsPerPixel; break;
    case CssPropertyId::MarginBottom:
        DefaultParagraphSpacing().below = CssLengthToTwips(value) / kCssTwipsPerPixel;
        break;
    default: break;
    }
}
} // namespace

CDefaultLineSpacing& DefaultLineSpacing()
{
    static CDefaultLineSpacing spacing;
    return spacing;
}

CDefaultParagraphSpacing& DefaultParagraphSpacing()
{
    static CDefaultParagraphSpacing spacing;
    return spacing;
}

void ParseDefaultStyleSource(CTavoWordDoc*, const wchar_t* text)
{
    if (!text)
        return;
    const std::wstring_view source(text);
    size_t at = 0;
    while (at < source.size())
    {
        const size_t open = source.find(L'{', at);
        if (open == std::wstring_view::npos)
            break;
        const size_t close = source.find(L'}', open + 1);
        if (close == std::wstring_view::npos)
            break;
        for (std::wstring_view part : SplitCssList(source.substr(open + 1, close - open - 1), L';'))
        {
            CString name;
            CString value;
            if (!SplitCssDeclaration(part, name, value) || value.IsEmpty())
                continue;
            if (const CssPropertyId id = FindCssProperty(name); id != CssPropertyId::None)
                ApplyDefaultDeclaration(id, value);
        }
        at = close + 1;
    }
}
