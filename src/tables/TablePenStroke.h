#pragma once

#include "framework/core/Geometry.h"

class CTableCell;
struct CCellBorder;

enum class StrokeKind
{
    None = 0,
    Vertical = 1,
    Horizontal = 2,
    DownDiagonal = 3,
    UpDiagonal = 4,
};

enum class StrokeMode
{
    Eraser = 0,
    Pen = 1,
    PenOnBorder = 2, // the line was snapped to a side of the cell
};

// One stroke of the Draw Table or Eraser tool. The engine sets the mode, the points and the start cell;
// CTable::SnapStroke does the rest. The cells a stroke meets are found again from its snapped points when it is
// applied, so neither the end cell nor the half of the cell that the line lies in is kept.
class CTablePenStroke
{
public:
    bool IsEraser() const { return mode == StrokeMode::Eraser; }
    bool IsDiagonal() const { return kind == StrokeKind::DownDiagonal || kind == StrokeKind::UpDiagonal; }

    StrokeMode mode = StrokeMode::Pen;
    StrokeKind kind = StrokeKind::None;
    CPoint start; // page twips
    CPoint end;
    CTableCell* startCell = nullptr;
};

// What a stroke of this extent is in the cell; None when it is too short, too slanted, or erases no diagonal.
StrokeKind ClassifyStroke(const CTableCell& cell, CSize extent, StrokeMode mode);

// The line that the pen draws.
CCellBorder GetTablePenLine();

// Gives all four sides of the cell the pen's line.
void SetCellBordersFromPen(CTableCell& cell);
