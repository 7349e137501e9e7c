// Giving the selected rows and columns equal sizes.

#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/TableRecords.h"
#include "framework/core/Numeric.h"
#include "tables/editor/TableEdit.h"
#include "tables/paging/TableParts.h"

namespace
{
using Sides = std::pair<int, int>;

Sides GetSides(const CTableCell& cell)
{
    const CRect rect = cell.GetRectInTable();
    return {rect.left, rect.right};
}

int SumWidths(const std::vector<CTableCell*>& cells)
{
    int sum = 0;
    for (const CTableCell* cell : cells)
        sum += cell->GetWidth();
    return sum;
}

// The tops of the rows from the first selected to the last, and the line below the last, in the stacked table.
std::vector<int> GetSelectedRowLines(const CTableEditor& editor, const CellRows& rows)
{
    CTavoWordDoc& doc = editor.GetDocument();
    const int first = GetStackedRect(doc, *rows.front().front()).top;
    const int last = GetStackedRect(doc, *rows.back().front()).top;
    const std::vector<int>& tops = editor.GetRowTops();
    return {std::ranges::lower_bound(tops, first), std::min(std::ranges::upper_bound(tops, last) + 1, tops.end())};
}

// Several whole rows of different heights, into and out of which no cell reaches. Both Distribute and the sizing to
// the largest or smallest set row heights only under this test: a row height set through part of a row, or through
// a cell that reaches beyond the selection, would also resize cells that were not selected and break the rows apart.
bool CanDistributeRows(const CTableEditor& editor, const CellRows& rows)
{
    if (rows.size() < 2)
        return false;
    CTavoWordDoc& doc = editor.GetDocument();
    if (SumWidths(rows.front()) != GetStackedSize(doc, *editor.GetCurrentTable()).cx)
        return false;
    const std::vector<int> lines = GetSelectedRowLines(editor, rows);
    for (const StackedCell& each : StackTableCells(doc, *editor.GetCurrentTable()))
    {
        if (each.rect.top < lines.back() && lines.back() < each.rect.bottom)
            return false;
    }
    for (size_t index = 2; index < lines.size(); ++index)
    {
        if (lines[index] - lines[index - 1] != lines[1] - lines[0])
            return true;
    }
    return false;
}

bool HasSpanningCell(const CTableEditor& editor, const CellRows& rows)
{
    const std::vector<int>& tops = editor.GetRowTops();
    for (const auto& [cell, rect] : StackTableCells(editor.GetDocument(), *rows.front().front()->GetTable()))
    {
        const auto nextTop = std::ranges::upper_bound(tops, rect.top);
        if (nextTop != tops.end() && *nextTop < rect.bottom && editor.IsCellSelected(cell->GetFrame()))
            return true;
    }
    return false;
}

bool IsColumnOfFirstRow(const CellRows& rows, const CTableCell& cell)
{
    return std::ranges::any_of(rows.front(),
                               [&](const CTableCell* first) { return GetSides(*first) == GetSides(cell); });
}

bool AreAdjacent(const std::vector<CTableCell*>& cells)
{
    return SumWidths(cells) == cells.back()->GetRight() - cells.front()->GetLeft();
}

// With cells that span rows, all rows must have the columns of the first. The cells of each row must also lie side
// by side: equal widths for cells with an unselected cell between them would move that cell as well.
bool CanDistributeColumns(const CellRows& rows, bool spanning)
{
    if (!spanning)
        return std::ranges::all_of(rows, AreAdjacent);
    const auto fits = [&](const std::vector<CTableCell*>& row) {
        return std::ranges::all_of(row, [&](const CTableCell* cell) { return IsColumnOfFirstRow(rows, *cell); });
    };
    return rows.size() > 1 && AreAdjacent(rows.front()) && std::ranges::all_of(rows, fits);
}

// Every row of the table has as many cells in the selected band as the first selected row, and they fill it: the
// columns are resized through the whole table, and a row that does not divide the band alike would be torn.
bool CanSizeColumns(const CTableEditor& editor, const CellRows& rows)
{
    const CRect band = *editor.GetSelectedBounds();
    for (const CTableRow* row : GetAllTableRows(editor.GetDocument(), *editor.GetCurrentTable()))
    {
        std::vector<CTableCell*> inside;
        for (CTableCell& cell : row->Cells())
        {
            if (const auto [left, right] = GetSides(cell); left >= band.left && right <= band.right)
                inside.push_back(&cell);
        }
        if (inside.size() != rows.front().size() || SumWidths(inside) != band.Width())
            return false;
    }
    return true;
}

// The tallest text among the cells that lie in one row only.
int RowContentHeight(CTavoWordDoc& doc, const CTableRow& row)
{
    const int rowHeight = row.GetMinCellHeight();
    int height = 0;
    for (CTableCell& cell : row.Cells())
    {
        if (cell.GetHeight() == rowHeight && MeasureCellHeight(doc, cell))
            height = std::max(height, GetCellTextHeight(doc, cell.GetFrame()));
    }
    return height;
}

int AverageRowHeight(const CTableEditor& editor, const CellRows& rows)
{
    const std::vector<int> lines = GetSelectedRowLines(editor, rows);
    int height = (lines.back() - lines.front()) / (CountOf(lines) - 1);
    for (const std::vector<CTableCell*>& row : rows)
        height = std::max(height, RowContentHeight(editor.GetDocument(), *row.front()->GetRow()));
    return height;
}

void SetRowsHeight(const CTableEditor& editor, CTableEdit& edit, const CellRows& rows, int height)
{
    std::vector<int> lines = GetSelectedRowLines(editor, rows);
    for (int& line : lines)
        line += edit.GetTable().GetFrameRect().top;
    const int first = lines.front();
    const int end = first + height * (CountOf(lines) - 1);
    edit.MapRowLines([&](int y) {
        if (y <= first || y >= lines.back())
            return y <= first ? y : y - lines.back() + end;
        return first + height * static_cast<int>(std::ranges::lower_bound(lines, y) - lines.begin());
    });
    for (CTableCell& cell : edit.GetTable().Cells())
    {
        if (cell.GetBottom() > first && cell.GetBottom() <= end)
            cell.SetSetHeight(height);
    }
}

void SetSides(CTableEdit& edit, CTableCell& cell, int left, int right)
{
    edit.PlaceCell(cell, CRect(left, cell.GetTop(), right, cell.GetBottom()));
}

// Of a run of cells of one row, truncated.
int AverageCellWidth(const std::vector<CTableCell*>& run)
{
    return run.empty() ? 0 : SumWidths(run) / CountOf(run);
}

// Maps the lefts of the row's cells to equal steps; the last cell takes up the remainder.
std::map<int, int> GetEvenLefts(const std::vector<CTableCell*>& row)
{
    const int width = AverageCellWidth(row);
    std::map<int, int> lefts;
    for (const CTableCell* cell : row)
        lefts.emplace(cell->GetLeft(), row.front()->GetLeft() + width * CountOf(lefts));
    return lefts;
}

void DistributeColumns(CTableEdit& edit, const CellRows& rows, bool spanning)
{
    const std::map<int, int> firstRowLefts = GetEvenLefts(rows.front());
    for (const std::vector<CTableCell*>& row : rows)
    {
        const std::map<int, int> lefts = spanning ? firstRowLefts : GetEvenLefts(row);
        const auto map = [&](int x) { return lefts.contains(x) ? lefts.at(x) : x; };
        for (CTableCell* cell : row)
            SetSides(edit, *cell, map(cell->GetLeft()), map(cell->GetRight()));
    }
}

void SetColumnsWidth(CTableEdit& edit, const CRect& band, int count, int width)
{
    CTable& table = edit.GetTable();
    const int origin = table.GetFrameRect().left;
    const int change = count * width - band.Width();
    for (const CTableRow& row : table.Rows())
    {
        int x = origin + band.left;
        for (CTableCell& cell : row.Cells())
        {
            if (cell.GetLeft() >= origin + band.right)
            {
                SetSides(edit, cell, cell.GetLeft() + change, cell.GetRight() + change);
            }
            else if (cell.GetLeft() >= origin + band.left)
            {
                SetSides(edit, cell, x, x + width);
                x += width;
            }
        }
    }
    table.SetFrameRight(table.GetFrameRect().right + change);
}
} // namespace

