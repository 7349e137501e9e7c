#include "layout/flow/Relayout.h"

#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/edit/HeldPositions.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Overflow.h"
#include "layout/flow/Pagination.h"
#include "layout/frames/AutoSize.h"
#include "layout/notes/Notes.h"
#include "model/page/NoteSettings.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"
#include "tables/TableCell.h"
#include "tables/paging/TableParts.h"

namespace
{
// Removes the empty lines at the start of a relayout, and gives the line to begin with.
CLine* FindStartLine(CTavoWordDoc& doc, CLine* line)
{
    if (!line || !line->GetFrame())
        return nullptr;
    if (line->GetCellCount() > 0)
        return line;
    CLine* next = NextNonEmptyLine(*line);
    // With no text after the empty lines, the line before them is laid again: their removal moves where the flow's
    // text ends, and laying nothing would leave the frame and the pages after it as they were.
    CLine* start = next ? next : PrevNonEmptyLine(*line);
    RemoveEmptyLines(*line, &doc.GetCaret(), true);
    return start;
}

// The first line of a column may now fit the column before. Only the end of a paragraph is gone back to: a line that
// took cells from this one could make it disappear under the caller.
FlowRun StartInPreviousColumn(CLine*& start, FlowRun run)
{
    CLine* previous = start->GetPrev() ? nullptr : start->GetPrevInFlow();
    if (!previous || !previous->HasValidPositions() || !EndsWithParagraphEnd(*previous) ||
        previous->HasFlag(LineFlag::HasAnchors | LineFlag::HasFootnoteRefs))
        return run;
    if (!run.toEnd && !run.through)
        run.through = start;
    start = previous;
    return run;
}

void RenumberFootnotesOnPages(CTavoWordDoc& doc, int firstPage, const CLine* stop)
{
    const CNoteOptions& footnotes = doc.GetNoteSettings().GetFootnotes();
    const CPage* page = GetActivePage(firstPage, doc);
    if (g_bPageOverflowActive || footnotes.noteCount == 0 || footnotes.position == NotePosition::Continuous || !page ||
        !page->GetFirstLine())
        return;
    RenumberFootnotes(*page->GetFirstLine(), stop && stop->GetPage() ? stop->GetPage()->GetLastLine() : nullptr, 0, 0);
}

CLine* RelayoutBodyText(CTavoWordDoc& doc, CLine* start, FlowRun run)
{
    const int pageCount = doc.GetActivePages().GetCount();
    const int firstPage = start->GetPage() ? start->GetPage()->GetNumber() : 0;
    CLine* stop = nullptr;
    {
        const CPagePlacementHold hold(doc.GetActivePages());
        run.paginate = !doc.IsWebLayout();
        run = StartInPreviousColumn(start, run);
        stop = ReflowFlow(doc, *start, run);
    }
    if (stop != start)
        RenumberFootnotesOnPages(doc, firstPage, stop);
    NotifyIfPageCountChanged(doc, pageCount);
    return stop;
}

CLine* FollowAutoSize(CTavoWordDoc& doc, CFrame& frame, CLine* stop)
{
    CPage* page = frame.GetPage();
    if (!page || !frame.IsTextBox() || !frame.HasFlag(FrameFlag::AutoHeight) || frame.GetWidth() == 0)
        return stop;
    CLine* overflow = FindFirstOverflowLine(frame);
    if (!overflow)
        FitAutoSizeFrame(*page, frame);
    // In a box that is not top-aligned, growing it moves every line, so the whole box is laid again, not only the
    // lines from the overflowing one.
    else if (GrowAutoSizeFrame(*page, frame))
        return RelayoutFromLine(doc, frame.GetVerticalAlign() == VerticalAlign::Top ? overflow : frame.GetFirstLine());
    return stop;
}

// The frame, or for a piece of a cell that has passed all its text on, the piece that holds it.
CFrame* FindFrameWithText(CTavoWordDoc& doc, CFrame& frame)
{
    CFrame* holder = &frame;
    while (holder && !holder->GetFirstLine())
    {
        const CTableCell* piece = holder->GetTableCell() ? GetNextCellPiece(doc, *holder->GetTableCell()) : nullptr;
        holder = piece ? &piece->GetFrame() : nullptr;
    }
    return holder;
}

CLine* FollowVerticalAlignment(CTavoWordDoc& doc, CFrame& frame, CLine* stop)
{
    if ((!frame.IsTableCell() && !frame.IsTextBox() && !frame.IsHeaderOrFooter()) ||
        frame.GetVerticalAlign() == VerticalAlign::Top)
        return stop;
    CFrame* holder = FindFrameWithText(doc, frame);
    if (!holder)
        return nullptr;
    if (!holder->GetLastLine()->IsPlaced())
        stop = ReTopFrameContent(doc, *holder);
    AlignFrameContentVertically(doc, *holder);
    return stop;
}

CLine* RelayoutFrameText(CTavoWordDoc& doc, CLine& start, const FlowRun& run)
{
    CFrame* frame = start.GetFrame();
    CLine* stop = ReflowFlow(doc, start, run);
    if (!CFrame::IsLive(frame))
        return stop;
    stop = FollowVerticalAlignment(doc, *frame, FollowAutoSize(doc, *frame, stop));
    return CLine::IsLive(stop) ? stop : nullptr;
}

CLine* Relayout(CTavoWordDoc& doc, CLine* first, const FlowRun& run)
{
    CLine* start = FindStartLine(doc, first);
    if (!start)
        return nullptr;
    CLine* stop = start->GetFrame()->IsBody() ? RelayoutBodyText(doc, start, run) : RelayoutFrameText(doc, *start, run);
    SyncCaretFrame(doc.GetCaret());
    return stop;
}

void FollowScrollExtent(CTavoWordDoc& doc)
{
    if (g_bRedrawSuspended)
        return;
    const CScopedValue running(g_bRelayoutRunning, true);
    doc.GetEngine().UpdateScrollExtent();
}

// The lines beside a hanging object must be laid again with its line.
void MarkLinesBesideDescent(CLine& first)
{
    // In 64 bits, since a damaged file may give a line a place and a size near the ends of the numbers.
    const int64_t bottom = int64_t{first.GetY()} + first.GetDescent();
    for (CLine* line = &first; line && int64_t{line->GetY()} - line->GetAscent() < bottom; line = line->GetNext())
        line->MarkForLayout();
}

int CountLines(const CFrame* frame)
{
    return CFrame::IsLive(frame) && frame->GetLines() ? frame->GetLines()->GetCount() : 0;
}

// Where the frame's placed text ends, in its flow: lower than before, the strip between was left unpainted.
int GetTextBottom(const CFrame* frame)
{
    const CLine* last = CFrame::IsLive(frame) ? frame->GetLastLine() : nullptr;
    return last && last->IsPlaced() ? last->GetY() + last->GetDescent() : 0;
}
} // namespace

