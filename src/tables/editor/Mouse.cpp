// The mouse on a table: selecting cells, rows and columns, and taking hold of borders.

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "tables/TableEditor.h"
#include "tables/paging/TableParts.h"

namespace
{
// The hit zones in twips: how far a border is felt outside and inside its cell, and where the strip that selects a
// cell ends.
constexpr int kOuterReach = 30;
constexpr int kInnerReach = 60;
constexpr int kCellStripEnd = 120;

bool IsNear(int position, int edge)
{
    return position >= edge - kOuterReach && position < edge + kOuterReach;
}

TableHitZone HitTestCell(const CRect& cell, const CRect& table, CPoint point)
{
    const bool inRow = cell.top < point.y && point.y < cell.bottom;
    const bool inColumn = cell.left < point.x && point.x < cell.right;
    // The strip that selects a cell comes before the cell's right border, even in a narrow cell. It stays inside its
    // own cell: reaching past the right side, it would choose this cell for a press inside the next one.
    if (inRow && cell.left + kOuterReach < point.x && point.x <= cell.left + kCellStripEnd && point.x < cell.right)
        return TableHitZone::CellStrip;
    if (inRow && cell.right - kInnerReach < point.x && point.x < cell.right + kOuterReach)
        return TableHitZone::ColumnBorder;
    if (inColumn && cell.bottom - kInnerReach < point.y && point.y < cell.bottom + kOuterReach)
        return TableHitZone::RowBorder;
    if (cell.top == table.top && IsNear(point.y, cell.top) && cell.left <= point.x && point.x < cell.right)
        return TableHitZone::ColumnStrip;
    if (cell.left == table.left && IsNear(point.x, cell.left) && cell.top <= point.y && point.y < cell.bottom)
        return TableHitZone::RowStrip;
    return inRow && inColumn ? TableHitZone::Inside : TableHitZone::None;
}
} // namespace

TableHit CTableEditor::HitTest(const CPage& page, CPoint point) const
{
    if (!m_table)
        return {};
    for (const CTable* part : GetTableParts(m_doc, *m_table))
    {
        if (part->GetPage() != &page)
            continue;
        for (CTableCell& cell : part->Cells())
        {
            if (const TableHitZone zone = HitTestCell(cell.GetRect(), part->GetFrameRect(), point);
                zone != TableHitZone::None)
                return {zone, &cell};
        }
    }
    return {};
}

CFrame* CTableEditor::FindObjectInCell(const CFrame& cellFrame, CPoint point) const
{
    return GetEngine().FindObjectAnchoredIn(cellFrame, point);
}

CFrame* CTableEditor::FindTableUnderPoint(const CPage& page, CPoint client) const
{
    CFrame* under = GetEngine().FrameUnderClientPoint(client);
    if (under && under->IsTableCell())
        return GetTableFrameOfCell(under->GetTableCell());
    if (under && !under->IsBody())
        return under->IsTable() ? under : nullptr;

    // The strips and the outer borders reach beyond the frame.
    const CPoint point = GetEngine().ClientToPagePoint(page, client);
    for (CFrame& frame : m_doc.GetActiveFloatingFrames())
    {
        if (frame.GetTable() && frame.GetPage() == &page && !GetContainingCell(m_doc, *frame.GetTable()) &&
            frame.GetRect().Inflated(kOuterReach, kOuterReach).PtInRect(point))
        {
            return &frame;
        }
    }
    return nullptr;
}

bool CTableEditor::OnTableMouse(CDC& dc, TableMouseEvent event, CPoint point, UINT keys)
{
    if (event == TableMouseEvent::ButtonDown)
        return OnButtonDown(dc, point, keys);
    if (event == TableMouseEvent::Move)
    {
        if (!m_drag)
            return !m_cellDrag || ExtendCellDrag(dc, point);
        TrackBorderAt(dc, point);
        return false;
    }

    // The cell under the button's release ends the selection, also when no move reached it.
    if (event == TableMouseEvent::ButtonUp && m_cellDrag && !m_drag)
        ExtendCellDrag(dc, point);
    const bool wasDraggingCells = EndCellDrag();
    if (m_drag)
    {
        EndBorderDrag(&dc);
        return false;
    }
    if (event == TableMouseEvent::DoubleClick)
        ClearCellSelection();
    return !wasDraggingCells || !m_cellSelectionMode;
}

