#include "editsvc/undo/ReplaySteps.h"

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Relayout.h"
#include "model/text/Line.h"

namespace
{

// The caret never stands behind a paragraph end, nor in a line without cells. Where no line around has a cell the
// position is kept: the text has already been changed, and calling the step failed then would drop the whole history
// for the sake of a caret place.
CTextPos ToCaretPlace(const CTextPos& pos)
{
    const int count = pos.line->GetCellCount();
    if (pos.offset < count || (count > 0 && !pos.line->GetLastCell()->IsParagraphEnd()))
        return pos;
    if (CLine* next = NextNonEmptyLine(*pos.line))
        return {next, 0};
    CLine* last = count > 0 ? pos.line : PrevNonEmptyLine(*pos.line);
    return last ? CTextPos(last, last->GetCellCount() - 1) : pos;
}

} // namespace

void BeginTextReplay(CCmdEngine& engine)
{
    if (CTavoView* view = engine.GetView(); view && !engine.IsTextMode())
        view->EnterTextMode(ShowCaretMode::No);
    engine.ClearSelection();
}

void BeginObjectReplay(CCmdEngine& engine)
{
    if (CTavoView* view = engine.GetView(); view && !engine.IsObjectMode())
        view->EnterObjectMode();
    engine.ClearSelection();
}

std::optional<CTextPos> ResolveLocation(CTavoWordDoc& doc, const CTextLocation& location, PastEnd pastEnd)
{
    return location.IsSet() ? location.Resolve(doc, pastEnd) : std::nullopt;
}

std::optional<CTextRange> ResolveRange(CTavoWordDoc& doc, const CTextLocation& start, const CTextLocation& end,
                                       PastEnd pastEnd)
{
    const std::optional<CTextPos> first = ResolveLocation(doc, start, pastEnd);
    const std::optional<CTextPos> last = ResolveLocation(doc, end, pastEnd);
    return first && last ? std::optional(CTextRange(*first, *last)) : std::nullopt;
}

std::pair<CLine*, CLine*> WidenToMarkedLines(CLine& first, CLine& last)
{
    // Splicing marks the other lines of the paragraphs at both seams too.
    CLine* from = &first;
    while (!from->StartsParagraph() && from->NeedsLayout() && from->GetPrevInFlow())
        from = from->GetPrevInFlow();
    CLine* to = &last;
    while (!to->EndsParagraph() && to->GetNextInFlow() && to->GetNextInFlow()->NeedsLayout())
        to = to->GetNextInFlow();
    return {from, to};
}

void RelayoutChangedLines(CTavoWordDoc& doc, CLine& first, CLine& last)
{
    const auto [from, to] = WidenToMarkedLines(first, last);
    RelayoutEditedLines(doc, from, to, RowFit::Auto, RedrawFlag::Full);
    doc.MarkModified();
}

void ShowRange(CCmdEngine& engine, const CTextRange& range)
{
    CCaret& caret = engine.GetCaret();
    const CTextPos end = ToCaretPlace(range.end);
    caret.MoveTo(end);
    engine.ScrollToPosition(end.line, end.offset, ScrollPlacement::Default, SettleCaret::No);
    if (range.start.IsSamePlace(range.end) || range.start.IsSamePlace(end))
        caret.Show();
    else
        caret.SelectRange(BeforeNextCell(range.start), end);
}

void FinishTextReplay(CCmdEngine& engine, const CTextRange& changed, const CTextRange& shown)
{
    CTavoWordDoc& doc = engine.GetDocument();
    CCaret& caret = engine.GetCaret();
    const std::optional<CTextLocation> start = LocationOf(doc, shown.start);
    const std::optional<CTextLocation> end = LocationOf(doc, shown.end);

    caret.MoveTo(ToCaretPlace(shown.end));
    RelayoutChangedLines(doc, *changed.start.line, *changed.end.line);
    caret.ApplyPendingRenumber();

    const std::optional<CTextRange> laid = start && end ? ResolveRange(doc, *start, *end) : std::nullopt;
    if (laid || caret.GetPosition().IsValid())
        ShowRange(engine, laid.value_or(CTextRange(caret.GetPosition())));
}
