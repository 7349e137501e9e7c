#include "editsvc/undo/records/TextRecords.h"

#include "document/TavoWordDoc.h"
#include "editsvc/undo/ReplaySteps.h"
#include "editsvc/undo/Workers.h"
#include "editsvc/undo/records/MarkRecords.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "layout/edit/CellEdit.h"
#include "layout/edit/SpecialCells.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/notes/Notes.h"
#include "model/frame/FramePtrList.h"

namespace
{

// The line of the cell that follows the position; its own line at the end of the flow.
CLine& LineAfter(const CTextPos& pos)
{
    return *BeforeNextCell(pos).line;
}

// ---- Runs of cells

// The paragraphs in which the cells from `start` to `end` stand, and the one that goes on behind them.
std::vector<ParagraphAttributes> CollectParagraphs(const CTextPos& start, const CTextPos& end)
{
    std::vector<ParagraphAttributes> paragraphs{ParagraphAttributes::Of(LineAfter(start))};
    for (CLine* line = start.line; line; line = line == end.line ? nullptr : line->GetNextInFlow())
    {
        const int last = line == end.line ? end.offset : line->GetCellCount();
        for (int index = line == start.line ? start.offset : 0; index < last; ++index)
        {
            if (line->GetCells()[index].IsParagraphEnd())
                paragraphs.push_back(ParagraphAttributes::Of(LineAfter({line, index + 1})));
        }
    }
    return paragraphs;
}

bool CutRunAt(const CTextPos& pos, CUndoCellRun& run)
{
    const std::optional<CTextPos> end = AdvanceByCells(pos, run.count);
    if (!end || run.count <= 0)
        return false;
    run.paragraphs = CollectParagraphs(pos, *end);
    return CutCells(*pos.line, pos.offset, run.count, run.cells);
}

// Adds the cells that a further Delete or Backspace took to the run of the earlier ones.
void ExtendDeletion(CUndoCellRun& run, const CUndoCellRun& more)
{
    // Where the two touch, the later deletion saw a paragraph that the earlier one had already joined.
    if (run.direction == DeleteDirection::Forward)
    {
        run.cells.Append(more.cells);
        run.paragraphs.insert(run.paragraphs.end(), more.paragraphs.begin() + 1, more.paragraphs.end());
    }
    else
    {
        run.cells.InsertAt(0, more.cells);
        run.paragraphs.insert(run.paragraphs.begin(), more.paragraphs.begin(), more.paragraphs.end() - 1);
        run.location = more.location;
    }
    run.count += more.count;
}

// One line for each paragraph that has cells in the run.
void BuildRunLines(const CUndoCellRun& run, CLineList& lines)
{
    auto paragraph = run.paragraphs.begin();
    CLine* line = nullptr;
    for (const CCharCell& cell : run.cells)
    {
        if (!line)
        {
            line = lines.AddTail(std::make_unique<CLine>());
            paragraph->ApplyToLine(*line);
        }
        line->GetCells().AppendCell(cell);
        if (cell.IsParagraphEnd() && ++paragraph != run.paragraphs.end())
            line = nullptr;
    }
}

// Moves the lines into the text, and gives the paragraphs at both seams the attributes that they had with them.
CTextRange RestoreLines(CTavoWordDoc& doc, const CTextPos& pos, CLineList& lines, const ParagraphAttributes& first,
                        const ParagraphAttributes& last)
{
    const CTextRange range = SpliceLinesIn(pos, lines);
    first.ApplyToParagraph(*range.start.line);
    last.ApplyToParagraph(LineAfter(range.end));
    LinkAnchors(doc, *range.start.line, LineAfter(range.end));
    return range;
}

// Lays out the place where text was taken away, and leaves the caret there.
void FinishRemoval(CCmdEngine& engine, const CTextPos& pos, const ParagraphAttributes& joined)
{
    CLine& last = LineAfter(pos);
    RepairParagraphFlags(*pos.line, last);
    joined.ApplyToParagraph(*pos.line);
    joined.ApplyToParagraph(last);
    LinkAnchors(engine.GetDocument(), *pos.line, last);
    FinishTextReplay(engine, {pos, CTextPos(&last, 0)}, CTextRange(pos));
}

// ---- Ranges with their notes, bookmarks and objects

void ExtractNotes(CTavoWordDoc& doc, const CTextPos& pos, CUndoTextData& range)
{
    SpecialCells special;
    CollectSpecialCellsInLines(doc, range.lines, special);
    if (special.notes.IsEmpty())
        return;

    const ExtractedNotes taken = ExtractNotesFromCells(doc, special.notes, &range.footnotes, &range.endnotes);
    CCaret& caret = doc.GetCaret();
    if (taken.firstFootnote > 0)
    {
        RenumberFootnotes(*pos.line, nullptr, pos.offset, taken.firstFootnote);
        caret.SetPendingFootnoteRenumber(std::max(taken.firstFootnote - 1, 1));
    }
    if (taken.firstEndnote > 0)
    {
        RenumberEndnotes(*pos.line, nullptr, pos.offset, taken.firstEndnote);
        caret.SetPendingEndnoteRenumber(std::max(taken.firstEndnote - 1, 1));
    }
}

bool CutRangeInto(CTavoWordDoc& doc, const CTextRange& text, CUndoTextData& range)
{
    const CTextPos& start = text.start;
    range.firstParagraph = ParagraphAttributes::Of(LineAfter(start));
    range.lastParagraph = ParagraphAttributes::Of(LineAfter(text.end));
    if (!CutRangeToLineList(*start.line, *text.end.line, start.offset, text.end.offset, range.lines))
        return false;

    ExtractNotes(doc, start, range);
    const CLineList* lines = &range.lines;
    // The markers of bookmarks that reach outside the range stay at its start while it is cut. Undo takes these copies
    // out again and the restored lines bring the markers back to their own places, so that each bookmark covers what it
    // covered before, rather than leaving the restored text outside it.
    const CCharCellArray markers = range.objects.TakeFromLines(doc, {&lines, 1});
    InsertCellsAt(start, markers);
    range.keptMarkers = markers.GetCount();
    doc.MarkModified();
    return true;
}

// The numbers that the saved texts of one kind of notes had.
struct NoteRun
{
    int first = 0;
    int count = 0;
};

// Numbers the saved texts from 1, as they are to be inserted.
NoteRun NumberFromOne(CLineList& texts)
{
    if (texts.IsEmpty())
        return {};
    const int first = texts.GetHead()->GetNoteNumber();
    for (CLine& line : texts)
    {
        line.SetNoteNumber(line.GetNoteNumber() - first + 1);
        line.MarkForLayout();
    }
    return {first, texts.GetTail()->GetNoteNumber()};
}

// The line of the body text in which the position stands, or the table or box that holds it.
CLine& GetBodyLine(const CTextPos& pos)
{
    const CFrame& frame = *pos.line->GetFrame();
    const std::optional<BodyAnchor> anchor = frame.IsBody() ? std::nullopt : GetBodyAnchor(frame);
    return anchor ? *anchor->pos.line : *pos.line;
}

// Puts the note texts back, for references that stand in the text again from `start` on.
void RestoreNotes(CTavoWordDoc& doc, const CTextPos& start, CUndoTextData& range)
{
    if (const NoteRun notes = NumberFromOne(range.footnotes); notes.count > 0)
    {
        InsertFootnoteBodies(GetBodyLine(start), notes.first, notes.count, range.footnotes);
        RenumberFootnotes(*start.line, nullptr, start.offset, notes.first);
        doc.GetCaret().SetPendingFootnoteRenumber(notes.first);
    }
    if (const NoteRun notes = NumberFromOne(range.endnotes); notes.count > 0)
    {
        InsertEndnoteBodies(GetBodyLine(start), notes.first, notes.count, range.endnotes);
        RenumberEndnotes(*start.line, nullptr, start.offset, notes.first);
        doc.GetCaret().SetPendingEndnoteRenumber(notes.first);
    }
}

// The range that the restored text takes; it is not laid out yet.
std::optional<CTextRange> RestoreRange(CCmdEngine& engine, CUndoTextData& range)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginTextReplay(engine);
    const std::optional<CTextPos> pos = ResolveLocation(doc, range.start, PastEnd::Clamp);
    if (!pos || range.lines.IsEmpty() || !TakeCellsAt(*pos, range.keptMarkers))
        return std::nullopt;

