// The commands of the Table menu and of the table buttons.

#include "control/view/TavoView.h"
#include "document/MessageBoxes.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/WinApp.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/TableIds.h"
#include "tables/CellBorder.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"
#include "tables/TableFrames.h"
#include "tables/dialogs/TableToTextDlg.h"
#include "ui/dialogs/DlgInsertTable.h"
#include "ui/frame/MainFrame.h"
#include "ui/pickers/TableCtrl.h"

namespace
{
constexpr GridSize kInitialGrid{.columns = 5, .rows = 4};

Flags<Diagonal> GetDiagonalsOf(UINT commandId)
{
    switch (commandId)
    {
    case ID_TABLE_DIAGONAL_DOWN: return Diagonal::Down;
    case ID_TABLE_DIAGONAL_UP: return Diagonal::Up;
    case ID_TABLE_DIAGONAL_BOTH: return Flags<Diagonal>(Diagonal::Down) | Diagonal::Up;
    default: return {};
    }
}

Flags<DistributeAxis> GetAxesOf(UINT commandId)
{
    switch (commandId)
    {
    case ID_TABLE_DISTRIBUTE_ROWS: return DistributeAxis::Rows;
    case ID_TABLE_DISTRIBUTE_COLUMNS: return DistributeAxis::Columns;
    default: return Flags<DistributeAxis>(DistributeAxis::Rows) | DistributeAxis::Columns;
    }
}

bool ClipboardHasText(CWindow owner)
{
    if (!OpenClipboard(owner))
        return false;
    const bool hasText = IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_UNICODETEXT);
    CloseClipboard();
    return hasText;
}
} // namespace

CTable* CTavoView::GetCommandTable() const
{
    const CTableEditor& editor = m_pEngine->GetTableEditor();
    if (editor.IsCellSelectionMode())
        return editor.GetCurrentTable();
    const CFrame* frame = GetCaret().GetFrame();
    if (!frame || !frame->IsTableCell() || !frame->GetTableCell())
        return nullptr;
    return frame->GetTableCell()->GetTable();
}

bool CTavoView::IsTableUsable() const
{
    const CTable* table = GetCommandTable();
    return table && !table->GetFrame().IsProtected();
}

bool CTavoView::HasFreeCaretCell() const
{
    const CFrame* frame = GetCaret().GetFrame();
    return frame && frame->IsTableCell() && !frame->IsProtected();
}

void CTavoView::OnTableInsert()
{
    const CScopeGuard takeFocus([this] { SetFocus(); });
    CDlgInsertTable dialog(*m_pWordDoc, *this);
    if (dialog.DoModal() != IDOK)
        return;
    CTableEditor& editor = m_pEngine->GetTableEditor();
    NewTableSettings& settings = editor.GetNewTableSettings();
    settings = dialog.GetSettings();
    settings.tableId = editor.NewTableId();
    editor.OnInsertTable();
}

void CTavoView::OnTableInsertDropDown()
{
    const CRect button = m_pFrame->GetCommandButtonRect(ID_TABLE_INSERT);
    CTableCtrl grid;
    const std::optional<GridSize> size = grid.TrackPopup(*m_pFrame, {button.left, button.bottom}, kInitialGrid);
    if (!size)
        return;
    InsertTableFromGrid(*m_pWordDoc, {.rows = size->rows, .columns = size->columns});
    SetFocus();
}

void CTavoView::OnUpdateTableInsert(CCmdUI& command)
{
    if (command.GetID() != ID_TABLE_FROM_TEXT)
    {
        command.Enable(HasEditableCaret());
        return;
    }
    const CCaret& caret = GetCaret();
    const CFrame* frame = caret.GetFrame();
    bool enable = false;
    if (m_pWordDoc->IsEditLocked())
        enable = false;
    else if (frame && frame->IsBody() && caret.IsSelection())
        enable = true;
    else if (caret.IsInsertionPoint() && caret.GetLine())
    {
        const CLine& line = *caret.GetLine();
        enable = line.GetCellCount() == 1 && line.EndsParagraph() && ClipboardHasText(*this);
    }
    command.Enable(enable);
}

void CTavoView::OnTableFromText()
{
    m_pEngine->GetTableEditor().OnTextToTable(AskUser::Yes);
    SetFocus();
}

