#include "html/tables/HtmlTableGrid.h"

#include "html/tables/HtmlTable.h"

namespace
{
CRect CellBorderRect(const std::array<int, 4>& leftRightBottomTop)
{
    return {leftRightBottomTop[0], leftRightBottomTop[3], leftRightBottomTop[1], leftRightBottomTop[2]};
}

CRect CellTypeRect(const std::array<int, 4>& leftRightTopBottom)
{
    return {leftRightTopBottom[0], leftRightTopBottom[2], leftRightTopBottom[1], leftRightTopBottom[3]};
}
} // namespace

// ---- Slots

int CHtmlSlotMatrix::GetRowLength(int row) const
{
    return row >= 0 && row < GetRowCount() ? static_cast<int>(m_rows[row].size()) : 0;
}

void CHtmlSlotMatrix::Clear()
{
    m_rows.clear();
    m_columnCount = 0;
    columnWidths.clear();
    columnWidthKinds.clear();
    rowHeights.clear();
    rowHeightKinds.clear();
}

void CHtmlSlotMatrix::UpdateColumnCount()
{
    m_columnCount = 0;
    for (int row = 0; row < GetRowCount(); ++row)
        m_columnCount = std::max(m_columnCount, GetRowLength(row));
}

CHtmlGridSlot* CHtmlSlotMatrix::GetSlot(int column, int row) const
{
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetRowLength(row))
        return nullptr;
    return m_rows[row][column].get();
}

CHtmlGridCell* CHtmlSlotMatrix::GetCellAt(int column, int row) const
{
    const CHtmlGridSlot* slot = GetSlot(column, row);
    return slot ? slot->cell : nullptr;
}

void CHtmlSlotMatrix::SetSlot(int column, int row, CHtmlGridRow* gridRow, CHtmlGridCell* cell)
{
    while (GetRowCount() <= row)
        m_rows.emplace_back();
    auto& slots = m_rows[row];
    while (static_cast<int>(slots.size()) <= column)
    {
        auto slot = std::make_unique<CHtmlGridSlot>();
        slot->column = static_cast<int>(slots.size());
        slot->row = row;
        slots.push_back(std::move(slot));
    }
    slots[column]->cell = cell;
    if (cell)
        cell->gridRow = gridRow;
}

void CHtmlSlotMatrix::PadRows()
{
    for (int row = 0; row < GetRowCount(); ++row)
        if (GetRowLength(row) < m_columnCount)
        {
            CHtmlGridCell* last = GetCellAt(m_columnCount - 1, row);
            SetSlot(m_columnCount - 1, row, last ? last->gridRow : nullptr, last);
        }
}

CHtmlSlotPos CHtmlSlotMatrix::NextFreeInRow(int column, int row) const
{
    const int length = GetRowLength(row);
    int at = std::max(column, 0);
    while (at < length && m_rows[row][at]->cell)
        ++at;
    return {std::min(at, length), row};
}

CHtmlSlotPos CHtmlSlotMatrix::FindRowStart(int minRow) const
{
    const int rowCount = GetRowCount();
    if (rowCount == 0)
        return {0, 0};
    int longest = 0;
    for (int row = 0; row < rowCount; ++row)
        longest = std::max(longest, GetRowLength(row));
    CHtmlSlotPos result{0, rowCount};
    int column = 0;
    for (int row = rowCount - 1; row >= std::max(minRow, 1); --row)
    {
        const int length = GetRowLength(row);
        while (column < length && m_rows[row][column]->cell)
            column = m_rows[row][column]->column + 1;
        if (column < length)
        {
            result = {column, row};
            continue;
        }
        if (length == longest)
            break;
        result = {length, row};
    }
    return result;
}

// ---- Grid

bool CHtmlTableGrid::Build(CHtmlTable* tableElement)
{
    table = tableElement;
    rows.clear();
    slots.Clear();
    if (!table)
        return true;
    for (int i = 0; i < table->GetChildCount(); ++i)
    {
        CHtmlElement* child = table->GetChild(i);
        // A hidden row, such as a spacer row of height 0, is no row of the editor table.
        if (!child->IsKind(HtmlElementKind::TableRow) || child->hidden)
            continue;
        auto* rowElement = static_cast<CHtmlTableRow*>(child);
        std::unique_ptr<CHtmlGridRow> gridRow;
        for (int j = 0; j < rowElement->GetChildCount(); ++j)
        {
            CHtmlElement* cellChild = rowElement->GetChild(j);
            if (!cellChild->IsKind(HtmlElementKind::TableCell))
                continue;
            auto* cellElement = static_cast<CHtmlTableCell*>(cellChild);
            if (!gridRow)
            {
                gridRow = std::make_unique<CHtmlGridRow>();
                gridRow->rowElement = rowElement;
                gridRow->heightAttribute = rowElement->height;
            }
            auto cell = std::make_unique<CHtmlGridCell>();
            cell->cellElement = cellElement;
            cell->widthAttribute = cellElement->width;
            cell->heightAttribute = cellElement->height;
            cell->colspan = std::clamp(cellElement->colspan, 1, kMaxColumnSpan);
            cell->rowspan = std::max(cellElement->rowspan, 1);
            cell->nowrap = cellElement->nowrap ? 1 : 0;
            cell->borderWidths = CellBorderRect(cellElement->borderWidths);
            cell->borderColors = CellBorderRect(
                {static_cast<int>(cellElement->borderColors[0]), static_cast<int>(cellElement->borderColors[1]),
                 static_cast<int>(cellElement->borderColors[2]), static_cast<int>(cellElement->borderColors[3])});
            cell->borderTypes = CellTypeRect(cellElement->borderTypes);
            cell->gridRow = gridRow.get();
            cellElement->gridCell = cell.get();
            cellElement->indexInRow = j;
            cellElement->rowIndex = i;
            gridRow->cells.push_back(std::move(cell));
        }
        if (gridRow)
            rows.push_back(std::move(gridRow));
    }
    Place();
    FillHoles();
    TrimOverlaps();
    return true;
}

