#include "layout/edit/CellEdit.h"

#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/TextRecords.h"
#include "engine/caret/Caret.h"
#include "layout/edit/SpecialCells.h"
#include "layout/flow/LineTraits.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/SplitTables.h"
#include "layout/notes/Notes.h"
#include "model/field/Bookmark.h"
#include "model/frame/FrameList.h"
#include "model/page/NoteSettings.h"
#include "model/text/LineList.h"

namespace
{
bool FlowHasCells(const CLine& line, int index, int count)
{
    if (index < 0 || index > line.GetCellCount() || count < 0)
        return false;
    int64_t missing = int64_t{count} + index;
    for (const CLine* current = &line; current && missing > 0; current = current->GetNextInFlow())
        missing -= current->GetCellCount();
    return missing <= 0;
}

bool FlowReaches(const CLine& first, const CLine& last)
{
    const CLine* line = &first;
    while (line && line != &last)
        line = line->GetNextInFlow();
    return line != nullptr;
}

// Moves the cells [first, end) of a line that stays in the text to a new line at the end of `cut`.
void CutPartOfLine(CLine& line, int first, int end, CLineList& cut)
{
    line.MarkForLayout();
    if (first < 0 || first >= end || end > line.GetCellCount())
        return;
    CLine* copy = cut.AddTail(line.CloneWithoutCells());
    copy->GetCells().CopyRange(line.GetCells(), first, end);
    line.GetCells().RemoveAt(first, end - first);
}

void CutWholeLine(CLine& line, CLineList& cut)
{
    line.SetY(0);
    line.MarkForLayout();
    line.ClearFlag(LineFlag::Laid);
    cut.AddTail(line.Unlink());
}

// The note areas of the lines up to the next reference change with the deleted footnotes.
void MarkUpToNextFootnoteRef(CLine& first)
{
    for (CLine* line = &first; line; line = line->GetNextInFlow())
    {
        line->MarkForLayout();
        line->SetY(0);
        if (line->GetCells().CountFootnoteRefs().count > 0)
            break;
    }
}

void DeleteReferencedNotes(CTavoWordDoc& doc, CCharCellArray& references, CLine& line, int index)
{
    const ExtractedNotes notes = ExtractNotesFromCells(doc, references);
    if (notes.firstFootnote > 0)
    {
        if (GetFootnoteList(doc).noteCount < notes.firstFootnote)
        {
            doc.GetCaret().SetPendingFootnoteRenumber(notes.firstFootnote - 1);
        }
        else
        {
            RenumberFootnotes(line, nullptr, index, notes.firstFootnote);
            MarkUpToNextFootnoteRef(line);
        }
    }
    if (notes.firstEndnote > 0)
    {
        if (GetEndnoteList(doc).noteCount >= notes.firstEndnote)
            RenumberEndnotes(line, nullptr, index, notes.firstEndnote);
        doc.GetCaret().SetPendingEndnoteRenumber(notes.firstEndnote - 1);
    }
}

bool RecordReplacement(CTavoWordDoc& doc, const CTextPos& pos, CCharCellArray removed, int insertedCount)
{
    std::unique_ptr<CUndoReplaceData> record = CUndoManager::CaptureReplacedRange(doc, pos);
    if (!record)
        return false;
    record->cells = std::move(removed);
    record->currentCount = insertedCount;
    return doc.GetUndoManager().AddUndo(UndoAction::ReplaceRange, std::move(record));
}
} // namespace

bool InsertCellsIntoLine(CTavoWordDoc& doc, CLine& line, int index, const CCharCellArray& cells, bool recordUndo)
{
    if (cells.IsEmpty())
        return false;
    index = std::clamp(index, 0, line.GetCellCount());
    const int count = cells.GetCount();
    line.GetCells().InsertAt(index, cells);
    line.MarkForLayout();
    doc.MarkModified();

    if (g_bProtectUndo)
        return true;
    if (recordUndo)
        doc.GetUndoManager().RecordTyping(doc, {&line, index}, count);
    else
        doc.GetUndoManager().ClearUndo();
    return true;
}

void InsertCell(CTavoWordDoc& doc, CLine& line, int index, CCharCell cell, bool recordUndo)
{
    index = std::clamp(index, 0, line.GetCellCount());
    line.GetCells().InsertAt(index, cell);
    line.MarkForLayout();
    doc.MarkModified();
    if (recordUndo && !g_bProtectUndo)
        doc.GetUndoManager().RecordTyping(doc, {&line, index}, 1);
}

