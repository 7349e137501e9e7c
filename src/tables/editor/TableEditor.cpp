// The table editor's state: ids, the current table, the changed cells and the upkeep of tables.

#include "tables/TableEditor.h"

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/LayoutState.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/FrameMoves.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/record/RecordArchive.h"
#include "model/text/Line.h"
#include "tables/RowHeightFixer.h"
#include "tables/paging/TableBreaking.h"
#include "tables/paging/TableParts.h"

namespace
{
int GetUsableHeight(const CFrame& frame)
{
    return frame.GetPage() ? frame.GetPage()->GetFrameTextArea(frame, false).Height() : frame.GetHeight();
}

int GetNestingDepth(CTavoWordDoc& doc, const CTable& part)
{
    int depth = 0;
    for (const CTable* outer = &part; depth < kMaxFrameNesting && (outer = GetContainingTable(doc, *outer));)
        ++depth;
    return depth;
}
} // namespace

CTableEditor::CTableEditor(CTavoWordDoc& doc) : m_nextEditor(std::exchange(s_first, this)), m_doc(doc) {}

CTableEditor::~CTableEditor()
{
    CTableEditor** link = &s_first;
    while (*link != this)
        link = &(*link)->m_nextEditor;
    *link = m_nextEditor;
}

void CTableEditor::Reset()
{
    m_table = nullptr;
    m_idCounter = 0;
    m_newTable = {};
    m_penStroke = {};
    m_drag.reset();
    m_cellDrag.reset();
    m_grid.reset();
    m_changedCells.clear();
    m_changedIndex.clear();
    m_cellSelectionMode = m_extendMode = false;
    ClearSelectionRanges();
}

void CTableEditor::ForgetCell(const CTableCell& cell)
{
    for (CTableEditor* editor = s_first; editor; editor = editor->m_nextEditor)
    {
        if (const auto changed = editor->m_changedIndex.extract(&cell))
            editor->m_changedCells[changed.mapped()] = nullptr;
        editor->m_selection.erase(&cell);
        for (CTableCell** held : {&editor->m_anchorCell, &editor->m_activeCell, &editor->m_penStroke.startCell})
        {
            if (*held == &cell)
                *held = nullptr;
        }
        if (editor->m_drag && editor->m_drag->cell == &cell)
            editor->m_drag.reset();
    }
}

void CTableEditor::ForgetTable(const CTable& table)
{
    for (CTableEditor* editor = s_first; editor; editor = editor->m_nextEditor)
        editor->ReplaceCurrentPart(table, nullptr);
}

CCmdEngine& CTableEditor::GetEngine() const
{
    return m_doc.GetEngine();
}

CCaret& CTableEditor::GetCaret() const
{
    return m_doc.GetCaret();
}

bool CTableEditor::IsLocked(const CTableCell& cell) const
{
    const CFrame* tableFrame = cell.GetTableFrame();
    return !tableFrame || tableFrame->IsProtected() || m_doc.IsEditLocked();
}

int CTableEditor::NewTableId()
{
    m_newTable.tableId = m_idCounter;
    m_idCounter = m_idCounter == INT_MAX ? 0 : m_idCounter + 1;
    return m_newTable.tableId;
}

void CTableEditor::Serialize(CRecordArchive& archive)
{
    SerializeIdCounter(archive, m_idCounter);
}

void CTableEditor::SerializeIdCounter(CRecordArchive& archive, int& counter)
{
    archive.ExchangeRecord(RecordTag::TableEditor, counter);
    // New table ids count up from the stored counter; a negative one from a damaged file starts them at 0 instead.
    counter = std::max(counter, 0);
}

bool CTableEditor::SetCurrentTable(CFrame& tableFrame)
{
    CTable* table = tableFrame.GetTable();
    if (!table || !tableFrame.GetPage() || table->GetId() < 0)
        return false;
    const bool isOtherTable = table->GetId() != GetCurrentTableId();
    if (isOtherTable)
        LeaveTable();
    m_table = table;
    if (isOtherTable)
        BuildGrid();
    if (!table->IsInline() && !table->GetExtent().Contains(table->GetFrameRect()))
        SetTableExtent(*table);
    return true;
}