CLine* ReflowFromLine(CTavoWordDoc& doc, CLine* line)
{
    return line ? ReflowFlow(doc, *line, {}) : nullptr;
}

void ReflowFrameLines(CTavoWordDoc& doc, CFrame& frame, CLine* from)
{
    for (CLine* line = from ? from : frame.GetFirstLine(); line; line = line->GetNext())
    {
        ReflowLines(doc, *line, {.pullIntoCell = false, .mayDefer = false});
        if (line->GetFrame() != &frame)
        {
            frame.EnsureLines().AddTail(line->Unlink())->SetY(kNotPlaced);
            return;
        }
        if (!line->IsPlaced())
            return;
    }
}

CLine* RelayoutFromLine(CTavoWordDoc& doc, CLine* line)
{
    CLine* stop = Relayout(doc, line, {});
    if (line && (doc.IsWebLayout() || doc.GetCustomerCode() == CustomerCode::Edition7))
        FollowScrollExtent(doc);
    return stop;
}

CLine* RelayoutRange(CTavoWordDoc& doc, CLine* first, CLine* last)
{
    CLine* stop = Relayout(doc, first, {.through = last, .toEnd = !last});
    if (first && doc.IsWebLayout())
        FollowScrollExtent(doc);
    return stop;
}

void RelayoutAndRedraw(CTavoWordDoc& doc, CLine* first, CLine* last, RedrawFlags flags)
{
    if (!first)
        return;
    const int oldY = first->GetY();
    const CFrame* oldFrame = first->GetFrame();
    const int oldLineCount = CountLines(oldFrame);
    const int oldTextBottom = GetTextBottom(oldFrame);
    CLine* start = first->GetCellCount() > 0 ? first : NextNonEmptyLine(*first);

    if (flags.Has(RedrawFlag::Full))
    {
        RedrawLineRange(doc, first, last);
        if (last && last->IsPlaced())
            RedrawLineRange(doc, last, nullptr);
    }
    if (first->GetDescent() != 0)
    {
        MarkLinesBesideDescent(*first);
        flags |= RedrawFlag::Full;
    }

    CLine* stop = first == last ? RelayoutFromLine(doc, first) : RelayoutRange(doc, first, last);
    if (!CLine::IsLive(start))
        start = stop;
    if (!start)
        return;

    // Text that moved up or away leaves room that no line's rectangle covers.
    if (start->GetY() < oldY || CountLines(oldFrame) < oldLineCount || GetTextBottom(oldFrame) < oldTextBottom)
        flags |= RedrawFlag::Full;
    if (start->GetFrame() != oldFrame && CFrame::IsLive(oldFrame))
        InvalidateFrame(doc, *oldFrame);
    RedrawLineRangeEx(doc, start, stop, flags);
}

void RelayoutFrame(CTavoWordDoc& doc, CFrame& frame)
{
    RelayoutRange(doc, frame.GetFirstLine());
}

void RelayoutPage(CTavoWordDoc& doc, CPage& page)
{
    CFrame* column = page.GetBodyFrames().GetHead();
    if (!column)
        return;
    if (column->GetFirstLine())
        return RelayoutAndRedraw(doc, column->GetFirstLine(), page.GetLastLine(), RedrawFlag::Full);

    CFrame* source = GetNextFlowFrame(*column);
    while (source && !source->GetFirstLine())
        source = GetNextFlowFrame(*source);
    if (source && PullLinesFromFrame(*column, *source))
        RelayoutAndRedraw(doc, column->GetFirstLine(), column->GetFirstLine()->GetNextInFlow(), RedrawFlag::Full);
}

bool RemoveEmptyLines(CLine& line, CCaret* caret, bool pull)
{
    bool removed = false;
    CLine* current = line.GetCellCount() > 0 ? line.GetNextInFlow() : &line;
    while (current && current->GetCellCount() == 0)
        removed |= RemoveEmptyLine(*std::exchange(current, current->GetNextInFlow()), caret, pull);
    return removed;
}

bool RemoveTrailingEmptyParagraph(CTavoWordDoc& doc, CFrame& frame)
{
    CLine* last = frame.GetLastLine();
    if (!last || !last->GetPrevInFlow() || last->GetCellCount() != 1 || !EndsWithParagraphEnd(*last))
        return false;

    CLine* previous = last->GetPrevInFlow();
    const CTextPos end(previous, std::max(previous->GetCellCount() - 1, 0));
    MoveHeldPositions(&doc.GetCaret(), [&](CTextPos pos) { return pos.line == last ? end : pos; });
    last->UnlinkAndDelete();
    AlignFrameContentVertically(doc, frame);
    return true;
}
