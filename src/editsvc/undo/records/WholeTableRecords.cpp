// The records of changes that make or remove whole tables.

#include "document/TavoWordDoc.h"
#include "editsvc/undo/ObjectPlaces.h"
#include "editsvc/undo/ReplaySteps.h"
#include "editsvc/undo/TableReplay.h"
#include "editsvc/undo/Workers.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"
#include "layout/edit/CellEdit.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "model/page/Page.h"
#include "tables/TableEditor.h"
#include "tables/TableFrames.h"
#include "tables/paging/TableParts.h"

namespace
{

// The upper table's own paragraph, an empty one between the tables, and the lower table's.
constexpr int kMergedParagraphs = 3;

CTextPos Behind(const CTextPos& pos)
{
    return {pos.line, pos.offset + 1};
}

// Splits the current table above a cell. The lower table, which is the result, gets an id that it has had before.
// Without `separate`, the caller puts back what stood between the tables.
CTable* SplitAbove(CTableEditor& editor, CTableCell& cell, int lowerTableId, bool separate)
{
    const int counter = editor.GetIdCounter();
    const CScopeGuard restoreCounter([&] { editor.SetIdCounter(counter); });
    editor.SetIdCounter(lowerTableId);
    if (!editor.MoveCaretIntoCell(cell) || !editor.SplitTableAtCaret(separate))
        return nullptr;
    editor.PutCaretAway();
    const CFrame* lower = FindTableFrameById(editor.GetDocument(), lowerTableId);
    return lower ? lower->GetTable() : nullptr;
}

// Gives a table's frame the id that it had before it went away, so that later records find it again.
void RestoreFrameId(CTavoWordDoc& doc, CTable& table, int frameId)
{
    CFrame& frame = table.GetFrame();
    if (frameId <= 0 || frame.GetId() == frameId || FindObject(doc, frameId))
        return;
    CCharCell* anchor = FindTableFrameAnchor(doc, frame).GetCell();
    if (!anchor || !anchor->IsAnchor())
        return;
    anchor->code = ToAnchorId(frameId);
    frame.SetId(frameId);
}

// The first table anchored after the line, which a merge joins to the table of that line.
const CFrame* FindTableAfter(CTavoWordDoc& doc, const CLine& line)
{
    for (const CLine* each = line.GetNextInFlow(); each; each = each->GetNextInFlow())
    {
        for (const CCharCell& cell : each->GetCells())
        {
            const CFrame* frame = cell.IsAnchor() ? cell.GetObjectFrame(doc) : nullptr;
            if (frame && frame->GetTable())
                return frame;
        }
    }
    return nullptr;
}

// Joins the table that follows onto the current one, which is the result.
CTable* MergeWithFollowing(CTableEditor& editor, CUndoMergeTable* record, int requiredId = -1)
{
    const int tableId = editor.GetCurrentTableId();
    if (!editor.MoveCaretToCell({}) || !editor.MergeWithNextTable(record, requiredId))
        return nullptr;
    return JoinTableById(editor, tableId);
}

void RestoreParagraphEnds(const CTextPos& pos, const CUndoMergeTable& merge)
{
    const auto attributes = [&](int index) { return merge.paragraphs[std::min(index, CountOf(merge.paragraphs) - 1)]; };
    CLineList lines;
    for (const CCharCell& cell : merge.paragraphEnds)
    {
        CLine& line = *lines.AddTail(std::make_unique<CLine>());
        attributes(lines.GetCount() - 1).ApplyToLine(line);
        line.GetCells().AppendCell(cell);
    }
    if (lines.IsEmpty())
        return;
    const CTextRange range = SpliceLinesIn(pos, lines);
    attributes(merge.paragraphEnds.GetCount()).ApplyToParagraph(*BeforeNextCell(range.end).line);
}

// Lays the text out from a table's anchor through that of the table below it.
void RelayoutBothTables(CTavoWordDoc& doc, CTable& upper, CTable& lower)
{
    const CTextPos first = FindTableFrameAnchor(doc, upper.GetFrame());
    const CTextPos last = FindTableFrameAnchor(doc, lower.GetFrame());
    if (first.IsValid() && last.IsValid())
    {
        RepairParagraphFlags(*first.line, *last.line);
        RelayoutChangedLines(doc, *first.line, *last.line);
    }
}

bool TakeParagraphEnd(const CTextPos& pos, CCharCell& taken)
{
    const CTextPos next = BeforeNextCell(pos);
    const CCharCell* cell = next.GetCell();
    if (!cell || !cell->IsParagraphEnd())
        return false;
    taken = *cell;
    return TakeCellsAt(next, 1).has_value();
}

void InsertParagraphEnd(const CTextPos& pos, const CCharCell& cell)
{
    CLineList lines;
    CLine& line = *lines.AddTail(std::make_unique<CLine>());
    ParagraphAttributes::Of(*pos.line).ApplyToLine(line);
    line.GetCells().AppendCell(cell);
    SpliceLinesIn(pos, lines);
}

CFrame* GetAnchoredFrame(CTavoWordDoc& doc, const CTextPos& pos)
{
    const CCharCell* cell = pos.GetCell();
    return cell && cell->IsAnchor() ? cell->GetObjectFrame(doc) : nullptr;
}

// The lines that have changed around a position: its own, and those after it that wait for layout.
CTextRange ChangedLinesAt(const CTextPos& pos)
{
    CLine* last = pos.line;
    while (last->GetNextInFlow() && last->GetNextInFlow()->NeedsLayout())
        last = last->GetNextInFlow();
    return {pos, CTextPos(last, 0)};
}

// The commands that make a table, inserting one or converting text into one, leave the caret in its first cell. A
// replay that brings the table back does the same, so typing after a redo goes where it went after the command.
void ShowFirstCell(CTableEditor& editor, int tableId)
{
    editor.PutCaretAway();
    if (editor.SelectTableById(tableId))
        editor.MoveCaretToCell({});
    editor.GetDocument().UpdateAllViews(nullptr);
}

// ---- Text and tables

bool SwapFloatingFrames(CCmdEngine& engine, CUndoTextTableData& conversion)
{
    CTavoWordDoc& doc = engine.GetDocument();
    const std::optional<CTextPos> start = ResolveLocation(doc, conversion.start);
    const CTextPos anchor = start ? BeforeNextCell(*start) : CTextPos();
    CFrame* shown = GetAnchoredFrame(doc, anchor);
    if (!shown || conversion.frames.empty())
        return false;

    engine.GetCaret().Reset();
    engine.GetTableEditor().LeaveTable();
    CFrame& hidden = *conversion.frames.front();
    CPage* page = shown->GetPage();
    anchor.GetCell()->code = ToAnchorId(hidden.GetId());
    conversion.frames.front() = ReplaceFrame(*shown, std::move(conversion.frames.front()));
    SetOwnPage(*shown, nullptr);
    SetOwnPage(hidden, page);
    doc.LinkAnchorFrames();
    RelayoutFrame(doc, hidden);
    if (page)
        RebuildPageWrapList(*page);

    doc.MarkModified();
    doc.UpdateAllViews(nullptr);
    if (CLine* first = GetFirstLineOfFrame(hidden))
        ShowRange(engine, CTextRange(CTextPos(first, 0)));
    return true;
}

// Hands the table's parts to the document, and gives their anchor cells.
CCharCellArray ReturnTableParts(CTavoWordDoc& doc, const CTextPos& pos, CUndoTextTableData& conversion)
{
    const CCharCell* model =
        conversion.tableCells.IsEmpty() ? BeforeNextCell(pos).GetCell() : &conversion.tableCells[0];
    CCharCellArray anchors;
    for (std::unique_ptr<CFrame>& frame : std::exchange(conversion.frames, {}))
    {
        anchors.AppendCell(MakeCharCell(ToAnchorId(frame->GetId()), model ? model->formatIndex : 0, CellKind::Anchor));
        SetOwnPage(*doc.GetActiveFloatingFrames().AddTail(std::move(frame)), pos.line->GetPage());
    }
    return anchors;
}

} // namespace

