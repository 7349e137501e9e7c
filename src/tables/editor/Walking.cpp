// Finding rows and cells by index, by grid position and as neighbours.

#include "framework/core/Numeric.h"
#include "model/frame/Frame.h"
#include "tables/TableEditor.h"
#include "tables/paging/TableBreaking.h"
#include "tables/paging/TableParts.h"

namespace
{
template <class Test>
std::vector<CTableCell*> CollectCells(const CTable* part, Test test)
{
    std::vector<CTableCell*> cells;
    for (CTableCell& cell : CTable::CellRange(part ? part->GetFirstCell() : nullptr))
    {
        if (test(cell.GetRect()))
            cells.push_back(&cell);
    }
    return cells;
}

void SortUnique(std::vector<int>& values)
{
    std::ranges::sort(values);
    values.erase(std::ranges::unique(values).begin(), values.end());
}

// A cell's rows and columns are found by comparing its stacked rectangle with these edges where they are needed, so
// the grid keeps no lookup of its own from cell to position or back.
TableGrid MakeGrid(CTavoWordDoc& doc, CTable& part)
{
    TableGrid grid;
    for (const StackedCell& stacked : StackTableCells(doc, part))
    {
        grid.rowTops.push_back(stacked.rect.top);
        grid.columnLefts.push_back(stacked.rect.left);
    }
    SortUnique(grid.rowTops);
    SortUnique(grid.columnLefts);
    const CSize size = GetStackedSize(doc, part);
    grid.rowTops.push_back(size.cy);
    grid.columnLefts.push_back(size.cx);
    return grid;
}

bool IsCellOf(const CTable* table, const CTableCell& cell)
{
    return table && cell.GetTable() && cell.GetTable()->GetId() == table->GetId();
}
} // namespace

CTable& CTableEditor::GetFirstPart(CTable& part) const
{
    return GetFirstTablePart(m_doc, part);
}

CTable& CTableEditor::GetLastPart(CTable& part) const
{
    return GetLastTablePart(m_doc, part);
}

CTableRow* CTableEditor::GetNextRow(const CTableRow& row) const
{
    CTableRow* next = row.GetNext();
    for (const CTable* part = row.GetTable(); !next && part && (part = GetNextTablePart(m_doc, *part));)
        next = part->GetFirstRow();
    return next;
}

CTableRow* CTableEditor::GetPrevRow(const CTableRow& row) const
{
    CTableRow* previous = row.GetPrev();
    for (const CTable* part = row.GetTable(); !previous && part && (part = GetPrevTablePart(m_doc, *part));)
        previous = part->GetLastRow();
    return previous;
}

int CTableEditor::GetRowIndex(const CTableRow& row) const
{
    if (!row.GetTable())
        return -1;
    int index = 0;
    for (const CTableRow* before = row.GetPrev(); before; before = before->GetPrev())
        ++index;
    for (const CTable* part : GetTableParts(m_doc, *row.GetTable()))
    {
        if (part == row.GetTable())
            break;
        index += part->GetRowCount();
    }
    return index;
}

int CTableEditor::GetRowCount(CTable& part) const
{
    int count = 0;
    for (const CTable* each : GetTableParts(m_doc, part))
        count += each->GetRowCount();
    return count;
}

CTableRow* CTableEditor::GetRow(CTable& part, int index) const
{
    for (const CTable* each : GetTableParts(m_doc, part))
    {
        if (index < each->GetRowCount())
            return each->GetRowAt(index);
        index -= each->GetRowCount();
    }
    return nullptr;
}

CTableCell* CTableEditor::GetCell(CCellPos position) const
{
    const CTableRow* row = m_table ? GetRow(*m_table, position.row) : nullptr;
    return row ? row->GetCellAt(position.column) : nullptr;
}

int CTableEditor::GetCellIndex(const CTableCell& cell) const
{
    const CTableRow* row = cell.GetRow();
    return row ? row->IndexOfCell(cell) : -1;
}

CCellPos CTableEditor::GetCellPosition(const CTableCell& cell) const
{
    const CTableRow* row = cell.GetRow();
    return row ? CCellPos{GetRowIndex(*row), GetCellIndex(cell)} : CCellPos{-1, -1};
}

int CTableEditor::CountGridColumns(CTable& part) const
{
    return CountOf(MakeGrid(m_doc, part).columnLefts) - 1;
}

bool CTableEditor::TableHasFormulas(CTable& part) const
{
    return std::ranges::any_of(GetTableParts(m_doc, part), &CTable::HasFormula);
}

bool CTableEditor::IsSameTable(const CFrame& first, const CFrame& second)
{
    const CTableCell* cell = first.GetTableCell();
    return cell && second.GetTableCell() && IsCellOf(cell->GetTable(), *second.GetTableCell());
}

std::vector<CTableCell*> CTableEditor::CollectLeftNeighbours(const CTableCell& cell)
{
    const CRect own = cell.GetRect();
    return CollectCells(cell.GetTable(), [&](const CRect& other) {
        return other.right == own.left && other.top < own.bottom && own.top < other.bottom;
    });
}

std::vector<CTableCell*> CTableEditor::CollectRightNeighbours(const CTableCell& cell)
{
    const CRect own = cell.GetRect();
    return CollectCells(cell.GetTable(), [&](const CRect& other) {
        return other.left == own.right && other.top >= own.top && other.bottom <= own.bottom;
    });
}

std::vector<CTableCell*> CTableEditor::CollectUpperNeighbours(const CTableCell& cell)
{
    const CRect own = cell.GetRect();
    return CollectCells(cell.GetTable(), [&](const CRect& other) {
        return other.bottom == own.top && other.left < own.right && own.left < other.right;
    });
}

CTableCell* CTableEditor::FindCellAboveInColumn(CTableCell& cell) const
{
    for (const CTableRow* row = GetFirstCellPiece(m_doc, cell).GetRow(); row && (row = GetPrevRow(*row));)
    {
        if (CTableCell* above = row->FindCellAtX(cell))
            return &GetFirstCellPiece(m_doc, *above);
    }
    return nullptr;
}

CTableCell* CTableEditor::FindCellBelow(CTableCell& cell) const
{
    for (const CTableRow* row = GetLastCellPiece(m_doc, cell).GetRow(); row && (row = GetNextRow(*row));)
    {
        if (CTableCell* below = row->FindCellAtX(cell))
            return &GetFirstCellPiece(m_doc, *below);
    }
    return nullptr;
}

bool CTableEditor::BuildGrid(ZeroWidthCells zeroWidth)
{
    m_grid.reset();
    if (m_table && zeroWidth == ZeroWidthCells::Drop)
        DropZeroWidthCells();
    return m_table != nullptr;
}

const TableGrid& CTableEditor::GetGrid() const
{
    if (!m_grid)
        m_grid = m_table ? MakeGrid(m_doc, *m_table) : TableGrid();
    return *m_grid;
}