bool CTableEditor::SelectTableById(int id)
{
    if (GetEngine().IsTextMode())
        PutCaretAway();
    CFrame* frame = FindTableFrameById(m_doc, id);
    return frame && SetCurrentTable(*frame);
}

bool CTableEditor::SyncToCaretCell(CFrame& cellFrame)
{
    CFrame* tableFrame = GetTableFrameOfCell(cellFrame.GetTableCell());
    return tableFrame && SetCurrentTable(*tableFrame);
}

void CTableEditor::LeaveTable()
{
    ClearCellSelection();
    m_table = nullptr;
    m_grid.reset();
}

void CTableEditor::ReplaceCurrentPart(const CTable& removed, CTable* part)
{
    if (m_table != &removed)
        return;
    m_table = part;
    if (!part)
    {
        m_cellSelectionMode = m_extendMode = false;
        ClearSelectionRanges();
        m_grid.reset();
    }
}

void CTableEditor::DropZeroWidthCells()
{
    for (CTable* part : GetTableParts(m_doc, *m_table))
    {
        for (CTableCell& cell : part->Cells())
        {
            // The caret's cell stays: this may be called while the caret enters it.
            if (cell.GetWidth() == 0 && GetCaret().GetFrame() != &cell.GetFrame())
                cell.GetRow()->UnlinkCell(cell);
            else if (!cell.IsSplit())
                cell.SetSetHeight(std::min(cell.GetSetHeight(), cell.GetHeight()));
        }
    }
}

void CTableEditor::AddChangedCell(CTableCell& cell)
{
    if (m_changedIndex.try_emplace(&cell, m_changedCells.size()).second)
        m_changedCells.push_back(&cell);
}

void CTableEditor::UpdateChangedCells(TableRelayout relayout)
{
    std::vector<std::pair<CTable*, std::vector<CTableCell*>>> parts;
    // A cell that has left its table since it was listed (removed cells are nulled) is passed over, and the list is
    // emptied all the same: a stale entry must not stop the cells listed after it, nor stay for the next update.
    for (CTableCell* cell : std::exchange(m_changedCells, {}))
    {
        if (!GetTableFrameOfCell(cell))
            continue;
        auto part = std::ranges::find(parts, cell->GetTable(), [](const auto& entry) { return entry.first; });
        if (part == parts.end())
            part = parts.insert(part, {cell->GetTable(), {}});
        part->second.push_back(cell);
    }
    m_changedIndex.clear();
    if (parts.empty())
        return;

    m_grid.reset();
    for (const auto& [part, cells] : parts)
        RelayoutCellFrames(m_doc, *part, cells);
    if (relayout == TableRelayout::No)
        return;
    if (parts.size() == 1)
        RelayoutTable(m_doc, *parts.front().first);
    else
        RelayoutAllParts(*parts.front().first);
}

// Cells listed earlier and not yet updated are updated with this one rather than dropped, so that none is left
// unplaced.
void CTableEditor::UpdateCell(CTableCell& cell, TableRelayout relayout)
{
    AddChangedCell(cell);
    UpdateChangedCells(relayout);
}

void CTableEditor::RemeasureTables(int afterPage, int lastPage)
{
    std::vector<std::pair<int, CFrame*>> tables;
    for (CFrame& frame : m_doc.GetActiveFloatingFrames())
    {
        const int page = frame.GetPage() ? frame.GetPage()->GetNumber() : 0;
        if (frame.GetTable() && page > afterPage && (lastPage == 0 || page <= lastPage))
            tables.emplace_back(GetNestingDepth(m_doc, *frame.GetTable()), &frame);
    }
    // Innermost first, so that each cell is measured around tables that already have their heights.
    std::ranges::stable_sort(tables, std::greater(), [](const auto& entry) { return entry.first; });
    for (const auto& [depth, frame] : tables)
    {
        if (!CFrame::IsLive(frame) || !frame->GetTable())
            continue;
        NormalizeRows(*frame->GetTable());
        RemeasureAnchorChain(*frame);
    }
}

