// Moving the caret with the keyboard.

#include "layout/flow/Navigation.h"
#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "framework/core/ScopeGuard.h"
#include "layout/frames/SplitTables.h"
#include "layout/measure/LineGeometry.h"
#include "model/page/PageArray.h"
#include "model/text/ListNumberCells.h"
#include "resources/ids/CommandIds.h"

namespace
{

// Only a move that shows the caret goes on into the header or footer of another page.
HeaderFlow GetFlow(bool show)
{
    return show ? HeaderFlow::Chained : HeaderFlow::Separate;
}

bool IsBlankAt(const CLine& line, int index)
{
    return line.GetCells()[index].IsWordBreak(WordBreaks::BlanksOnly);
}

int FindWordStartBefore(const CLine& line, int offset)
{
    while (offset > 0 && IsBlankAt(line, offset - 1))
        --offset;
    while (offset > 0 && !IsBlankAt(line, offset - 1))
        --offset;
    return offset;
}

int FindWordStartAfter(const CLine& line, int offset)
{
    const int limit = GetLastCaretOffset(line);
    while (offset < limit && !IsBlankAt(line, offset))
        ++offset;
    while (offset < limit && IsBlankAt(line, offset))
        ++offset;
    return offset;
}

// Up in the document's first line brings the top margin into view.
void ScrollToDocumentTop(CCmdEngine& engine, const CFrame& frame)
{
    CTavoView* view = engine.GetView();
    const CPage* page = frame.GetPage();
    if (!view || !page || engine.GetDocument().IsWebLayout() || !frame.IsBody() || page->GetNumber() != 1)
        return;
    const int position = view->GetScrollPos(SB_VERT);
    if (position != 0 && frame.GetRect().top <= page->GetColumns().topMargin)
        view->OnScrollBy(CSize(0, -engine.TwipsToPixelsY(position) - 1));
}

void ReportPosition(const CCaret& caret, CTavoXCtrl* control)
{
    if (caret.GetLineNumber() == g_nLastEventLine && caret.GetOffset() == g_nLastEventOffset)
        return;
    g_nLastEventLine = caret.GetLineNumber();
    g_nLastEventOffset = caret.GetOffset();
    if (control)
        control->FireOnCaretPositionChange(g_nLastEventLine, g_nLastEventOffset);
}

} // namespace

void CCaret::OnNavKey(UINT key, UINT repeatCount)
{
    ReportPosition(*this, GetDocument().GetControl());
    if (!IsActive() || (key != VK_PRIOR && key != VK_NEXT))
        m_pageKeyPoint.reset();

    if (key == VK_DELETE)
        m_engine->DeleteForward(static_cast<int>(repeatCount));
    else if (key == VK_INSERT)
        g_bOverwrite = !g_bOverwrite;
    else if (!IsInText() || !GetCurrentFrame())
        return;
    else if (key != VK_HANJA)
        MoveByKey(key);
    else if (!m_imeComposing && m_engine->GetView())
        m_engine->GetView()->SendMessage(WM_COMMAND, ID_EDIT_HANJA);
}

UINT CCaret::ToHorizontalKey(UINT key) const
{
    if (!GetFrame()->IsVertical())
        return key;
    switch (key)
    {
    case VK_LEFT: return VK_DOWN;
    case VK_RIGHT: return VK_UP;
    case VK_UP: return VK_LEFT;
    case VK_DOWN: return VK_RIGHT;
    default: return key;
    }
}

void CCaret::MoveByKey(UINT key)
{
    switch (ToHorizontalKey(key))
    {
    case VK_UP: return LineUp();
    case VK_DOWN: return LineDown();
    case VK_LEFT: return CharLeft();
    case VK_RIGHT: return CharRight();
    case VK_HOME: return LineHome();
    case VK_END: return LineEnd();
    case VK_PRIOR: return PageUp();
    case VK_NEXT: return PageDown();
    default: return;
    }
}

