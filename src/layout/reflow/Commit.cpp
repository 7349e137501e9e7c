// Storing a laid line, and deciding what it means for the text after it.

#include "layout/reflow/ReflowContext.h"

#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "framework/core/Numeric.h"
#include "layout/LayoutState.h"
#include "layout/flow/KeyInput.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/Overflow.h"
#include "layout/flow/Pagination.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/FrameMoves.h"
#include "layout/frames/SplitTables.h"
#include "layout/measure/LineGeometry.h"
#include "layout/notes/FootnoteLayout.h"
#include "layout/notes/NoteAreas.h"
#include "model/format/CharFormat.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "tables/paging/TableBreaking.h"

#include <bit>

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

// A line that grows gets room for its positions to the next power of two. Blocks of every size that lines once had,
// freed as the lines grow, would fill the heap's lists and make each later search for a block longer, so that laying
// out a long document would cost more than its length.
void KeepPositions(std::vector<int>& kept, const std::vector<int>& positions)
{
    if (kept.capacity() < positions.size())
    {
        std::vector<int> room;
        room.reserve(std::bit_ceil(positions.size()));
        kept.swap(room);
    }
    kept.assign(positions.begin(), positions.end());
}
WrapPlace GetWrapPlace(const CFrame& object)
{
    CPage* page = object.GetPage();
    const WrapEntry* entry = page ? page->GetWrapList().FindObject(object.GetId()) : nullptr;
    return {page, entry ? std::optional(entry->rect) : std::nullopt};
}

// The first line of the page's body, before `end` (null: to the page's end), that reaches into the rectangle.
CLine* FindFirstLineUnder(const CTavoWordDoc& doc, const CPage& page, const CRect& rect, const CLine* end)
{
    for (CLine* line = page.GetFirstLine(); line && line != end && line->GetPage() == &page;
         line = line->GetNextInFlow())
    {
        const std::optional<CRect> box = line->HasValidPositions() && line->GetFrame()->IsBody()
                                             ? GetLineBoxRect(doc, *line->GetFrame(), *line)
                                             : std::nullopt;
        if (box && box->Intersects(rect))
            return line;
    }
    return nullptr;
}
} // namespace

void CArrivedObjects::LayAgainFrom(const CFrame& object, CLine& line)
{
    if (std::ranges::find(m_objects, &object) != m_objects.end())
        return;
    m_objects.push_back(&object);
    if (!m_from || !IsPositionInOrder(m_from, 0, &line, 0))
        m_from = &line;
}

void CReflowContext::BeginLine()
{
    m_oldTop = m_pLine->GetY();
    m_oldHeight = SaturateTo<int>(std::int64_t{m_pLine->GetAscent()} + m_pLine->GetDescent());
    m_oldReach = m_pLine->GetObjectReach();
    m_oldCellCount = CellCount();
    m_oldFirstNote = m_pLine->HasFlag(LineFlag::HasFootnoteRefs) ? Cells().CountFootnoteRefs().firstNumber : 0;
    m_pNextLine = NextNonEmptyLine(*m_pLine);
    m_nextCellCount = m_pNextLine ? m_pNextLine->GetCellCount() : 0;
    m_nextFlags = m_pNextLine ? m_pNextLine->GetFlags() : Flags<LineFlag>();

    m_pLine->ClearFlag(LineFlag::Laid);
    m_pLine->SetFlag(LineFlag::Touched);
}

// Carries out the page or column break that ends the line, and drops the pages that the text no longer reaches.
void CReflowContext::HandleParagraphEnd()
{
    RemoveEmptyLines(*m_pLine, m_pCaret, false);
    CLine* next = m_pLine->GetNextInFlow();
    const LineBreakKind kind = m_doc.IsWebLayout() ? LineBreakKind::None : GetLineBreakKind(*m_pLine);
    if (!next)
    {
        // Text that ends with a page break leaves the later pages empty, whatever of this page is still to be laid.
        if (kind == LineBreakKind::Page && m_pPage->GetNextPage())
            RemoveEmptyPagesFrom(m_doc, m_pPage->GetNumber() + 1);
        else
            RemovePagesAfterText();
        return;
    }
    if (kind == LineBreakKind::Page && next->GetPage() == m_pPage)
    {
        if (const int note = m_pPage->GetNoteFrame() ? FindFootnoteRefInFrames(m_doc, *next->GetFrame(), *next) : 0)
            MoveFootnoteToNextPage(m_doc, *m_pPage, note);
        MoveLinesToNewPage(m_doc, *m_pPage, *next->GetFrame(), *next);
    }
    else if (kind == LineBreakKind::Column && next->GetFrame() == m_pFrame)
    {
        MoveFootnotesOfLines(m_doc, *m_pFrame, *next);
        MoveLinesToNextFrame(m_doc, *m_pPage, *m_pFrame, *next);
    }
}

