#pragma once

#include "tables/CellPos.h"

class CFrame;
class CLine;
class CTable;
class CTableCell;
class CTavoWordDoc;

// Moves the row line under one cell: the cells that reach the line stretch with it and the cells below move. The caller
// lays the table out afterwards. All amounts are twips.
class CRowHeightFixer
{
public:
    // The cell must be in a table.
    CRowHeightFixer(CTavoWordDoc& doc, CTableCell& cell);
    // Moves only the given cells, among which must be all that touch or cross the line.
    CRowHeightFixer(CTavoWordDoc& doc, CTableCell& cell, std::vector<CTableCell*> cells);

    // Turns to another cell, of any table.
    void SetCell(CTableCell& cell);
    // The cell's row and its index in the row, within its part.
    std::optional<CCellPos> FindCellPosition() const;

    // How far the line must move down for the cell's text, cut at the page's bottom; nothing when the cell is high
    // enough, 0 when it cannot grow.
    // With `laidFrom` the lines before it are laid and stay as they are.
    std::optional<int> ComputeGrowth(CLine* laidFrom = nullptr);

    // How far the line may move up.
    struct Slack
    {
        int rows = 0;     // together with the rows below it
        int lineOnly = 0; // and then further, on its own, while cells that span it keep their height
    };
    enum class Cause
    {
        Text, // set heights hold, and so does the last row that the cell spans
        User, // only the text limits the move
    };
    Slack ComputeSlack(Cause cause = Cause::Text);
    // The same, but nothing for a protected cell.
    Slack ComputeShrink();

    struct Change
    {
        int delta = 0;           // the line and everything below it move down by this
        int lineShift = 0;       // then the line alone moves up by this
        bool setHeights = false; // the cells that reach the line keep their new height as their set height
    };
    void Apply(const Change& change);
    void Grow(int growth) { Apply({.delta = growth}); }
    void Shrink(const Slack& slack) { Apply({.delta = -slack.rows, .lineShift = slack.lineOnly}); }

    // Grows or shrinks the row to what the cell needs; false when nothing moved.
    bool FitTo(int neededHeight);

private:
    const std::vector<CTableCell*>& GetCells();
    void MoveRowLine(int y, int delta);
    void ShiftRowLine(int y, int shift);
    void StoreSetHeights(int y);

    CTavoWordDoc& m_doc;
    CTableCell* m_cell = nullptr; // never null
    CTable* m_table = nullptr;    // the cell's part
    std::vector<CTableCell*> m_cells;
};

// Brings the text of a cell frame into place after its height changed and its top moved by `dy`.
void RealignCell(CTavoWordDoc& doc, CFrame& cellFrame, int dy = 0);

// Measures the cells, all of one part, and fits their rows to them in one pass down the part.
void RelayoutCellFrames(CTavoWordDoc& doc, CTable& part, std::span<CTableCell* const> cells);
