#include "editsvc/undo/TableReplay.h"

#include "document/TavoWordDoc.h"
#include "editsvc/undo/ReplaySteps.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/FrameMoves.h"
#include "tables/TableEditor.h"
#include "tables/TableFrames.h"
#include "tables/paging/TableParts.h"

namespace
{

using CellPool = std::unordered_map<int, std::unique_ptr<CTableCell>>;

CCellGeometryRecord RecordCell(const CTableCell& cell, CSize partOffset)
{
    return {{cell.GetRectInTable() + partOffset, cell.GetSetHeight()},
            cell.GetPieceKey(),
            cell.GetBorders(),
            cell.GetDiagonals(),
            cell.GetFormula()};
}

bool HasAllCells(const CTable& table, const TableGeometry& geometry,
                 const std::vector<std::unique_ptr<CTableCell>>& spare)
{
    std::unordered_set<int> keys;
    for (const CTableCell& cell : table.Cells())
    {
        if (!keys.insert(cell.GetPieceKey()).second)
            return false;
    }
    for (const std::unique_ptr<CTableCell>& cell : spare)
        keys.insert(cell->GetPieceKey());
    return std::ranges::all_of(geometry.rows, [&](const std::vector<CCellGeometryRecord>& row) {
        return std::ranges::all_of(row, [&](const CCellGeometryRecord& record) { return keys.erase(record.key) > 0; });
    });
}

CellPool TakeAllCells(CTable& table, std::vector<std::unique_ptr<CTableCell>>& spare)
{
    CellPool pool;
    for (std::unique_ptr<CTableCell>& cell : std::exchange(spare, {}))
        pool[cell->GetPieceKey()] = std::move(cell);
    for (const std::unique_ptr<CTableRow>& row : table.SetFirstRow({}))
    {
        for (std::unique_ptr<CTableCell>& cell : row->SetFirstCell({}))
            pool[cell->GetPieceKey()] = std::move(cell);
    }
    return pool;
}

void RestoreCell(CTableEditor& editor, const CTable& table, CTableCell& cell, const CCellGeometryRecord& record)
{
    const CRect rect = record.rect + table.GetFrameRect().TopLeft();
    const bool changed = rect.Size() != cell.GetRect().Size() || !cell.GetFrame().GetPage();
    OffsetCell(editor.GetDocument(), table.GetPage(), cell, rect.TopLeft() - cell.GetRect().TopLeft());
    cell.SetRect(rect);
    cell.SetSetHeight(record.setHeight);
    cell.GetBorders() = record.borders;
    cell.SetDiagonals(record.diagonals);
    cell.SetFormula(record.formula);
    if (changed)
        editor.AddChangedCell(cell);
}

void RelayoutAround(CTavoWordDoc& doc, CTable& table)
{
    SetTableExtent(table);
    CPage* page = table.GetPage();
    if (table.IsInline())
    {
        RelayoutAnchorOfFrame(doc, table.GetFrame());
    }
    else if (page && HasWrapMode(table.GetFrame()))
    {
        RebuildPageWrapList(*page);
        RelayoutPage(doc, *page);
    }
}

} // namespace

TableSelectionState CaptureTableSelection(CCmdEngine& engine)
{
    TableSelectionState selection;
    const CTableEditor& editor = engine.GetTableEditor();
    selection.cells.Capture(editor);
    if (!editor.IsCellSelectionMode() && editor.GetCaretCellAnyState())
        selection.caret = LocationOf(engine.GetDocument(), engine.GetCaret().GetPosition());
    return selection;
}

