// Storing a laid line, and deciding what it means for the text after it.

#include "layout/reflow/ReflowContext.h"

#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "layout/LayoutState.h"
#include "layout/flow/KeyInput.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Overflow.h"
#include "layout/flow/Pagination.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/FrameMoves.h"
#include "layout/frames/SplitTables.h"
#include "layout/notes/FootnoteLayout.h"
#include "layout/notes/NoteAreas.h"
#include "model/format/CharFormat.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "tables/paging/TableBreaking.h"

namespace
{
constexpr Flags<LineFlag> kContentFlags = LineFlag::HasAnchors | LineFlag::HasBookmarks | LineFlag::HasFootnoteRefs |
                                          LineFlag::HasEndnoteRefs | LineFlag::HasFields | LineFlag::HasCharStyles |
                                          LineFlag::HasFootnoteNumbers | LineFlag::HasEndnoteNumbers |
                                          LineFlag::ParagraphEnd;

Flags<LineFlag> GetNoteMarkFlags(CellFlags flags)
{
    if (flags == CellFlag::FootnoteRef)
        return LineFlag::HasFootnoteRefs;
    if (flags == CellFlag::FootnoteNumber)
        return LineFlag::HasFootnoteNumbers;
    if (flags == CellFlag::EndnoteRef)
        return LineFlag::HasEndnoteRefs;
    return flags == CellFlag::EndnoteNumber ? Flags(LineFlag::HasEndnoteNumbers) : Flags<LineFlag>();
}

// What a cell adds to the flags of its line.
Flags<LineFlag> GetContentFlags(const CCharFormat& format, wchar_t code)
{
    Flags<LineFlag> flags = format.kind == CellKind::NoteMark ? GetNoteMarkFlags(format.flags) : Flags<LineFlag>();
    if (!format.flags.IsEmpty())
    {
        flags.Set(LineFlag::HasFields, format.kind == CellKind::Field);
        flags.Set(LineFlag::HasBookmarks, format.kind == CellKind::Bookmark);
    }
    if (format.IsText())
    {
        flags.Set(LineFlag::HasCharStyles, format.charStyle != 0);
        flags.Set(LineFlag::ParagraphEnd, code == kParagraphEndCode);
    }
    return flags;
}

// The column in which the text after a break begins; null when it is still to be made.
CFrame* FindColumnAfterBreak(const CFrame& column, LineBreakKind kind)
{
    return GetNextFlowFrame(kind == LineBreakKind::Page ? *column.GetList()->GetTail() : column);
}
} // namespace

void CReflowContext::BeginLine()
{
    CLine* next = NextNonEmptyLine(m_line);
    m_old = {.y = m_line.GetY(),
             .height = m_line.GetAscent() + m_line.GetDescent(),
             .objectReach = m_line.GetObjectReach(),
             .cellCount = CellCount(),
             .firstNote = m_line.HasFlag(LineFlag::HasFootnoteRefs) ? Cells().CountFootnoteRefs().firstNumber : 0,
             .next = next,
             .nextCellCount = next ? next->GetCellCount() : 0,
             .nextWasLaid = next && next->HasFlag(LineFlag::Laid),
             .nextNeededLayout = next && next->NeedsLayout()};
    m_line.ClearFlag(LineFlag::Laid);
    m_line.SetFlag(LineFlag::Touched);
}

// Carries out the page or column break that ends the line, and drops the pages that the text no longer reaches.
void CReflowContext::HandleParagraphEnd()
{
    RemoveEmptyLines(m_line, &m_caret, false);
    CLine* next = m_line.GetNextInFlow();
    if (!next)
        return RemovePagesAfterText();

    const LineBreakKind kind = m_doc.IsWebLayout() ? LineBreakKind::None : GetLineBreakKind(m_line);
    if (kind == LineBreakKind::Page && next->GetPage() == m_page)
    {
        if (const int note = m_page->GetNoteFrame() ? FindFootnoteRefInFrames(m_doc, *next->GetFrame(), *next) : 0)
            MoveFootnoteToNextPage(m_doc, *m_page, note);
        MoveLinesToNewPage(m_doc, *m_page, *next->GetFrame(), *next);
    }
    else if (kind == LineBreakKind::Column && next->GetFrame() == m_frame)
    {
        MoveFootnotesOfLines(m_doc, *m_frame, *next);
        MoveLinesToNextFrame(m_doc, *m_page, *m_frame, *next);
    }
}