// Lines of this page that are still to be laid may yet need the later pages.
void CReflowContext::RemovePagesAfterText() const
{
    if (!m_pPage->GetNextPage())
        return;
    for (const CLine* line = m_pLine->GetPrevInFlow(); line && line->GetPage() == m_pPage; line = line->GetPrevInFlow())
    {
        if (!line->HasValidPositions())
            return;
    }
    RemoveEmptyPagesFrom(m_doc, m_pPage->GetNumber() + 1);
}

ReflowCode CReflowContext::CommitLine()
{
    ClassifyCells();
    m_pLine->SetY(m_lineTop + m_height.text);
    m_pLine->SetAscent(m_height.text);
    m_pLine->SetDescent(m_height.depth);
    m_pLine->ClearFlag(LineFlag::NeedsLayout);

    AlignSegments();
    KeepPositions(m_pLine->GetCellPositions(), m_positions);
    m_pLine->SetFlag(LineFlag::Laid);
    PlaceAnchoredFrames();
    m_pLine->SetObjectReach(ComputeObjectReach(m_doc, *m_pFrame, *m_pLine));

    RemoveEmptyLines(*m_pLine, m_pCaret, false);
    if (!m_pLine->GetNextInFlow() && m_pFrame->IsBody() && !EndsWithHardBreak(*m_pLine))
        RemovePagesAfterText();
    return m_pLine->GetNext() ? ReflowCode::Laid : PullNextFrameLine();
}

void CReflowContext::ClassifyCells()
{
    m_height = m_measures.GetHeight(CellCount());
    Flags<LineFlag> flags = m_pLine->GetFlags().Without(kContentFlags);
    m_anchorCells.clear();
    m_stretchSpaces.clear();
    for (int index = 0; index < CellCount(); ++index)
    {
        const CCharCell cell = Cells()[index];
        const CCharFormat& format = m_doc.GetCharFormats().GetAt(cell.formatIndex);
        flags |= GetContentFlags(format, cell.code);
        if (m_measures[index].object)
            m_anchorCells.push_back(index);
        else if (cell.code == kSpaceCode && format.flags.IsEmpty() && m_measures[index].width > 0)
            m_stretchSpaces.push_back(index);
    }
    flags.Set(LineFlag::HasAnchors, !m_anchorCells.empty());
    m_pLine->SetFlags(flags);
    ClassifyTableContinuation();
}

void CReflowContext::ClassifyTableContinuation()
{
    Flags<TableContinuation> state;
    if (m_height.inlineTable)
    {
        const CLine* previous = PrevNonEmptyLine(*m_pLine);
        const CLine* next = NextNonEmptyLine(*m_pLine);
        state = TableContinuation::HasTable;
        state.Set(TableContinuation::FromPrevious, previous && IsSplitTableContinuation(m_doc, *previous, *m_pLine));
        state.Set(TableContinuation::IntoNext, next && IsSplitTableContinuation(m_doc, *m_pLine, *next));
    }
    m_pLine->SetTableContinuation(state);
}

void CReflowContext::PlaceAnchoredFrames()
{
    for (const int index : m_anchorCells)
    {
        CFrame* object = m_measures[index].object;
        if (object == m_pFrame)
            continue;
        object->SetAnchor(m_pLine, index);
        const CPoint corner =
            object->IsInline() ? GetInlineCorner(*object, index) : m_pLine->GetAnchoredFrameRect(*object).TopLeft();
        const WrapPlace former = GetWrapPlace(*object);
        MoveFrameTo(m_doc, *m_pPage, *object, corner.x, corner.y, object->IsFloating());
        if (object->IsFloating())
        {
            AddPageWrapFrame(*m_pPage, *object);
            FollowWrapPlace(*object, former);
        }
    }
}

