// The caret in tables, and the keys that move it or the cell selection from cell to cell.

#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/TableRecords.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/measure/LineGeometry.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "tables/editor/TableEdit.h"
#include "tables/paging/TableParts.h"

namespace
{
bool IsNavigationKey(UINT key)
{
    return key >= VK_PRIOR && key <= VK_DOWN;
}

// Before the line's paragraph end or line break.
CTextPos GetLineEnd(CLine* line)
{
    const CCharCell* last = line ? line->GetLastCell() : nullptr;
    const bool endsWithMark = last && (last->IsParagraphEnd() || last->IsLineBreak());
    return CTextPos(line, last ? line->GetCellCount() - endsWithMark : 0);
}

// Whether the cell just before the place anchors a table in the text. Left out of a table's first cell goes up to the
// end of the line above; only a table standing there is entered, so that stacked tables read as one. A text box or a
// picture ending that line is left outside, with the caret behind it.
bool EndsWithTable(CTavoWordDoc& doc, const CTextPos& end)
{
    if (!end.line || end.offset <= 0)
        return false;
    const CCharCell* cell = end.GetAdjacentCell(CellSide::Before);
    const CFrame* object = cell && cell->IsAnchor() ? GetAnchoredFrame(doc, cell) : nullptr;
    return object && object->IsInline() && object->GetTable();
}

CTextPos GetCellStart(CTavoWordDoc& doc, CTableCell& cell)
{
    return CTextPos(GetCellFirstLine(doc, cell), 0);
}

CTextPos GetCellEnd(CTavoWordDoc& doc, CTableCell& cell)
{
    return GetLineEnd(GetCellLastLine(doc, cell));
}

// In vertical text the lines run downwards and follow one another to the left. Gives the key that means the same in
// horizontal text.
UINT ToTextDirection(const CTableCell& cell, UINT key)
{
    if (!cell.GetFrame().IsVertical())
        return key;
    switch (key)
    {
    case VK_LEFT: return VK_DOWN;
    case VK_RIGHT: return VK_UP;
    case VK_UP: return VK_LEFT;
    case VK_DOWN: return VK_RIGHT;
    default: return key;
    }
}

// Whether the key cannot move the caret any further within the cell.
bool IsAtCellEdge(CTavoWordDoc& doc, CTableCell& cell, const CTextPos& caret, UINT key)
{
    const CTextPos end = GetCellEnd(doc, cell);
    switch (ToTextDirection(cell, key))
    {
    case VK_PRIOR:
    case VK_LEFT: return caret == GetCellStart(doc, cell);
    case VK_NEXT:
    case VK_RIGHT: return caret.line == end.line && caret.offset >= end.offset;
    case VK_HOME: return caret.offset == 0;
    case VK_END: return caret.offset >= GetLineEnd(caret.line).offset;
    case VK_UP: return caret.line == GetCellFirstLine(doc, cell);
    case VK_DOWN: return caret.line == end.line;
    default: return false;
    }
}

// Where the caret lands in a cell that it enters by the key.
CTextPos GetEntryPosition(CTavoWordDoc& doc, CTableCell& cell, UINT key)
{
    const auto atStickyX = [&](CLine* line) {
        return CTextPos(line, line && g_nStickyX ? doc.GetCaret().OffsetFromX(line, *g_nStickyX) : 0);
    };
    switch (ToTextDirection(cell, key))
    {
    case VK_LEFT: return GetCellEnd(doc, cell);
    case VK_UP: return atStickyX(GetCellLastLine(doc, cell));
    case VK_DOWN: return atStickyX(GetCellFirstLine(doc, cell));
    default: return GetCellStart(doc, cell);
    }
}

const CControlOptions* GetControlOptions(const CTavoWordDoc& doc)
{
    return doc.GetControl() ? &doc.GetControl()->GetOptions() : nullptr;
}

bool IsPassedOver(const CTavoWordDoc& doc, const CTableCell& cell, UINT key)
{
    const CControlOptions* options = GetControlOptions(doc);
    const CustomerCode customer = doc.GetCustomerCode();
    const bool skipsProtected =
        key == VK_RIGHT && (customer == CustomerCode::Edition8 || customer == CustomerCode::Edition11);
    return cell.IsContinuation() || (skipsProtected && cell.GetFrame().IsProtected()) ||
           (options && options->IsMoveToEmptyCell && !cell.IsEmpty());
}

CTableCell* GetCellBefore(const CTableEditor& editor, const CTableCell& cell)
{
    CTableCell* previous = cell.GetPrev();
    for (const CTableRow* row = cell.GetRow(); !previous && (row = editor.GetPrevRow(*row));)
        previous = row->GetLastCell();
    return previous;
}

CTableCell* GetCellAfter(const CTableEditor& editor, const CTableCell& cell)
{
    CTableCell* next = cell.GetNext();
    for (const CTableRow* row = cell.GetRow(); !next && (row = editor.GetNextRow(*row));)
        next = row->GetFirstCell();
    return next;
}

bool IsLastCell(const CTableEditor& editor, CTableCell& cell)
{
    const CTableCell* next = &GetFirstCellPiece(editor.GetDocument(), cell);
    do
        next = GetCellAfter(editor, *next);
    while (next && next->IsContinuation());
    return !next;
}

// In a protected frame, which does not grow, the new row must fit. The room is checked for the height that the new
// row really gets, that of the caret row's lowest cell, not for the last cell's, which may span several rows.
bool CanAppendRow(CTavoWordDoc& doc, const CTable& part, int rowHeight)
{
    if (!part.IsInline())
        return true;
    const CFrame* holder = FindTableFrameAnchor(doc, part.GetFrame()).GetFrame();
    if (!holder)
        return false;
    const CFrame* outerTable = GetTableFrameOfCell(holder->GetTableCell());
    const bool isFixed = holder->IsProtected() || (outerTable && outerTable->IsProtected());
    return !isFixed || holder->GetRect().bottom >= part.GetFrameRect().bottom + rowHeight;
}

// How far a position lies beyond [low, high), and an eighth of the span more, so that the neighbours show too.
int GetOvershoot(int position, int low, int high)
{
    const int margin = (high - low) / 8;
    if (position < low)
        return position - low - margin;
    return position >= high ? position - high + margin : 0;
}

// A cell whose top left corner is out of sight is brought in by that corner, else one whose bottom right corner is.
void ScrollCellIntoView(CCmdEngine& engine, const CTableCell& cell)
{
    const CPage* page = cell.GetFrame().GetPage();
    if (!page)
        return;
    const CRect client = engine.GetClientArea();
    const CRect rect = engine.PageToClientRect(*page, cell.GetRect());
    const auto overshoot = [&](CPoint corner) {
        return CSize(GetOvershoot(corner.x, client.left, client.right),
                     GetOvershoot(corner.y, client.top, client.bottom));
    };
    CSize step = overshoot(rect.TopLeft());
    if (step == CSize())
        step = overshoot(rect.BottomRight() - CSize(1, 1));
    if (step != CSize())
        engine.ScrollBy(step);
}
} // namespace

