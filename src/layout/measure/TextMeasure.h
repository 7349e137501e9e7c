#pragma once

// Widths of characters, cells and strings, in twips.

#include "framework/core/String.h"
#include "model/format/CharFormat.h"

class CCharCellArray;
class CDC;
class CFont;
class CTavoWordDoc;
struct CCharCell;

// A horizontal rule is so wide that nothing fits beside it.
constexpr int kHorizontalRuleWidth = 100000;

// A font of the document's font table at one size.
struct FontRequest
{
    int fontId = 0;
    int size = 0; // the font's height: twips for layout, pixels for drawing
    CharAttrs attributes = {};
    int widthRatio = 0; // percent; 0 means 100

    bool operator==(const FontRequest&) const = default;
};

// The width of a character. The width of a space depends on its neighbours: give its line's cells and its index.
int GetCharWidthTwips(CTavoWordDoc& doc, const CCharFormat& format, wchar_t code, const CCharCellArray* cells = nullptr,
                      int index = 0);

// The width of any cell. With `across`, an inline object gives its height.
int MeasureCellWidth(CTavoWordDoc& doc, const CCharCell& cell, bool across = false,
                     const CCharCellArray* cells = nullptr, int index = 0);

// The text that a page-number or date cell stands for on the page g_nLayoutPageNumber, and its width.
CString GetSpecialCharText(CTavoWordDoc& doc, const CCharFormat& format, const CCharCell& cell);
int GetSpecialCharWidth(CTavoWordDoc& doc, const CCharFormat& format, const CCharCell& cell);

// The sum of the characters' advances, in the unit of the font's size.
int MeasureStringWidth(CTavoWordDoc& doc, std::wstring_view text, const FontRequest& font);

// The advance of one character in the font that is selected.
int GetDCCharWidth(CDC& dc, wchar_t code);

// The code pages that hold a character, as the font-link service tells them; 0 without the service.
DWORD GetCharCodePages(wchar_t code);

// The GDI font for a request, or a substitute when it lacks the given code pages. The font cache owns it.
CFont* GetCachedFont(CTavoWordDoc& doc, const FontRequest& font, DWORD codePages = 0);

// The text of a page-number cell with the given code on a page.
CString FormatPageNumberText(CTavoWordDoc& doc, int pageNumber, wchar_t code);
// Upper case, clamped to 0..3999; 0 gives "0".
CString FormatRomanNumeral(int number);

// The form that a comma or full stop takes in vertical text after the character `previous` (0 for none).
wchar_t GetVerticalForm(wchar_t code, wchar_t previous);
// Whether vertical text sets the character side by side with its neighbour.
bool IsPairedInVertical(wchar_t code, Flags<VerticalTextFlag> verticalFlags);
