// Bringing the pointer, a text position or a page into view.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/objects/ObjectDragState.h"
#include "layout/LayoutState.h"
#include "layout/measure/LineGeometry.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"

namespace
{

constexpr int kScrollGrid = 8;        // pixels; the view scrolls by multiples of this
constexpr int kJumpMargin = 20;       // millimetres that stay above a position that is jumped to
constexpr int kContextShare = 3;      // scrolling along a line shows this part of the window beyond the position
constexpr int kMaxResumedPages = 500; // beyond this, a caret on the last page no longer forces a layout

// A position's line in twips relative to its frame: `top` and `bottom` count across the lines, `along` in one.
struct LinePlace
{
    int along = 0;
    int top = 0;
    int bottom = 0;
};

int RoundAwayToGrid(int pixels)
{
    const int steps = (std::abs(pixels) + kScrollGrid - 1) / kScrollGrid;
    return (pixels < 0 ? -steps : steps) * kScrollGrid;
}

int GetEdgeStep(int position, int low, int high, int step)
{
    if (position >= high)
        return step;
    return position <= low ? -step : 0;
}

// Nothing when the point already shows, lies beyond the document, or the document is centred.
std::optional<int> GetOriginShowing(int point, int origin, int client, int extent)
{
    if (origin < 0 || point >= extent || (point >= origin && point <= origin + client))
        return std::nullopt;
    return std::max(std::min(point, extent - client), 0);
}

// How far the span [first, last] must scroll to come between two edges; `context` more shows beyond it.
int GetDistanceIntoView(int first, int last, int low, int high, int context)
{
    if (first < low)
        return first - low - context;
    return last >= high ? last - high + 1 + context : 0;
}

void LayOutCaretLine(CCmdEngine& engine)
{
    const CTavoWordDoc& doc = engine.GetDocument();
    const CCaret& caret = engine.GetCaret();
    // The reach doubles, since each round renumbers the pages and updates the views.
    for (int reach = 1; caret.GetCaretPage() && !caret.GetLine()->IsPlaced();
         reach = std::min(reach * 2, kMaxResumedPages))
    {
        const int page = caret.GetCaretPage()->GetNumber();
        const int pending = doc.GetPendingPage();
        if (page == doc.GetActivePages().GetCount() && page > kMaxResumedPages)
            return;
        if (!engine.RelayoutPendingPages(std::max(page, pending) + reach) || doc.GetPendingPage() == pending)
            return;
    }
}

CPoint GetJumpTarget(const CCmdEngine& engine, const CFrame& frame, const LinePlace& place, ScrollPlacement placement)
{
    const CPoint corner = engine.GetPagePos(frame.GetPage()->GetNumber()) + frame.GetRect().TopLeft();
    const int margin = MillimetresToTwips(kJumpMargin);
    // Vertical lines run leftwards from the frame's right edge: the client's left edge goes to the line's far side,
    // past its descent and gap, so that the whole line is on screen and not only the part before its baseline.
    if (frame.IsVertical())
        return corner + CSize(frame.GetWidth() - place.bottom, place.along - margin);

    int y = place.top;
    if (placement == ScrollPlacement::Bottom)
        y = place.bottom - engine.GetClientSizeInTwips().cy;
    else if (placement == ScrollPlacement::Default)
        y -= margin;
    return corner + CSize(place.along, y);
}

CSize GetPageUpDistance(CPoint point, const CRect& client)
{
    if (!client.PtInRect(point))
    {
        return {GetDistanceIntoView(point.x, point.x, client.left, client.right, 0),
                GetDistanceIntoView(point.y, point.y, client.top, client.bottom, 0)};
    }
    const int belowTop = point.y - client.top;
    const bool nearEdge = belowTop < kScrollGrid || client.bottom - point.y < kScrollGrid;
    return {0, nearEdge ? 0 : belowTop - belowTop % kScrollGrid};
}

CSize GetNearDistance(const CCmdEngine& engine, const CFrame& frame, const LinePlace& place, ScrollPlacement placement)
{
    const CRect client = engine.GetClientArea();
    if (frame.IsVertical())
    {
        const CPoint point = engine.FrameToClientPoint(frame, {frame.GetWidth() - place.top, place.along});
        const int farEdge = engine.FrameToClientX(frame, frame.GetWidth() - place.bottom);
        if (client.PtInRect(point) && point.x - farEdge >= client.Width())
            return {};
        return {GetDistanceIntoView(farEdge, point.x, client.left, client.right, 0),
                GetDistanceIntoView(point.y, point.y, client.top, client.bottom, client.Height() / kContextShare)};
    }

    const CPoint point = engine.FrameToClientPoint(frame, {place.along, place.top});
    if (placement == ScrollPlacement::PageUp)
        return GetPageUpDistance(point, client);

    const int bottom = engine.FrameToClientY(frame, place.bottom);
    if (client.PtInRect(point) && bottom - point.y >= client.Height())
        return {};
    return {GetDistanceIntoView(point.x, point.x, client.left, client.right, client.Width() / kContextShare),
            GetDistanceIntoView(point.y, bottom, client.top, client.bottom, 0)};
}

int LimitToScrollRange(const CTavoView& view, int bar, int position)
{
    const int limit = view.GetScrollInfo(bar).nMax;
    return limit > 1 ? std::min(position, limit) : position;
}

} // namespace