TableGeometry CaptureCellGeometry(CTavoWordDoc& doc, CTable& part)
{
    TableGeometry geometry;
    geometry.size.cx = part.GetFrameRect().Width();
    std::unordered_map<int, std::pair<size_t, size_t>> firstPieces; // the row and the index of their records
    for (const CTable* each : GetTableParts(doc, part))
    {
        const CSize offset(0, geometry.size.cy - each->GetHeaderSpace());
        for (const CTableRow& row : each->Rows())
        {
            std::vector<CCellGeometryRecord> records;
            for (const CTableCell& cell : row.Cells())
            {
                if (const auto first = firstPieces.find(cell.GetPieceKey()); first != firstPieces.end())
                {
                    geometry.rows[first->second.first][first->second.second].rect.bottom += cell.GetHeight();
                    continue;
                }
                if (cell.IsContinued() && GetNextTablePart(doc, *each))
                    firstPieces[cell.GetPieceKey()] = {geometry.rows.size(), records.size()};
                records.push_back(RecordCell(cell, offset));
            }
            if (!records.empty())
                geometry.rows.push_back(std::move(records));
        }
        geometry.size.cy = offset.cy + each->GetFrameRect().Height();
    }
    return geometry;
}

bool RestoreCellGeometry(CTableEditor& editor, CTable& table, const TableGeometry& geometry,
                         std::vector<std::unique_ptr<CTableCell>>& spare)
{
    if (!HasAllCells(table, geometry, spare))
        return false;

    CellPool pool = TakeAllCells(table, spare);
    table.SetFrameRect(CRect(table.GetFrameRect().TopLeft(), geometry.size));
    for (const std::vector<CCellGeometryRecord>& records : geometry.rows)
    {
        CTableRow& row = table.AppendRow();
        for (const CCellGeometryRecord& record : records)
            RestoreCell(editor, table, row.AppendCell(std::move(pool.extract(record.key).mapped())), record);
    }
    for (auto& [key, cell] : pool)
    {
        CTableEditor::ForgetCell(*cell);
        SetOwnPage(cell->GetFrame(), nullptr);
        spare.push_back(std::move(cell));
    }
    return true;
}

CTable* JoinTableById(CTableEditor& editor, int tableId)
{
    return editor.SelectTableById(tableId) ? editor.JoinCurrentTable() : nullptr;
}

CTableReplay::CTableReplay(CCmdEngine& engine, CUndoTableData& payload)
    : m_engine(engine), m_editor(engine.GetTableEditor()), m_payload(payload)
{
    if (m_editor.GetCurrentTableId() == payload.tableId)
        m_selectionBefore = CaptureTableSelection(engine);
    BeginTextReplay(engine);
    engine.GetCaret().Reset();
    m_table = JoinTableById(m_editor, payload.tableId);
    if (!m_table)
        return;
    for (CTableCell& cell : m_table->Cells())
        m_cellsByKey[cell.GetPieceKey()] = &cell;
}

CTableCell* CTableReplay::FindCell(int key) const
{
    const auto found = m_cellsByKey.find(key);
    return found != m_cellsByKey.end() ? found->second : nullptr;
}

void CTableReplay::Finish()
{
    CTavoWordDoc& doc = m_engine.GetDocument();
    m_engine.GetCaret().Reset();
    m_editor.UpdateChangedCells(TableRelayout::No);
    if (m_editor.SelectTableById(m_payload.tableId))
        RelayoutAround(doc, *m_editor.GetCurrentTable());

    // The layout may have broken the table anew.
    if (m_editor.SelectTableById(m_payload.tableId))
    {
        m_editor.BuildGrid();
        Select(m_payload.selection);
    }
    m_payload.selection = std::move(m_selectionBefore);
    doc.MarkModified();
    doc.UpdateAllViews(nullptr);
}

void CTableReplay::Select(const TableSelectionState& selection)
{
    const std::optional<CTextPos> caret =
        selection.caret ? ResolveLocation(m_engine.GetDocument(), *selection.caret) : std::nullopt;
    // The cells have been exchanged by now. Failing here would leave the record on the stack it came from while it
    // holds the state the cells already show, so a caret that no longer resolves goes to a cell instead.
    if (caret)
        ShowRange(m_engine, CTextRange(*caret));
    else if (selection.cells.IsEmpty() || !m_editor.RestoreCellSelection(selection.cells))
        m_editor.MoveCaretToCell({});
}
