// What follows a relayout outside the body text: rows fit their cells, frames their text, and text its objects.

#include "layout/flow/Relayout.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/LayoutState.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/AutoSize.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/FrameMoves.h"
#include "layout/frames/FrameVisit.h"
#include "layout/frames/SplitTables.h"
#include "layout/notes/NoteAreas.h"
#include "layout/page/HeaderFooter.h"
#include "model/UpdateHints.h"
#include "model/frame/FramePtrList.h"
#include "model/frame/FrameUtilities.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"
#include "tables/RowHeightFixer.h"
#include "tables/Table.h"
#include "tables/TableEditor.h"
#include "tables/TableFrames.h"
#include "tables/paging/TableParts.h"

namespace
{
bool MayShrink(RowFit fit)
{
    return fit != RowFit::Grow;
}

bool MayGrow(RowFit fit)
{
    return fit != RowFit::Shrink;
}

// The last line that stands in the cell, when growing the row has to lay only the lines after it: text is being added
// at the cell's end, the lines before are laid, and no vertical alignment moved them from where laying them again puts
// them.
CLine* FindLastLineInCell(const CTavoWordDoc& doc, const CFrame& frame)
{
    if (!g_bCellTextAppended || frame.IsVertical() || !IsContentAtTop(doc, frame))
        return nullptr;
    CLine* line = frame.GetLastLine();
    while (line && !line->IsPlaced())
        line = line->GetPrev();
    return line;
}

// True when the row line moved. `relayFrom` is then the first line that must be laid again.
bool FitRow(CTavoWordDoc& doc, CTableCell& cell, RowFit fit, CLine*& relayFrom)
{
    CFrame& frame = cell.GetFrame();
    relayFrom = frame.GetFirstLine();
    CRowHeightFixer fixer(doc, cell);
    if (MayGrow(fit) && !frame.GetLastLine()->IsPlaced())
    {
        CLine* laidFrom = FindLastLineInCell(doc, frame);
        if (const int growth = fixer.ComputeGrowth(laidFrom).value_or(0); growth > 0)
        {
            fixer.Grow(growth);
            if (laidFrom && CLine::IsLive(laidFrom) && laidFrom->GetFrame() == &frame && IsContentAtTop(doc, frame))
                relayFrom = laidFrom;
            return true;
        }
    }
    if (!MayShrink(fit))
        return false;
    const CRowHeightFixer::Slack slack = fixer.ComputeShrink();
    if (slack.rows <= 0 && slack.lineOnly <= 0)
        return false;
    fixer.Shrink(slack);
    return true;
}

// The table editor follows a table whose rows moved.
void RefreshTableEditor(CTavoWordDoc& doc, CFrame* firstPart)
{
    CTableEditor& editor = doc.GetEngine().GetTableEditor();
    if (!editor.GetCurrentTable() && CFrame::IsLive(firstPart))
        editor.SetCurrentTable(*firstPart);
    editor.BuildGrid();
}

void RelayoutResizedTable(CTavoWordDoc& doc, CTable& table)
{
    CFrame* firstPart = &GetFirstTablePart(doc, table).GetFrame();
    if (table.IsInline())
        RelayoutAnchorOfFrame(doc, table.GetFrame());
    else
        InvalidateFloatingTable(doc, table);
    RefreshTableEditor(doc, firstPart);
}

// The first line that moving or resizing an inline frame may change: an object that begins a line may now fit the line
// before.
CLine& GetFirstLineAroundAnchor(CFrame& frame)
{
    CLine& anchor = *frame.GetAnchorLine();
    CLine* previous = frame.GetAnchorIndex() == 0 ? anchor.GetPrevInFlow() : nullptr;
    return previous ? *previous : anchor;
}

// The line of a continued cell at which to begin when none with cells follows the edit.
CLine* FindEarlierCellText(CFrame& frame, const CLine& edited)
{
    if (CLine* previous = PrevNonEmptyLine(edited))
        return previous;
    const CFrame* nextPiece = GetNextFlowFrame(frame);
    if (!nextPiece || !nextPiece->GetLines())
        return nullptr;
    frame.EnsureLines().AddTailList(*nextPiece->GetLines());
    return frame.GetFirstLine();
}

// Fits the row of the piece in which the text of a split cell now ends.
void FitLastPiece(CTavoWordDoc& doc, CLine& end, const CFrame* oldEndFrame, RowFit fit)
{
    CFrame& frame = *end.GetFrame();
    const bool shrinkAsked = fit == RowFit::Shrink || fit == RowFit::GrowAndShrink;
    if (!end.IsPlaced())
        fit = shrinkAsked ? RowFit::GrowAndShrink : RowFit::Grow;
    else if (!(shrinkAsked && &frame == oldEndFrame) && !(MayShrink(fit) && IsContinuedCell(frame)))
        return;
    RelayoutCellAndFitRow(doc, frame, frame.GetFirstLine(), &end, fit);
}

void RelayoutEditedCell(CTavoWordDoc& doc, CLine& first, CLine* start, CLine* last, RowFit fit, RedrawFlags flags)
{
    CFrame& frame = *first.GetFrame();
    const bool continued = IsContinuedCell(frame);
    const bool split = frame.GetTableCell() && frame.GetTableCell()->IsSplit();
    if (!start && continued)
        start = FindEarlierCellText(frame, first);
    if (!start)
        return;

    CLine* from = first.GetCellCount() == 0 && NextNonEmptyLine(first) == start ? &first : start;
    const CFrame* oldEndFrame = continued ? start->GetFlowEnd()->GetFrame() : nullptr;
    if (continued)
        RelayoutAndRedraw(doc, from, start->GetFlowEnd(), flags);
    else
        RelayoutCellAndFitRow(doc, frame, from, last, fit, flags);

    if (split && CLine::IsLive(start) && start->GetFrame() && start->GetFrame()->IsTableCell())
        FitLastPiece(doc, *start->GetFlowEnd(), oldEndFrame, fit);
}

void FitEditedFrame(CTavoWordDoc& doc, CFrame& frame, int noteNumber)
{
    if (frame.IsInline())
    {
        RelayoutAnchorOfFrame(doc, frame);
    }
    else if (frame.IsNoteArea())
    {
        if (frame.IsTextOverflowing())
            NoteOverflowStep(doc, frame, noteNumber);
        else
            NoteShrinkStep(doc, frame, noteNumber);
    }
    else if (frame.IsHeaderOrFooter() && frame.GetFirstLine())
    {
        if (frame.IsTextOverflowing())
            GrowHeaderFooterToText(doc, frame);
        else
            ShrinkHeaderFooterToText(doc, frame);
    }
}

struct LineRange
{
    CLine* first = nullptr;
    CLine* last = nullptr; // null: to the end of the flow
};

// The text that moving the frames may have changed.
LineRange FindTextAroundObjects(const CFramePtrList& frames)
{
    const CFrame& firstFrame = *frames.GetHeadFrame();
    const CPage& page = *firstFrame.GetPage();
    CLine* firstAnchor = firstFrame.GetAnchorLine();
    const CFrame* holder = firstAnchor ? firstAnchor->GetFrame() : nullptr;

    LineRange range{firstAnchor, firstAnchor};
    bool wholeText = !holder;
    for (const CFrame* frame : frames)
    {
        if (frame->GetPage() != &page)
            return {page.GetFirstLine(), nullptr};
        CLine* anchor = frame->GetAnchorLine();
        if (!anchor || anchor->GetFrame() != holder || HasWrapMode(*frame))
            wholeText = true;
        else if (!IsPositionInOrder(range.first, 0, anchor, 0))
            range.first = anchor;
        else if (!IsPositionInOrder(anchor, 0, range.last, 0))
            range.last = anchor;
    }
    if (!wholeText)
        return range;
    if (frames.GetCount() == 1 && holder && !holder->IsBody())
        return {holder->GetFirstLine(), holder->GetLastLine()};
    return {page.GetFirstLine(), page.GetLastLine()};
}

// A cell, note, header or footer fits itself to an inline object that has changed.
void FitHolderOfObject(CTavoWordDoc& doc, const CFrame& object)
{
    CFrame* holder = object.IsInline() && object.GetAnchorLine() ? object.GetAnchorLine()->GetFrame() : nullptr;
    if (!holder || holder->IsBody() || holder->IsTextBox())
        return;

    const CTableCell* cell = holder->GetTableCell();
    if (!cell)
        return RelayoutEditedLines(doc, holder->GetFirstLine(), holder->GetLastLine());
    if (!cell->IsSplit() || !cell->GetTable())
        return RelayoutCellAndFitRow(doc, *holder, holder->GetFirstLine(), holder->GetLastLine());

    CTable& table = GetFirstTablePart(doc, *cell->GetTable());
    doc.GetEngine().GetTableEditor().JoinTableParts(table);
    RelayoutTable(doc, table);
}

void RelayoutAnchorInCell(CTavoWordDoc& doc, CTableCell& cell, CLine& start, CLine& anchor)
{
    if (doc.GetTableEditor().IsTableBeingBuilt(cell.GetTable()))
        return RelayoutAndRedraw(doc, &start, &anchor, RedrawFlag::Full);
    if (cell.IsSplit())
        doc.GetEngine().GetTableEditor().UpdateCell(cell, TableRelayout::Yes);
    else
        RelayoutCellAndFitRow(doc, *start.GetFrame(), &start, &anchor, RowFit::Auto, RedrawFlag::Full);
}

bool IsCaretInTable(CTavoWordDoc& doc, const CFrame& frame)
{
    const CFrame* caretFrame = doc.GetCaret().GetCurrentFrame();
    return frame.IsTable() && caretFrame && caretFrame->IsTableCell() &&
           frame.GetTableId() == doc.GetEngine().GetTableEditor().GetCurrentTableId();
}
} // namespace