CTableCell* CTableEditor::GetCaretCell() const
{
    return GetCaret().IsInsertionPoint() ? GetCaretCellAnyState() : nullptr;
}

CTableCell* CTableEditor::GetCaretCellAnyState() const
{
    const CCaret& caret = GetCaret();
    const CFrame* frame = caret.IsActive() && CLine::IsLive(caret.GetLine()) ? caret.GetLine()->GetFrame() : nullptr;
    CTableCell* cell = frame ? frame->GetTableCell() : nullptr;
    return GetTableFrameOfCell(cell) ? cell : nullptr;
}

CTableCell* CTableEditor::TakeCaretCell()
{
    CTableCell* cell = GetCaretCellAnyState();
    if (!cell || !SyncToCaretCell(cell->GetFrame()))
        return nullptr;
    PutCaretAway();
    return cell;
}

void CTableEditor::PutCaretAway()
{
    CCaret& caret = GetCaret();
    if (!caret.IsActive())
        return;
    caret.HideSelection();
    caret.SetMode(CaretMode::None);
}

CTableCell* CTableEditor::MoveCaretToCell(CCellPos position)
{
    CTableCell* cell = GetCell(position);
    return cell && MoveCaretIntoCell(*cell) ? cell : nullptr;
}

bool CTableEditor::MoveCaretIntoCell(CTableCell& cell)
{
    const CTextPos start =
        cell.GetLines().IsEmpty() ? GetCellStart(m_doc, cell) : CTextPos(cell.GetLines().GetHead(), 0);
    if (!start.IsValid())
        return false;
    ClearCellSelection();
    PutCaretAway();
    GetCaret().MoveTo(start);
    GetCaret().Show();
    return SyncToCaretCell(cell.GetFrame());
}

