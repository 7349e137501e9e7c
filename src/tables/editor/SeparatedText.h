#pragma once

#include "model/text/CharCell.h"
#include "tables/editor/TableEditorTypes.h"

// A text cut into the texts of table cells, which have no closing paragraph end.
struct SeparatedText
{
    std::vector<std::vector<CCharCellArray>> rows;
    int columns = 0;
    // The markers of bookmarks that reach outside the text; no cell can hold them.
    CCharCellArray outerMarkers;
};

// The character tests of the separator kinds.
bool IsLineEndChar(wchar_t code);
bool IsSeparatorChar(TableSeparator separator, wchar_t code);
bool IsOpeningBracket(TableSeparator separator, wchar_t code);

// Parts beyond the last column stay together in it, with their separators. Nothing for an empty text, one with note
// references, or one whose brackets do not pair.
std::optional<SeparatedText> SeparateText(std::span<const CCharCell> text, TableSeparator separator,
                                          TableTextSource source, int maxColumns);

struct Delimiters
{
    wchar_t opening; // 0 unless the cells stand in brackets
    wchar_t closing; // between the cells of a row, or after each bracketed cell
};
Delimiters GetDelimiters(TableSeparator separator);
