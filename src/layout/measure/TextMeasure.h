#pragma once

// Widths of characters, cells and strings, in twips.

#include "framework/core/String.h"
#include "layout/measure/Fonts.h"

class CCharCellArray;
struct CCharCell;

// A horizontal rule is so wide that nothing fits beside it.
constexpr int kHorizontalRuleWidth = 100000;
// No text is measured smaller than this.
constexpr int kMinFontSize = 20;

// The width of a character. The width of a space depends on its neighbours: give its line's cells and its index.
int GetCharWidthTwips(CTavoWordDoc& doc, const CCharFormat& format, wchar_t code, const CCharCellArray* cells = nullptr,
                      int index = 0);

// Whether the layout gives the character a cell of its size, whatever the width of the glyph that draws it: Hangul
// and ideographs, outside web layout.
bool IsSetInFullWidthCell(const CTavoWordDoc& doc, wchar_t code);

// The width of any cell. With `across`, an inline object gives its height.
int MeasureCellWidth(CTavoWordDoc& doc, const CCharCell& cell, bool across = false,
                     const CCharCellArray* cells = nullptr, int index = 0);

// Page-number and date cells stand for a text, which for the former is that of the page g_nLayoutPageNumber.
bool IsSpecialChar(const CCharFormat& format);
CString GetSpecialCharText(CTavoWordDoc& doc, const CCharFormat& format, const CCharCell& cell);
int GetSpecialCharWidth(CTavoWordDoc& doc, const CCharFormat& format, const CCharCell& cell);

// The sum of the characters' advances, in the unit of the font's size.
int MeasureStringWidth(CTavoWordDoc& doc, std::wstring_view text, const FontChoice& font);

// The text of a page-number cell with the given code on a page.
CString FormatPageNumberText(CTavoWordDoc& doc, int pageNumber, wchar_t code);
// Upper case, clamped to 0..3999; 0 gives "0".
CString FormatRomanNumeral(int number);

// The form that a comma or full stop takes in vertical text after the character `previous` (0 for none).
wchar_t GetVerticalForm(wchar_t code, wchar_t previous);
// Whether vertical text sets the character side by side with its neighbour.
bool IsPairedInVertical(wchar_t code, Flags<VerticalTextFlag> verticalFlags);