void RelayoutEditedLines(CTavoWordDoc& doc, CLine* first, CLine* last, RowFit fit, RedrawFlags flags)
{
    CFrame* frame = first ? first->GetFrame() : nullptr;
    if (!frame)
        return;
    CLine* start = first->GetCellCount() > 0 ? first : NextNonEmptyLine(*first);
    if (frame->IsTableCell())
        return RelayoutEditedCell(doc, *first, start, last, fit, flags);
    if (!start)
        return;

    const int noteNumber = start->GetNoteNumber();
    RelayoutAndRedraw(doc, first, last, flags);
    if (CFrame::IsLive(frame))
        FitEditedFrame(doc, *frame, noteNumber);
}

void RelayoutCellAndFitRow(CTavoWordDoc& doc, CFrame& cellFrame, CLine* first, CLine* last, RowFit fit,
                           RedrawFlags flags)
{
    CTableCell* cell = cellFrame.GetTableCell();
    // Nothing sets the suspension today (see its declaration): no table operation asks for cells laid without their
    // rows being fitted, and those that change many cells fit the rows once through RelayoutCellFrames.
    if (g_bRowFitSuspended || !cell || !cell->GetTable())
        return RelayoutAndRedraw(doc, first, last);

    RelayoutAndRedraw(doc, first, last, flags);
    CLine* relayFrom = nullptr;
    if (!CFrame::IsLive(&cellFrame) || !cellFrame.GetLastLine() || !cell->GetTable()->GetPage() ||
        !FitRow(doc, *cell, fit, relayFrom))
        return;
    RelayoutRange(doc, relayFrom);
    RelayoutResizedTable(doc, *cell->GetTable());
}

