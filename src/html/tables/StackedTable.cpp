#include "html/tables/StackedTable.h"

#include "tables/Table.h"
#include "tables/TableCell.h"

namespace
{
// The cells along the edge whose extent from `low` to `high` (across the edge) overlaps the range.
template <class Low, class High>
std::vector<const CTableCell*> Overlapping(const std::vector<const StackedCell*>& along, int from, int to, Low low,
                                           High high)
{
    std::vector<const CTableCell*> found;
    auto at = std::ranges::partition_point(along, [&](const StackedCell* cell) { return high(cell->rect) <= from; });
    for (; at != along.end() && low((*at)->rect) < to; ++at)
        found.push_back((*at)->cell);
    return found;
}
} // namespace

CStackedTable::CStackedTable(CTavoWordDoc& doc, CTable& part) : m_cells(StackTableCells(doc, part))
{
    for (const StackedCell& cell : m_cells)
    {
        m_byRight[cell.rect.right].push_back(&cell);
        m_byBottom[cell.rect.bottom].push_back(&cell);
    }
    for (auto& [edge, cells] : m_byRight)
        std::ranges::stable_sort(cells, {}, [](const StackedCell* cell) { return cell->rect.top; });
    for (auto& [edge, cells] : m_byBottom)
        std::ranges::stable_sort(cells, {}, [](const StackedCell* cell) { return cell->rect.left; });
}

std::vector<const CTableCell*> CStackedTable::Cells() const
{
    std::vector<const CTableCell*> cells;
    for (const StackedCell& cell : m_cells)
        cells.push_back(cell.cell);
    return cells;
}

std::vector<CStackedTable::Row> CStackedTable::Rows() const
{
    std::map<int, Row> byTop;
    for (const StackedCell& cell : m_cells)
        byTop[cell.rect.top].cells.push_back(&cell);
    std::vector<Row> rows;
    for (auto& [top, row] : byTop)
        rows.push_back(std::move(row));
    return rows;
}

std::set<int> CStackedTable::ColumnEdges() const
{
    std::set<int> edges;
    for (const auto& [edge, cells] : m_byRight)
        edges.insert(edge);
    return edges;
}

std::set<int> CStackedTable::RowEdges() const
{
    std::set<int> edges;
    for (const auto& [edge, cells] : m_byBottom)
        edges.insert(edge);
    return edges;
}

HtmlCellPlacement CStackedTable::Place(const StackedCell& cell) const
{
    const CRect& own = cell.rect;
    HtmlCellPlacement placement;
    placement.size = CSize(own.Width(), own.Height());
    if (const auto left = m_byRight.find(own.left); left != m_byRight.end())
        placement.leftNeighbours = Overlapping(
            left->second, own.top, own.bottom, [](const CRect& rect) { return rect.top; },
            [](const CRect& rect) { return rect.bottom; });
    if (const auto above = m_byBottom.find(own.top); above != m_byBottom.end())
        placement.upperNeighbours = Overlapping(
            above->second, own.left, own.right, [](const CRect& rect) { return rect.left; },
            [](const CRect& rect) { return rect.right; });
    return placement;
}