// The text that an object floating on the page kept away from, or now must, is laid again: before the anchor on the
// object's new page, and on the page that it left.
void CReflowContext::FollowWrapPlace(const CFrame& object, const WrapPlace& former)
{
    const WrapPlace now = GetWrapPlace(object);
    if (now == former)
        return;
    if (former.page && former.page != now.page && former.rect)
        RemovePageWrapFrame(*former.page, object);
    if (!m_options.arrivals || !m_pFrame->IsBody())
        return;

    CLine* first = nullptr;
    if (former.page && former.rect && former.page->GetOwner() == m_pPage->GetOwner())
        first = FindFirstLineUnder(m_doc, *former.page, *former.rect, former.page == m_pPage ? m_pLine : nullptr);
    if (CLine* under = now.rect ? FindFirstLineUnder(m_doc, *m_pPage, *now.rect, m_pLine) : nullptr;
        under && (!first || !IsPositionInOrder(first, 0, under, 0)))
        first = under;
    if (first && IsPositionInOrder(first, 0, m_pLine, 0))
        m_options.arrivals->LayAgainFrom(object, *first);
}

// An object stands on the base line; a hanging one that is higher than the text hangs from the text's top.
CPoint CReflowContext::GetInlineCorner(const CFrame& object, int index) const
{
    const CRect& margins = object.GetMargins();
    if (m_pFrame->IsVertical())
    {
        const int excess = object.IsHanging() ? object.GetWidth() - m_height.text : 0;
        return CPoint(m_rcFrame.right - m_pLine->GetY() + (excess > 0 ? -excess : margins.left),
                      m_rcFrame.top + m_positions[index] + margins.top);
    }

    const int baseLine = m_rcFrame.top + m_pLine->GetY() + (m_doc.HasFlag(DF_FROM_HWP) ? 0 : GetLineGap() / 2);
    const bool hangs = object.IsHanging() && object.GetHeight() > m_height.text;
    return CPoint(m_rcFrame.left + m_positions[index] + margins.left,
                  baseLine - (hangs ? m_height.text : object.GetHeight() + margins.bottom));
}

// The last line of a frame fetches the first one of the next, which goes back if it does not fit.
ReflowCode CReflowContext::PullNextFrameLine()
{
    CLine* next = m_pLine->GetNextInFlow();
    if (!next || (m_pFrame->IsNoteArea() && !IsNoteLineWanted(*next)))
        return ReflowCode::Laid;

    const LineBreakKind kind =
        m_pFrame->IsBody() && m_pLine->EndsParagraph() ? GetLineBreakKind(*m_pLine) : LineBreakKind::None;
    if (kind != LineBreakKind::None)
    {
        if (CFrame* column = FindColumnAfterBreak(*m_pFrame, kind); column && !column->GetFirstLine())
            PullLinesFromFrame(*column, *next->GetFrame());
        return ReflowCode::Laid;
    }
    // A line that holds only a page or column break comes back with the pull below and is laid in this frame, where
    // its break is carried out. It needs no pull of its own where that pull is skipped: a line whose table moved on is
    // always followed by the table's next part, never by a break; and a cell laid without pull is being measured or
    // realigned in place, where a break taken in from its next piece would not fit the piece's cut and would be left
    // unplaced at its end.
    if (std::exchange(m_tableMoved, false) || (m_pFrame->IsTableCell() && !m_options.pullIntoCell))
        return ReflowCode::Laid;

    PullLinesFromFrame(*m_pFrame, *next->GetFrame(), m_options.dropPassedPages ? PassedPages::Drop : PassedPages::Keep);
    const bool tablePartsMeet = m_pFrame->IsTableCell() && !m_pLine->GetTableContinuation().IsEmpty() &&
                                !next->GetTableContinuation().IsEmpty();
    return tablePartsMeet && JoinTablePartsInLines(m_doc, *m_pLine, next) ? ReflowCode::Again : ReflowCode::Laid;
}