bool CTableEditor::OnButtonDown(CDC& dc, CPoint point, UINT keys)
{
    m_cellDrag.reset();
    SetExtendMode(false);
    const CPage* page = GetEngine().PageFromPoint(point, true);
    CFrame* tableFrame = page ? FindTableUnderPoint(*page, point) : nullptr;
    TableHit hit;
    if (tableFrame && SetCurrentTable(*tableFrame))
        hit = HitTest(*page, GetEngine().ClientToPagePoint(*page, point));

    switch (hit.zone)
    {
    case TableHitZone::None: ClearCellSelection(); return true;
    case TableHitZone::Inside: BeginCellDrag(dc, *hit.cell, std::nullopt); return true;
    case TableHitZone::RowStrip: BeginCellDrag(dc, *hit.cell, SelectionShape::Rows); break;
    case TableHitZone::ColumnStrip: BeginCellDrag(dc, *hit.cell, SelectionShape::Columns); break;
    case TableHitZone::CellStrip: BeginCellDrag(dc, *hit.cell, SelectionShape::Block); break;
    case TableHitZone::RowBorder: BeginBorderDrag(&dc, *hit.cell, {.kind = BorderKind::Row}); break;
    case TableHitZone::ColumnBorder: BeginBorderDrag(&dc, *hit.cell, ChooseColumnMove(*hit.cell, keys)); break;
    }
    return false;
}

void CTableEditor::BeginCellDrag(CDC& dc, CTableCell& cell, std::optional<SelectionShape> shape)
{
    if (!shape)
    {
        ClearCellSelection();
        m_anchorCell = m_activeCell = &GetFirstCellPiece(m_doc, cell);
        m_cellDrag = {.inText = true};
        return;
    }
    const CaretMode caretMode = m_cellSelectionMode || !GetCaret().IsActive() ? CaretMode::None : GetCaret().GetMode();
    PutCaretAway();
    UpdateSelectionHighlight(&dc, *shape, cell, cell);
    m_cellDrag = {.shape = *shape, .caretMode = caretMode};
}

bool CTableEditor::EndCellDrag()
{
    return std::exchange(m_cellDrag, std::nullopt).has_value();
}

BorderMove CTableEditor::ChooseColumnMove(const CTableCell& cell, UINT keys)
{
    BorderMove move;
    switch (keys & (MK_SHIFT | MK_CONTROL))
    {
    case MK_SHIFT: m_columnScope = BorderScope::Shift; break;
    case MK_CONTROL: m_columnScope = BorderScope::Scale; break;
    case 0: m_columnScope = BorderScope::LineOnly; break;
    default: break; // both keys: the scope of the last drag
    }
    move.scope = m_columnScope;
    if (::GetKeyState(VK_LMENU) < 0)
        move.reach = BorderReach::CellPair;
    else if (IsOnSelectedCellEdge(cell))
        move.reach = BorderReach::SelectedCells;
    return move;
}

// Whether the cell's right side lies inside the table and is a side of a selected cell.
bool CTableEditor::IsOnSelectedCellEdge(const CTableCell& cell) const
{
    if (!m_cellSelectionMode || cell.GetRight() == cell.GetTable()->GetFrameRect().right)
        return false;
    const auto isSelected = [&](const CTableCell* each) { return IsCellSelected(each->GetFrame()); };
    return isSelected(&cell) || std::ranges::any_of(CollectRightNeighbours(cell), isSelected);
}

// True while the drag is still a text selection in the cell where it began.
bool CTableEditor::ExtendCellDrag(CDC& dc, CPoint point)
{
    if (!m_table || !m_anchorCell)
        return true;
    if (m_cellSelectionMode)
        GetEngine().AutoScroll(dc, point);
    const CPage* page = GetEngine().PageFromPoint(point, true);
    CTableCell* cell = page ? HitTest(*page, GetEngine().ClientToPagePoint(*page, point)).cell : nullptr;
    if (cell)
        cell = &GetFirstCellPiece(m_doc, *cell);
    if (!cell || cell == m_activeCell)
        return !m_cellSelectionMode;

    CCaret& caret = GetCaret();
    // Back in the cell where it began, a drag of cells (not of whole rows or columns) selects no cell, and the text
    // selection that the press hid comes back.
    if (cell == m_anchorCell && m_cellDrag->shape == SelectionShape::Block)
    {
        ClearCellSelection();
        m_anchorCell = m_activeCell = cell;
        if (m_cellDrag->caretMode != CaretMode::None)
        {
            caret.SetMode(m_cellDrag->caretMode);
            caret.ShowSelection();
        }
        return m_cellDrag->inText;
    }
    if (!m_cellSelectionMode)
        m_cellDrag->caretMode = caret.GetMode();
    PutCaretAway();
    UpdateSelectionHighlight(&dc, m_cellDrag->shape, *m_anchorCell, *cell);
    return false;
}

void CTableEditor::TrackBorderAt(CDC& dc, CPoint point)
{
    const CPage* page = m_drag->cell->GetFrame().GetPage();
    if (!page)
        return;
    if (!GetEngine().IsPointInClient(point))
    {
        DrawBorderTracker(&dc);
        GetEngine().AutoScroll(dc, point);
        DrawBorderTracker(&dc);
    }
    const CPoint onPage = GetEngine().ClientToPagePoint(*page, point);
    TrackBorderDrag(&dc, m_drag->move.kind == BorderKind::Row ? onPage.y : onPage.x);
}