    range.joined = ParagraphAttributes::Of(LineAfter(*pos));
    range.objects.ReturnTo(doc);
    const CTextRange restored = RestoreLines(doc, *pos, range.lines, range.firstParagraph, range.lastParagraph);
    RestoreNotes(doc, restored.start, range);
    return restored;
}

CTextRange WithLineAfter(const CTextRange& range)
{
    return {range.start, BeforeNextCell(range.end)};
}

// ---- Drags

bool SelectDraggedMaterial(CCmdEngine& engine, DragContent kind, const CTextRange& range)
{
    CCaret& caret = engine.GetCaret();
    const CTextPos first = BeforeNextCell(range.start);
    if (kind == DragContent::Text)
    {
        caret.MoveTo(range.end);
        caret.SelectRange(first, range.end);
        return true;
    }
    const CCharCell* cell = first.GetCell();
    CFrame* frame = cell && cell->IsAnchor() ? cell->GetObjectFrame(engine.GetDocument()) : nullptr;
    if (!frame)
        return false;
    engine.GetSelFrames().AddTail(frame);
    caret.MoveTo(first, CaretMode::Object);
    caret.ShowSelection();
    return true;
}

} // namespace

ParagraphAttributes ParagraphAttributes::Of(const CLine& line)
{
    return {line.GetParaFormatIndex(), line.GetStyleId(), line.GetListDefNumber(), line.GetListItemNumber(),
            line.GetListLevel()};
}

