// Inserting and deleting rows and columns, and merging and splitting cells.

#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/TableRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Numeric.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "resources/ids/TableIds.h"
#include "tables/RowHeightFixer.h"
#include "tables/dialogs/DeleteCellsDlg.h"
#include "tables/dialogs/DlgCellSplit.h"
#include "tables/dialogs/InsertCellsDlg.h"
#include "tables/editor/TableEdit.h"
#include "tables/paging/TableParts.h"

namespace
{
constexpr int kMaxColumns = 126;

using Cells = std::vector<CTableCell*>;

template <class Test>
Cells CollectCells(const CTable& table, Test test)
{
    Cells cells;
    for (CTableCell& cell : table.Cells())
    {
        if (test(cell))
            cells.push_back(&cell);
    }
    return cells;
}

// New rows count as much as new columns: every cell takes a frame id, of which a table has only so many.
bool HasRoomForCells(CTavoWordDoc& doc, CTable& table, int64_t count)
{
    return count + std::ssize(GetAllTableCells(doc, table)) <= kMaxTableCells;
}

// Each cell that holds the model's side gets new cells beside it, so that every height of the table gains alike.
Cells NewColumnCells(CTableEdit& edit, const CTableCell& model, bool onLeft, int count)
{
    CTable& table = edit.GetTable();
    // The last twip of the model on the side in question.
    const int x = onLeft ? model.GetLeft() : model.GetRight() - 1;
    const Cells covered =
        CollectCells(table, [x](const CTableCell& cell) { return cell.GetLeft() <= x && x < cell.GetRight(); });
    int width = model.GetWidth();
    for (const CTableCell* cell : covered)
        width = std::min(width, cell->GetWidth());

    const CSize shift(width * count, 0);
    for (CTableCell& cell : table.Cells())
    {
        if (onLeft ? cell.GetRight() > x : cell.GetLeft() > x)
            edit.PlaceCell(cell, cell.GetRect() + shift);
    }
    table.SetFrameRight(table.GetFrameRect().right + shift.cx);

    Cells added;
    for (const CTableCell* cell : covered)
    {
        CRect rect(CPoint(onLeft ? cell->GetLeft() - shift.cx : cell->GetRight(), cell->GetTop()),
                   CSize(width, cell->GetHeight()));
        for (int index = 0; index < count; ++index, rect.OffsetRect(width, 0))
            added.push_back(&edit.AddCell(*cell, rect));
    }
    return added;
}

// A table that fitted its text frame and no longer does is scaled back to its old width.
void FitWidenedTable(CTavoWordDoc& doc, CTableEdit& edit, int oldWidth)
{
    const CRect rect = edit.GetTable().GetFrameRect();
    const CFrame* holder = FindTableFrameAnchor(doc, edit.GetTable().GetFrame()).GetFrame();
    if (holder && holder->GetWidth() >= oldWidth && rect.Width() >= holder->GetWidth())
        edit.MapColumnLines([&](int x) { return rect.left + MulDiv(x - rect.left, oldWidth, rect.Width()); });
}

// The cells that end or start at the new rows' line are copied; those that cross it grow. A new row is as high as
// the model row's first cell, and rows below go under that cell, so a first cell merged over rows gives a taller row
// below the whole block.
Cells NewRowLike(CTableEdit& edit, const CTableCell& model, bool above, int count)
{
    CTable& table = edit.GetTable();
    const CTableCell& first = *model.GetRow()->GetFirstCell();
    const int y = above ? first.GetTop() : first.GetBottom();
    const int height = first.GetHeight();
    const Cells models =
        CollectCells(table, [&](const CTableCell& cell) { return (above ? cell.GetTop() : cell.GetBottom()) == y; });

    const int shift = height * count;
    for (CTableCell& cell : table.Cells())
    {
        if (cell.GetBottom() <= y)
            continue;
        const int top = cell.GetTop() + (cell.GetTop() >= y ? shift : 0);
        MoveCellTo(edit.GetDocument(), cell, CRect(cell.GetLeft(), top, cell.GetRight(), cell.GetBottom() + shift));
        if (top < y)
            RealignCell(edit.GetDocument(), cell.GetFrame());
    }
    table.SetFrameBottom(table.GetFrameRect().bottom + shift);

    Cells added;
    for (int top = y; top < y + shift; top += height)
    {
        for (const CTableCell* cell : models)
            added.push_back(&edit.AddCell(*cell, CRect(cell->GetLeft(), top, cell->GetRight(), top + height)));
    }
    return added;
}

// Takes the band [from, to) out of a line of positions.
EdgeMap CloseBand(int from, int to)
{
    return [=](int edge) { return edge <= from ? edge : std::max(from, edge - (to - from)); };
}

CTableCell* FindNearestCell(const CTable& table, CPoint point)
{
    const CRect& rect = table.GetFrameRect();
    CTableCell* cell = table.HitTest(CPoint(std::min(point.x, rect.right - 1), std::min(point.y, rect.bottom - 1)));
    return cell ? cell : table.GetFirstCell();
}

// Widens the table and heightens the row until each of the cell's parts is large enough for a line of text.
void MakeRoomForSplit(CTableEdit& edit, CTableCell& cell, TableSize size)
{
    const int x = cell.GetRight();
    if (const int missing = size.columns * kMinColumnWidth - cell.GetWidth(); missing > 0)
        edit.MapColumnLines([=](int edge) { return edge >= x ? edge + missing : edge; });
    cell.SetSetHeight(0);
    const int lineHeight = cell.GetMinHeight(edit.GetDocument(), MinHeightOf::FirstLine);
    if (const int missing = size.rows * lineHeight - cell.GetHeight(); missing > 0)
        CRowHeightFixer(edit.GetDocument(), cell).Grow(missing);
}

// The last part in each direction takes the remainder.
void DivideCell(CTableEdit& edit, CTableCell& cell, TableSize size, Cells& results)
{
    const CRect whole = cell.GetRect();
    const CSize step(whole.Width() / size.columns, whole.Height() / size.rows);
    const auto corner = [&](int column, int row) {
        return CPoint(column == size.columns ? whole.right : whole.left + column * step.cx,
                      row == size.rows ? whole.bottom : whole.top + row * step.cy);
    };
    edit.PlaceCell(cell, CRect(corner(0, 0), corner(1, 1)));
    cell.SetSetHeight(step.cy);
    results.push_back(&cell);
    for (int index = 1; index < size.rows * size.columns; ++index)
    {
        const int row = index / size.columns;
        const int column = index % size.columns;
        results.push_back(&edit.AddCell(cell, CRect(corner(column, row), corner(column + 1, row + 1))));
    }
}
} // namespace