void CTavoView::OnTableToText()
{
    CTableEditor& editor = m_pEngine->GetTableEditor();
    CTableToTextDlg dialog(*this);
    if (dialog.DoModal() != IDOK)
        return;
    CCaret& caret = GetCaret();
    if (!caret.IsInsertionPoint() && !editor.MoveCaretToCell({}))
    {
        MessageBoxIfEnabled(LoadText(IDS_CANNOT_CONVERT_TO_TEXT));
        return;
    }
    const CWaitCursor wait;
    CTable* table = editor.GetCurrentTable();
    if (editor.TableToText(dialog.GetSeparator()))
        return;
    MessageBoxIfEnabled(LoadText(IDS_CANNOT_CONVERT_TO_TEXT));
    if (!table)
        return;
    CTableCell* first = editor.GetFirstPart(*table).GetFirstCell();
    if (first && first->HasFrame())
    {
        caret.SetToFrame(&first->GetFrame(), false);
        caret.Show();
    }
}

void CTavoView::OnTableSplitOrMerge(UINT commandId)
{
    CTableEditor& editor = m_pEngine->GetTableEditor();
    if (commandId == ID_TABLE_SPLIT)
        editor.OnSplitTable();
    else
        editor.OnMergeTable();
}

void CTavoView::OnUpdateTableSplitOrMerge(CCmdUI& command)
{
    const CCaret& caret = GetCaret();
    const CFrame* frame = caret.GetFrame();
    const CFrame* tableFrame =
        frame && frame->IsTableCell() && frame->GetTableCell() ? frame->GetTableCell()->GetTableFrame() : nullptr;
    command.Enable(!m_pWordDoc->IsEditLocked() && m_pEngine->GetTableEditor().GetCurrentTable() &&
                   caret.IsInsertionPoint() && tableFrame && tableFrame->IsInline());
}

void CTavoView::OnTableCellCommand(UINT commandId)
{
    CTableEditor& editor = m_pEngine->GetTableEditor();
    switch (commandId)
    {
    case ID_TABLE_PROPERTIES: editor.TableProperties(*this); break;
    case ID_TABLE_DIAGONAL_NONE:
    case ID_TABLE_DIAGONAL_DOWN:
    case ID_TABLE_DIAGONAL_UP:
    case ID_TABLE_DIAGONAL_BOTH: editor.SetDiagonals(GetDiagonalsOf(commandId)); break;
    case ID_TABLE_DISTRIBUTE_COLUMNS:
    case ID_TABLE_DISTRIBUTE_ROWS:
    case ID_TABLE_DISTRIBUTE_BOTH: editor.Distribute(GetAxesOf(commandId)); break;
    case ID_TABLE_SIZE_TO_LARGEST: editor.SizeToLargest(); break;
    case ID_TABLE_SIZE_TO_SMALLEST: editor.SizeToSmallest(); break;
    case ID_TABLE_SPLIT_CELLS: editor.SplitCells(); break;
    case ID_TABLE_MERGE_CELLS:
        // The grid is rebuilt whatever the merge gave.
        editor.MergeCells();
        editor.BuildGrid();
        break;
    case ID_TABLE_INSERT_CELLS: editor.InsertCells(); break;
    case ID_TABLE_DELETE_CELLS: editor.DeleteCells(); break;
    case ID_TABLE_RECALCULATE: editor.Recalculate(); break;
    default: break;
    }
}