bool CCaret::BeginMove(SearchDirection direction)
{
    if (!IsInText() || !GetCurrentFrame())
        return false;

    HideSelection();
    if (direction == SearchDirection::Backward)
        SetPosition(GetSelectionStart());
    m_mode = CaretMode::Caret;
    m_blockSelect = false;
    return true;
}

void CCaret::FinishMove(const CTextPos& position, ScrollPlacement placement)
{
    g_nStickyX.reset();
    MoveTo(position);
    Show();
    m_engine->ScrollToCaret(placement);
}

void CCaret::LineUp(bool show)
{
    MoveToNeighbourLine(SearchDirection::Backward, show);
}

void CCaret::LineDown(bool show)
{
    MoveToNeighbourLine(SearchDirection::Forward, show);
}

void CCaret::MoveToNeighbourLine(SearchDirection direction, bool show)
{
    if (show && !BeginMove(direction))
        return;
    const bool up = direction == SearchDirection::Backward;
    const int x = show && g_nStickyX ? *g_nStickyX : GetCharXInLine(GetDocument(), *m_line, m_offset);
    const CScopeGuard keepColumn([x] { g_nStickyX = x; });
    if (show && (up ? m_engine->EnterFrameBackward(m_line, m_offset) : m_engine->EnterFrameForward(m_line, m_offset)))
        return;

    CLine* line = up ? CLineList::GetPrevLine(m_line, GetFlow(show)) : CLineList::GetNextLine(m_line, GetFlow(show));
    if (line)
        SetPosition(line, OffsetFromX(line, x));
    else
        m_offset = up ? 0 : GetLastCaretOffset(*m_line);
    if (!show)
        return;

    if (up && !line)
        ScrollToDocumentTop(*m_engine, *m_line->GetFrame());
    FinishMove(GetPosition(), up ? ScrollPlacement::Top : ScrollPlacement::Bottom);
}

void CCaret::CharLeft(bool show)
{
    const bool collapses = show && IsSelection();
    if (show && !BeginMove(SearchDirection::Backward))
        return;
    g_nStickyX.reset();

    if (collapses)
    {
        if (IsAtMarker(SearchDirection::Backward, true))
            SkipBackwardOverMarkers(true);
    }
    else if (show && m_engine->EnterFrameBackward(m_line, m_offset))
    {
        return;
    }
    else
    {
        StepBack(GetFlow(show));
        if (IsAtMarker(SearchDirection::Backward, false))
            SkipBackwardOverMarkers(true);
    }
    if (show)
        FinishMove(GetPosition());
}

void CCaret::CharRight(bool show)
{
    const bool collapses = show && IsSelection();
    if (show && !BeginMove(SearchDirection::Forward))
        return;
    g_nStickyX.reset();
    if (show && !collapses && m_engine->EnterFrameForward(m_line, m_offset))
        return;

    if (IsAtMarker(SearchDirection::Forward, collapses))
        SkipForwardOverMarkers(true);
    if (!collapses)
        StepForward(GetFlow(show));
    if (show)
        FinishMove(GetPosition());
}

bool CCaret::StepBack(HeaderFlow flow)
{
    if (m_offset > 0)
    {
        do
            --m_offset;
        while (IsInsideListNumber(*m_line, m_offset));
        return true;
    }
    CLine* previous = CLineList::GetPrevLine(m_line, flow);
    if (previous)
        SetPosition(previous, GetLastCaretOffset(*previous));
    return previous != nullptr;
}

bool CCaret::StepForward(HeaderFlow flow)
{
    if (m_offset < GetLastCaretOffset(*m_line))
    {
        do
            ++m_offset;
        while (IsInsideListNumber(*m_line, m_offset));
        return true;
    }
    CLine* next = CLineList::GetNextLine(m_line, flow);
    if (next)
        SetPosition(next, 0);
    return next != nullptr;
}