bool DeleteCellsWithUndo(CTavoWordDoc& doc, CLine& line, int index, int count, DeleteDirection direction,
                         bool recordUndo)
{
    if (!FlowHasCells(line, index, count))
        return false;

    CUndoManager& undo = doc.GetUndoManager();
    if (g_bProtectUndo)
        undo.ClearUndo();
    if (g_bProtectUndo || !recordUndo || !undo.RecordDeletion(doc, {&line, index}, count, direction))
    {
        CCharCellArray discarded;
        CutCells(line, index, count, discarded);
    }
    doc.MarkModified();
    return true;
}

bool ReplaceCellsWithUndo(CTavoWordDoc& doc, CLine& line, int index, int count, const CCharCellArray* cells,
                          ReplaceOptions options)
{
    CCharCellArray removed;
    if (!CutCells(line, index, count, removed))
        return false;

    const int insertedCount = cells ? cells->GetCount() : 0;
    if (cells)
        line.GetCells().InsertAt(index, *cells);
    if (count > 0 || insertedCount > 0)
    {
        line.MarkForLayout();
        doc.MarkModified();
        if (options.moveCaret)
            doc.GetCaret().MoveTo(&line, index + insertedCount, kKeepCaretMode, CaretSync::None);
    }

    const bool record = options.recordUndo && !g_bProtectUndo;
    if (!record || !RecordReplacement(doc, {&line, index}, std::move(removed), insertedCount))
        doc.GetUndoManager().ClearUndo();
    return true;
}

bool DeleteRange(CTavoWordDoc& doc, CLine& first, CLine& last, int firstIndex, int lastIndex)
{
    CLineList cut;
    if ((&first == &last && firstIndex == lastIndex) || !CutRangeToLineList(first, last, firstIndex, lastIndex, cut))
        return false;

    SpecialCells special;
    CollectSpecialCellsInLines(doc, cut, special);

    CFrameList deletedFrames;
    DetachAnchoredFrames(doc, special.anchors, deletedFrames);

    // A bookmark that reaches out of the range survives: its marker goes back into the text.
    if (!special.bookmarks.IsEmpty())
    {
        DetachBookmarksInCells(doc, special.bookmarks);
        first.GetCells().InsertAt(firstIndex, special.bookmarks);
    }
    if (!special.notes.IsEmpty())
        DeleteReferencedNotes(doc, special.notes, first, firstIndex);

    doc.MarkModified();
    return true;
}

bool CutCells(CLine& line, int index, int count, CCharCellArray& cut)
{
    if (!FlowHasCells(line, index, count))
        return false;
    for (CLine* current = &line; count > 0; current = current->GetNextInFlow(), index = 0)
    {
        const int taken = std::min(count, current->GetCellCount() - index);
        cut.AppendRange(current->GetCells(), index, index + taken);
        current->GetCells().RemoveAt(index, taken);
        current->MarkForLayout();
        count -= taken;
    }
    return true;
}

bool CutRangeToLineList(CLine& first, CLine& last, int firstIndex, int lastIndex, CLineList& cut)
{
    if (&first == &last)
    {
        CutPartOfLine(first, firstIndex, lastIndex, cut);
        return true;
    }
    if (!FlowReaches(first, last))
        return false;

    CutPartOfLine(first, firstIndex, first.GetCellCount(), cut);
    for (CLine* line = first.GetNextInFlow(); line != &last;)
        CutWholeLine(*std::exchange(line, line->GetNextInFlow()), cut);
    CutPartOfLine(last, 0, std::min(lastIndex, last.GetCellCount()), cut);
    return true;
}

bool DetachAnchoredFrames(CTavoWordDoc& doc, const CCharCellArray& cells, CFrameList& detached)
{
    bool any = false;
    for (const CCharCell& cell : cells)
    {
        if (CFrame* frame = GetAnchoredFrame(doc, &cell))
        {
            detached.AddByZOrder(frame->Unlink(), kNoZOrder);
            any = true;
        }
    }
    return any;
}

void DeleteSplitTableAnchors(CTavoWordDoc& doc, CLine& line, int index, const CFrame& tableFrame, CFrameList& detached)
{
    for (CLine* current = &line; current;)
    {
        if (index >= current->GetCellCount())
        {
            current = current->GetNextInFlow();
            index = 0;
            continue;
        }
        if (!IsSameSplitTable(GetAnchoredFrame(doc, current->GetCellAt(index)), &tableFrame))
            return;
        std::unique_ptr<CFrame> part = DeleteAnchoredFrameAt(doc, *current, index);
        if (!part)
            return;
        detached.AddHead(std::move(part));
    }
}
