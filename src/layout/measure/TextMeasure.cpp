#include "layout/measure/TextMeasure.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "layout/LayoutState.h"
#include "layout/notes/NoteMark.h"
#include "model/page/NoteSettings.h"
#include "model/page/PageArray.h"
#include "model/util/CharCodes.h"
#include "model/util/DateText.h"

namespace
{
constexpr wchar_t kIdeographicComma = 0x3001;
constexpr wchar_t kIdeographicFullStop = 0x3002;
constexpr wchar_t kMiddleDot = 0x00B7;
constexpr int kNaturalWidthRatio = 100;
constexpr int kLargestRomanNumber = 3999;

bool IsAsciiDigit(wchar_t code)
{
    return code >= L'0' && code <= L'9';
}

int ApplyWidthRatio(int width, const CCharFormat& format)
{
    if (format.widthRatio == 0 || format.widthRatio == kNaturalWidthRatio)
        return width;
    return static_cast<uint16_t>(static_cast<int>(format.widthRatio * 0.01 * width));
}

FontChoice GetLatinFont(const CCharFormat& format)
{
    return {format.latinFont, std::max<int>(format.latinSize, kMinFontSize), format.attributes, format.widthRatio};
}

FontChoice GetWideFont(const CCharFormat& format)
{
    return {format.wideFont, std::max<int>(format.wideSize, kMinFontSize), format.attributes, format.widthRatio};
}

// A ".doc" that balances the widths of its scripts sets its blanks at half the wide size in East Asian text only; a
// blank among words of an alphabet takes the Latin face's own width, as that face draws it there. HWP sets every
// blank at half the size unless the text asks for the face's own.
bool IsHalfWidthSpace(const CTavoWordDoc& doc, const CCharFormat& format, const CCharCellArray* cells, int index)
{
    if (doc.HasFlag(DF_FROM_WORD))
        return doc.HasFlag(DF_HALF_WIDTH_SPACES) && (!cells || cells->IsInEastAsianText(index));
    if (doc.HasFlag(DF_FROM_HWP))
        return !format.backgroundFlags.Has(BackgroundFlag::UseFontSpace);
    return !cells || cells->IsBetweenCjk(index);
}

// The resolution that text is measured at: the view's, else the screen's.
int GetMeasuringDpi(CTavoWordDoc& doc)
{
    if (const int dpi = doc.GetEngine().GetDpiX(); dpi > 0)
        return dpi;
    static const int screenDpi = CClientDC().GetDeviceCaps(LOGPIXELSX);
    return screenDpi;
}

// A character is as wide as the screen draws it: in web layout at the view's zoom, in page layout at full size. Text
// drawn with each glyph on its layout position then reads as the font spaces it, at least at full size; the widths of
// a font of the layout's own size in twips would differ from the glyphs that the screen draws by up to a pixel each.
int MeasureWithFont(CTavoWordDoc& doc, FontChoice font, wchar_t code)
{
    const int dpi = GetMeasuringDpi(doc);
    const int zoom = doc.IsWebLayout() ? doc.GetEngine().GetZoom() : kFullZoom;
    font.size = std::max(TwipsToPixels(font.size, dpi, zoom), 1);
    return PixelsToTwips(GetCharAdvance(doc, font, code, FontLinking::On), dpi, zoom);
}

int MeasureNoteMark(CTavoWordDoc& doc, const CCharFormat& format, const CCharCell& cell)
{
    FontChoice font = GetLatinFont(format);
    if (IsNoteMarkSuperscript(doc, cell))
        font.attributes |= CharAttr::Superscript;
    return MeasureStringWidth(doc, FormatNoteMark(doc, cell.code, format.flags), font);
}
} // namespace

int GetCharWidthTwips(CTavoWordDoc& doc, const CCharFormat& format, wchar_t code, const CCharCellArray* cells,
                      int index)
{
    if (code >= kTabCode && code <= kHorizontalRuleCode)
        return code == kHorizontalRuleCode ? kHorizontalRuleWidth : 0;
    if (code == kOptionalHyphenCode)
        return 0;

    const FontChoice wide = GetWideFont(format);
    if (code == kSpaceCode && IsHalfWidthSpace(doc, format, cells, index))
        return ApplyWidthRatio(wide.size / 2, format);
    if (IsSetInLatinFont(code))
        return MeasureWithFont(doc, GetLatinFont(format), code);
    if (!IsSetInFullWidthCell(doc, code))
        return MeasureWithFont(doc, wide, code);
    return ApplyWidthRatio(format.attributes.HasAny(CharAttr::Script) ? wide.size / 2 : wide.size, format);
}