// ---- Split Table

std::unique_ptr<CUndoSplitTable> CUndoManager::CaptureSplitTable(CCmdEngine& engine)
{
    const CTableEditor& editor = engine.GetTableEditor();
    const CTableCell* cell = editor.GetCaretCell();
    auto split = cell ? CaptureCurrentTable<CUndoSplitTable>(engine, editor.GetCurrentTableId()) : nullptr;
    if (!split)
        return nullptr;
    split->geometry = CaptureCellGeometry(engine.GetDocument(), *cell->GetTable());
    split->caretCellKey = cell->GetPieceKey();
    split->newTableId = editor.GetIdCounter();
    return split;
}

bool UndoSplitTable(CCmdEngine& engine, CUndoSplitTable& split)
{
    CTableReplay replay(engine, split);
    CTableEditor& editor = replay.GetEditor();
    CTable* lower = replay.GetTable() ? JoinTableById(editor, split.newTableId) : nullptr;
    if (!lower)
        return false;
    split.lowerTable = CaptureCellGeometry(engine.GetDocument(), *lower);
    split.lowerFrameId = lower->GetFrame().GetId();

    CTable* whole =
        editor.SelectTableById(split.tableId) ? MergeWithFollowing(editor, nullptr, split.newTableId) : nullptr;
    if (!whole || !RestoreCellGeometry(editor, *whole, split.geometry, split.removedCells))
        return false;
    replay.Finish();
    return true;
}