bool CTableEditor::Distribute(Flags<DistributeAxis> axes)
{
    const CellRows rows = m_cellSelectionMode ? GetSelectedRows() : CellRows();
    if (rows.empty() || (axes.Has(DistributeAxis::Rows) && rows.size() < 2))
        return false;
    return DistributeSelection(rows, axes);
}

bool CTableEditor::DistributeSelection(const CellRows& rows, Flags<DistributeAxis> axes)
{
    m_grid.reset();
    const bool spanning = HasSpanningCell(*this, rows);
    const bool evenRows = axes.Has(DistributeAxis::Rows) && CanDistributeRows(*this, rows);
    // With a cell that spans rows the columns are made even only over a rectangle: the widths of a ragged selection
    // would move the edges of the cells left outside it.
    const bool evenColumns = axes.Has(DistributeAxis::Columns) && CanDistributeColumns(rows, spanning) &&
                             (!spanning || IsSelectionRectangular());
    if (!evenRows && !evenColumns)
        return false;

    CTableEdit edit(*this, UndoAction::TableGeometry, CUndoManager::CaptureTableGeometry);
    if (evenRows)
        SetRowsHeight(*this, edit, rows, AverageRowHeight(*this, rows));
    if (evenColumns)
        DistributeColumns(edit, rows, spanning);
    edit.Commit();
    return true;
}

bool CTableEditor::SizeToLargest()
{
    return SizeToExtreme(std::max<int>);
}

bool CTableEditor::SizeToSmallest()
{
    return SizeToExtreme(std::min<int>);
}

bool CTableEditor::SizeToExtreme(const int& (*choose)(const int&, const int&))
{
    const CellRows rows = m_cellSelectionMode ? GetSelectedRows() : CellRows();
    if (rows.empty())
        return false;
    m_grid.reset();
    const bool sizeRows = CanDistributeRows(*this, rows);
    const bool sizeColumns = CanSizeColumns(*this, rows);
    if (!sizeRows && !sizeColumns)
        return false;

    CTableEdit edit(*this, UndoAction::TableGeometry, CUndoManager::CaptureTableGeometry);
    CSize size = rows.front().front()->GetRect().Size();
    for (const std::vector<CTableCell*>& row : rows)
    {
        size.cy = choose(size.cy, row.front()->GetHeight());
        for (const CTableCell* cell : row)
            size.cx = choose(size.cx, cell->GetWidth());
    }
    if (sizeRows)
        SetRowsHeight(*this, edit, rows, size.cy);
    if (sizeColumns)
        SetColumnsWidth(edit, *GetSelectedBounds(), CountOf(rows.front()), size.cx);
    edit.Commit();
    return true;
}
