// The cell selection: making it, asking about it and showing it.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "engine/geometry/ScopedViewDC.h"
#include "framework/gdi/DC.h"
#include "layout/LayoutState.h"
#include "layout/measure/Coordinates.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "tables/CellSelectionRecord.h"
#include "tables/TableEditor.h"
#include "tables/paging/TableParts.h"

namespace
{
// Twips repainted around a selected cell, for its borders.
constexpr int kRepaintMargin = 240;

int64_t GetArea(const CRect& rect)
{
    return int64_t{rect.Width()} * rect.Height();
}

// The client rectangles of the pieces of those cells that lie on visible pages.
std::vector<CRect> GetVisibleRects(CTavoWordDoc& doc, CTable& table, const std::unordered_set<const CTableCell*>& cells,
                                   int margin)
{
    const CCmdEngine& engine = doc.GetEngine();
    std::vector<CRect> rects;
    for (const CTable* part : GetTableParts(doc, table))
    {
        const CPage* page = part->GetPage();
        if (!page || !engine.IsPageVisible(page->GetNumber()))
            continue;
        for (CTableCell& cell : part->Cells())
        {
            if (cells.contains(&GetFirstCellPiece(doc, cell)))
                rects.push_back(engine.PageToClientRect(*page, cell.GetRect().Inflated(margin, margin)));
        }
    }
    return rects;
}
} // namespace

void CTableEditor::SetCellSelectionMode(bool on)
{
    m_cellSelectionMode = on;
    if (!on)
        SetExtendMode(false);
}

void CTableEditor::SetExtendMode(bool on)
{
    if (std::exchange(m_extendMode, on) && !on)
        g_nStickyX.reset();
}

std::vector<CTableCell*> CTableEditor::GetSelectedCells() const
{
    return ExtendSelectionToPieces();
}

std::vector<CTableCell*> CTableEditor::ExtendSelectionToPieces() const
{
    if (!m_table || m_selection.empty())
        return {};
    std::vector<CTableCell*> cells = GetAllTableCells(m_doc, *m_table);
    std::erase_if(cells, [&](CTableCell* cell) { return !m_selection.contains(&GetFirstCellPiece(m_doc, *cell)); });
    return cells;
}

void CTableEditor::DropSelectedPieces(CellRows& rows)
{
    for (std::vector<CTableCell*>& row : rows)
        std::erase_if(row, [](const CTableCell* cell) { return cell->IsContinuation(); });
    std::erase_if(rows, [](const std::vector<CTableCell*>& row) { return row.empty(); });
}

CellRows CTableEditor::GetSelectedRows() const
{
    CellRows rows;
    for (CTableCell* cell : GetSelectedCells())
    {
        if (rows.empty() || rows.back().front()->GetRow() != cell->GetRow())
            rows.emplace_back();
        rows.back().push_back(cell);
    }
    DropSelectedPieces(rows);
    return rows;
}

std::optional<CRect> CTableEditor::GetSelectedBounds() const
{
    std::optional<CRect> bounds;
    if (!m_table || m_selection.empty())
        return bounds;
    for (const auto& [cell, rect] : StackTableCells(m_doc, *m_table))
    {
        if (m_selection.contains(cell))
            bounds = UnionRectValues(bounds.value_or(rect), rect);
    }
    return bounds;
}

std::optional<CRect> CTableEditor::GetSelectionRect() const
{
    if (m_shape == SelectionShape::Listed || !m_table || !m_anchorCell || !m_activeCell)
        return GetSelectedBounds();
    const CRect rect = UnionRectValues(GetStackedRect(m_doc, *m_anchorCell), GetStackedRect(m_doc, *m_activeCell));
    if (m_shape == SelectionShape::Columns)
        return SetColumnSelectionRect(rect);
    return m_shape == SelectionShape::Rows ? SetRowSelectionRect(rect) : rect;
}

CRect CTableEditor::SetColumnSelectionRect(const CRect& block) const
{
    return CRect(block.left, 0, block.right, GetStackedSize(m_doc, *m_table).cy);
}