void ParagraphAttributes::ApplyToLine(CLine& line) const
{
    if (Of(line) == *this)
        return;
    line.SetParaFormatIndex(paraFormat);
    line.SetStyleId(styleId);
    line.SetListDefNumber(listDefNumber);
    line.SetListItemNumber(listItemNumber);
    line.SetOwnListLevel(listLevel);
    line.MarkForLayout();
}

void ParagraphAttributes::ApplyToParagraph(CLine& line) const
{
    for (CLine* each = line.GetParagraphStart(); each; each = each->EndsParagraph() ? nullptr : each->GetNextInFlow())
        ApplyToLine(*each);
}

// ---- Recording

CUndoCellRun* CUndoManager::GetExtendableRun(UndoAction action)
{
    const CUndoRecord* top = m_busy ? nullptr : m_undo.GetTop();
    return top && top->action == action ? dynamic_cast<CUndoCellRun*>(top->data.get()) : nullptr;
}

bool CUndoManager::RecordTyping(CTavoWordDoc& doc, const CTextPos& pos, int count)
{
    const std::optional<CTextLocation> location = LocationOf(doc, pos);
    if (!location)
        return AddUndo(UndoAction::Typing, nullptr);

    CUndoCellRun* top = GetExtendableRun(UndoAction::Typing);
    if (top && location->CompareForMerge(top->location, top->count) == MergeRelation::AtEnd)
    {
        top->count += count;
        NoteTopExtended();
        return true;
    }
    auto run = std::make_unique<CUndoCellRun>();
    run->location = *location;
    run->count = count;
    run->joined = ParagraphAttributes::Of(*pos.line);
    return AddUndo(UndoAction::Typing, std::move(run));
}

bool CUndoManager::RecordInsertion(CTavoWordDoc& doc, const CTextPos& pos, const CLineList& lines)
{
    auto run = std::make_unique<CUndoCellRun>();
    for (const CLine& line : lines)
        run->count += line.GetCellCount();
    if (run->count == 0 || !run->location.Set(doc, pos))
        return false;
    run->joined = ParagraphAttributes::Of(*pos.line);
    return AddUndo(UndoAction::InsertText, std::move(run));
}

bool CUndoManager::RecordDeletion(CTavoWordDoc& doc, const CTextPos& pos, int count, DeleteDirection direction)
{
    if (!pos.IsValid() || count <= 0 || !AdvanceByCells(pos, count))
        return false;
    auto run = std::make_unique<CUndoCellRun>();
    run->count = count;
    run->direction = direction;
    if (!run->location.Set(doc, pos) || !CutRunAt(pos, *run))
        return AddUndo(UndoAction::DeleteChars, nullptr);
    doc.MarkModified();

    const MergeRelation adjoining =
        direction == DeleteDirection::Forward ? MergeRelation::AtStart : MergeRelation::Before;
    CUndoCellRun* top = GetExtendableRun(UndoAction::DeleteChars);
    if (top && top->direction == direction && run->location.CompareForMerge(top->location, count) == adjoining)
    {
        ExtendDeletion(*top, *run);
        NoteTopExtended();
    }
    else
    {
        AddUndo(UndoAction::DeleteChars, std::move(run));
    }
    return true;
}

bool CUndoManager::RecordReplace(CTavoWordDoc& doc, const CTextPos& pos, CCharCellArray matched, int newCount)
{
    auto replacement = std::make_unique<CUndoReplaceTextData>();
    replacement->cells = std::move(matched);
    replacement->currentCount = newCount;
    return AddUndo(UndoAction::ReplaceText, replacement->location.Set(doc, pos) ? std::move(replacement) : nullptr);
}

std::unique_ptr<CUndoTextData> CUndoManager::CaptureDeletedText(CTavoWordDoc& doc, const CTextPos& start,
                                                                const CTextPos& end)
{
    std::unique_ptr<CUndoTextData> range = CaptureBounds<CUndoTextData>(doc, start, end);
    return range && CutRangeInto(doc, {start, end}, *range) ? std::move(range) : nullptr;
}

