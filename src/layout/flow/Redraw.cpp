#include "layout/flow/Redraw.h"

#include "document/TavoWordDoc.h"
#include "layout/LayoutState.h"
#include "layout/flow/KeyInput.h"
#include "layout/measure/Coordinates.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/LineGeometry.h"
#include "model/UpdateHints.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/LineList.h"

namespace
{
// Added around the rectangle of a frame that a range leaves.
constexpr int kFrameChangeMargin = 60;

// The lines of a range that lie in one frame.
struct FrameStretch
{
    const CFrame& frame;
    CRect rect;
    bool endsRange;
};

void Invalidate(CTavoWordDoc& doc, const CFrame& frame, const CRect& rect)
{
    if (CPage* page = frame.GetPage())
        InvalidatePageRect(doc, *page, rect);
}

// A line between the two ends of a stretch that holds a table or an object may reach further across than they do.
void WidenForAnchors(CTavoWordDoc& doc, const CFrame& frame, const CLine& start, const CLine& end, CRect& rect)
{
    for (const CLine* line = start.GetNext(); line && line != &end; line = line->GetNext())
    {
        if (!line->HasFlag(LineFlag::HasAnchors))
            continue;
        if (const std::optional<CRect> reach = GetLineInvalidRect(doc, frame, *line))
            rect = UnionRectValues(rect, CRect(reach->left, rect.top, reach->right, rect.bottom));
    }
}

// Calls visit for each frame from `first` to `last`. False when a line without a place ended the walk early.
bool VisitStretches(CTavoWordDoc& doc, const CLine& first, const CLine& last,
                    const std::function<void(const FrameStretch&)>& visit)
{
    for (const CLine* start = &first; start && start->GetY() > 0;)
    {
        const CLine* end = last.GetList() == start->GetList() ? &last : start->GetList()->GetTail();
        if (end->GetY() <= 0)
            end = start;
        while (end != &last && end->GetNext() && end->GetNext()->GetY() > 0)
            end = end->GetNext();

        const CFrame& frame = *start->GetFrame();
        CRect rect = UnionRectValues(*GetLineInvalidRect(doc, frame, *start), *GetLineInvalidRect(doc, frame, *end));
        WidenForAnchors(doc, frame, *start, *end, rect);
        visit({frame, rect, end == &last});
        if (end == &last)
            return true;
        start = end->GetNextInFlow();
    }
    return false;
}

// Null when there is nothing to redraw.
CLine* FindRangeEnd(CTavoWordDoc& doc, CLine* first, CLine* last)
{
    if (g_bRedrawSuspended || !first || !first->IsPlaced() || !first->GetPage())
        return nullptr;
    if (last && last->IsPlaced() && last->GetFrame() == first->GetFrame())
        return last;
    return LastLineOfRangeInFrame(doc, *first->GetFrame(), *first, last);
}

// Shapes and vertically aligned frames may show old text above their first line.
void InvalidateAboveText(CTavoWordDoc& doc, const CFrame& frame)
{
    if (frame.IsBody() || (!frame.GetShape() && frame.GetVerticalAlign() == VerticalAlign::Top))
        return;
    if (const std::optional<CRect> firstRect = GetLineInvalidRect(doc, frame, *frame.GetFirstLine()))
    {
        const CRect line = PageToFlow(frame, *firstRect);
        const CRect band =
            UnionRectValues(CRect(0, 0, GetFlowWidth(frame), 1), CRect(line.left, line.top, line.right, line.top + 1));
        Invalidate(doc, frame, FlowToPage(frame, band));
    }
}

void InvalidateBelow(CTavoWordDoc& doc, const FrameStretch& stretch)
{
    const int top = PageToFlow(stretch.frame, stretch.rect).bottom;
    const int bottom = GetFlowHeight(stretch.frame);
    if (top >= bottom)
        return;
    CRect band = GetFlowBand(stretch.frame, top, bottom).Inflated(kRedrawMargin, kRedrawMargin);
    // A line that went away may have reached past the column: a table wider than it, and the mark after the table.
    const CPage* page = stretch.frame.GetPage();
    if (page && stretch.frame.IsBody() && !stretch.frame.IsVertical())
    {
        band.left = std::min<LONG>(band.left, 0);
        band.right = std::max<LONG>(band.right, page->GetPaperSize().cx);
    }
    Invalidate(doc, stretch.frame, band);
}

// Catches up on the lines that moved while redraws were cut short.
void RedrawTouchedLines(CTavoWordDoc& doc, CLine& from)
{
    CLine* touched = &from;
    while (touched && !touched->HasFlag(LineFlag::Touched))
        touched = touched->GetNextInFlow();
    if (!touched)
        return;
    for (CLine* next = touched; next && next->HasFlag(LineFlag::Touched); next = next->GetNextInFlow())
        touched = next;
    RedrawLineRange(doc, &from, touched);
}
} // namespace