bool CCaret::StepLeftOnce()
{
    if (!GetCurrentFrame())
        return false;
    if (m_engine->EnterFrameBackward(m_line, m_offset))
        return true;
    const bool moved = StepBack(HeaderFlow::Separate);
    MoveTo(GetPosition(), CaretMode::Caret, CaretSync::Table);
    return moved;
}

bool CCaret::StepRightOnce()
{
    if (!GetCurrentFrame())
        return false;
    if (m_engine->EnterFrameForward(m_line, m_offset))
        return true;
    const bool moved = StepForward(HeaderFlow::Separate);
    MoveTo(GetPosition(), CaretMode::Caret, CaretSync::Table);
    return moved;
}

bool CCaret::IsAtMarker(SearchDirection direction, bool fieldMarkers) const
{
    const CCharCell* cell = m_line->GetCellAt(m_offset);
    if (!cell && direction == SearchDirection::Backward)
        cell = m_line->GetLastCell();
    else if (const CLine* next = cell ? nullptr : m_line->GetNextInFlow())
        cell = next->GetFirstCell();
    if (!cell)
        return false;

    // Guide text counts, since a caret that stops beside it selects it again.
    return cell->IsBookmarkMarker() || (fieldMarkers && (cell->IsFieldStart() || cell->IsFieldEnd() ||
                                                         cell->Is(CellKind::Field, CellFlag::FieldPrompt)));
}

void CCaret::SkipForwardOverMarkers(bool loop)
{
    do
    {
        if (m_offset < m_line->GetCellCount())
            ++m_offset;
        else if (CLine* next = m_line->GetNextInFlow())
            SetPosition(next, 0);
        else
            return;
    } while (loop && IsAtMarker(SearchDirection::Forward, false));

    if (const CCharCell* cell = m_line->GetCellAt(m_offset);
        loop && cell && (cell->IsFieldStart() || cell->IsFieldEnd()))
        m_activeFieldId = cell->code;
}

void CCaret::SkipBackwardOverMarkers(bool loop)
{
    do
    {
        if (m_offset > 0)
            --m_offset;
        else if (CLine* previous = PrevNonEmptyLine(*m_line))
            SetPosition(BeforeLastCell(*previous));
        else
            return;
    } while (loop && IsAtMarker(SearchDirection::Backward, false));
}

int CCaret::OffsetFromX(CLine* line, int x)
{
    if (!line || !EnsureCellPositions(GetDocument(), *line))
        return 0;

    int offset = FindNearestBoundary(*line, x, BoundaryTie::Left);
    if (offset > 0 && x < line->GetCellPosition(line->GetCellCount()) &&
        line->GetCellPosition(offset) == line->GetCellPosition(offset - 1))
        --offset;
    while (IsInsideListNumber(*line, offset))
        ++offset;
    if (IsBetweenAnchorCells(GetDocument(), *line, offset))
        return offset == 0 ? 1 : 0;
    return offset;
}

void CCaret::LineHome()
{
    if (BeginMove(SearchDirection::Backward))
        FinishMove({m_line, 0});
}

void CCaret::LineEnd()
{
    if (BeginMove(SearchDirection::Forward))
        FinishMove({m_line, GetLastCaretOffset(*m_line)});
}

void CCaret::WordLeft()
{
    if (!BeginMove(SearchDirection::Backward))
        return;
    if (m_offset == 0)
        StepLeftOnce();
    FinishMove({m_line, FindWordStartBefore(*m_line, m_offset)});
}

void CCaret::WordRight()
{
    if (!BeginMove(SearchDirection::Forward))
        return;

    // An end mark is a step of its own; the end of a wrapped line and the start of the next are one place.
    const bool beforeEndMark = IsEndMark(m_line->GetCellAt(m_offset));
    if (m_offset >= GetLastCaretOffset(*m_line))
        StepRightOnce();
    FinishMove({m_line, beforeEndMark ? m_offset : FindWordStartAfter(*m_line, m_offset)});
}