// Lines of this page that are still to be laid may yet need the later pages.
void CReflowContext::RemovePagesAfterText() const
{
    if (!m_page->GetNextPage())
        return;
    for (const CLine* line = m_line.GetPrevInFlow(); line && line->GetPage() == m_page; line = line->GetPrevInFlow())
    {
        if (!line->HasValidPositions())
            return;
    }
    RemoveEmptyPagesFrom(m_doc, m_page->GetNumber() + 1);
}

ReflowCode CReflowContext::CommitLine()
{
    ClassifyCells();
    m_line.SetY(m_lineTop + m_height.text);
    m_line.SetAscent(m_height.text);
    m_line.SetDescent(m_height.depth);
    m_line.ClearFlag(LineFlag::NeedsLayout);

    AlignSegments();
    m_line.GetCellPositions() = m_positions;
    m_line.SetFlag(LineFlag::Laid);
    if (m_height.hasAnchors)
        PlaceAnchoredFrames();
    m_line.SetObjectReach(ComputeObjectReach(m_doc, *m_frame, m_line));

    RemoveEmptyLines(m_line, &m_caret, false);
    if (!m_line.GetNextInFlow() && m_frame->IsBody() && !EndsWithHardBreak(m_line))
        RemovePagesAfterText();
    return m_line.GetNext() ? ReflowCode::Laid : PullNextFrameLine();
}

void CReflowContext::ClassifyCells()
{
    m_height = m_measures.GetHeight(CellCount());
    Flags<LineFlag> flags = m_line.GetFlags().Without(kContentFlags);
    for (const CCharCell& cell : Cells())
        flags |= GetContentFlags(m_doc.GetCharFormats().GetAt(cell.formatIndex), cell.code);
    flags.Set(LineFlag::HasAnchors, m_height.hasAnchors);
    m_line.SetFlags(flags);
    ClassifyTableContinuation();
}

void CReflowContext::ClassifyTableContinuation()
{
    Flags<TableContinuation> state;
    if (m_height.inlineTable)
    {
        const CLine* previous = PrevNonEmptyLine(m_line);
        const CLine* next = NextNonEmptyLine(m_line);
        state = TableContinuation::HasTable;
        state.Set(TableContinuation::FromPrevious, previous && IsSplitTableContinuation(m_doc, *previous, m_line));
        state.Set(TableContinuation::IntoNext, next && IsSplitTableContinuation(m_doc, m_line, *next));
    }
    m_line.SetTableContinuation(state);
}

void CReflowContext::PlaceAnchoredFrames()
{
    for (int index = 0; index < CellCount(); ++index)
    {
        CFrame* object = m_measures[index].object;
        if (!object || object == m_frame)
            continue;
        object->SetAnchor(&m_line, index);
        const CPoint corner =
            object->IsInline() ? GetInlineCorner(*object, index) : m_line.GetAnchoredFrameRect(*object).TopLeft();
        MoveFrameTo(m_doc, *m_page, *object, corner.x, corner.y, object->IsFloating());
        if (object->IsFloating())
            AddPageWrapFrame(*m_page, *object);
    }
}

// An object stands on the base line; a hanging one that is higher than the text hangs from the text's top.
CPoint CReflowContext::GetInlineCorner(const CFrame& object, int index) const
{
    const CRect& frame = m_frame->GetRect();
    const CRect& margins = object.GetMargins();
    if (m_frame->IsVertical())
    {
        const int excess = object.IsHanging() ? object.GetWidth() - m_height.text : 0;
        return CPoint(frame.right - m_line.GetY() + (excess > 0 ? -excess : margins.left),
                      frame.top + m_positions[index] + margins.top);
    }

    const int baseLine = frame.top + m_line.GetY() + (m_doc.HasFlag(DF_FROM_HWP) ? 0 : GetLineGap() / 2);
    const bool hangs = object.IsHanging() && object.GetHeight() > m_height.text;
    return CPoint(frame.left + m_positions[index] + margins.left,
                  baseLine - (hangs ? m_height.text : object.GetHeight() + margins.bottom));
}

// The last line of a frame fetches the first one of the next, which goes back if it does not fit.
ReflowCode CReflowContext::PullNextFrameLine()
{
    CLine* next = m_line.GetNextInFlow();
    if (!next || (m_frame->IsNoteArea() && !(g_bPageOverflowActive && next->GetNoteNumber() <= g_nLimitNoteNumber)))
        return ReflowCode::Laid;

    const LineBreakKind kind =
        m_frame->IsBody() && m_line.EndsParagraph() ? GetLineBreakKind(m_line) : LineBreakKind::None;
    if (kind != LineBreakKind::None)
    {
        if (CFrame* column = FindColumnAfterBreak(*m_frame, kind); column && !column->GetFirstLine())
            PullLinesFromFrame(*column, *next->GetFrame());
        return ReflowCode::Laid;
    }
    if (std::exchange(m_tableMoved, false) || (m_frame->IsTableCell() && !m_options.pullIntoCell))
        return ReflowCode::Laid;

    PullLinesFromFrame(*m_frame, *next->GetFrame());
    const bool tablePartsMeet =
        m_frame->IsTableCell() && !m_line.GetTableContinuation().IsEmpty() && !next->GetTableContinuation().IsEmpty();
    return tablePartsMeet && JoinTablePartsInLines(m_doc, m_line, next) ? ReflowCode::Again : ReflowCode::Laid;
}