void InvalidatePageRect(CTavoWordDoc& doc, CPage& page, const CRect& rect)
{
    if (!g_bRedrawSuspended)
        doc.UpdateAllViews(nullptr, CPageHint(page, rect));
}

void RedrawLineRange(CTavoWordDoc& doc, CLine* first, CLine* last)
{
    last = FindRangeEnd(doc, first, last);
    if (!last)
        return;
    VisitStretches(doc, *first, *last, [&](const FrameStretch& stretch) {
        const int margin = stretch.endsRange ? 0 : kFrameChangeMargin;
        Invalidate(doc, stretch.frame, stretch.rect.Inflated(margin, margin));
    });
}

void RedrawLineRangeEx(CTavoWordDoc& doc, CLine* first, CLine* last, RedrawFlags flags)
{
    last = FindRangeEnd(doc, first, last);
    if (!last || !last->IsPlaced())
        return;

    const CFrame& frame = *first->GetFrame();
    const bool yield = flags.Has(RedrawFlag::YieldToKeys) && IsKeyInputPending();
    const bool full = flags.Has(RedrawFlag::Full) || (frame.GetShape() && frame.HasFlag(FrameFlag::AutoHeight));
    if (full)
        InvalidateAboveText(doc, frame);

    const bool complete = VisitStretches(doc, *first, yield ? *first : *last, [&](const FrameStretch& stretch) {
        Invalidate(doc, stretch.frame, stretch.rect);
        // The strip below each frame's text is cleared whatever its height: lines that moved on to the next frame
        // would otherwise stay painted there.
        if (full && !yield)
            InvalidateBelow(doc, stretch);
    });
    if (yield || !complete)
        g_bRedrawPending = true;
    else if (std::exchange(g_bRedrawPending, false))
        RedrawTouchedLines(doc, *last);
}

CLine* LastLineOfRangeInFrame(CTavoWordDoc& doc, const CFrame& frame, CLine& first, const CLine* last)
{
    const bool crossesFrames = (frame.IsBody() || frame.IsNoteArea()) && !(last && last->GetFrame() == &frame);
    const int lastVisible = crossesFrames ? doc.GetVisiblePageRange().last : 0;
    const auto isVisible = [&](const CPage* page) { return page && page->GetNumber() <= lastVisible; };
    if (crossesFrames)
    {
        if (!doc.GetActivePages().GetPage(lastVisible))
            return nullptr;
        if (!isVisible(frame.GetPage()))
            return &first;
    }

    CLine* line = &first;
    for (;;)
    {
        // A list whose last line is placed is crossed in one step, not line by line: in a long list that saves a
        // step per line, and unplaced lines passed on the way only widen the repaint.
        if (line->GetList()->GetTail()->IsPlaced())
            line = line->GetList()->GetTail();
        CLine* next = crossesFrames ? line->GetNextInFlow() : line->GetNext();
        if (!next || !next->IsPlaced() || (next->GetFrame() != &frame && !isVisible(next->GetPage())))
            return line;
        line = next;
    }
}

void InvalidateFrame(CTavoWordDoc& doc, const CFrame& frame)
{
    if (!g_bRedrawSuspended)
        Invalidate(doc, frame, frame.GetOuterRect(OuterRectMode::Redraw).Inflated(kRedrawMargin, kRedrawMargin));
}

void InvalidateFrames(CTavoWordDoc& doc, const CFramePtrList& frames)
{
    if (g_bRedrawSuspended || frames.IsEmpty())
        return;
    const CRect bounds = frames.GetBoundingRect(OuterRectMode::Redraw);
    Invalidate(doc, *frames.GetHeadFrame(), bounds.Inflated(kRedrawMargin, kRedrawMargin));
}

void NotifyIfPageCountChanged(CTavoWordDoc& doc, int oldPageCount)
{
    CPageArray& pages = doc.GetActivePages();
    if (pages.GetCount() != oldPageCount)
        doc.UpdateAllViews(nullptr, CPageArrayHint(pages, PageArrayChange::ScrollRange));
}