CRect CTableEditor::SetRowSelectionRect(const CRect& block) const
{
    return CRect(0, block.top, GetStackedSize(m_doc, *m_table).cx, block.bottom);
}

bool CTableEditor::IsWholeTableSelected() const
{
    return m_table && m_cellSelectionMode && !m_selection.empty() &&
           m_selection.size() == StackTableCells(m_doc, *m_table).size();
}

bool CTableEditor::IsWholeRowsSelected() const
{
    return IsSelectionRectangular() && GetSelectionRect()->Width() == GetStackedSize(m_doc, *m_table).cx;
}

bool CTableEditor::IsWholeColumnsSelected() const
{
    return IsSelectionRectangular() && GetSelectionRect()->Height() == GetStackedSize(m_doc, *m_table).cy;
}

bool CTableEditor::IsCellSelected(const CFrame& cellFrame) const
{
    CTableCell* cell = m_cellSelectionMode ? cellFrame.GetTableCell() : nullptr;
    return cell && m_selection.contains(&GetFirstCellPiece(m_doc, *cell));
}

bool CTableEditor::IsSelectionRectangular() const
{
    const std::optional<CRect> block = m_cellSelectionMode ? GetSelectionRect() : std::nullopt;
    if (!block)
        return false;
    // By area: the selected cells lie inside the bounding block and together fill it. Sums of edges would also pass a
    // ring of cells around an unselected one.
    int64_t covered = 0;
    for (const auto& [cell, rect] : StackTableCells(m_doc, *m_table))
    {
        if (!m_selection.contains(cell))
            continue;
        if (!block->Contains(rect))
            return false;
        covered += GetArea(rect);
    }
    return covered == GetArea(*block);
}

TableSelectionType CTableEditor::GetSelectionType() const
{
    if (!m_table)
        return TableSelectionType::NoTable;
    if (!m_cellSelectionMode || m_selection.empty())
        return TableSelectionType::NoCells;
    if (IsWholeTableSelected())
        return TableSelectionType::WholeTable;
    if (IsWholeRowsSelected())
        return TableSelectionType::Rows;
    return IsWholeColumnsSelected() ? TableSelectionType::Columns : TableSelectionType::Block;
}

bool CTableEditor::SelectionHasFlaggedContent() const
{
    return m_cellSelectionMode && std::ranges::any_of(GetSelectedCells(), [](const CTableCell* cell) {
               return cell->GetFrame().IsProtected() || cell->GetFrame().HasProtectedInputField();
           });
}

void CTableEditor::BuildSelection(SelectionShape shape, CTableCell& anchor, CTableCell& active)
{
    m_shape = shape;
    SetSelectionAnchor(anchor);
    SetSelectionEnd(active);
    m_selection = {m_anchorCell, m_activeCell};
    const CRect block = *GetSelectionRect();
    for (const auto& [cell, rect] : StackTableCells(m_doc, *m_table))
    {
        if (rect.top >= block.top && rect.Intersects(block))
            m_selection.insert(cell);
    }
    m_cellSelectionMode = true;
}

void CTableEditor::SetSelectionAnchor(CTableCell& cell)
{
    m_anchorCell = &GetFirstCellPiece(m_doc, cell);
}

void CTableEditor::SetSelectionEnd(CTableCell& cell)
{
    m_activeCell = &GetFirstCellPiece(m_doc, cell);
}

void CTableEditor::UpdateSelectionHighlight(CDC* dc, SelectionShape shape, CTableCell& anchor, CTableCell& active)
{
    std::unordered_set<const CTableCell*> flipped;
    if (m_cellSelectionMode)
        flipped = m_selection;
    BuildSelection(shape, anchor, active);
    for (const CTableCell* cell : m_selection)
    {
        if (!flipped.erase(cell))
            flipped.insert(cell);
    }
    if (dc)
        InvertSelectedCells(*dc, flipped);
}

void CTableEditor::Select(SelectionShape shape, CTableCell& anchor, CTableCell& active)
{
    PutCaretAway();
    if (SyncToCaretCell(anchor.GetFrame()) && IsSameTable(anchor.GetFrame(), active.GetFrame()))
        UpdateSelectionHighlight(CScopedViewDC(GetEngine()).Get(), shape, anchor, active);
}

