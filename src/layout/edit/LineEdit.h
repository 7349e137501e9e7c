#pragma once

// Moving cells between lines. The caret (when given), its anchor and the drop marker stay on their characters;
// the touched lines are marked for layout, which is left to the caller.

#include "model/text/TextPos.h"

// The text position of a drag in progress, where it would drop; it has no line otherwise.
inline CTextPos g_DragSourcePos;

// Cuts the cells from `index` on off a line and puts them in front of `receiver`, or without one into a new line of
// the same paragraph after it. Returns the line that got them; null when there is no cell at `index`.
CLine* SplitLineAt(CLine& line, int index, CLine* receiver, CCaret* caret);

// Moves the first cells of a line to the end of `target`, which it returns; null when the line has not that many.
CLine* MoveLeadingCells(CLine& line, int count, CLine& target, CCaret* caret);

// Deletes a line that has no cells. With `pull`, a frame whose last line it was takes the next frame's first.
bool RemoveEmptyLine(CLine& line, CCaret* caret, bool pull);