void CHtmlTableGrid::Place()
{
    const int recordCount = static_cast<int>(rows.size());
    int previousFirstRow = -1;
    for (const auto& row : rows)
    {
        const CHtmlGridCell* previous = nullptr;
        for (const auto& cell : row->cells)
        {
            const CHtmlSlotPos at = previous ? slots.NextFreeInRow(previous->firstColumn, previous->firstRow)
                                             : slots.FindRowStart(previousFirstRow + 1);
            if (!previous)
                previousFirstRow = at.row;
            // A span reaches no further than the rows that the table has.
            cell->colspan = std::clamp(cell->colspan, 1, kMaxColumnSpan);
            cell->rowspan = std::clamp(cell->rowspan, 1, std::max(recordCount - at.row, 1));
            cell->firstColumn = at.column;
            cell->firstRow = at.row;
            cell->lastColumn = at.column + cell->colspan - 1;
            cell->lastRow = at.row + cell->rowspan - 1;
            for (int r = cell->firstRow; r <= cell->lastRow; ++r)
                for (int c = cell->firstColumn; c <= cell->lastColumn; ++c)
                    slots.SetSlot(c, r, row.get(), cell.get());
            previous = cell.get();
        }
    }
    slots.UpdateColumnCount();
    slots.PadRows();
}

void CHtmlTableGrid::FillHoles()
{
    // The grid row that takes a filler of a grid row r is the first record in list order that starts at r, unless a
    // record starting below r comes before it. The records made from the page start in increasing rows; those made
    // for fillers are appended.
    const size_t pageRecords = rows.size();
    int lastPageStart = -1;
    std::unordered_map<int, size_t> firstByStart;
    for (size_t i = 0; i < pageRecords; ++i)
    {
        const int start = rows[i]->cells.empty() ? -1 : rows[i]->cells.front()->firstRow;
        firstByStart.try_emplace(start, i);
        lastPageStart = std::max(lastPageStart, start);
    }
    auto ownerOf = [&](int r) -> CHtmlGridRow* {
        const auto found = firstByStart.find(r);
        if (found != firstByStart.end() && (found->second < pageRecords || r > lastPageStart))
            return rows[found->second].get();
        rows.push_back(std::make_unique<CHtmlGridRow>());
        firstByStart.try_emplace(r, rows.size() - 1);
        return rows.back().get();
    };

    const int columnCount = slots.GetColumnCount();
    for (int r = 0; r < slots.GetRowCount(); ++r)
        for (int c = 0; c < columnCount; ++c)
        {
            if (slots.GetCellAt(c, r))
                continue;
            auto filler = std::make_unique<CHtmlGridCell>();
            int lastRow = r;
            while (slots.GetSlot(c, lastRow + 1) && !slots.GetCellAt(c, lastRow + 1))
                ++lastRow;
            int lastColumn = c;
            while (slots.GetSlot(lastColumn + 1, r) && !slots.GetCellAt(lastColumn + 1, r))
                ++lastColumn;
            filler->firstColumn = c;
            filler->firstRow = r;
            filler->lastColumn = lastColumn;
            filler->lastRow = lastRow;
            filler->colspan = lastColumn - c + 1;
            filler->rowspan = lastRow - r + 1;
            CHtmlGridRow* owner = ownerOf(r);
            CHtmlGridCell* placed = filler.get();
            owner->cells.push_back(std::move(filler));
            for (int y = r; y <= lastRow; ++y)
                for (int x = c; x <= lastColumn; ++x)
                    slots.SetSlot(x, y, owner, placed);
        }
}

void CHtmlTableGrid::TrimOverlaps()
{
    for (const auto& row : rows)
        for (const auto& cell : row->cells)
        {
            CHtmlGridCell* s = cell.get();
            for (int e = s->lastRow; e >= s->firstRow; --e)
            {
                int mismatch = -1;
                for (int c = s->firstColumn; c <= s->lastColumn; ++c)
                    if (slots.GetCellAt(c, e) != s)
                    {
                        mismatch = c;
                        break;
                    }
                if (mismatch < 0)
                    continue;
                s->lastRow = e - 1;
                s->rowspan = e - s->firstRow;
                for (int c = mismatch + 1; c <= s->lastColumn && slots.GetCellAt(c, e) == s; ++c)
                    slots.SetSlot(c, e, nullptr, nullptr);
            }
        }
}