CFrame* GetBodyTableOfCell(const CFrame& cellFrame)
{
    const CTableCell* cell = cellFrame.GetTableCell();
    CTable* table = cell ? cell->GetTable() : nullptr;
    // The suspension is never set today; it is honoured here as in RelayoutCellAndFitRow.
    if (g_bRowFitSuspended || !table || !table->GetPage() || cell->IsSplit() || IsContinuedCell(cellFrame) ||
        !table->IsInline())
        return nullptr;
    const CLine* anchor = table->GetFrame().GetAnchorLine();
    return anchor && anchor->GetFrame() && anchor->GetFrame()->IsBody() ? &table->GetFrame() : nullptr;
}

bool RelayoutCellKeepingTable(CTavoWordDoc& doc, CFrame& cellFrame, CLine& first, CLine& last, RedrawFlags flags)
{
    CLine* start = first.GetCellCount() > 0 ? &first : NextNonEmptyLine(first);
    if (!start)
        return false;
    CLine* from = first.GetCellCount() == 0 && NextNonEmptyLine(first) == start ? &first : start;
    RelayoutAndRedraw(doc, from, &last, flags);
    CTableCell* cell = cellFrame.GetTableCell();
    CLine* relayFrom = nullptr;
    if (!CFrame::IsLive(&cellFrame) || !cellFrame.GetLastLine() || !FitRow(doc, *cell, RowFit::Auto, relayFrom))
        return false;
    RelayoutRange(doc, relayFrom);
    RefreshTableEditor(doc, &GetFirstTablePart(doc, *cell->GetTable()).GetFrame());
    return true;
}