bool CCmdEngine::ScrollWithinDocument(CSize pixels)
{
    const CRect client = GetClientArea();
    const CRect document(TwipsToPixelsX(-nPaintOrgX), TwipsToPixelsY(-nPaintOrgY),
                         TwipsToPixelsX(m_shown.nExtentX - nPaintOrgX), TwipsToPixelsY(m_shown.nExtentY - nPaintOrgY));
    const bool roomX = pixels.cx > 0 ? document.right > client.right : document.left < client.left;
    const bool roomY = pixels.cy > 0 ? document.bottom > client.bottom : document.top < client.top;
    const CSize step(roomX ? RoundAwayToGrid(pixels.cx) : 0, roomY ? RoundAwayToGrid(pixels.cy) : 0);
    if (!pView || step == CSize())
        return false;

    g_objectDrag.current += step;
    pView->OnScrollBy(step);
    return true;
}

void CCmdEngine::AutoScroll(CDC& dc, CPoint client, CSize step)
{
    const CRect area = GetClientArea();
    const CSize pixels(GetEdgeStep(client.x, area.left, area.right, step.cx),
                       GetEdgeStep(client.y, area.top, area.bottom, step.cy));
    if (ScrollWithinDocument(pixels))
        pView->OnPrepareDC(dc);
}

void CCmdEngine::ScrollPointIntoView(CPoint documentPoint)
{
    if (!pView)
        return;

    const CSize client = GetClientSizeInTwips();
    const std::optional<int> x = GetOriginShowing(documentPoint.x, m_shown.nOrgX, client.cx, m_shown.nExtentX);
    const std::optional<int> y = GetOriginShowing(documentPoint.y, m_shown.nOrgY, client.cy, m_shown.nExtentY);
    if (x)
        SetOrgX(*x);
    if (y)
        SetOrgY(*y);
    if (x || y)
    {
        pView->UpdateScrollBars();
        pView->RedrawWindow();
    }
}

void CCmdEngine::ScrollToCaret(ScrollPlacement placement)
{
    ScrollToPosition(pCaret->GetLine(), pCaret->GetOffset(), placement);
}

void CCmdEngine::ScrollToPosition(CLine* line, int offset, ScrollPlacement placement, SettleCaret settle)
{
    if (!line || !pCaret->IsActive())
        return;
    if (settle == SettleCaret::Yes)
    {
        pCaret->KeepCaretInCellField();
        pCaret->SelectGuideText();
    }
    if (!pView || !CLine::IsLive(line) || !line->GetPage())
        return;

    if (!line->IsPlaced())
    {
        if (!line->GetFrame()->IsBody())
            return;
        LayOutCaretLine(*this);
        line = pCaret->GetLine();
        offset = pCaret->GetOffset();
        if (!line || !line->IsPlaced())
            return;
        pCaret->Show();
    }

    LinePlace place;
    place.along = GetCharXInLine(*pDoc, *line, offset);
    // The ascent, not the line's text height: a line that holds a tall inline picture or box starts at the top of
    // that, and scrolling to it should show the whole object rather than only the text beside it.
    place.top = line->GetY() - line->GetAscent();
    place.bottom = line->GetY() + GetLineSpacingBelow(*pDoc, *line);

    const CFrame& frame = *line->GetFrame();
    const int page = frame.GetPage()->GetNumber();
    if (page < m_shown.nFirstPage - 1 || page > m_shown.nLastPage + 1)
        ScrollPointIntoView(GetJumpTarget(*this, frame, place, placement));
    else if (!g_bRedrawSuspended)
        ScrollWithinDocument(GetNearDistance(*this, frame, place, placement));
}

void CCmdEngine::GoToPage(int number)
{
    if (!pDoc || pDoc->GetActivePages().IsEmpty())
        return;

    const CPageArray& pages = pDoc->GetActivePages();
    number = nCurPage = std::clamp(number, 1, pages.GetCount());
    PushBackPosition();
    const bool wasInText = pCaret->IsInText();
    ClearSelection();
    nCurPage = number;

    const CPoint target = GetPagePos(number) - CSize(kPageBorder, kPageBorder);
    if (!pView || target == m_shown.GetOrigin())
        return;

    m_shown.nOrgX = LimitToScrollRange(*pView, SB_HORZ, target.x);
    m_shown.nOrgY = LimitToScrollRange(*pView, SB_VERT, target.y);
    ClampOrigin();
    pView->UpdateScrollBars();
    RelayoutPendingPages(m_shown.nLastPage);

    const CPage* page = pages.GetPage(number);
    if (wasInText && page && page->GetFirstLine())
    {
        pCaret->MoveTo(page->GetFirstLine(), 0);
        pCaret->Show();
    }
    pView->InvalidateDocRect();
}