bool IsSetInFullWidthCell(const CTavoWordDoc& doc, wchar_t code)
{
    return !doc.IsWebLayout() && (IsHangul(code) || IsIdeograph(code));
}

int MeasureCellWidth(CTavoWordDoc& doc, const CCharCell& cell, bool across, const CCharCellArray* cells, int index)
{
    const CCharFormat& format = doc.GetCharFormats().GetAt(cell.formatIndex);
    if (IsSpecialChar(format))
        return GetSpecialCharWidth(doc, format, cell);
    if (format.IsText())
        return GetCharWidthTwips(doc, format, cell.code, cells, index);
    if (format.kind == CellKind::NoteMark && !format.flags.IsEmpty())
        return MeasureNoteMark(doc, format, cell);

    const CFrame* object = format.kind == CellKind::Anchor ? cell.GetObjectFrame(doc) : nullptr;
    if (!object || object->IsFloating())
        return 0;
    return across ? object->GetOuterHeight() : object->GetOuterWidth();
}

bool IsSpecialChar(const CCharFormat& format)
{
    return format.kind == CellKind::Character && format.flags.HasAny(CellFlag::PageNumber | CellFlag::DateTime);
}

CString GetSpecialCharText(CTavoWordDoc& doc, const CCharFormat& format, const CCharCell& cell)
{
    return format.flags.Has(CellFlag::PageNumber) ? FormatPageNumberText(doc, g_nLayoutPageNumber, cell.code)
                                                  : FormatDateCell(format);
}

int GetSpecialCharWidth(CTavoWordDoc& doc, const CCharFormat& format, const CCharCell& cell)
{
    return MeasureStringWidth(doc, GetSpecialCharText(doc, format, cell), GetWideFont(format));
}

int MeasureStringWidth(CTavoWordDoc& doc, std::wstring_view text, const FontChoice& font)
{
    int width = 0;
    for (const wchar_t code : text)
        width += GetCharAdvance(doc, font, code, FontLinking::Off);
    return width;
}

CString FormatPageNumberText(CTavoWordDoc& doc, int pageNumber, wchar_t code)
{
    if (doc.IsMasterPageView())
        return L"#";
    if (code == kPageCountCode)
        return std::to_wstring(doc.GetActivePages().GetCount());

    const int number = doc.GetDisplayPageNumber(pageNumber);
    if (code == kUpperRomanPageCode)
        return FormatRomanNumeral(number);
    return code == kLowerRomanPageCode ? FormatRomanNumeral(number).MakeLower() : CString(std::to_wstring(number));
}

CString FormatRomanNumeral(int number)
{
    constexpr std::pair<int, const wchar_t*> kNumerals[] = {
        {1000, L"M"}, {900, L"CM"}, {500, L"D"}, {400, L"CD"}, {100, L"C"}, {90, L"XC"}, {50, L"L"},
        {40, L"XL"},  {10, L"X"},   {9, L"IX"},  {5, L"V"},    {4, L"IV"},  {1, L"I"}};
    if (number <= 0)
        return L"0";

    CString text;
    number = std::min(number, kLargestRomanNumber);
    for (const auto& [value, letters] : kNumerals)
    {
        for (; number >= value; number -= value)
            text += letters;
    }
    return text;
}

wchar_t GetVerticalForm(wchar_t code, wchar_t previous)
{
    if (code == L'.')
        return IsAsciiDigit(previous) ? kMiddleDot : kIdeographicFullStop;
    return code == L',' ? kIdeographicComma : code;
}

bool IsPairedInVertical(wchar_t code, Flags<VerticalTextFlag> verticalFlags)
{
    const bool letterOrDigit = IsAsciiDigit(code) || (code >= L'A' && code <= L'Z') || (code >= L'a' && code <= L'z');
    return letterOrDigit && verticalFlags.Has(VerticalTextFlag::PairLatin) &&
           !verticalFlags.Has(VerticalTextFlag::Sideways);
}

bool IsNoteMarkSuperscript(CTavoWordDoc& doc, const CCharCell& cell)
{
    const CellFlags flags = cell.GetFlags(doc.GetCharFormats());
    if (flags == CellFlag::FootnoteNumber)
        return doc.GetNoteSettings().GetFootnotes().superscript;
    if (flags == CellFlag::EndnoteNumber)
        return doc.GetNoteSettings().GetEndnotes().superscript;
    return flags == CellFlag::FootnoteRef || flags == CellFlag::EndnoteRef;
}