ReflowCode CReflowContext::Finish()
{
    if (m_line.HasFlag(LineFlag::HasFootnoteRefs))
    {
        const int lastNote = Cells().CountFootnoteRefs().lastNumber;
        return PageOverflow(m_doc, *m_frame, m_line, lastNote) ? ReflowCode::Continue : ReflowCode::Failed;
    }
    if (m_old.firstNote > 0 && m_frame->IsBody() && !m_line.GetNext())
        MoveFootnoteForFullFrame(m_doc, *m_page, *m_frame, m_old.firstNote);

    if (g_bRelayoutRunning && !m_frame->IsNoteArea())
        return ReflowCode::Continue;
    if (m_height.inlineTable || m_frame->GetVerticalAlign() != VerticalAlign::Top)
        return ReflowCode::Continue;
    return DecideNext();
}

// The next line has the cells that it was laid with, and they still begin what they began then.
bool CReflowContext::IsNextLineKept(const CLine& next) const
{
    return &next == m_old.next && next.GetCellCount() == m_old.nextCellCount && next.HasFlag(LineFlag::Laid) &&
           next.StartsParagraph() == m_line.EndsParagraph() && !IsSpace(*next.GetFirstCell());
}

ReflowCode CReflowContext::DecideNext()
{
    CLine* next = m_line.GetNextInFlow();
    if (!next)
    {
        if (m_frame->IsBody())
            m_doc.SetPendingPage(0);
        return ReflowCode::Stop;
    }
    if (g_bPageOverflowActive && m_frame->IsNoteArea())
        return next->GetNoteNumber() <= g_nLimitNoteNumber ? ReflowCode::Continue : ReflowCode::Stop;

    if (IsNextLineKept(*next) && CellCount() == m_old.cellCount && m_line.GetObjectReach() == m_old.objectReach)
    {
        const bool unobstructed = !m_pageHasObstacles && m_obstacles.empty();
        const bool unmoved = m_line.GetY() == m_old.y && m_height.Total() == m_old.height && m_height.depth == 0;
        const bool nextInPlace =
            !next->NeedsLayout() &&
            (!m_line.GetNext() || ComputeShiftedY(m_doc, m_line, *next) + next->GetAscent() == next->GetY());
        if (unmoved && nextInPlace && (m_line.EndsParagraph() || unobstructed))
            return DecideAfterUnchangedLine();
        if (unobstructed)
            return ReflowCode::Stable;
    }

    if (!ShouldDefer(*next))
        return ReflowCode::Continue;
    const int pending = m_doc.GetPendingPage();
    m_doc.SetPendingPage(pending > 0 ? std::min(pending, m_page->GetNumber()) : m_page->GetNumber());
    next->MarkForLayout();
    return ReflowCode::Deferred;
}

// The reflow may stop, unless an earlier one was put off on this page or a later one.
ReflowCode CReflowContext::DecideAfterUnchangedLine()
{
    const int pending = m_frame->IsBody() ? m_doc.GetPendingPage() : 0;
    if (pending >= m_page->GetNumber())
        return m_options.mayDefer && IsKeyInputPending() ? ReflowCode::Deferred : ReflowCode::Continue;
    if (pending > 0)
        m_doc.SetPendingPage(0);
    return ReflowCode::Stop;
}

// While keys are waiting, the body text after the caret's line is left for later.
bool CReflowContext::ShouldDefer(const CLine& next) const
{
    const CLine* caretLine = m_caret.GetLine();
    if (!m_options.mayDefer || !m_frame->IsBody() || !m_caret.IsInText() || caretLine == &next || !IsKeyInputPending())
        return false;
    if (!CLine::IsLive(caretLine) || !caretLine->GetPage())
        return false;
    if (caretLine->GetPage() != m_page)
        return caretLine->GetPage()->GetNumber() < m_page->GetNumber();
    return caretLine == &m_line || !IsPositionInOrder(&m_line, 0, caretLine, 0);
}