void CTableEditor::RemeasureAnchorChain(CFrame& tableFrame)
{
    CFrame* frame = &tableFrame;
    for (int depth = 0; frame && frame->IsInline() && depth < kMaxFrameNesting; ++depth)
    {
        CFrame* holder = FindTableFrameAnchor(m_doc, *frame).GetFrame();
        if (holder && holder->IsTextBox())
        {
            RelayoutFrame(m_doc, *holder);
            frame = holder;
        }
        else if (CTableCell* cell = holder ? holder->GetTableCell() : nullptr)
        {
            UpdateCell(*cell, TableRelayout::No);
            frame = cell->GetTableFrame();
        }
        else
        {
            return;
        }
    }
}

void CTableEditor::NormalizeRows(CTable& part)
{
    part.RemoveEmptyRows();
    for (CTableCell& cell : part.Cells())
        AddChangedCell(cell);
    UpdateChangedCells(TableRelayout::No);
}

// The list of changed cells is kept: cells listed before the join are still in the joined table and are updated at
// the next update, which emptying the list here would skip.
bool CTableEditor::JoinTableParts(CTable& first, CTable* last)
{
    const CaretMode caretMode = GetCaret().GetMode();
    const bool joined = JoinTablePartsAndFit(m_doc, first, last);
    GetCaret().SetMode(caretMode);
    if (!joined)
        return false;
    if (!GetPrevTablePart(m_doc, first) && !GetNextTablePart(m_doc, first))
    {
        for (CTableCell& cell : first.Cells())
            cell.SetSplitState(SplitState::Whole);
    }
    // A selection in another table stays.
    if (!m_cellSelectionMode || first.GetId() == GetCurrentTableId())
        SetCurrentTable(first.GetFrame());
    if (m_table == &first)
        BuildGrid(ZeroWidthCells::Drop);
    else
        m_grid.reset();
    return true;
}

CTable* CTableEditor::JoinCurrentTable()
{
    if (!m_table)
        return nullptr;
    CTable& first = GetFirstPart(*m_table);
    if (CTable* outermost = GetOutermostTable(m_doc, first))
        JoinTablePartsQuiet(m_doc, GetFirstPart(*outermost));
    m_table = &first;
    JoinTableParts(first);
    return m_table;
}

void CTableEditor::RelayoutCurrentTable()
{
    UpdateChangedCells(TableRelayout::No);
    m_grid.reset();
    if (!m_table)
        return;
    if (CTableCell* around = GetContainingCell(m_doc, GetFirstPart(*m_table)))
        RefitCellPiece(m_doc, *around);
    CTable& outermost = GetOutermostFirstPart(*m_table);
    if (CPage* page = outermost.GetPage(); page && !outermost.IsInline() && HasWrapMode(outermost.GetFrame()))
    {
        RebuildPageWrapList(*page);
        RelayoutPage(m_doc, *page);
    }
    RelayoutAllParts(outermost);
    // A table can be wider than its line, and its header rows show on other pages.
    if (m_doc.GetView() && !g_bRedrawSuspended)
        m_doc.GetView()->InvalidateDocRect();
}

void CTableEditor::RelayoutAllParts(CTable& part)
{
    const std::vector<CTable*> parts = GetTableParts(m_doc, part);
    if (parts.size() > 1 && !GetContainingCell(m_doc, part))
    {
        for (const CTable* each : parts)
            FindTableFrameAnchor(m_doc, each->GetFrame()).line->MarkForLayout();
    }
    RelayoutTable(m_doc, *parts.front());
}

CTable& CTableEditor::GetOutermostFirstPart(CTable& part) const
{
    CTable* outermost = GetOutermostTable(m_doc, part);
    return GetFirstPart(outermost ? *outermost : part);
}

std::optional<PartSpace> CTableEditor::GetPartSpace(CTable& part) const
{
    const CFrame* holder = FindTableFrameAnchor(m_doc, part.GetFrame()).GetFrame();
    if (!holder)
        return std::nullopt;
    const CFrame* next = holder->IsBody() ? GetNextFlowFrame(*holder) : nullptr;
    const int header = GetHeaderRowsHeight(m_doc, part);
    return PartSpace{GetUsableHeight(*holder) - header, GetUsableHeight(next ? *next : *holder) - header};
}