bool CTableEditor::InsertCells()
{
    if (!m_table)
        return false;
    CInsertCellsDlg dialog;
    return dialog.DoModal() == IDOK && InsertCells(dialog.GetChoice(), dialog.GetRepeatCount());
}

bool CTableEditor::InsertCells(CellInsertion where, int repeatCount)
{
    const CellRows rows = GetTargetRows();
    if (rows.empty() || repeatCount < 1)
        return false;
    const bool columns = where == CellInsertion::ColumnsLeft || where == CellInsertion::ColumnsRight;
    const int count = repeatCount * (columns ? CountOf(std::ranges::max(rows, {}, &Cells::size)) : CountOf(rows));
    const int columnCount = CountGridColumns(*m_table);
    if ((columns && count + columnCount > kMaxColumns) ||
        !HasRoomForCells(m_doc, *m_table, int64_t{count} * (columns ? GetRowCount(*m_table) : columnCount)))
    {
        MessageBoxIdIfEnabled(IDS_TOO_MANY_CELLS);
        return false;
    }

    // New rows keep the caret's column, new columns its row: the edges that an insertion does not move.
    const CTableCell* origin = m_cellSelectionMode && m_activeCell ? m_activeCell : rows.front().front();
    const CRect from = origin->GetRectInTable();

    CTableEdit edit(*this, UndoAction::InsertCells, CUndoManager::CaptureInsertCells);
    PutCaretAway();
    ClearCellSelection();
    const int oldWidth = edit.GetTable().GetFrameRect().Width();
    std::vector<CTableCell*> added;
    switch (where)
    {
    case CellInsertion::ColumnsLeft: added = NewColumnCells(edit, *rows.front().front(), true, count); break;
    case CellInsertion::ColumnsRight: added = NewColumnCells(edit, *rows.front().back(), false, count); break;
    case CellInsertion::RowsAbove: added = NewRowLike(edit, *rows.front().front(), true, count); break;
    case CellInsertion::RowsBelow: added = NewRowLike(edit, *rows.back().front(), false, count); break;
    }
    SetSelectedCells(added);
    if (where == CellInsertion::ColumnsLeft)
        FitWidenedTable(m_doc, edit, oldWidth);
    const auto alongside = std::ranges::find_if(added, [&](const CTableCell* cell) {
        const CRect rect = cell->GetRectInTable();
        return columns ? rect.top <= from.top && from.top < rect.bottom
                       : rect.left <= from.left && from.left < rect.right;
    });
    if (alongside != added.end())
        m_activeCell = &GetFirstCellPiece(m_doc, **alongside);
    edit.Commit();
    return true;
}