bool IsCellFitted(CTavoWordDoc& doc, const CFrame& cellFrame)
{
    CTableCell* cell = cellFrame.GetTableCell();
    const CLine* last = cellFrame.GetLastLine();
    if (!cell || !cell->GetTable() || !last)
        return true;
    if (cellFrame.IsTextOverflowing())
        return false;
    const CRowHeightFixer::Slack slack = CRowHeightFixer(doc, *cell).ComputeShrink();
    return slack.rows <= 0 && slack.lineOnly <= 0;
}

std::pair<CLine*, CLine*> AnchorResizedTables(CTavoWordDoc& doc, std::span<CFrame* const> tables)
{
    std::pair<CLine*, CLine*> range;
    for (CFrame* frame : tables)
    {
        if (!CFrame::IsLive(frame) || !UpdateFrameAnchor(doc, *frame))
            continue;
        range.first = range.first ? range.first : &GetFirstLineAroundAnchor(*frame);
        range.second = frame->GetAnchorLine();
    }
    return range;
}

void FinishResizedTables(CTavoWordDoc& doc, std::span<CFrame* const> tables)
{
    const bool caretInTable = std::ranges::any_of(
        tables, [&](const CFrame* frame) { return CFrame::IsLive(frame) && IsCaretInTable(doc, *frame); });
    for (CFrame* frame : tables)
    {
        if (CFrame::IsLive(frame) && frame->GetTable())
            RefreshTableEditor(doc, &GetFirstTablePart(doc, *frame->GetTable()).GetFrame());
    }
    if (caretInTable)
        doc.GetCaret().SyncTableEditor();
}

void RelayoutAroundObjects(CTavoWordDoc& doc, CFramePtrList& frames)
{
    if (frames.IsEmpty() || !frames.GetHeadFrame()->GetPage())
        return;
    for (const CFrame* frame : frames)
    {
        if (frame->GetPage())
            AddPageWrapFrame(*frame->GetPage(), *frame);
    }

    CFrame* firstFrame = frames.GetHeadFrame();
    const bool blocksLines = firstFrame->GetWrapMode() == WrapMode::TopAndBottom;
    const LineRange range = FindTextAroundObjects(frames);
    CLine* stop = RelayoutRange(doc, range.first, range.last);
    if (CLine::IsLive(range.first))
        RedrawLineRangeEx(doc, range.first, stop, RedrawFlag::Full);
    if (CFrame::IsLive(firstFrame))
        FitHolderOfObject(doc, *firstFrame);

    if (blocksLines && !g_bRedrawSuspended)
        doc.UpdateAllViews(nullptr, CPageArrayHint(doc.GetActivePages()));
    else if (std::all_of(frames.begin(), frames.end(), CFrame::IsLive))
        InvalidateFrames(doc, frames);
}

void RelayoutAnchorOfFrame(CTavoWordDoc& doc, CFrame& frame)
{
    static CFrameVisit::Path path;
    const CFrameVisit visit(path, frame);
    if (!visit || !UpdateFrameAnchor(doc, frame))
        return;

    CLine& anchor = *frame.GetAnchorLine();
    CLine& start = GetFirstLineAroundAnchor(frame);
    if (CTableCell* cell = anchor.GetFrame()->GetTableCell())
        return RelayoutAnchorInCell(doc, *cell, start, anchor);

    CFrame* holder = start.GetFrame();
    const bool caretInTable = IsCaretInTable(doc, frame);
    RelayoutAndRedraw(doc, &start, &anchor, RedrawFlag::Full);
    if (caretInTable)
        doc.GetCaret().SyncTableEditor();

    if (!CFrame::IsLive(holder))
        return;
    if (holder->IsInline())
        RelayoutAnchorOfFrame(doc, *holder);
    else if (holder->IsNoteArea() || holder->IsHeaderOrFooter())
        FitHeaderFooterNoteFrame(doc, *holder);
}

void RelayoutIfTableShrank(CTavoWordDoc& doc, CLine& line, RowFit fit, RedrawFlags flags)
{
    const CFrame* part = line.GetTableContinuation().IsEmpty() ? nullptr : GetAnchoredFrame(doc, line.GetLastCell());
    const CLine* next = part ? NextNonEmptyLine(line) : nullptr;
    const CFrame* nextPart = next ? IsSplitTableContinuation(doc, line, *next) : nullptr;
    if (nextPart && nextPart->GetTable() && nextPart->GetTable()->GetRowCount() > 0 &&
        part->GetHeight() < line.GetAscent() + line.GetDescent())
        RelayoutEditedLines(doc, &line, &line, fit, flags);
}
