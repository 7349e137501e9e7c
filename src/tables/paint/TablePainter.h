#pragma once

#include "framework/core/Geometry.h"
#include "tables/CellBorder.h"

class CDC;
class CDrawContext;
class CFrame;

// Paints a table part: its cells, their diagonals and borders, and the repeated header rows.
void DrawTableBorders(CDC& dc, const CDrawContext& context, CFrame& tableFrame);

// Draws one line: twips with a context, device pixels without.
void DrawBorderSegment(CDC& dc, const CDrawContext* context, CPoint from, CPoint to, const CCellBorder& border);
void DrawCellDiagonals(CDC& dc, const CDrawContext* context, const CCellDiagonals& diagonals, const CRect& rect);

// An even grid for the preview of a dialog, in device pixels.
void DrawGridPreview(CDC& dc, int rows, int columns, const CRect& rect);