bool CTableEditor::DeleteCells()
{
    switch (GetSelectionType())
    {
    case TableSelectionType::NoTable: return false;
    case TableSelectionType::Rows: return DeleteCells(CellDeletion::Rows);
    case TableSelectionType::Columns: return DeleteCells(CellDeletion::Columns);
    case TableSelectionType::WholeTable: return DeleteTable();
    default: break;
    }
    CDeleteCellsDlg dialog;
    return dialog.DoModal() == IDOK && DeleteCells(dialog.GetChoice());
}

bool CTableEditor::DeleteCells(CellDeletion what)
{
    const CellRows rows = GetTargetRows();
    if (rows.empty())
        return false;
    const auto getBand = [&] { return m_cellSelectionMode ? *GetSelectionRect() : GetStackedRect(m_doc, *rows[0][0]); };
    const CSize size = GetStackedSize(m_doc, *m_table);
    // Without its rows, or its columns, there is no table left: it goes whole, with its anchor, not as an empty part.
    if (what == CellDeletion::Rows ? getBand().Height() >= size.cy : getBand().Width() >= size.cx)
        return SelectAll() && DeleteTable();

    CTableEdit edit(*this, UndoAction::DeleteCells, CUndoManager::CaptureDeleteCells);
    const CRect band = getBand() + edit.GetTable().GetFrameRect().TopLeft();
    PutCaretAway();
    ClearCellSelection();
    if (what == CellDeletion::Rows)
        DeleteSelectedRows(edit, band);
    else
        DeleteSelectedColumns(edit, band);
    // The caret goes to the cell that took the deleted band's place, so that typing goes on in the table rather than
    // nowhere.
    CTableCell* nearest = FindNearestCell(edit.GetTable(), band.TopLeft());
    edit.Commit();
    if (nearest)
        MoveCaretIntoCell(*nearest);
    return true;
}

// The band is closed by moving the edges below it up (or those right of it left). A merged cell that reaches out of
// the band loses only the part inside it and keeps its text, which also lies in rows that were not chosen; a cell
// left without height (or width) is removed.
void CTableEditor::DeleteSelectedRows(CTableEdit& edit, const CRect& band)
{
    edit.MapRowLines(CloseBand(band.top, band.bottom));
}

void CTableEditor::DeleteSelectedColumns(CTableEdit& edit, const CRect& band)
{
    edit.MapColumnLines(CloseBand(band.left, band.right));
}

namespace
{
// The record that the deletion pushed, if it pushed one, says that it took a table.
void MarkTableDeletion(CUndoRecord* top, const CUndoData* topBefore)
{
    if (!top || !top->data || top->data.get() == topBefore)
        return;
    if (top->action == UndoAction::DeleteSelection || top->action == UndoAction::DeleteObjects)
        top->data->tableDeletion = true;
}
} // namespace

