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

// The start of the word before the offset. The line's first cell is never looked at: the line's start is a stop of
// its own, so a word after one leading blank, picture or marker goes back to offset 0.
int FindWordStartBefore(const CLine& line, int offset)
{
    bool inWord = false;
    for (int index = offset - 1; index >= 1; --index)
    {
        const bool blank = IsBlankAt(line, index);
        if (blank && inWord)
            return index + 1;
        inWord = inWord || !blank;
    }
    return 0;
}

// The start of the next word. The cell at the offset itself counts: a scan that began after it would pass over the
// whole next word whenever the caret stands just before a blank.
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

} // namespace

// Called when a key, a click or a member is done with the caret, so that the host hears where it now stands rather
// than where the previous move left it.
void CCaret::ReportPositionToHost()
{
    if (!IsInText() || !RecordLineNumber())
        return;
    if (nLineNumber == g_nLastEventLine && nOffset == g_nLastEventOffset)
        return;
    g_nLastEventLine = nLineNumber;
    g_nLastEventOffset = nOffset;
    if (CTavoXCtrl* control = GetDocument().GetControl())
        control->FireOnCaretPositionChange(g_nLastEventLine, g_nLastEventOffset);
}

int CCaret::OnNavKey(UINT key, UINT repeatCount)
{
    if (!IsActive() || (key != VK_PRIOR && key != VK_NEXT))
        ptPageKey.reset();

    if (key == VK_DELETE)
    {
        return pEngine->DeleteForward(static_cast<int>(repeatCount)) ? 1 : 0;
    }
    else if (key == VK_INSERT)
    {
        g_bOverwrite = !g_bOverwrite;
        return g_bOverwrite;
    }
    else if (!IsInText() || !GetCurrentFrame())
    {
        return static_cast<int>(nMode);
    }
    else if (key != VK_HANJA)
    {
        MoveByKey(key);
    }
    else if (!bImeComposing && pEngine->GetView())
    {
        pEngine->GetView()->SendMessage(WM_COMMAND, ID_EDIT_HANJA);
    }
    return static_cast<int>(nMode);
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
    nMode = CaretMode::Caret;
    bBlockSelect = false;
    return true;
}

void CCaret::FinishMove(const CTextPos& position, ScrollPlacement placement)
{
    g_nStickyX.reset();
    MoveTo(position);
    Show();
    pEngine->ScrollToCaret(placement);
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
    const int x = show && g_nStickyX ? *g_nStickyX : GetCharXInLine(GetDocument(), *pLine, nOffset);
    int column = x;
    const CScopeGuard keepColumn([&column] { g_nStickyX = column; });
    if (show && (up ? pEngine->EnterFrameBackward(pLine, nOffset) : pEngine->EnterFrameForward(pLine, nOffset)))
        return;

    CLine* line = up ? CLineList::GetPrevLine(pLine, GetFlow(show)) : CLineList::GetNextLine(pLine, GetFlow(show));
    // The line that anchors a table is the table to the eye: the caret goes into the cell above or below it.
    if (const int across = x + GetFrame()->GetRect().left;
        show && line && !GetFrame()->IsVertical() && pEngine->EnterTableInLine(*line, across, direction))
    {
        column = across - GetFrame()->GetRect().left;
        return;
    }
    if (line)
        SetPosition(line, OffsetFromX(line, x));
    else
        nOffset = up ? 0 : GetLastCaretOffset(*pLine);
    if (!show)
        return;

    if (up && !line)
        ScrollToDocumentTop(*pEngine, *pLine->GetFrame());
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
    else if (show && pEngine->EnterFrameBackward(pLine, nOffset))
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
    if (show && !collapses && pEngine->EnterFrameForward(pLine, nOffset))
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
    if (nOffset > 0)
    {
        do
            --nOffset;
        while (IsInsideListNumber(*pLine, nOffset));
        return true;
    }
    CLine* previous = CLineList::GetPrevLine(pLine, flow);
    if (previous)
        SetPosition(previous, GetLastCaretOffset(*previous));
    return previous != nullptr;
}

bool CCaret::StepForward(HeaderFlow flow)
{
    if (nOffset < GetLastCaretOffset(*pLine))
    {
        do
            ++nOffset;
        while (IsInsideListNumber(*pLine, nOffset));
        return true;
    }
    CLine* next = CLineList::GetNextLine(pLine, flow);
    if (next)
        SetPosition(next, 0);
    return next != nullptr;
}

bool CCaret::StepLeftOnce()
{
    if (!GetCurrentFrame())
        return false;
    if (pEngine->EnterFrameBackward(pLine, nOffset))
        return true;
    const bool moved = StepBack(HeaderFlow::Separate);
    MoveTo(GetPosition(), CaretMode::Caret, CaretSync::Table);
    return moved;
}

