// The records of changes within one table: its rows and cells, their text and their attributes.

#include "document/TavoWordDoc.h"
#include "editsvc/TextSplicing.h"
#include "editsvc/undo/ObjectPlaces.h"
#include "editsvc/undo/TableReplay.h"
#include "editsvc/undo/Workers.h"
#include "engine/CmdEngine.h"
#include "layout/frames/Cloning.h"
#include "tables/TableEditor.h"
#include "tables/paging/TableParts.h"

namespace
{

using SavedText = CUndoTableStructure::SavedText;

template <class Payload>
std::unique_ptr<Payload> CaptureStructure(CCmdEngine& engine)
{
    const CTableEditor& editor = engine.GetTableEditor();
    auto payload = CaptureCurrentTable<Payload>(engine, editor.GetCurrentTableId());
    if (payload)
        payload->geometry = CaptureCellGeometry(engine.GetDocument(), *editor.GetCurrentTable());
    return payload;
}

// The first pieces of the selected cells or, without a selection, of the caret's cell.
std::vector<CTableCell*> GetTargetCells(CTableEditor& editor)
{
    std::vector<CTableCell*> cells = editor.GetSelectedCells();
    if (CTableCell* caretCell = cells.empty() ? editor.GetCaretCellAnyState() : nullptr)
        cells.push_back(&GetFirstCellPiece(editor.GetDocument(), *caretCell));
    std::erase_if(cells, std::mem_fn(&CTableCell::IsContinuation));
    return cells;
}

// ---- The text of cells

// Gives the cell these lines, and returns those that it had.
std::unique_ptr<CLineList> ExchangeText(CTableCell& cell, std::unique_ptr<CLineList> lines)
{
    std::unique_ptr<CLineList> old = cell.GetFrame().ReleaseContent().lines;
    for (CLine& line : *lines)
        line.MarkForLayout();
    cell.GetFrame().SetLines(std::move(lines));
    if (!old)
        return std::make_unique<CLineList>();
    old->SetFrame(nullptr);
    return old;
}

// One paragraph end, in the formats with which the cell's text begins.
std::unique_ptr<CLineList> MakeEmptyText(const CTableCell& cell)
{
    const CLine* first = cell.GetFrame().GetFirstLine();
    const CCharCell* model = first ? first->GetFirstCell() : nullptr;
    auto lines = std::make_unique<CLineList>();
    CLine& line = *lines->AddTail(std::make_unique<CLine>());
    if (first)
        ParagraphAttributes::Of(*first).ApplyToLine(line);
    line.SetFlag(LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
    line.GetCells().AppendCell(MakeCharCell(kParagraphEndCode, model ? model->formatIndex : 0, CellKind::Character));
    return lines;
}

CCharCellArray DetachTextObjects(CTavoWordDoc& doc, const std::vector<SavedText>& texts, CDetachedObjects& objects)
{
    std::vector<const CLineList*> lists;
    for (const SavedText& text : texts)
        lists.push_back(text.lines.get());
    return objects.TakeFromLines(doc, lists);
}

void LinkAnchorsOf(CTavoWordDoc& doc, const CTableCell& cell)
{
    const CFrame& frame = cell.GetFrame();
    if (frame.GetFirstLine())
        LinkAnchors(doc, *frame.GetFirstLine(), *frame.GetLastLine());
}

// For the cells that are in the table, and for those that are out of it.
void SwapSavedTexts(CTableEditor& editor, const CTable& table, CUndoTableStructure& saved)
{
    std::unordered_map<int, SavedText*> texts;
    for (SavedText& text : saved.texts)
        texts[text.key] = &text;
    const auto swapText = [&](CTableCell& cell) {
        const auto found = texts.find(cell.GetPieceKey());
        if (found != texts.end())
            found->second->lines = ExchangeText(cell, std::move(found->second->lines));
        return found != texts.end();
    };

    for (const std::unique_ptr<CTableCell>& cell : saved.removedCells)
        swapText(*cell);
    for (CTableCell& cell : table.Cells())
    {
        if (!swapText(cell))
            continue;
        LinkAnchorsOf(editor.GetDocument(), cell);
        editor.AddChangedCell(cell);
    }
}

// Text that was only moved between cells keeps its objects in the document.
void DetachObjectsOfCells(CTavoWordDoc& doc, std::span<const std::unique_ptr<CTableCell>> cells,
                          CUndoTableStructure& saved)
{
    if (!saved.texts.empty())
        return;
    std::vector<const CFrame*> frames;
    for (const std::unique_ptr<CTableCell>& cell : cells)
        frames.push_back(&cell->GetFrame());
    saved.objects.TakeFromFrames(doc, frames);
}

// ---- Attributes

CUndoCellAttrEntry RecordAttributes(CTavoWordDoc& doc, const CTableCell& cell)
{
    CUndoCellAttrEntry entry{cell.GetPieceKey(), cell.GetBorders(), cell.GetDiagonals(), cell.GetFrame().Duplicate()};
    PrepareHeldCopy(doc, *entry.frame);
    return entry;
}

void SwapAttributes(CTableCell& cell, CUndoCellAttrEntry& entry)
{
    std::swap(cell.GetBorders(), entry.borders);
    cell.SetDiagonals(std::exchange(entry.diagonals, cell.GetDiagonals()));

    // The copy brings the attributes; the place and the text are those of the moment.
    CFrame& live = cell.GetFrame();
    entry.frame->SetRect(live.GetRect());
    entry.frame->SetLinkedId(live.GetLinkedId());
    entry.frame->SetOwner(live.GetPage(), Propagate::None);
    entry.frame = ReplaceFrame(live, std::move(entry.frame));
    entry.frame->SetOwner(nullptr, Propagate::None);
}

// Runs `swap` on the cell of each entry; false, before any, when one of the cells is missing.
template <class Entry, class Swap>
bool SwapCells(CTableReplay& replay, std::vector<Entry>& entries, Swap swap)
{
    if (!replay.GetTable() ||
        !std::ranges::all_of(entries, [&](const Entry& entry) { return replay.FindCell(entry.key); }))
        return false;
    for (Entry& entry : entries)
    {
        CTableCell& cell = *replay.FindCell(entry.key);
        swap(cell, entry);
        replay.GetEditor().AddChangedCell(cell);
    }
    return true;
}

} // namespace

// ---- Rows and cells

void CUndoTableStructure::SaveText(const CTableCell& cell)
{
    const int key = cell.GetPieceKey();
    if (std::ranges::find(texts, key, &SavedText::key) != texts.end())
        return;
    const CLineList* lines = cell.GetFrame().GetLines();
    texts.push_back({key, lines ? CopyLineList(*lines) : std::make_unique<CLineList>()});
    texts.back().lines->SetFrame(nullptr);
}

void CUndoTableStructure::Keep(CTavoWordDoc& doc, std::unique_ptr<CTableCell> cell)
{
    DetachObjectsOfCells(doc, {&cell, 1}, *this);
    CTableEditor::ForgetCell(*cell);
    SetOwnPage(cell->GetFrame(), nullptr);
    removedCells.push_back(std::move(cell));
}

void CUndoTableStructure::VisitFrames(const FrameVisitor& visit) const
{
    for (const std::unique_ptr<CTableCell>& cell : removedCells)
        visit(cell->GetFrame());
    objects.VisitFrames(visit);
}

std::unique_ptr<CUndoDeleteCellsData> CUndoManager::CaptureDeleteCells(CCmdEngine& engine)
{
    return CaptureStructure<CUndoDeleteCellsData>(engine);
}

std::unique_ptr<CUndoInsertCellsData> CUndoManager::CaptureInsertCells(CCmdEngine& engine)
{
    return CaptureStructure<CUndoInsertCellsData>(engine);
}

std::unique_ptr<CUndoMergeCellsData> CUndoManager::CaptureMergeCells(CCmdEngine& engine)
{
    return CaptureStructure<CUndoMergeCellsData>(engine);
}

std::unique_ptr<CUndoSplitCellsData> CUndoManager::CaptureSplitCells(CCmdEngine& engine)
{
    return CaptureStructure<CUndoSplitCellsData>(engine);
}

std::unique_ptr<CUndoTableGeometry> CUndoManager::CaptureTableGeometry(CCmdEngine& engine)
{
    return CaptureStructure<CUndoTableGeometry>(engine);
}

std::unique_ptr<CUndoAppendRow> CUndoManager::CaptureAppendRow(CCmdEngine& engine)
{
    return CaptureStructure<CUndoAppendRow>(engine);
}

std::unique_ptr<CUndoTableFormula> CUndoManager::CaptureTableFormula(CCmdEngine& engine)
{
    return CaptureStructure<CUndoTableFormula>(engine);
}

std::unique_ptr<CUndoTableDraw> CUndoManager::CaptureTableDraw(CCmdEngine& engine)
{
    return CaptureStructure<CUndoTableDraw>(engine);
}

std::unique_ptr<CUndoTableErase> CUndoManager::CaptureTableErase(CCmdEngine& engine)
{
    return CaptureStructure<CUndoTableErase>(engine);
}

// No page is kept with the record. The relayout that ends the replay begins at the line before the table's anchor,
// so the table starts again where the text before it leaves room, and is cut over the pages it stood on before. A
// saved page would only move the anchor to a page where the layout does not place it.
bool SwapTableStructure(CCmdEngine& engine, CUndoTableStructure& saved)
{
    CTavoWordDoc& doc = engine.GetDocument();
    CTableReplay replay(engine, saved);
    CTable* table = replay.GetTable();
    if (!table)
        return false;

    TableGeometry current = CaptureCellGeometry(doc, *table);
    saved.objects.ReturnTo(doc);
    if (!RestoreCellGeometry(replay.GetEditor(), *table, saved.geometry, saved.removedCells))
        return false;
    saved.geometry = std::move(current);
    SwapSavedTexts(replay.GetEditor(), *table, saved);
    DetachObjectsOfCells(doc, saved.removedCells, saved);
    replay.Finish();
    return true;
}

// ---- The text of cells

std::unique_ptr<CUndoCellContents> CUndoManager::CaptureCellContents(CCmdEngine& engine)
{
    CTableEditor& editor = engine.GetTableEditor();
    auto saved = CaptureCurrentTable<CUndoCellContents>(engine, editor.GetCurrentTableId());
    if (!saved || editor.GetSelectedCells().empty() || !editor.JoinCurrentTable())
        return nullptr;

    const std::vector<CTableCell*> cells = editor.GetSelectedCells();
    for (CTableCell* cell : cells)
    {
        saved->contents.push_back({cell->GetPieceKey(), ExchangeText(*cell, MakeEmptyText(*cell))});
        editor.AddChangedCell(*cell);
    }
    const CCharCellArray markers = DetachTextObjects(engine.GetDocument(), saved->contents, saved->objects);
    InsertCellsAt(CTextPos(cells.front()->GetFrame().GetFirstLine(), 0), markers);
    return saved;
}

bool SwapCellContents(CCmdEngine& engine, CUndoCellContents& saved)
{
    CTavoWordDoc& doc = engine.GetDocument();
    CTableReplay replay(engine, saved);
    const auto swapText = [](CTableCell& cell, SavedText& text) {
        text.lines = ExchangeText(cell, std::move(text.lines));
    };
    if (!SwapCells(replay, saved.contents, swapText))
        return false;

    CDetachedObjects returning = std::exchange(saved.objects, {});
    DetachTextObjects(doc, saved.contents, saved.objects);
    returning.ReturnTo(doc);
    for (const SavedText& text : saved.contents)
        LinkAnchorsOf(doc, *replay.FindCell(text.key));
    replay.Finish();
    return true;
}

// ---- Attributes

std::unique_ptr<CUndoDiagonalData> CUndoManager::CaptureDiagonals(CCmdEngine& engine)
{
    CTableEditor& editor = engine.GetTableEditor();
    auto saved = CaptureCurrentTable<CUndoDiagonalData>(engine, editor.GetCurrentTableId());
    if (!saved)
        return nullptr;
    for (const CTableCell* cell : GetTargetCells(editor))
        saved->entries.push_back({cell->GetPieceKey(), cell->GetDiagonals()});
    return saved;
}

bool SwapDiagonals(CCmdEngine& engine, CUndoDiagonalData& saved)
{
    CTableReplay replay(engine, saved);
    const bool swapped = SwapCells(replay, saved.entries, [](CTableCell& cell, CUndoDiagonalData::Entry& entry) {
        cell.SetDiagonals(std::exchange(entry.diagonals, cell.GetDiagonals()));
    });
    if (swapped)
        replay.Finish();
    return swapped;
}

void CUndoCellAttrData::VisitFrames(const FrameVisitor& visit) const
{
    for (const CUndoCellAttrEntry& entry : entries)
        visit(*entry.frame);
}

std::unique_ptr<CUndoCellAttrData> CUndoManager::CaptureCellAttributes(CCmdEngine& engine)
{
    CTavoWordDoc& doc = engine.GetDocument();
    CTableEditor& editor = engine.GetTableEditor();
    auto saved = CaptureCurrentTable<CUndoCellAttrData>(engine, editor.GetCurrentTableId());
    if (!saved)
        return nullptr;

    // The borders of the neighbours change too. Without a selection any cell may be meant.
    CCellSelectionRecord touched;
    const bool wholeTable = !touched.CaptureRect(editor);
    const std::unordered_set<int> keys(touched.GetCellKeys().begin(), touched.GetCellKeys().end());
    for (const CTableCell* cell : GetAllTableCells(doc, *editor.GetCurrentTable()))
    {
        if (!cell->IsContinuation() && (wholeTable || keys.contains(cell->GetPieceKey())))
            saved->entries.push_back(RecordAttributes(doc, *cell));
    }
    return saved;
}

bool SwapCellAttributes(CCmdEngine& engine, CUndoCellAttrData& saved)
{
    CTableReplay replay(engine, saved);
    const bool swapped = SwapCells(replay, saved.entries, SwapAttributes);
    if (swapped)
        replay.Finish();
    return swapped;
}