void CTavoView::OnUpdateTableCommand(CCmdUI& command)
{
    const CTableEditor& editor = m_pEngine->GetTableEditor();
    const UINT id = command.GetID();
    const bool selected = editor.IsCellSelectionMode();
    const bool clean = !editor.SelectionHasFlaggedContent();
    if (id >= ID_TABLE_SELECT_ALL && id <= ID_TABLE_SELECT_CELL)
    {
        command.Enable(GetCommandTable() != nullptr);
        return;
    }
    // Recalculating only brings the results of the table's own formulas up to date, so protection does not stop it.
    if (id == ID_TABLE_RECALCULATE)
    {
        CTable* table = GetCommandTable();
        command.Enable(!m_pWordDoc->IsEditLocked() && table && editor.TableHasFormulas(*table));
        return;
    }
    if (m_pWordDoc->IsEditLocked() || !IsTableUsable())
    {
        command.Enable(false);
        return;
    }
    const bool selectionOrFreeCell = selected ? clean : HasFreeCaretCell();
    switch (id)
    {
    case ID_TABLE_TO_TEXT:
    case ID_TABLE_INSERT_CELLS: command.Enable(true); break;
    case ID_TABLE_PROPERTIES: command.Enable(selected); break;
    case ID_TABLE_DIAGONAL_NONE:
    case ID_TABLE_DIAGONAL_DOWN:
    case ID_TABLE_DIAGONAL_UP:
    case ID_TABLE_DIAGONAL_BOTH:
    case ID_TABLE_SPLIT_CELLS:
    case ID_TABLE_DELETE_CELLS: command.Enable(selectionOrFreeCell); break;
    case ID_TABLE_DISTRIBUTE_COLUMNS:
    case ID_TABLE_DISTRIBUTE_ROWS:
    case ID_TABLE_DISTRIBUTE_BOTH:
    case ID_TABLE_SIZE_TO_LARGEST:
    case ID_TABLE_SIZE_TO_SMALLEST:
    case ID_TABLE_MERGE_CELLS: command.Enable(selected && clean); break;
    default: command.Enable(false); break;
    }
}

void CTavoView::OnTableTool(UINT commandId)
{
    const ObjectSubMode own = commandId == ID_TABLE_PEN ? ObjectSubMode::TablePen : ObjectSubMode::TableEraser;
    const ObjectSubMode before = m_pEngine->GetSubMode();
    EnterObjectMode();
    if (before != own)
        m_pEngine->SetSubMode(own);
}

void CTavoView::OnUpdateTableTool(CCmdUI& command)
{
    const ObjectSubMode own = command.GetID() == ID_TABLE_PEN ? ObjectSubMode::TablePen : ObjectSubMode::TableEraser;
    command.Enable(!m_pWordDoc->IsEditLocked());
    command.SetCheck(m_pEngine->GetSubMode() == own);
}

void CTavoView::OnTableFormula(UINT commandId)
{
    m_pEngine->GetTableEditor().InsertFormula(static_cast<FormulaKind>(commandId - ID_TABLE_HORIZONTAL_SUM + 1));
}

// A sum or an average adds up the selected run of cells and writes it into the cell after the run: a caret in a cell
// names no run, so the commands wait for a selection of cells (F4, or the mouse dragged over the cells).
void CTavoView::OnUpdateTableFormula(CCmdUI& command)
{
    const CTableEditor& editor = m_pEngine->GetTableEditor();
    const CTable* table = editor.GetCurrentTable();
    command.Enable(!m_pWordDoc->IsEditLocked() && table && !table->GetFrame().IsProtected() &&
                   editor.IsCellSelectionMode());
}

void CTavoView::OnTableSelect(UINT commandId)
{
    CTableEditor& editor = m_pEngine->GetTableEditor();
    const bool selected = editor.IsCellSelectionMode();
    const CFrame* frame = GetCaret().GetFrame();
    const bool caretInCell = frame && frame->IsTableCell();
    if (commandId == ID_TABLE_SELECT_ALL)
    {
        if (selected || caretInCell)
            editor.SelectAll();
        return;
    }
    if (commandId == ID_TABLE_SELECT_CELL)
    {
        // Asked again on a cell selection, the arrows extend it from then on, as a second F4 does.
        if (selected)
        {
            editor.SelectOneCell();
            editor.SetExtendMode(editor.IsCellSelectionMode());
        }
        else if (caretInCell)
        {
            editor.SelectOneCell();
        }
        return;
    }

    // Column spans the columns from the cell where the selection began to the cell where it ends. Row spans the rows
    // from the first selected row to the last, through the first selected cell of each.
    CTableCell* first = nullptr;
    CTableCell* last = nullptr;
    if (selected && commandId == ID_TABLE_SELECT_COLUMN)
    {
        first = editor.GetSelectionAnchor();
        if (editor.GetSelectionEnd() != first)
            last = editor.GetSelectionEnd();
    }
    else if (selected)
    {
        const CellRows rows = editor.GetSelectedRows();
        if (!rows.empty())
        {
            first = rows.front().front();
            last = rows.size() > 1 ? rows.back().front() : nullptr;
        }
    }
    else
        first = editor.TakeCaretCell();
    if (!first)
        return;
    if (commandId == ID_TABLE_SELECT_COLUMN)
        editor.SelectColumns(*first, last);
    else
        editor.SelectRows(*first, last);
}
