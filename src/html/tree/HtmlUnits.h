#pragma once

#include "framework/core/String.h"

// Lengths, alignments, colours and border styles as HTML and CSS write them.

// An HTML length that the page does not give.
constexpr int kHtmlLengthUnset = -999999;
// An HTML or CSS pixel.
constexpr int kTwipsPerHtmlPixel = 15;

// The horizontal alignment codes of paragraphs, cells and pictures.
enum class HtmlAlign : int
{
    Left = 0,
    Right = 1,
    Center = 2,
    Justify = 3,
};

// The vertical alignment codes of cells.
enum class HtmlVAlign : int
{
    Top = 0,
    Middle = 1,
    Bottom = 2,
};

// What ParseCssLength found.
enum class CssLengthClass : int
{
    Number = 0,       // no unit: the value is hundredths
    Absolute = 1,     // the value is twips; also an unknown letter unit, with the value 0
    FontRelative = 2, // em and ex: hundredths of the font size
    Percent = 3,      // hundredths of a percent; also any other unit and an empty text
};

// The suffixes that IntToCss and DecimalToCss write.
enum class CssUnitSuffix : int
{
    None = 0,
    Percent = 1,
    Point = 2,
    Pixel = 3,
};

// The unset marker stays as it is.
int PixelsToTwips(int pixels);
// A length of the page in twips, no longer either way than the longest frame, so that sums of a few stay in an int.
int PixelsToFrameTwips(std::int64_t pixels);
// Rounds so that a few twips still make a pixel: 5 to 7 twips give 1, 16 give 2.
int TwipsToPixels(int twips);
int ParseCssLength(std::wstring_view text, CssLengthClass* lengthClass);
// Pixels as written; a percentage as a negative number (-50 for "50%"); `defaultValue` for an empty text or one that
// does not begin with a digit. Null is empty.
int ParseHtmlLength(const wchar_t* text, int defaultValue);

// An HtmlAlign code, or `defaultValue` for null; an unknown word is left alignment.
int ParseAlign(const wchar_t* text, int defaultValue);
// An HtmlVAlign code; anything but top and bottom is the middle.
int ParseVAlign(std::wstring_view text);
CString AlignName(int code);
CString VAlignName(int code);

// 0x00BBGGRR, or kNoColor for null, an empty text or one that names no colour.
COLORREF ParseHtmlColor(const wchar_t* text);
// One of the sixteen colour names of HTML 4.01, or "#rrggbb".
CString ColorToHtml(COLORREF color);

CString IntToCss(int value, CssUnitSuffix unit, bool quoted = false);
// At most two fraction digits: 1.5 gives "1.50", 2.996 gives "3".
CString DecimalToCss(double value, CssUnitSuffix unit);
// The value between double quotes; a double quote inside it is written as a reference, so that it cannot end the
// value.
CString QuoteValue(std::wstring_view value);
// The same between single quotes.
CString QuoteValueSingle(std::wstring_view value);
// " name=" of an attribute of a tag's list in the tag table.
CString AttrName(int tag, int attribute);

// The border style codes: -1 not given, 0 none, 1 solid, 2 dashed, 3 dotted; the writer knows more.
int ParseBorderStyle(const wchar_t* text);
CString BorderStyleName(int code);
