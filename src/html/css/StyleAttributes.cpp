#include "html/css/StyleAttributes.h"

#include "html/css/CssRules.h"
#include "html/reader/HtmlFontRun.h"
#include "html/reader/HtmlParagraph.h"
#include "html/tables/HtmlTable.h"
#include "html/tree/HtmlElement.h"
#include "html/tree/HtmlUnits.h"
#include "html/writer/HtmlImage.h"
#include "model/format/CharFormat.h"

namespace
{
constexpr int kMediumTwips = 240;
constexpr int kPercent = 100;
constexpr int kExPercent = 50; // an ex is half an em
constexpr double kPointsPerHundredthEm = 0.12;

using Kind = HtmlElementKind;

bool IsOneOf(const CHtmlElement& element, std::initializer_list<Kind> kinds)
{
    return std::any_of(kinds.begin(), kinds.end(), [&](Kind kind) { return element.IsKind(kind); });
}

COLORREF FirstColorWord(std::wstring_view value)
{
    for (std::wstring_view word : CssWords(value))
        if (const COLORREF color = HtmlColorOf(word); color != kNoColor)
            return color;
    return kNoColor;
}

void Override(CHtmlElement& element, CharFormatMask bit)
{
    element.hasOverrides = true;
    element.overrideMask |= static_cast<std::uint32_t>(bit);
}

CHtmlFontRun* AsFontRun(CHtmlElement& element)
{
    return element.IsKind(Kind::FontRun) ? static_cast<CHtmlFontRun*>(&element) : nullptr;
}

CHtmlParagraph* AsParagraph(CHtmlElement& element)
{
    return element.IsKind(Kind::Paragraph) ? static_cast<CHtmlParagraph*>(&element) : nullptr;
}

CHtmlTable* AsTable(CHtmlElement& element)
{
    return element.IsKind(Kind::Table) ? static_cast<CHtmlTable*>(&element) : nullptr;
}

CHtmlTableCell* AsCell(CHtmlElement& element)
{
    return element.IsKind(Kind::TableCell) ? static_cast<CHtmlTableCell*>(&element) : nullptr;
}

// The cell's own border fields go left, right, bottom, top.
int CellBorderIndex(CssSide side)
{
    return CellBorderColorIndex(side);
}

// The cell's paddings go left, right, top, bottom.
int CellPaddingIndex(CssSide side)
{
    switch (side)
    {
    case CssSide::Left: return 0;
    case CssSide::Right: return 1;
    case CssSide::Top: return 2;
    default: return 3;
    }
}

std::uint8_t ParagraphSideBit(CssSide side)
{
    switch (side)
    {
    case CssSide::Top: return 0x1;
    case CssSide::Bottom: return 0x2;
    case CssSide::Left: return 0x4;
    default: return 0x8;
    }
}

// The words of a border value into a paragraph's one border.
void ReadParagraphBorder(CHtmlParagraph& paragraph, std::wstring_view value)
{
    bool styleSeen = false;
    bool widthSeen = false;
    for (std::wstring_view word : CssWords(value))
    {
        if (!styleSeen && IsCssBorderStyle(word))
        {
            paragraph.borderStyle = static_cast<std::uint8_t>(CssBorderStyleToLineStyle(word));
            styleSeen = true;
        }
        else if (!widthSeen && IsAsciiDigit(word[0]))
        {
            paragraph.borderWidth = CssLengthToTwips(word);
            widthSeen = true;
        }
        else
            paragraph.borderColor = HtmlColorOf(word);
    }
}

// The same words for a picture, whose border width is in pixels.
void ReadImageBorder(CHtmlImage& image, std::wstring_view value)
{
    bool styleSeen = false;
    bool widthSeen = false;
    for (std::wstring_view word : CssWords(value))
    {
        if (!styleSeen && IsCssBorderStyle(word))
        {
            image.borderStyle = static_cast<std::uint8_t>(CssBorderStyleToLineStyle(word));
            styleSeen = true;
        }
        else if (!widthSeen && IsAsciiDigit(word[0]))
        {
            image.border = TwipsToPixels(CssLengthToTwips(word));
            widthSeen = true;
        }
        else
            image.borderColor = HtmlColorOf(word);
    }
}

void ReadCellSideBorder(CHtmlTableCell& cell, CssSide side, std::wstring_view value)
{
    cell.box.SetBorderSide(side, value);
    const int index = CellBorderIndex(side);
    if (value == L"none")
    {
        cell.borderColors[index] = kNoColor;
        return;
    }
    for (std::wstring_view word : CssWords(value))
    {
        if (word == L"none")
        {
            cell.borderColors[index] = kNoColor;
            break;
        }
        if (word[0] == L'#')
            cell.borderColors[index] = HtmlColorOf(word);
        else if (IsAsciiDigit(word[0]))
            cell.borderWidths[index] = CssLengthToTwips(word);
    }
}

void SetFontOverride(CTavoWordDoc* document, CHtmlElement& element, std::wstring_view value)
{
    if (!document)
        return;
    CString name;
    const std::optional<int> font = ChooseCssFontFamily(*document, value, &name);
    if (!font)
        return;
    element.hasOverrides = true;
    if (!(element.overrideMask & static_cast<std::uint32_t>(CharFormatMask::WideFont)) || ContainsHangulSyllable(name))
    {
        element.font = *font;
        Override(element, CharFormatMask::WideFont);
    }
}

void SetFontSizeOverride(CHtmlElement& element, std::wstring_view value)
{
    element.size = CssFontSizeToTwips(value);
    Override(element, CharFormatMask::WideSize);
}

void SetLineHeight(CHtmlParagraph& paragraph, std::wstring_view value)
{
    const CssLength length = ParseCssLengthUnit(value);
    if (!length.IsExact())
        return;
    switch (length.unit)
    {
    case CssLengthUnit::Number: paragraph.lineHeight = CutToTwips(length.value * -kPercent); break;
    case CssLengthUnit::Em: paragraph.lineHeight = CutToTwips(length.value * kPercent * kPointsPerHundredthEm); break;
    case CssLengthUnit::Ex: paragraph.lineHeight = CutToTwips(length.value * kExPercent * kPointsPerHundredthEm); break;
    case CssLengthUnit::Percent: paragraph.lineHeight = CutToTwips(length.value * kPointsPerHundredthEm); break;
    default: paragraph.lineHeight = MulDiv(CssUnitToTwips(length.value, length.unit), 1, kTwipsPerPoint); break;
    }
    paragraph.lineHeightUnit = static_cast<int>(length.unit);
    paragraph.lineHeightGiven = true;
}

void SetLetterSpacing(CHtmlFontRun& run, std::wstring_view value)
{
    const CssLength length = ParseCssLengthUnit(value);
    if (!length.IsExact())
        return;
    const bool sized = run.overrideMask & static_cast<std::uint32_t>(CharFormatMask::WideSize);
    const int size = sized ? run.size : kMediumTwips;
    if (size == 0)
        return;
    double percent = 0;
    switch (length.unit)
    {
    case CssLengthUnit::Number: percent = length.value * kCssTwipsPerPixel * kPercent / size; break;
    case CssLengthUnit::Em:
    case CssLengthUnit::Ex: percent = length.value * kPercent; break;
    case CssLengthUnit::Percent: percent = length.value; break;
    default:
        // The writer gives the spacing in whole twips; the nearest percentage is the one it was made from.
        run.letterSpacing =
            CutToInt(std::round(static_cast<double>(CssUnitToTwips(length.value, length.unit)) * kPercent / size));
        return;
    }
    run.letterSpacing = CutToTwips(percent);
}

void SetWordSpacing(CHtmlParagraph& paragraph, std::wstring_view value)
{
    const CssLength length = ParseCssLengthUnit(value);
    const int size = paragraph.fontSize; // points
    const int space = size / 3;
    // Without a normal space there is nothing to compare with.
    if (!length.IsExact() || space == 0)
        return;
    double spacing = 0;
    switch (length.unit)
    {
    case CssLengthUnit::Number: spacing = length.value * kCssTwipsPerPixel; break;
    case CssLengthUnit::Em:
    case CssLengthUnit::Ex: spacing = CutToTwips(size * length.value); break;
    case CssLengthUnit::Percent: spacing = space; break;
    default: spacing = CssUnitToTwips(length.value, length.unit); break;
    }
    const int wanted = std::max(CutToTwips(spacing), 0);
    paragraph.wordSpacing = SaturateTo<int>((std::int64_t(wanted) - space) * kPercent / space);
}

// A width or height through a CSS record: pixels, or a negative percentage; none when unusable.
std::optional<int> ReadExtent(std::wstring_view value, bool height)
{
    CCssStyle style;
    if (!(height ? style.SetHeight(value) : style.SetWidth(value)))
        return std::nullopt;
    const int twips = height ? style.GetHeight() : style.GetWidth();
    if (twips == kHtmlLengthUnset)
        return std::nullopt;
    return twips >= 0 ? TwipsToPixels(twips) : twips;
}

void SetParagraphMargin(CHtmlParagraph& paragraph, CssSide side, int twips)
{
    const int pixels = twips / kCssTwipsPerPixel;
    switch (side)
    {
    case CssSide::Top: paragraph.topMargin = pixels; break;
    case CssSide::Bottom: paragraph.bottomMargin = pixels; break;
    case CssSide::Left: paragraph.leftMargin = pixels; break;
    default: paragraph.rightMargin = pixels; break;
    }
}

void SetTableMargin(CHtmlTable& table, CssSide side, int twips)
{
    switch (side)
    {
    case CssSide::Top: table.margins.top = twips; break;
    case CssSide::Bottom: table.margins.bottom = twips; break;
    case CssSide::Left: table.margins.left = twips; break;
    default: table.margins.right = twips; break;
    }
}

void ApplyFontShorthand(CTavoWordDoc* document, CHtmlElement& element, std::wstring_view value)
{
    CssFontShorthand parts;
    if (!SplitCssFontShorthand(value, parts))
        return;
    if (!parts.size.IsEmpty() && CssFontSizeToTwips(parts.size) != 0)
        SetFontSizeOverride(element, parts.size);
    if (!parts.family.IsEmpty())
        SetFontOverride(document, element, parts.family);
    if (CHtmlFontRun* run = AsFontRun(element))
    {
        if (parts.style == L"italic" || parts.style == L"oblique")
            run->italic = true;
        if (!parts.weight.IsEmpty())
            run->bold = IsCssBoldWeight(parts.weight);
    }
    if (CHtmlParagraph* paragraph = AsParagraph(element); paragraph && !parts.lineHeight.IsEmpty())
        SetLineHeight(*paragraph, parts.lineHeight);
}

void ApplyBackground(CHtmlElement& element, COLORREF color)
{
    if (CHtmlFontRun* run = AsFontRun(element))
        run->backColor = color;
    else if (CHtmlParagraph* paragraph = AsParagraph(element))
        paragraph->backgroundColor = color;
    else if (CHtmlTableCell* cell = AsCell(element))
        cell->bgcolor = color;
    else if (IsOneOf(element, {Kind::DivLayer, Kind::SpanLayer, Kind::Hyperlink}))
    {
        element.background = static_cast<int>(color);
        Override(element, CharFormatMask::BackColor);
    }
}

void ApplyDeclaration(CTavoWordDoc* document, CHtmlElement& element, CssPropertyId id, const CString& value)
{
    CHtmlFontRun* run = AsFontRun(element);
    CHtmlParagraph* paragraph = AsParagraph(element);
    CHtmlTable* table = AsTable(element);
    CHtmlTableCell* cell = AsCell(element);
    CHtmlImage* image = element.IsKind(Kind::Image) ? static_cast<CHtmlImage*>(&element) : nullptr;
    switch (id)
    {
    case CssPropertyId::Background:
        if (const COLORREF color = FirstColorWord(value); color != kNoColor)
            ApplyBackground(element, color);
        break;
    case CssPropertyId::BackgroundColor: ApplyBackground(element, HtmlColorOf(value)); break;
    case CssPropertyId::Color:
        if (run)
            run->textColor = HtmlColorOf(value);
        else if (IsOneOf(element, {Kind::TableCell, Kind::Paragraph, Kind::DivLayer, Kind::SpanLayer, Kind::Hyperlink}))
        {
            element.color = static_cast<int>(HtmlColorOf(value));
            Override(element, CharFormatMask::TextColor);
        }
        break;
    case CssPropertyId::Display: element.hidden = value == L"none" ? 1 : 0; break;
    case CssPropertyId::Visibility: element.hidden = value == L"hidden" ? 1 : 0; break;
    case CssPropertyId::Font: ApplyFontShorthand(document, element, value); break;
    case CssPropertyId::FontFamily:
    case CssPropertyId::MsoHansiFontFamily: SetFontOverride(document, element, value); break;
    case CssPropertyId::FontSize: SetFontSizeOverride(element, value); break;
    case CssPropertyId::FontStyle:
        if (run && (value == L"italic" || value == L"oblique"))
            run->italic = true;
        break;
    case CssPropertyId::FontWeight:
        if (run)
            run->bold = IsCssBoldWeight(value);
        // Only a bold weight marks a cell bold: marking it for any value would make "font-weight:normal" bold.
        else if ((cell || element.IsKind(Kind::Hyperlink)) && IsCssBoldWeight(value))
            Override(element, CharFormatMask::Bold);
        break;
    case CssPropertyId::TextDecoration:
        // The value may name several lines at once: "underline line-through".
        for (const std::wstring_view word : run ? CssWords(value) : std::vector<std::wstring_view>())
        {
            if (word == L"underline")
                run->underline = true;
            else if (word == L"line-through")
                run->strike = true;
            else if (const std::optional<UnderlineShape> shape = CssUnderlineShape(word))
                run->underlineShape = *shape;
        }
        break;
    case CssPropertyId::TextDecorationStyle:
        if (const std::optional<UnderlineShape> shape = CssUnderlineShape(value); run && shape)
            run->underlineShape = *shape;
        break;
    case CssPropertyId::LetterSpacing:
        if (run)
            SetLetterSpacing(*run, value);
        break;
    case CssPropertyId::LineHeight:
        if (paragraph)
            SetLineHeight(*paragraph, value);
        break;
    case CssPropertyId::Margin:
        if (paragraph || table)
        {
            CssBoxSides sides;
            ParseCssBoxSides(value, sides);
            const std::pair<CssSide, int> values[] = {{CssSide::Top, sides.top},
                                                      {CssSide::Right, sides.right},
                                                      {CssSide::Bottom, sides.bottom},
                                                      {CssSide::Left, sides.left}};
            for (const auto& [side, twips] : values)
                paragraph ? SetParagraphMargin(*paragraph, side, twips) : SetTableMargin(*table, side, twips);
        }
        break;
    case CssPropertyId::MarginTop:
    case CssPropertyId::MarginBottom:
    case CssPropertyId::MarginLeft:
    case CssPropertyId::MarginRight:
        if (paragraph)
            SetParagraphMargin(*paragraph, CssSideOf(id), CssLengthToTwips(value));
        else if (table)
            SetTableMargin(*table, CssSideOf(id), CssLengthToTwips(value));
        break;
    case CssPropertyId::Padding:
        if (cell)
        {
            CssBoxSides sides;
            ParseCssBoxSides(value, sides);
            cell->paddings = {sides.left, sides.right, sides.top, sides.bottom};
            cell->paddingGiven = true;
        }
        break;
    case CssPropertyId::PaddingTop:
    case CssPropertyId::PaddingRight:
    case CssPropertyId::PaddingBottom:
    case CssPropertyId::PaddingLeft:
        if (cell)
        {
            const CssLength length = ParseCssLengthUnit(value);
            cell->paddings[CellPaddingIndex(CssSideOf(id))] = CssUnitToTwips(length.value, length.unit);
            cell->paddingGiven = true;
        }
        break;
    case CssPropertyId::TextAlign:
        if (paragraph)
            paragraph->SetAlign(value.c_str());
        else if (cell)
            cell->align = ParseAlign(value.c_str(), -1);
        break;
    case CssPropertyId::TextIndent:
        if (paragraph)
            paragraph->textIndent = CssLengthToTwips(value) / kCssTwipsPerPixel;
        break;
    case CssPropertyId::WordSpacing:
        if (paragraph)
            SetWordSpacing(*paragraph, value);
        break;
    case CssPropertyId::Height:
        if (const std::optional<int> pixels = ReadExtent(value, true))
        {
            if (element.IsKind(Kind::TableRow))
                static_cast<CHtmlTableRow&>(element).height = *pixels;
            else if (cell)
                cell->height = *pixels;
            else if (table)
                table->height = *pixels;
            // Pages size pictures by a width and height in their style as often as by attributes; ignoring them would
            // show the pictures at their natural size.
            else if (image)
                image->height = *pixels;
        }
        break;
    case CssPropertyId::Width:
        if (const std::optional<int> pixels = ReadExtent(value, false))
        {
            if (cell)
                cell->width = *pixels;
            else if (table)
                table->width = *pixels;
            else if (image)
                image->width = *pixels;
        }
        break;
    case CssPropertyId::Border:
        if (paragraph)
        {
            paragraph->borderSides = 0xF;
            ReadParagraphBorder(*paragraph, value);
        }
        else if (image)
            ReadImageBorder(*image, value);
        else if (table)
            table->box.SetBorder(value);
        else if (cell)
            cell->box.SetBorder(value);
        break;
    case CssPropertyId::BorderTop:
    case CssPropertyId::BorderRight:
    case CssPropertyId::BorderBottom:
    case CssPropertyId::BorderLeft:
        if (paragraph)
        {
            paragraph->borderSides |= ParagraphSideBit(CssSideOf(id));
            ReadParagraphBorder(*paragraph, value);
        }
        else if (image)
        {
            if (id == CssPropertyId::BorderTop)
                ReadImageBorder(*image, value);
        }
        else if (table)
            table->box.SetBorderSide(CssSideOf(id), value);
        else if (cell)
            ReadCellSideBorder(*cell, CssSideOf(id), value);
        break;
    case CssPropertyId::BorderTopColor:
    case CssPropertyId::BorderRightColor:
    case CssPropertyId::BorderBottomColor:
    case CssPropertyId::BorderLeftColor:
        if (table)
            table->box.SetSideColor(CssSideOf(id), value);
        else if (cell)
        {
            cell->box.SetSideColor(CssSideOf(id), value);
            cell->borderColors[CellBorderIndex(CssSideOf(id))] = HtmlColorOf(value);
        }
        break;
    case CssPropertyId::BorderTopStyle:
    case CssPropertyId::BorderRightStyle:
    case CssPropertyId::BorderBottomStyle:
    case CssPropertyId::BorderLeftStyle:
    case CssPropertyId::BorderTopWidth:
    case CssPropertyId::BorderRightWidth:
    case CssPropertyId::BorderBottomWidth:
    case CssPropertyId::BorderLeftWidth:
    case CssPropertyId::BorderColor:
    case CssPropertyId::BorderStyle:
    case CssPropertyId::BorderWidth:
    {
        CCssBox* box = table ? &table->box : (cell ? &cell->box : nullptr);
        if (!box)
            break;
        if (id == CssPropertyId::BorderColor)
            box->SetBorderColors(value);
        else if (id == CssPropertyId::BorderStyle)
            box->SetBorderStyles(value);
        else if (id == CssPropertyId::BorderWidth)
            box->SetBorderWidths(value);
        else if (id == CssPropertyId::BorderTopStyle || id == CssPropertyId::BorderRightStyle ||
                 id == CssPropertyId::BorderBottomStyle || id == CssPropertyId::BorderLeftStyle)
            box->SetSideStyle(CssSideOf(id), value);
        else
            box->SetSideWidth(CssSideOf(id), value);
        break;
    }
    default: break; // bottom, float, left, list-style-type, position, right, top, underbasic, vertical-align, z-index
    }
}
} // namespace

void ParseStyleDeclarations(CTavoWordDoc* document, CHtmlElement* element, const wchar_t* text)
{
    if (!text || !element)
        return;
    for (std::wstring_view part : SplitCssList(text, L';'))
    {
        CString name;
        CString value;
        if (!SplitCssDeclaration(part, name, value) || value.IsEmpty())
            continue;
        if (const CssPropertyId id = FindCssProperty(name); id != CssPropertyId::None)
            ApplyDeclaration(document, *element, id, value);
    }
}

void CHtmlElement::ApplyStyleAttribute(CTavoWordDoc* document, const wchar_t* text)
{
    ParseStyleDeclarations(document, this, text);
}

CCssStyle& CHtmlElement::GetStyle()
{
    if (!m_style)
        m_style.reset(new CCssStyle);
    return *m_style;
}

void CCssStyleDeleter::operator()(CCssStyle* style) const
{
    delete style;
}
