#include "tables/CellSelectionRecord.h"

#include "tables/TableEditor.h"
#include "tables/paging/TableParts.h"

bool CCellSelectionRecord::Capture(const CTableEditor& editor)
{
    const std::vector<CTableCell*> cells = editor.GetSelectedCells();
    return CaptureCells(editor, {cells.begin(), cells.end()});
}

bool CCellSelectionRecord::CaptureRect(const CTableEditor& editor)
{
    std::unordered_set<const CTableCell*> cells;
    if (const std::optional<CRect> bounds = editor.GetSelectedBounds())
    {
        CTavoWordDoc& doc = editor.GetDocument();
        for (const auto& [cell, rect] : StackTableCells(doc, *editor.GetCurrentTable()))
        {
            if (!rect.Intersects(bounds->Inflated(1, 1)))
                continue;
            const std::vector<CTableCell*> pieces = GetCellPieces(doc, *cell);
            cells.insert(pieces.begin(), pieces.end());
        }
    }
    return CaptureCells(editor, cells);
}

void CCellSelectionRecord::Reset()
{
    *this = {};
}

bool CCellSelectionRecord::CaptureCells(const CTableEditor& editor, const std::unordered_set<const CTableCell*>& cells)
{
    Reset();
    m_cellSelectionMode = editor.IsCellSelectionMode();
    if (cells.empty())
        return false;
    CCellPos position;
    for (const CTableRow* row : GetAllTableRows(editor.GetDocument(), *editor.GetCurrentTable()))
    {
        for (const CTableCell& cell : row->Cells())
        {
            if (cells.contains(&cell))
                Add(cell, position);
            ++position.column;
        }
        position = {position.row + 1, 0};
    }
    return true;
}

void CCellSelectionRecord::Add(const CTableCell& cell, CCellPos position)
{
    if (m_entries.empty() || m_entries.back().row != position.row ||
        m_entries.back().firstCell + m_entries.back().cellCount != position.column)
    {
        m_entries.push_back({position.row, position.column, 0});
    }
    ++m_entries.back().cellCount;
    if (!cell.IsContinuation())
        m_cellKeys.push_back(cell.GetPieceKey());
}