void CTableEditor::PlaceCaret(const CTextPos& position)
{
    if (!position.IsValid())
        return;
    ClearCellSelection();
    PutCaretAway();
    GetCaret().MoveTo(position);
    RefreshCaret();
}

void CTableEditor::RefreshCaret()
{
    if (m_cellSelectionMode)
        return PutCaretAway();
    GetCaret().PickFormatAtCaret();
    GetCaret().Show();
    GetEngine().ScrollToCaret();
}

CTableCell* CTableEditor::MoveToPrevCell(CTableCell& cell) const
{
    CTableCell* found = &GetFirstCellPiece(m_doc, cell);
    do
        found = GetCellBefore(*this, *found);
    while (found && IsPassedOver(m_doc, *found, VK_LEFT));
    return found;
}

CTableCell* CTableEditor::MoveToNextCell(CTableCell& cell) const
{
    CTableCell* found = &GetFirstCellPiece(m_doc, cell);
    do
        found = GetCellAfter(*this, *found);
    while (found && IsPassedOver(m_doc, *found, VK_RIGHT));
    return found;
}

CTableCell* CTableEditor::MoveToCellAbove(CTableCell& cell) const
{
    return FindCellAboveInColumn(GetFirstCellPiece(m_doc, cell));
}

CTableCell* CTableEditor::MoveToCellBelow(CTableCell& cell) const
{
    return FindCellBelow(GetFirstCellPiece(m_doc, cell));
}

CTableCell* CTableEditor::MoveToRowStart(CTableCell& cell, RowEnd end) const
{
    CTableCell& first = GetFirstCellPiece(m_doc, cell);
    CTableRow& row = *first.GetRow();
    CTableCell& found = GetFirstCellPiece(m_doc, *(end == RowEnd::First ? row.GetFirstCell() : row.GetLastCell()));
    return &found != &first ? &found : nullptr;
}

CTableCell* CTableEditor::MoveToColumnTop(CTableCell& cell, RowEnd end) const
{
    CTableCell& first = GetFirstCellPiece(m_doc, cell);
    std::vector<CTableRow*> rows = GetAllTableRows(m_doc, *first.GetTable());
    if (end == RowEnd::Last)
        std::ranges::reverse(rows);
    const auto row = std::ranges::find_if(rows, [&](const CTableRow* each) { return each->FindCellAtX(first); });
    if (row == rows.end())
        return nullptr;
    CTableCell& found = GetFirstCellPiece(m_doc, *(*row)->FindCellAtX(first));
    return &found != &first ? &found : nullptr;
}

bool CTableEditor::CanMoveFromCell(CTableCell& cell, UINT key) const
{
    CTableCell& first = GetFirstCellPiece(m_doc, cell);
    CTableRow& row = *first.GetRow();
    switch (key)
    {
    case VK_LEFT: return first.GetPrev() || GetPrevRow(row);
    case VK_RIGHT: return first.GetNext() || GetNextRow(*GetLastCellPiece(m_doc, cell).GetRow());
    case VK_PRIOR:
    case VK_UP: return GetPrevRow(row) != nullptr;
    case VK_NEXT:
    case VK_DOWN: return GetNextRow(*GetLastCellPiece(m_doc, cell).GetRow()) != nullptr;
    case VK_HOME: return first.GetPrev() != nullptr;
    case VK_END: return first.GetNext() != nullptr;
    default: return false;
    }
}

CTableCell* CTableEditor::FindCellForKey(CTableCell& cell, UINT key) const
{
    switch (key)
    {
    case VK_LEFT: return MoveToPrevCell(cell);
    case VK_RIGHT: return MoveToNextCell(cell);
    case VK_UP: return MoveToCellAbove(cell);
    case VK_DOWN: return MoveToCellBelow(cell);
    case VK_HOME: return MoveToRowStart(cell, RowEnd::First);
    case VK_END: return MoveToRowStart(cell, RowEnd::Last);
    case VK_PRIOR: return MoveToColumnTop(cell, RowEnd::First);
    case VK_NEXT: return MoveToColumnTop(cell, RowEnd::Last);
    default: return nullptr;
    }
}

