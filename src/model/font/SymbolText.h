#pragma once

// What a character of a symbol font shows, as a Unicode character, for text that carries no font: plain-text files
// and the clipboard's text. A bullet drawn as Wingdings "l" is a black circle there, not a letter.
wchar_t GetSymbolTextCode(std::wstring_view faceName, wchar_t code);

class CCharCell;
class CCharFormatTable;
class CFontTable;

// The cell's code as GetSymbolTextCode gives it for the face of the cell's Latin font.
wchar_t GetCellTextCode(const CCharCell& cell, const CCharFormatTable& formats, const CFontTable& fonts);
