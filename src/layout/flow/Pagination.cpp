#include "layout/flow/Pagination.h"

#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "layout/LayoutState.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Overflow.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/LineGeometry.h"
#include "layout/reflow/ReflowContext.h"
#include "model/format/ParaFormat.h"
#include "model/page/Page.h"
#include "model/text/Line.h"

namespace
{
bool IsSettled(const CLine* line)
{
    return line && line->HasValidPositions() && line->IsPlaced();
}

// The line, when it can move on from its frame to join `other` without leaving that frame empty.
CLine* IfApartFrom(CLine* line, const CLine* other)
{
    return IsSettled(other) && line->GetPrev() && line->GetFrame() != other->GetFrame() ? line : nullptr;
}

// What must join the last line of a paragraph when that stands alone at the top of a frame.
CLine* FindWidowCompany(CLine& last)
{
    CLine* before = last.GetPrev() ? nullptr : last.GetPrevInFlow();
    if (!before || !before->GetPrev())
        return nullptr;
    const bool leavesOrphan = !before->StartsParagraph() && before->GetPrev()->StartsParagraph();
    return IfApartFrom(leavesOrphan ? before->GetPrev() : before, &last);
}

// The first line that the keep rules of a line's paragraph send on to the next frame; null for none.
CLine* FindLineToSendOn(const CTavoWordDoc& doc, CLine& line)
{
    const Flags<PaginationFlag> rules = GetParaFormat(doc, line).pagination;
    if (rules.IsEmpty() || !IsSettled(&line) || !line.GetTableContinuation().IsEmpty())
        return nullptr;

    if (!line.EndsParagraph())
    {
        const bool mayBeOrphan = line.StartsParagraph() && rules.Has(PaginationFlag::WidowControl);
        return mayBeOrphan ? IfApartFrom(&line, line.GetNextInFlow()) : nullptr;
    }
    if (GetLineBreakKind(line) != LineBreakKind::None)
        return nullptr;
    if (!line.StartsParagraph() && rules.Has(PaginationFlag::KeepTogether))
        return IfApartFrom(line.GetParagraphStart(), &line);
    if (rules.Has(PaginationFlag::KeepWithNext))
        return IfApartFrom(line.GetParagraphStart(), line.GetNextInFlow());
    return !line.StartsParagraph() && rules.Has(PaginationFlag::WidowControl) ? FindWidowCompany(line) : nullptr;
}

// Returns the first line that it moved, which must be reflowed.
CLine* ApplyKeepRules(CTavoWordDoc& doc, CLine& line)
{
    CLine* first = FindLineToSendOn(doc, line);
    // The lines go to the frame after the first one's: a kept paragraph that spans several frames then starts at the
    // top of the next one, not as many frames on as it spans.
    CFrame* next = first ? GetNextFlowFrame(*first->GetFrame()) : nullptr;
    if (!next)
        return nullptr;
    MoveFootnotesOfLines(doc, *first->GetFrame(), *first);
    MoveLinesToFrame(*first, *next);
    return first;
}

// Applies the keep rules close behind the reflow, so that the text after a moved paragraph is laid only once.
class CKeepRuleChecker
{
public:
    CKeepRuleChecker(CTavoWordDoc& doc, CLine& first) : m_doc(doc) { StartBefore(first); }

    // Checks the lines before `end` (null: all). Returns the first line that it moved.
    CLine* CheckUpTo(const CLine* end)
    {
        if (!m_live.IsLive(m_unchecked))
            m_unchecked = const_cast<CLine*>(end);
        for (; m_unchecked && m_unchecked != end; m_unchecked = m_unchecked->GetNextInFlow())
        {
            if (CLine* moved = ApplyKeepRules(m_doc, *m_unchecked))
            {
                // A heading follows its text, but a whole page of such paragraphs must not unravel.
                if (GetParaFormat(m_doc, *moved).pagination.Has(PaginationFlag::KeepWithNext))
                    m_unchecked = moved;
                else
                    StartBefore(*moved);
                return moved;
            }
        }
        // The walk stopped at `end`, which the reflow holds.
        m_live.Confirm(m_unchecked);
        return nullptr;
    }

    // Checks on through all lines whose rules depend on `last`, at which the reflow stops.
    CLine* CheckThrough(CLine& last)
    {
        const Flags<PaginationFlag> rules = GetParaFormat(m_doc, last).pagination;
        const bool wholeParagraph = rules.HasAny(PaginationFlag::KeepTogether | PaginationFlag::KeepWithNext);
        return CheckUpTo((wholeParagraph ? last.GetParagraphEnd() : &last)->GetNextInFlow());
    }

private:
    void StartBefore(CLine& line)
    {
        CLine* previous = PrevNonEmptyLine(line);
        m_unchecked = previous ? previous : &line;
    }