bool CTableEditor::OnTabKey(wchar_t character)
{
    // Selected cells have put the caret away, and Backspace then goes on to clear them as Delete does; only a caret
    // left in a cell beside a cell selection ignores it.
    if (character == VK_BACK)
        return m_cellSelectionMode && GetCaretCell();
    CTableCell* cell = character == kTabCode ? GetCaretCellAnyState() : nullptr;
    if (!cell)
        return false;
    if (!GetCaret().IsInsertionPoint())
        return true;

    const bool backwards = ::GetKeyState(VK_SHIFT) < 0;
    if (const CControlOptions* options = GetControlOptions(m_doc); !backwards && !(options && options->IsWithApp))
        AppendRow();
    cell = GetCaretCell();
    const UINT key = backwards ? VK_LEFT : VK_RIGHT;
    g_nStickyX.reset();
    if (CTableCell* target = cell ? FindCellForKey(*cell, key) : nullptr)
        PlaceCaret(GetEntryPosition(m_doc, *target, key));
    else if (cell)
        LeaveTableByKey(*cell, key);
    return true;
}

bool CTableEditor::OnKeyDown(UINT key)
{
    if (m_cellSelectionMode)
        return OnKeyInSelection(key);
    CTableCell* cell = GetCaretCell();
    return cell && OnKeyAtCaret(*cell, key);
}

bool CTableEditor::OnKeyInSelection(UINT key)
{
    // Delete and Backspace clear the selected cells; were Backspace to end the selection here, its character would
    // delete a letter of the active cell instead.
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_DELETE || key == VK_BACK)
        return false;
    if (!m_activeCell || (IsNavigationKey(key) && !CanMoveFromCell(*m_activeCell, key)))
        return true;
    CTableCell* target = IsNavigationKey(key) ? FindCellForKey(*m_activeCell, key) : nullptr;
    if (target)
    {
        Select(SelectionShape::Block, m_extendMode && m_anchorCell ? *m_anchorCell : *target, *target);
        ScrollCellIntoView(GetEngine(), *target);
    }
    // A move that finds no cell, as when every cell after it holds text and only empty ones are visited, ends a
    // one-cell selection like any other key; an extended one stays as it is.
    else if (!IsNavigationKey(key) || !m_extendMode)
    {
        PlaceCaret(GetCellEnd(m_doc, *m_activeCell));
    }
    return true;
}

void CTableEditor::OnSelectionKey(UINT key)
{
    if (key == VK_F4)
    {
        // The first F4 selects the caret's cell; another, over any cell selection, lets the keys extend it as it is.
        const bool wasSelecting = m_cellSelectionMode;
        if (!wasSelecting)
            SelectOneCell();
        SetExtendMode(wasSelecting);
    }
    else if (IsNavigationKey(key))
    {
        if (!m_cellSelectionMode)
            SelectOneCell();
        SetExtendMode(m_cellSelectionMode);
        OnKeyInSelection(key);
    }
}

bool CTableEditor::OnKeyAtCaret(CTableCell& cell, UINT key)
{
    const CTextPos caret = GetCaret().GetPosition();
    if (key == VK_DELETE && !cell.GetFrame().IsVertical() && !caret.line->GetNext() &&
        caret.offset >= caret.line->GetCellCount())
    {
        if (const CTableCell* next = GetNextCellPiece(m_doc, cell))
            PlaceCaret(CTextPos(next->GetLines().GetHead(), 0));
    }
    if (!IsNavigationKey(key) || !IsAtCellEdge(m_doc, cell, caret, key))
        return false;

    const UINT textKey = ToTextDirection(cell, key);
    if (textKey != VK_UP && textKey != VK_DOWN)
        g_nStickyX.reset();
    else if (!g_nStickyX)
        g_nStickyX = GetCharXInLine(m_doc, *caret.line, caret.offset);
    CTableCell* target = CanMoveFromCell(cell, key) ? FindCellForKey(cell, key) : nullptr;
    if (!target)
        return LeaveTableByKey(cell, key);
    PlaceCaret(GetEntryPosition(m_doc, *target, key));
    return true;
}