bool RedoSplitTable(CCmdEngine& engine, CUndoSplitTable& split)
{
    CTableReplay replay(engine, split);
    CTableEditor& editor = replay.GetEditor();
    CTableCell* cell = replay.FindCell(split.caretCellKey);
    CTable* lower = cell ? SplitAbove(editor, *cell, split.newTableId, true) : nullptr;

    // Later records know the filler cells of the first split, so those take the place of the new ones.
    if (!lower || !RestoreCellGeometry(editor, *lower, split.lowerTable, split.removedCells))
        return false;
    RestoreFrameId(engine.GetDocument(), *lower, split.lowerFrameId);
    split.removedCells.clear();
    editor.UpdateChangedCells(TableRelayout::No);
    RelayoutBothTables(engine.GetDocument(), *replay.GetTable(), *lower);
    replay.Finish();
    return true;
}

// ---- Merge Table

std::unique_ptr<CUndoMergeTable> CUndoManager::CaptureMergeTable(CCmdEngine& engine)
{
    CTavoWordDoc& doc = engine.GetDocument();
    const CTableEditor& editor = engine.GetTableEditor();
    auto merge = CaptureCurrentTable<CUndoMergeTable>(engine, editor.GetCurrentTableId());
    if (!merge)
        return nullptr;

    CTable& table = *editor.GetCurrentTable();
    merge->firstJoinedRow = CountOf(CaptureCellGeometry(doc, table).rows);
    const CLine* line = FindTableFrameAnchor(doc, GetLastTablePart(doc, table).GetFrame()).line;
    if (const CFrame* lower = line ? FindTableAfter(doc, *line) : nullptr)
        merge->lowerFrame = {lower->GetTableId(), lower->GetId()};
    for (; line && CountOf(merge->paragraphs) < kMergedParagraphs; line = line->GetNextInFlow())
        merge->paragraphs.push_back(ParagraphAttributes::Of(*line));
    return merge->paragraphs.empty() ? nullptr : std::move(merge);
}

bool UndoMergeTable(CCmdEngine& engine, CUndoMergeTable& merge)
{
    CTavoWordDoc& doc = engine.GetDocument();
    CTableReplay replay(engine, merge);
    CTable* upper = replay.GetTable();
    const CTableRow* row = upper ? upper->GetRowAt(merge.firstJoinedRow) : nullptr;
    CTableCell* cell = row ? row->GetFirstCell() : nullptr;
    CTable* lower = cell ? SplitAbove(replay.GetEditor(), *cell, merge.joinedTableId, false) : nullptr;
    const CTextPos anchor = lower ? FindTableFrameAnchor(doc, upper->GetFrame()) : CTextPos();
    if (!anchor.IsValid())
        return false;

    if (merge.lowerFrame.tableId == merge.joinedTableId)
        RestoreFrameId(doc, *lower, merge.lowerFrame.frameId);
    Flags<TableFlag> flags = lower->GetFlags();
    flags.Set(TableFlag::FixedHeights, merge.fixedHeight);
    lower->SetFlags(flags);
    lower->SetHeaderRowCount(merge.headerRows);
    RestoreParagraphEnds(Behind(anchor), merge);
    RelayoutBothTables(doc, *upper, *lower);
    replay.Finish();
    return true;
}

bool RedoMergeTable(CCmdEngine& engine, CUndoMergeTable& merge)
{
    CTableReplay replay(engine, merge);
    merge.paragraphEnds.RemoveAll();
    if (!replay.GetTable() || !MergeWithFollowing(replay.GetEditor(), &merge))
        return false;
    replay.Finish();
    return true;
}

// ---- Insert Table

std::unique_ptr<CUndoTableInsert> CUndoManager::CaptureTableInsert(CTavoWordDoc& doc, const CTextPos& anchor)
{
    const CFrame* frame = GetAnchoredFrame(doc, anchor);
    if (!frame || !frame->GetTable())
        return nullptr;
    auto insertion = std::make_unique<CUndoTableInsert>();
    insertion->tableId = frame->GetTableId();
    return insertion;
}