ReflowCode CReflowContext::Finish()
{
    if (m_pLine->HasFlag(LineFlag::HasFootnoteRefs))
    {
        const int lastNote = Cells().CountFootnoteRefs().lastNumber;
        return PageOverflow(m_doc, *m_pFrame, *m_pLine, lastNote) ? ReflowCode::Continue : ReflowCode::Failed;
    }
    // Only a column's last line can have pushed its references to the next page; elsewhere they were deleted or stayed
    // here, and their note must not move on.
    if (m_oldFirstNote > 0 && m_pFrame->IsBody() && !m_pLine->GetNext())
        MoveFootnoteForFullFrame(m_doc, *m_pPage, *m_pFrame, m_oldFirstNote);

    // A note area is never let run on: while a page overflows it must stop after the last note the page keeps, or it
    // would lay here the notes that go to the next page.
    if (g_bRelayoutRunning && !m_pFrame->IsNoteArea())
        return ReflowCode::Continue;
    if (m_height.inlineTable || m_pFrame->GetVerticalAlign() != VerticalAlign::Top)
        return ReflowCode::Continue;
    return DecideNext();
}

// The next line has the cells that it was laid with, and they still begin what they began then.
bool CReflowContext::IsNextLineKept(const CLine& next) const
{
    return &next == m_pNextLine && next.GetCellCount() == m_nextCellCount && next.HasFlag(LineFlag::Laid) &&
           next.StartsParagraph() == m_pLine->EndsParagraph() && !IsSpace(*next.GetFirstCell());
}

ReflowCode CReflowContext::DecideNext()
{
    CLine* next = m_pLine->GetNextInFlow();
    if (!next)
    {
        if (m_pFrame->IsBody())
            m_doc.SetPendingPage(0);
        return ReflowCode::Stop;
    }
    if (g_bPageOverflowActive && m_pFrame->IsNoteArea())
        return IsNoteLineWanted(*next) ? ReflowCode::Continue : ReflowCode::Stop;

    // A line whose objects now reach further down (or less far) moves the text below it, so it is not unchanged.
    if (IsNextLineKept(*next) && CellCount() == m_oldCellCount && m_pLine->GetObjectReach() == m_oldReach)
    {
        const bool unobstructed = m_intrusions.IsEmpty();
        const bool unmoved = m_pLine->GetY() == m_oldTop && m_height.Total() == m_oldHeight && m_height.depth == 0;
        const bool nextInPlace =
            !next->NeedsLayout() &&
            (!m_pLine->GetNext() || ComputeShiftedY(m_doc, *m_pLine, *next) + next->GetAscent() == next->GetY());
        // A line inside a paragraph counts as unchanged too when nothing reaches into it: the next line begins with
        // the same cells, is laid and stands where it stood, so the stable block after it would move by nothing, and
        // stopping gives the same layout without walking it.
        if (unmoved && nextInPlace && (m_pLine->EndsParagraph() || unobstructed))
            return DecideAfterUnchangedLine();
        if (unobstructed)
            return ReflowCode::Stable;
    }

    if (!ShouldDefer(*next))
        return ReflowCode::Continue;
    // An earlier page that still waits to be laid stays the pending one: storing this page would skip it.
    const int pending = m_doc.GetPendingPage();
    m_doc.SetPendingPage(pending > 0 ? std::min(pending, m_pPage->GetNumber()) : m_pPage->GetNumber());
    next->MarkForLayout();
    return ReflowCode::Deferred;
}

// The reflow may stop, unless an earlier one was put off on this page or a later one.
ReflowCode CReflowContext::DecideAfterUnchangedLine()
{
    const int pending = m_pFrame->IsBody() ? m_doc.GetPendingPage() : 0;
    if (pending >= m_pPage->GetNumber())
        return m_options.mayDefer && IsKeyInputPending() ? ReflowCode::Deferred : ReflowCode::Continue;
    if (pending > 0)
        m_doc.SetPendingPage(0);
    return ReflowCode::Stop;
}

// While keys are waiting, the body text after the caret's line is left for later. Only body text: what is put off
// is resumed from the first line of the pending page's body, and that never reaches the rest of a text box or a cell.
bool CReflowContext::ShouldDefer(const CLine& next) const
{
    const CLine* caretLine = m_pCaret->GetLine();
    if (!m_options.mayDefer || !m_pFrame->IsBody() || !m_pCaret->IsInText() || caretLine == &next ||
        !IsKeyInputPending())
        return false;
    if (!CLine::IsLive(caretLine) || !caretLine->GetPage())
        return false;
    if (caretLine->GetPage() != m_pPage)
        return caretLine->GetPage()->GetNumber() < m_pPage->GetNumber();
    return caretLine == m_pLine || !IsPositionInOrder(m_pLine, 0, caretLine, 0);
}