bool CCaret::StepRightOnce()
{
    if (!GetCurrentFrame())
        return false;
    if (pEngine->EnterFrameForward(pLine, nOffset))
        return true;
    const bool moved = StepForward(HeaderFlow::Separate);
    MoveTo(GetPosition(), CaretMode::Caret, CaretSync::Table);
    return moved;
}

bool CCaret::IsAtMarker(SearchDirection direction, bool fieldMarkers) const
{
    const CCharCell* cell = pLine->GetCellAt(nOffset);
    if (!cell && direction == SearchDirection::Backward)
        cell = pLine->GetLastCell();
    else if (const CLine* next = cell ? nullptr : pLine->GetNextInFlow())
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
        if (nOffset < pLine->GetCellCount())
            ++nOffset;
        else if (CLine* next = pLine->GetNextInFlow())
            SetPosition(next, 0);
        else
            return;
    } while (loop && IsAtMarker(SearchDirection::Forward, false));

    if (const CCharCell* cell = pLine->GetCellAt(nOffset); loop && cell && (cell->IsFieldStart() || cell->IsFieldEnd()))
        nActiveFieldId = cell->code;
}

void CCaret::SkipBackwardOverMarkers(bool loop)
{
    do
    {
        if (nOffset > 0)
            --nOffset;
        else if (CLine* previous = PrevNonEmptyLine(*pLine))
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
        FinishMove({pLine, 0});
}

void CCaret::LineEnd()
{
    if (BeginMove(SearchDirection::Forward))
        FinishMove({pLine, GetLastCaretOffset(*pLine)});
}

void CCaret::WordLeft()
{
    if (!BeginMove(SearchDirection::Backward))
        return;
    if (nOffset == 0)
        StepLeftOnce();
    FinishMove({pLine, FindWordStartBefore(*pLine, nOffset)});
}

void CCaret::WordRight()
{
    if (!BeginMove(SearchDirection::Forward))
        return;

    // An end mark is a step of its own; the end of a wrapped line and the start of the next are one place.
    const bool beforeEndMark = IsEndMark(pLine->GetCellAt(nOffset));
    if (nOffset >= GetLastCaretOffset(*pLine))
        StepRightOnce();
    FinishMove({pLine, beforeEndMark ? nOffset : FindWordStartAfter(*pLine, nOffset)});
}

void CCaret::ParagraphUp()
{
    if (!BeginMove(SearchDirection::Backward))
        return;
    const CLine* previous = nOffset == 0 && pLine->StartsParagraph() ? pLine->GetPrevInFlow() : nullptr;
    FinishMove({(previous ? previous : pLine)->GetParagraphStart(), 0});
}

void CCaret::ParagraphDown()
{
    if (!BeginMove(SearchDirection::Forward))
        return;
    CLine* last = pLine->GetParagraphEnd();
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
    if (CTavoView* view = pEngine->GetView())
        view->OnEscape();
    HideSelection();
    bBlockSelect = false;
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
    CTavoView* view = pEngine->GetView();
    if (!view || !BeginMove(direction))
        return;
    const bool up = direction == SearchDirection::Backward;
    if (!ptPageKey)
        ptPageKey = view->DocToDevicePoint(GetPageKeyPoint(direction));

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
    const int along = GetCharXInLine(GetDocument(), *pLine, nOffset);
    // PageUp remembers the foot of the caret's line, PageDown its head.
    const int lift = direction == SearchDirection::Backward ? pLine->GetHeight() : 0;
    const CFrame& frame = *pLine->GetFrame();
    return pEngine->FrameToClientPoint(frame, frame.IsVertical()
                                                  ? CPoint(frame.GetWidth() - pLine->GetY() + lift, along)
                                                  : CPoint(along, pLine->GetY() + lift));
}

CTextPos CCaret::FindPageKeyTarget(SearchDirection direction)
{
    CTavoView& view = *pEngine->GetView();
    const CRect window = view.GetClientRect();
    ptPageKey->x = std::max(std::min(ptPageKey->x, window.right - 1), window.left);
    ptPageKey->y = std::max(std::min(ptPageKey->y, window.bottom - 1), window.top);

    const CPoint point = view.DeviceToDocPoint(*ptPageKey);
    CFrame* frame = pEngine->FrameUnderClientPoint(point);
    if (const std::optional<CTextPos> position = frame ? pEngine->PositionFromPoint(*frame, point) : std::nullopt)
        return *position;

    const bool up = direction == SearchDirection::Backward;
    const CPage* page =
        GetDocument().GetActivePages().GetPage(up ? pEngine->GetFirstVisiblePage() : pEngine->GetLastVisiblePage());
    if (!page)
        return {};
    return {up ? page->GetLastLine() : page->GetFirstLine(), 0};
}