std::unique_ptr<CUndoTextData> CUndoManager::CaptureInsertedText(CTavoWordDoc& doc, const CTextPos& start,
                                                                 const CTextPos& end)
{
    return CaptureBounds<CUndoTextData>(doc, start, end);
}

std::unique_ptr<CUndoNote> CUndoManager::CaptureNote(CTavoWordDoc& doc, const CTextPos& reference)
{
    return CaptureBounds<CUndoNote>(doc, reference, CTextPos(reference.line, reference.offset + 1));
}

std::unique_ptr<CUndoReplaceData> CUndoManager::CaptureReplacedRange(CTavoWordDoc& doc, const CTextPos& pos)
{
    auto replacement = std::make_unique<CUndoReplaceData>();
    return replacement->location.Set(doc, pos) ? std::move(replacement) : nullptr;
}

// ---- Workers

bool RemoveRun(CCmdEngine& engine, CUndoCellRun& run)
{
    BeginTextReplay(engine);
    const std::optional<CTextPos> pos = ResolveLocation(engine.GetDocument(), run.location);
    if (!pos || !CutRunAt(*pos, run))
        return false;
    FinishRemoval(engine, *pos, run.joined.value_or(run.paragraphs.front()));
    return true;
}

bool PutRunBack(CCmdEngine& engine, CUndoCellRun& run)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginTextReplay(engine);
    const std::optional<CTextPos> pos = ResolveLocation(doc, run.location);
    if (!pos || run.cells.IsEmpty())
        return false;

    CLineList lines;
    BuildRunLines(run, lines);
    run.cells.RemoveAll();
    run.joined = ParagraphAttributes::Of(LineAfter(*pos));
    const CTextRange restored = RestoreLines(doc, *pos, lines, run.paragraphs.front(), run.paragraphs.back());
    FinishTextReplay(engine, WithLineAfter(restored), CTextRange(restored.end));
    return true;
}

bool CutRange(CCmdEngine& engine, CUndoTextData& range)
{
    CTavoWordDoc& doc = engine.GetDocument();
    BeginTextReplay(engine);
    const std::optional<CTextRange> text = ResolveRange(doc, range.start, range.end);
    if (!text || !CutRangeInto(doc, *text, range))
        return false;
    // Pasted paragraphs lend their format to the text in front of them; the text behind them has kept its own.
    FinishRemoval(engine, text->start, range.joined.value_or(range.lastParagraph));
    return true;
}

bool PutRangeBack(CCmdEngine& engine, CUndoTextData& range)
{
    const std::optional<CTextRange> restored = RestoreRange(engine, range);
    if (restored)
        FinishTextReplay(engine, WithLineAfter(*restored), *restored);
    return restored.has_value();
}

bool PutNoteBack(CCmdEngine& engine, CUndoNote& note)
{
    const std::optional<CTextRange> restored = RestoreRange(engine, note);
    if (restored)
        FinishTextReplay(engine, WithLineAfter(*restored), CTextRange(restored->start));
    return restored.has_value();
}

bool SwapDragPlaces(CCmdEngine& engine, CUndoDragMoveData& drag)
{
    CTavoWordDoc& doc = engine.GetDocument();
    if (drag.kind == DragContent::Text)
        BeginTextReplay(engine);
    else
        BeginObjectReplay(engine);
    const std::optional<CTextRange> material = ResolveRange(doc, drag.first, drag.second);
    const std::optional<CTextPos> target = ResolveLocation(doc, drag.target);
    if (!material || !target || !SelectDraggedMaterial(engine, drag.kind, *material))
        return false;

    // The drop fills the payload anew; one that stays empty was refused.
    drag.first = {};
    const CScopedValue dropPoint(g_DragSourcePos, *target);
    const CScopedValue dropWanted(g_bDropMarkerShown, true);
    engine.DropDraggedText(nullptr, DropEffect::Move, drag.kind, &drag);
    return drag.first.IsSet();
}

bool SwapReplacedText(CCmdEngine& engine, CUndoReplaceData& replacement)
{
    BeginTextReplay(engine);
    const std::optional<CTextPos> pos = ResolveLocation(engine.GetDocument(), replacement.location);
    const std::optional<CTextPos> end = pos ? AdvanceByCells(*pos, replacement.currentCount) : std::nullopt;
    std::optional<CCharCellArray> removed = end ? TakeCellsAt(*pos, replacement.currentCount) : std::nullopt;
    if (!removed)
        return false;

    InsertCellsAt(*pos, replacement.cells);
    RepairParagraphFlags(*pos->line, *end->line);
    replacement.currentCount = replacement.cells.GetCount();
    replacement.cells = std::move(*removed);
    FinishTextReplay(engine, {*pos, *end}, CTextRange(CTextPos(pos->line, pos->offset + replacement.currentCount)));
    return true;
}