void CCaret::ParagraphUp()
{
    if (!BeginMove(SearchDirection::Backward))
        return;
    const CLine* previous = m_offset == 0 && m_line->StartsParagraph() ? m_line->GetPrevInFlow() : nullptr;
    FinishMove({(previous ? previous : m_line)->GetParagraphStart(), 0});
}

void CCaret::ParagraphDown()
{
    if (!BeginMove(SearchDirection::Forward))
        return;
    CLine* last = m_line->GetParagraphEnd();
    CLine* next = last->GetNextInFlow();
    FinishMove(next ? CTextPos(next, 0) : BeforeLastCell(*last));
}

void CCaret::MoveToDocStart()
{
    CancelViewMode();
    FinishMove({GetDocument().GetFirstLine(), 0}, ScrollPlacement::Top);
}

void CCaret::MoveToDocEnd()
{
    CancelViewMode();
    CLine* line = GetLastDocLine(GetDocument());
    while (line && !line->IsPlaced())
        line = line->GetPrevInFlow();
    FinishMove({line, line ? GetLastCaretOffset(*line) : 0}, ScrollPlacement::Bottom);
}

void CCaret::CancelViewMode()
{
    if (CTavoView* view = m_engine->GetView())
        view->OnEscape();
    HideSelection();
    m_blockSelect = false;
}

void CCaret::PageUp()
{
    MoveByHalfWindow(SearchDirection::Backward);
}

void CCaret::PageDown()
{
    MoveByHalfWindow(SearchDirection::Forward);
}

void CCaret::MoveByHalfWindow(SearchDirection direction)
{
    CTavoView* view = m_engine->GetView();
    if (!view || !BeginMove(direction))
        return;
    const bool up = direction == SearchDirection::Backward;
    if (!m_pageKeyPoint)
        m_pageKeyPoint = view->DocToDevicePoint(GetPageKeyPoint(direction));

    const int position = view->GetScrollPos(SB_VERT);
    CTextPos target;
    if (up ? position > 0 : position < view->GetScrollLimit(SB_VERT))
    {
        view->OnScrollBy(CSize(0, view->GetClientRect().Height() / (up ? -2 : 2)));
        target = FindPageKeyTarget(direction);
    }
    else if (CLine* end = up ? GetDocument().GetFirstLine() : GetLastDocLine(GetDocument()))
    {
        target = up ? CTextPos(end, 0) : BeforeLastCell(*end);
    }

    g_nStickyX.reset();
    MoveTo(target.line ? target : GetPosition());
    Show();
}

CPoint CCaret::GetPageKeyPoint(SearchDirection direction) const
{
    const int along = GetCharXInLine(GetDocument(), *m_line, m_offset);
    const int lift = direction == SearchDirection::Backward ? m_line->GetAscent() : 0;
    const CFrame& frame = *m_line->GetFrame();
    return m_engine->FrameToClientPoint(frame, frame.IsVertical()
                                                   ? CPoint(frame.GetWidth() - m_line->GetY() + lift, along)
                                                   : CPoint(along, m_line->GetY() + lift));
}

CTextPos CCaret::FindPageKeyTarget(SearchDirection direction)
{
    CTavoView& view = *m_engine->GetView();
    const CRect window = view.GetClientRect();
    m_pageKeyPoint->x = std::max(std::min(m_pageKeyPoint->x, window.right - 1), window.left);
    m_pageKeyPoint->y = std::max(std::min(m_pageKeyPoint->y, window.bottom - 1), window.top);

    const CPoint point = view.DeviceToDocPoint(*m_pageKeyPoint);
    CFrame* frame = m_engine->FrameUnderClientPoint(point);
    if (const std::optional<CTextPos> position = frame ? m_engine->PositionFromPoint(*frame, point) : std::nullopt)
        return *position;

    const bool up = direction == SearchDirection::Backward;
    const CPage* page =
        GetDocument().GetActivePages().GetPage(up ? m_engine->GetFirstVisiblePage() : m_engine->GetLastVisiblePage());
    if (!page)
        return {};
    return {up ? page->GetLastLine() : page->GetFirstLine(), 0};
}