bool CTableEditor::DeleteTable()
{
    if (!m_table || !m_cellSelectionMode)
        return false;
    CFrame& first = GetFirstPart(*m_table).GetFrame();
    const CTextPos start = FindTableFrameAnchor(m_doc, first);
    const CTextPos last = FindTableFrameAnchor(m_doc, GetLastPart(*m_table).GetFrame());
    if (first.IsInline() && (!start.IsValid() || !last.IsValid()))
        return false;
    LeaveTable();
    GetCaret().Reset();
    CUndoStack& history = m_doc.GetUndoManager().GetUndoStack();
    const CUndoRecord* before = history.GetTop();
    const CUndoData* topBefore = before ? before->data.get() : nullptr;
    if (first.IsInline())
    {
        GetCaret().SelectRange(start, CTextPos(last.line, last.offset + 1));
        GetEngine().DeleteForward();
    }
    else
    {
        m_doc.GetSelectedFrames().RemoveAll();
        m_doc.GetSelectedFrames().AddTail(&first);
        GetEngine().DeleteSelectedObjects(!g_bProtectUndo);
    }
    MarkTableDeletion(history.GetTop(), topBefore);
    return true;
}

// A single cell has nothing to merge with: the command does nothing and says so.
bool CTableEditor::MergeCells()
{
    if (m_selection.size() < 2 || !IsSelectionRectangular())
        return false;
    CTableEdit edit(*this, UndoAction::MergeCells, CUndoManager::CaptureMergeCells);
    const Cells cells = GetSelectedCells();
    const CRect block = *GetSelectedBounds() + edit.GetTable().GetFrameRect().TopLeft();
    ClearCellSelection();

    CTableCell& merged = MergeSelectedCells(edit, cells, block);
    edit.Commit();
    MoveCaretIntoCell(merged);
    return true;
}

CTableCell& CTableEditor::MergeSelectedCells(CTableEdit& edit, std::span<CTableCell* const> cells, const CRect& block)
{
    CTableCell& merged = *cells.front();
    for (CTableCell* cell : cells.subspan(1))
    {
        edit.AppendText(merged, *cell);
        edit.RemoveCell(*cell);
    }
    edit.PlaceCell(merged, block);
    merged.SetSetHeight(block.Height());
    return merged;
}

bool CTableEditor::SplitCells()
{
    if (!m_table)
        return false;
    CDlgCellSplit dialog(nullptr);
    if (dialog.DoModal() != IDOK)
        return false;
    const CellSplitChoice& choice = dialog.GetChoice();
    return SplitCells({choice.rows, choice.columns}, choice.mergeFirst);
}

bool CTableEditor::SplitCells(TableSize size, bool mergeFirst)
{
    if (size.rows < 1 || size.columns < 1)
        return false;
    // A merge asked for as part of the split is undone with it: the user gave one command.
    const CUndoGroupScope oneStep(m_doc.GetUndoManager());
    if (mergeFirst)
        MergeCells();
    Cells cells;
    for (const Cells& row : GetTargetRows())
        cells.insert(cells.end(), row.begin(), row.end());
    if (cells.empty())
        return false;
    if (!HasRoomForCells(m_doc, *m_table, std::ssize(cells) * (int64_t{size.rows} * size.columns - 1)))
    {
        MessageBoxIdIfEnabled(IDS_TOO_MANY_CELLS);
        return false;
    }

    CTableEdit edit(*this, UndoAction::SplitCells, CUndoManager::CaptureSplitCells);
    PutCaretAway();
    ClearCellSelection();
    for (CTableCell* cell : cells)
        MakeRoomForSplit(edit, *cell, size);
    Cells results;
    for (CTableCell* cell : cells)
        DivideCell(edit, *cell, size, results);
    SetSelectedCells(results);
    edit.Commit();
    return true;
}
