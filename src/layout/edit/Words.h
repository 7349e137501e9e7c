#pragma once

// Words, fields and hanging cells in the text.

#include "model/text/CharCell.h"

struct CTextPos;

// Whether a code separates words.
bool IsWordSeparator(wchar_t code, CellFlags cellFlags, WordBreaks breaks);

// Move a position to the start of the word before it, or of the next word; a field counts as one word.
// False when there is nowhere to go.
bool MoveToWordStart(CTextPos& pos);
bool MoveToWordEnd(CTextPos& pos);

// The nearest field start at or before `index`; 0 when there is none.
int FindFieldStartBack(const CCharCellArray& cells, int index);
// The index just after the first field end from `index` on; the cell count when there is none.
int FindFieldEndForward(const CCharCellArray& cells, int index);

// The number of cells from `index` on that may hang beyond the end of a line: blanks, end markers, a paragraph end.
int CountTrailingRun(const CCharCellArray& cells, int index, bool includeListText = false);