void CTableEditor::SelectOneCell(CTableCell* cell)
{
    if (!cell)
        cell = m_cellSelectionMode ? m_anchorCell : GetCaretCellAnyState();
    if (cell)
        Select(SelectionShape::Block, *cell, *cell);
}

void CTableEditor::SelectColumns(CTableCell& cell, CTableCell* other)
{
    Select(SelectionShape::Columns, cell, other ? *other : cell);
}

void CTableEditor::SelectRows(CTableCell& cell, CTableCell* other)
{
    Select(SelectionShape::Rows, cell, other ? *other : cell);
}

bool CTableEditor::SelectAll()
{
    if (!m_table || (!m_cellSelectionMode && !TakeCaretCell()))
        return false;
    ClearCellSelection();
    SetSelectedCells(GetAllTableCells(m_doc, *m_table));
    if (const CScopedViewDC dc(GetEngine()); dc)
        InvertSelection(*dc);
    return m_cellSelectionMode;
}

void CTableEditor::SetSelectedCells(const std::vector<CTableCell*>& cells)
{
    ClearSelectionRanges();
    for (CTableCell* cell : cells)
    {
        CTableCell& first = GetFirstCellPiece(m_doc, *cell);
        if (m_selection.insert(&first).second)
            m_activeCell = &first;
        if (!m_anchorCell)
            m_anchorCell = &first;
    }
    SetCellSelectionMode(!cells.empty());
}

CellRows CTableEditor::GetTargetRows()
{
    if (m_cellSelectionMode)
        return GetSelectedRows();
    CTableCell* cell = GetCaretCellAnyState();
    if (!cell || !SyncToCaretCell(cell->GetFrame()))
        return {};
    return {{&GetFirstCellPiece(m_doc, *cell)}};
}

bool CTableEditor::RestoreCellSelection(const CCellSelectionRecord& record)
{
    if (!m_table)
        return false;
    const std::unordered_set<int> keys(record.GetCellKeys().begin(), record.GetCellKeys().end());
    std::vector<CTableCell*> cells = GetAllTableCells(m_doc, *m_table);
    std::erase_if(cells, [&](const CTableCell* cell) { return !keys.contains(cell->GetPieceKey()); });
    if (cells.empty())
        return false;
    if (!record.WasCellSelectionMode())
        return MoveCaretIntoCell(*cells.front());
    PutCaretAway();
    ClearCellSelection();
    SetSelectedCells(cells);
    if (const CScopedViewDC dc(GetEngine()); dc)
        InvertSelection(*dc);
    return true;
}

void CTableEditor::ClearSelectionRanges()
{
    m_selection.clear();
    m_shape = SelectionShape::Listed;
    m_anchorCell = m_activeCell = nullptr;
}

void CTableEditor::ClearCellSelection()
{
    if (!m_cellSelectionMode)
        return;
    // Without a view there is no highlight to take away, and the selection ends all the same: a control with no window
    // open could otherwise never leave it.
    if (const CScopedViewDC dc(GetEngine()); dc)
        InvertSelection(*dc);
    SetCellSelectionMode(false);
    ClearSelectionRanges();
}

void CTableEditor::InvertSelection(CDC& dc) const
{
    InvertSelectedCells(dc, m_selection);
}

void CTableEditor::InvertSelectedCells(CDC& dc, const std::unordered_set<const CTableCell*>& cells) const
{
    if (!m_table || cells.empty() || g_bRedrawSuspended)
        return;
    // Each rectangle is inverted once, straight on the device: no path is opened, as none would take InvertRect.
    for (const CRect& rect : GetVisibleRects(m_doc, *m_table, cells, 0))
        dc.InvertRect(rect);
}

void CTableEditor::InvalidateSelection() const
{
    if (!m_table || !m_doc.GetView())
        return;
    CRect area;
    for (const CRect& rect : GetVisibleRects(m_doc, *m_table, m_selection, kRepaintMargin))
        area |= rect;
    m_doc.GetView()->InvalidateDocRect(area);
}