bool TakeTableOut(CCmdEngine& engine, CUndoTableInsert& insertion)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginTextReplay(engine);
    engine.GetCaret().Reset();
    CFrame* frame = FindTableFrameById(doc, insertion.tableId);
    CObjectChange change(doc);
    if (!frame || !DetachObjects(doc, {frame}, insertion, change))
        return false;

    const CTextPos pos = change.GetFirstAnchor();
    if (!pos.IsValid() || (insertion.addedParagraphEnd && !TakeParagraphEnd(pos, insertion.paragraphEnd)))
        return false;
    FinishTextReplay(engine, ChangedLinesAt(pos), CTextRange(pos));
    doc.UpdateAllViews(nullptr);
    return true;
}

bool PutTableBack(CCmdEngine& engine, CUndoTableInsert& insertion)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginTextReplay(engine);
    CObjectChange change(doc);
    if (!ReturnObjects(doc, insertion, change) || !change.GetFirstAnchor().IsValid())
        return false;

    const CTextPos anchor = change.GetFirstAnchor();
    if (insertion.addedParagraphEnd)
        InsertParagraphEnd(Behind(anchor), insertion.paragraphEnd);
    RelayoutChangedLines(doc, *anchor.line, *ChangedLinesAt(anchor).end.line);
    ShowFirstCell(engine.GetTableEditor(), insertion.tableId);
    return true;
}

// ---- Text to Table, and Table to Text

void CUndoTextTableData::VisitFrames(const FrameVisitor& visit) const
{
    for (const std::unique_ptr<CFrame>& frame : frames)
        visit(*frame);
}

bool ConvertTableToText(CCmdEngine& engine, CUndoTextTableData& conversion)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginTextReplay(engine);
    if (conversion.floating)
        return SwapFloatingFrames(engine, conversion);

    const std::optional<CTextPos> anchor = ResolveLocation(doc, conversion.start);
    CFrame* part = anchor ? GetAnchoredFrame(doc, BeforeNextCell(*anchor)) : nullptr;
    if (!part || !part->GetTable() || conversion.text.IsEmpty())
        return false;
    engine.GetCaret().Reset();
    CFrame& table = JoinIfTable(doc, *part);
    engine.GetTableEditor().LeaveTable();

    const int markers = conversion.markers.GetCount();
    conversion.start.offset -= markers;
    const std::optional<CTextPos> start = ResolveLocation(doc, conversion.start);
    std::optional<CCharCellArray> taken =
        start ? TakeCellsAt(*start, markers + 1 + (conversion.addedParagraphEnd ? 1 : 0)) : std::nullopt;
    if (!taken)
        return false;
    taken->RemoveAt(0, markers);
    conversion.tableCells = std::move(*taken);
    SetOwnPage(table, nullptr);
    conversion.frames.push_back(table.Unlink());

    const CTextRange text = SpliceLinesIn(BeforeNextCell(*start), conversion.text);
    LinkAnchors(doc, *text.start.line, *text.end.line);
    const CTextPos end = BeforeNextCell(text.end);
    if (!conversion.end.Set(doc, end))
        return false;
    FinishTextReplay(engine, {start->line->GetCellCount() == 0 ? *start : text.start, end}, text);
    doc.UpdateAllViews(nullptr);
    return true;
}

bool ConvertTextToTable(CCmdEngine& engine, CUndoTextTableData& conversion)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginTextReplay(engine);
    if (conversion.floating)
        return SwapFloatingFrames(engine, conversion);

    const std::optional<CTextRange> text = ResolveRange(doc, conversion.start, conversion.end);
    if (!text || conversion.frames.empty() ||
        !CutRangeToLineList(*text->start.line, *text->end.line, text->start.offset, text->end.offset, conversion.text))
    {
        return false;
    }

    const CTextPos& pos = text->start;
    const int tableId = conversion.frames.front()->GetTableId();
    CCharCellArray cells = conversion.markers;
    cells.Append(ReturnTableParts(doc, pos, conversion));
    InsertCellsAt(pos, cells);
    RepairParagraphFlags(*pos.line, *text->end.line);
    if (conversion.addedParagraphEnd)
    {
        const bool kept = conversion.tableCells.GetCount() > 1;
        InsertParagraphEnd(CTextPos(pos.line, pos.offset + cells.GetCount()),
                           kept ? conversion.tableCells[conversion.tableCells.GetCount() - 1]
                                : MakeCharCell(kParagraphEndCode, cells[0].formatIndex, CellKind::Character));
    }
    conversion.start.offset += conversion.markers.GetCount();

    engine.GetCaret().Reset();
    doc.LinkAnchorFrames();
    RelayoutChangedLines(doc, *pos.line, *ChangedLinesAt(pos).end.line);
    ShowFirstCell(engine.GetTableEditor(), tableId);
    return true;
}
