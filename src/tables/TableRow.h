#pragma once

#include "tables/LinkedRange.h"
#include "tables/TableCell.h"

// Cells that are in no row, in order.
using CellList = std::vector<std::unique_ptr<CTableCell>>;

// The cells that start at one height, left to right. A cell taller than the others spans the rows below.
class CTableRow
{
public:
    CTableRow() = default;
    CTableRow(const CTableRow&) = delete;
    CTableRow& operator=(const CTableRow&) = delete;
    ~CTableRow();

    // Neighbours in the part, and the part; null where there is none.
    CTableRow* GetNext() const { return m_next; }
    CTableRow* GetPrev() const { return m_prev; }
    CTable* GetTable() const { return m_table; }
    // Link a row into this one's part, and return it.
    CTableRow& InsertAfter(std::unique_ptr<CTableRow> row);
    CTableRow& InsertBefore(std::unique_ptr<CTableRow> row);

    CLinkedRange<CTableCell> Cells() const { return CLinkedRange<CTableCell>(m_firstCell); }
    bool IsEmpty() const { return m_firstCell == nullptr; }
    CTableCell* GetFirstCell() const { return m_firstCell; }
    CTableCell* GetLastCell() const { return m_lastCell; }
    int GetCellCount() const;
    // Null outside the row.
    CTableCell* GetCellAt(int index) const;
    // -1 for a cell of another row.
    int IndexOfCell(const CTableCell& cell) const;

    // Links the cell in front of `next`, or at the end when that is null.
    CTableCell& InsertCell(std::unique_ptr<CTableCell> cell, CTableCell* next);
    CTableCell& AppendCell(std::unique_ptr<CTableCell> cell) { return InsertCell(std::move(cell), nullptr); }
    CTableCell& InsertCellByX(std::unique_ptr<CTableCell> cell);
    std::unique_ptr<CTableCell> UnlinkCell(CTableCell& cell);
    void DeleteCells();
    // Makes these the row's cells, in order, and gives back those it had.
    CellList SetFirstCell(CellList cells);

    // The smallest top and the smallest height of the cells, which are the row's own; 0 for a row without cells.
    int GetTop() const;
    int GetMinCellHeight() const;

    // The other cell may be of any part of the table: sides are compared from the parts' left edges.
    CTableCell* FindCellAtX(const CTableCell& other) const;
    // The cell whose left and right sides both equal the other's.
    CTableCell* FindCellWithSameColumn(const CTableCell& other) const;
    // The row's continuation pieces. Neither this nor the search below reaches into tables nested in the cells:
    // a nested table is joined part to part with its own rows once its cell is joined, and a piece of it joined
    // alone would leave its table's parts apart.
    std::vector<CTableCell*> CollectSplitPieces() const;
    // The row's piece of the cut cell with this piece key. Each caller walks the rows in the direction it needs
    // (back from the seam, back through the part before, or the first row of the part after), so this looks in one
    // row; it only reads, and an anchor whose frame is gone is taken out where the parts are walked through the text.
    CTableCell* FindPieceByFrameId(int key) const;

    void Serialize(CRecordArchive& archive);

private:
    friend class CTable;

    CTableRow* m_prev = nullptr;
    CTableRow* m_next = nullptr;
    CTable* m_table = nullptr;
    CTableCell* m_firstCell = nullptr;
    CTableCell* m_lastCell = nullptr;
};

// Rows that are in no table, in order.
using RowList = std::vector<std::unique_ptr<CTableRow>>;
