#pragma once

#include <string_view>

struct CCharCell;
class CCharFormatTable;
class CLineList;

// The code of the cell that a PAGE or NUMPAGES field of Word text shows, by the field's instruction: the page's number
// or the count of pages; 0 for another field.
wchar_t WordPageFieldCode(std::wstring_view instruction);
// The cell that such a field's result becomes, in the field's character format; the layout fills in its number.
CCharCell MakeWordPageFieldCell(CCharFormatTable& formats, wchar_t code, int charFormat);
// A header or footer shows one page number: the first page-number cell of its lines stays, later ones go.
void KeepOneWordPageNumberCell(const CCharFormatTable& formats, CLineList& lines);
