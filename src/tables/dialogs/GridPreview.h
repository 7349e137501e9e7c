#pragma once

#include "framework/window/Window.h"

// What the grid dialogs accept: the rows of a new table, and the columns of any table.
inline constexpr int kMaxGridRows = 32767;
inline constexpr int kMaxGridColumns = 63;

// The preview that the grid dialogs show: white, with the grid in the middle four fifths. The counts are clamped to
// what the dialogs accept.
void DrawGridPreviewItem(HDC dc, const RECT& rect, int rows, int columns);

// A count field that holds no number counts as one row or column.
int ReadGridCount(CWindow dialog, int id, int maximum);
void SetGridSpinRange(CWindow dialog, int id, int maximum);
