#pragma once

#include "framework/core/Geometry.h"
#include "html/tree/HtmlUnits.h"

class CHtmlTable;
class CHtmlTableCell;
class CTableCell;
class CHtmlGridRow;

// How a width or height is given.
enum class HtmlSizeKind : int
{
    None = 0,
    Absolute = 1,
    Percent = 2,
};

// A cell of the grid: one of the table's cells, or a filler for a hole that short rows left.
class CHtmlGridCell
{
public:
    virtual ~CHtmlGridCell() = default;

    bool IsFiller() const { return cellElement == nullptr; }
    int GetColumnSpan() const { return lastColumn - firstColumn + 1; }

    int widthAttribute = kHtmlLengthUnset; // pixels, a negative percentage
    HtmlSizeKind widthKind = HtmlSizeKind::None;
    int heightAttribute = kHtmlLengthUnset;
    HtmlSizeKind heightKind = HtmlSizeKind::None;
    int colspan = 1;
    int rowspan = 1;
    int firstColumn = -1;
    int firstRow = -1;
    int lastColumn = -1;
    int lastRow = -1;
    // Left, top, right, bottom.
    CRect borderWidths{-1, -1, -1, -1};
    CRect borderTypes{-1, -1, -1, -1};
    CRect borderColors{-1, -1, -1, -1};
    CTableCell* editorCell = nullptr;      // the import's cell; not owned
    CHtmlTableCell* cellElement = nullptr; // null for a filler; not owned
    CHtmlGridRow* gridRow = nullptr;       // the owner
    int nowrap = 0;
    int minWidth = 0; // twips, of the content
    int maxWidth = 0;
};

// The cells made for one row element, in the order they were made; filler rows have no element.
class CHtmlGridRow
{
public:
    virtual ~CHtmlGridRow() = default;

    std::vector<std::unique_ptr<CHtmlGridCell>> cells;
    int heightAttribute = kHtmlLengthUnset;
    HtmlSizeKind heightKind = HtmlSizeKind::None;
    class CHtmlTableRow* rowElement = nullptr;
};

// A place of the grid.
class CHtmlGridSlot
{
public:
    virtual ~CHtmlGridSlot() = default;

    int column = -1;
    int row = -1;
    CHtmlGridCell* cell = nullptr; // not owned; null for an empty slot
};

struct CHtmlSlotPos
{
    int column = 0;
    int row = 0;
};

// The slots of the grid, by grid row and column.
class CHtmlSlotMatrix
{
public:
    virtual ~CHtmlSlotMatrix() = default;

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return m_columnCount; }
    int GetRowLength(int row) const;
    void UpdateColumnCount();
    void Clear();
    // Null outside the matrix.
    CHtmlGridSlot* GetSlot(int column, int row) const;
    CHtmlGridCell* GetCellAt(int column, int row) const;
    // Grows the matrix to hold the slot, and points it at the cell.
    void SetSlot(int column, int row, CHtmlGridRow* gridRow, CHtmlGridCell* cell);
    void PadRows();
    CHtmlSlotPos NextFreeInRow(int column, int row) const;
    CHtmlSlotPos FindRowStart(int minRow) const;

    // Twips, and their kinds, per column and per grid row.
    std::vector<unsigned> columnWidths;
    std::vector<unsigned> columnWidthKinds;
    std::vector<unsigned> rowHeights;
    std::vector<unsigned> rowHeightKinds;

private:
    std::vector<std::vector<std::unique_ptr<CHtmlGridSlot>>> m_rows;
    int m_columnCount = 0;
};

// The table's rows and cells laid on a grid of slots, with spans resolved and holes filled.
class CHtmlTableGrid
{
public:
    // A page may ask for any span; more columns than this are not made for one cell.
    static constexpr int kMaxColumnSpan = 256;

    virtual ~CHtmlTableGrid() = default;

    // Builds the grid from the table's row and cell elements.
    bool Build(CHtmlTable* table);
    // The steps after the rows are collected; the rows may also be filled directly.
    void Place();
    void FillHoles();
    void TrimOverlaps();

    // Before the editor table exists: the table width and every cell's width kind; the row targets.
    void ComputeColumnTargets();
    void ComputeRowTargets();

    int GetRowCount() const { return slots.GetRowCount(); }
    int GetColumnCount() const { return slots.GetColumnCount(); }
    // Every cell of the grid, rows in list order.
    template <typename Visit>
    void ForEachCell(Visit visit) const
    {
        for (const auto& row : rows)
            for (const auto& cell : row->cells)
                visit(*cell);
    }

    std::vector<std::unique_ptr<CHtmlGridRow>> rows;
    int tableWidth = kHtmlLengthUnset; // twips
    HtmlSizeKind widthKind = HtmlSizeKind::None;
    int tableHeight = kHtmlLengthUnset;
    HtmlSizeKind heightKind = HtmlSizeKind::None;
    CHtmlSlotMatrix slots;
    CHtmlTable* table = nullptr; // not owned
    // The width and height the table's container gives it, twips; the targets resolve against them.
    int availableWidth = 0;
    int availableHeight = 0;
};