    CTavoWordDoc& m_doc;
    CLine* m_unchecked = nullptr;
    CLiveLineCheck m_live;
};

// A line that lost its last cell in the reflow is removed; returns the line to go on with.
CLine* SkipEmptyLines(CTavoWordDoc& doc, CLine& line)
{
    CLine* next = NextNonEmptyLine(line);
    RemoveEmptyLines(line, &doc.GetCaret(), true);
    return next;
}

void MarkLinesForLayout(CLine& first, CLine& last)
{
    for (CLine* line = &first; line && line != &last; line = line->GetNextInFlow())
        line->MarkForLayout();
    last.MarkForLayout();
}

// Whether a line that has not changed must still be laid again after a change before it. The objects and notes that
// it anchors are placed anew when it is laid, and the objects that float on its page may have moved with the text
// that anchors them, so the text beside them must be laid again even where it has not changed.
bool MustBeLaidAgain(const CLine& line)
{
    if (line.NeedsLayout() || line.HasFlag(LineFlag::HasAnchors | LineFlag::HasFootnoteRefs))
        return true;
    const CPage* page = line.GetPage();
    return page && page->GetWrapList().HasObjects();
}

// The first line from `line` on that must be laid again; `through` when none comes before it.
CLine* FindNextLineToLay(CLine* line, const CLine* through)
{
    while (line && line != through && !MustBeLaidAgain(*line))
        line = line->GetNextInFlow();
    return line;
}

bool CanShift(const CLine& line)
{
    return line.HasValidPositions() && line.GetPrev() && line.GetNext() &&
           !line.HasFlag(LineFlag::HasAnchors | LineFlag::HasFootnoteRefs) &&
           !line.GetTableContinuation().HasAny(TableContinuation::FromPrevious | TableContinuation::IntoNext);
}
} // namespace

CLine* ReflowFlow(CTavoWordDoc& doc, CLine& first, FlowRun run)
{
    std::optional<CKeepRuleChecker> keepRules;
    if (run.paginate)
        keepRules.emplace(doc, first);
    CArrivedObjects arrivals;
    const bool markedOnly = g_bMarkedLinesOnly && !run.toEnd;
    CLiveLineCheck throughCheck;

    for (CLine* line = &first; line;)
    {
        if (line == run.through)
            run.through = nullptr;
        const ReflowCode code = ReflowLines(
            doc, *line, {.mayDefer = !run.toEnd && !run.through, .dropPassedPages = run.toEnd, .arrivals = &arrivals});
        if (run.through && !throughCheck.IsLive(run.through))
            run.through = nullptr;
        const bool mayStop = !run.toEnd && !run.through;
        // Short of `through`, a line that is laid as it was and leaves the next where it stood ends a stretch of
        // changes: the lines after it stand as they are up to the next one that must be laid again.
        const bool skipsUnchanged = markedOnly && run.through;

        if (line->GetCellCount() == 0)
        {
            line = SkipEmptyLines(doc, *line);
            continue;
        }
        if (!line->IsPlaced() || (mayStop && code == ReflowCode::Deferred))
            return line;

        const bool stops = mayStop && code == ReflowCode::Stop;
        CLine* next = stops ? nullptr : line->GetNextInFlow();
        if (CLine* earlier = arrivals.TakeLine(); earlier && CLine::IsLive(earlier))
        {
            // An object came onto the page, or left it, after text that it reaches was laid.
            MarkLinesForLayout(*earlier, *line);
            if (next)
                next->MarkForLayout();
            run.through = run.through ? run.through : next;
            line = earlier;
        }
        else if (CLine* moved = !keepRules ? nullptr
                                : next     ? keepRules->CheckUpTo(line)
                                           : keepRules->CheckThrough(*line))
        {
            // The reflow goes back, and must come to where it was.
            if (next)
                next->MarkForLayout();
            run.through = run.through ? run.through : next;
            line = moved;
        }
        else if (stops)
        {
            return line;
        }
        else if (skipsUnchanged && code == ReflowCode::Stop)
        {
            line = FindNextLineToLay(next, run.through);
        }
        else
        {
            line = (mayStop || skipsUnchanged) && code == ReflowCode::Stable ? ShiftStableLines(doc, *line) : next;
        }
    }
    return nullptr;
}

CLine* Paginate(CTavoWordDoc& doc, CLine* first, CLine* stop)
{
    for (CLine* line = first; line && line != stop; line = line->GetNextInFlow())
    {
        CLine* moved = ApplyKeepRules(doc, *line);
        if (!moved)
            continue;
        line = ReflowFlow(doc, *moved, {.paginate = true});
        if (!line || (stop && (!CLine::IsLive(stop) || IsPositionInOrder(stop, 0, line, 0))))
            return line;
    }
    return stop;
}

CLine* ShiftStableLines(CTavoWordDoc& doc, CLine& line)
{
    CLine* next = line.GetNextInFlow();
    const CFrame* frame = line.GetFrame();
    const CPage* page = line.GetPage();
    // Header and footer entries of the wrap list do not reach the body's lines, so only objects stop the shift; and
    // the lines stop at the limit that the reflow lays to (the frame less its bottom inset and a footer reaching in),
    // so that a shifted line never stands where a laid one could not.
    if (!next || !page || !CanShift(*next) || (frame->IsBody() && page->GetWrapList().HasObjects()))
        return next;

    const int shift = ComputeShiftedY(doc, line, *next) + next->GetAscent() - next->GetY();
    const int limit = CReflowContext::ComputeBottomLimit(*page, *frame);
    const auto fits = [&](const CLine& shifted) {
        return frame->HasFlag(FrameFlag::NoBottomLimit) || GetLineBottom(*frame, shifted) + shift <= limit;
    };
    for (; CanShift(*next) && fits(*next); next = next->GetNext())
    {
        next->SetY(next->GetY() + shift);
        next->SetObjectReach(0);
    }
    return next;
}

int ComputeShiftedY(const CTavoWordDoc& doc, const CLine& previous, const CLine& line)
{
    const int spaceBefore = EndsWithParagraphEnd(previous) ? GetParaFormat(doc, line).spaceBefore : 0;
    return previous.GetY() + GetLineSpacingBelow(doc, previous) + spaceBefore;
}