// False leaves the key to the engine.
bool CTableEditor::LeaveTableByKey(CTableCell& cell, UINT key)
{
    CTable& first = GetFirstPart(*cell.GetTable());
    if (!first.IsInline() || (key != VK_LEFT && key != VK_UP && key != VK_DOWN && key != VK_RIGHT))
        return false;
    if (key == VK_RIGHT)
    {
        PlaceCaret(GetCellEnd(m_doc, cell));
        return false;
    }

    const bool downwards = key == VK_DOWN;
    const CTextPos anchor = FindTableFrameAnchor(m_doc, (downwards ? GetLastPart(first) : first).GetFrame());
    if (!anchor.IsValid())
        return false;
    const std::optional<int> x = g_nStickyX;
    CLine* line = downwards ? NextNonEmptyLine(*anchor.line) : PrevNonEmptyLine(*anchor.line);
    // A table right below or above is met before any text: the caret goes on into its cell in the same column, and
    // Left goes to the end of its last cell, as Left from behind a table does.
    const SearchDirection way = downwards ? SearchDirection::Forward : SearchDirection::Backward;
    if (const int across = x.value_or(0) + cell.GetLeft();
        line && key != VK_LEFT && GetEngine().EnterTableInLine(*line, across, way))
    {
        g_nStickyX = across - GetCaret().GetFrame()->GetRect().left;
        return true;
    }
    if (const CTextPos end = line ? GetLineEnd(line) : CTextPos();
        key == VK_LEFT && EndsWithTable(m_doc, end) && GetEngine().EnterFrameBackward(end.line, end.offset))
        return true;
    // Up from a table that opens its frame (the text, a cell, a text box, a header, a footer or a note) finds no line
    // above it, and keeps to its line as Up on the first line does: the place in front of the table is on the line that
    // anchors it, under the table, not above the caret.
    if (!line && key == VK_UP)
        PlaceCaret(CTextPos(GetCaret().GetPosition().line, 0));
    // With no line before or after it Left and Down leave the table onto the line that anchors it, in any frame: in
    // front of the table for Left, where text before the table is typed; behind it for Down, the place below a table
    // that ends its frame, where typing starts a line after it. The engine's own move would keep the caret in the
    // table's row.
    else if (!line)
        PlaceCaret(CTextPos(anchor.line, anchor.offset + downwards));
    else if (x)
        PlaceCaret(
            CTextPos(line, GetCaret().OffsetFromX(line, *x + cell.GetLeft() - line->GetFrame()->GetRect().left)));
    else
        PlaceCaret(downwards ? CTextPos(line, 0) : GetLineEnd(line));
    // The column goes on with the caret, as with Up and Down in the text, now counted from the caret's new frame.
    if (x)
        g_nStickyX = *x + cell.GetLeft() - GetCaret().GetFrame()->GetRect().left;
    return true;
}

bool CTableEditor::AppendRow()
{
    CTableCell* cell = GetCaretCellAnyState();
    if (!cell || IsLocked(*cell) || !IsLastCell(*this, *cell) || !SyncToCaretCell(cell->GetFrame()))
        return false;
    CTable& part = GetLastPart(*cell->GetTable());
    const std::vector<CTableCell*> models = part.CollectBottomCells();
    const int height = GetFirstCellPiece(m_doc, *cell).GetRow()->GetMinCellHeight();
    if (models.empty() || !CanAppendRow(m_doc, part, height))
        return false;

    // The parts are not joined for this: a table is filled row by row, and each would cost as much as all before it.
    std::unique_ptr<CUndoData> undo = g_bProtectUndo ? nullptr : CUndoManager::CaptureAppendRow(GetEngine());
    const int top = part.GetFrameRect().bottom;
    CTableRow& row = part.AppendRow();
    for (const CTableCell* model : models)
    {
        CTableCell& added = row.AppendCell(std::make_unique<CTableCell>());
        added.CopyFrom(m_doc, *model);
        added.SetRect(CRect(model->GetLeft(), top, model->GetRight(), top + height));
        // A bottom cell that spans several rows carries the set height of them all; the new row is one row, as high
        // as the caret's row.
        added.SetSetHeight(std::min(added.GetSetHeight(), height));
        MeasureCellHeight(m_doc, added);
    }
    part.SetFrameBottom(top + height);
    m_grid.reset();
    RelayoutTable(m_doc, part);
    if (!g_bProtectUndo)
        m_doc.GetUndoManager().AddUndo(UndoAction::AppendRow, std::move(undo));
    m_doc.MarkModified();
    return true;
}
