// The selection highlight and the drop marker. Both invert the screen, so drawing one again removes it.

#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "engine/geometry/ScopedViewDC.h"
#include "engine/text/LineHelpers.h"
#include "framework/core/ScopeGuard.h"
#include "framework/gdi/DC.h"
#include "layout/LayoutState.h"
#include "layout/flow/Navigation.h"
#include "layout/flow/TextWrap.h"
#include "layout/measure/LineGeometry.h"
#include "model/page/Page.h"

namespace
{

constexpr int kDropMarkerWidth = 3; // pixels

CRect Transposed(const CRect& rect)
{
    return CRect(rect.top, rect.left, rect.bottom, rect.right);
}

// Swaps the axes for vertical text, so that x runs along the line; doing it twice changes nothing.
CRect AlongLine(const CFrame& frame, const CRect& rect)
{
    return frame.IsVertical() ? Transposed(rect) : rect;
}

void EraseDraggedBlock(CCmdEngine& engine, CDC& dc)
{
    if (!CLine::IsLive(g_blockDrag.drawnLine))
        return;
    CCaret& caret = engine.GetCaret();
    const int edge = caret.GetBlockRight();
    caret.SetBlockRight(g_blockDrag.drawnX);
    engine.InvertBlock(dc, caret.GetAnchorLine(), g_blockDrag.drawnLine);
    caret.SetBlockRight(edge);
}

} // namespace

bool CCmdEngine::InvertTextRange(CDC& dc, CTextPos from, CTextPos to)
{
    if (!from.line || !to.line)
        return false;

    // A dragged block is erased and drawn again at the caret on every call, even where the range did not change:
    // the drag moves the block, not the range.
    if (g_blockDrag.active)
    {
        EraseDraggedBlock(*this, dc);
        g_blockDrag.drawnLine = pCaret->GetLine();
        g_blockDrag.drawnX = pCaret->GetBlockRight();
    }
    else if (from == to)
    {
        return false;
    }

    if (g_blockDrag.active || pCaret->IsBlockSelect())
        return InvertBlock(dc, pCaret->GetAnchorLine(), pCaret->GetLine());
    NormalizePositionOrder(from, to);
    InvertLineRange(dc, from, to);
    return true;
}

bool CCmdEngine::InvertBlock(CDC& dc, CLine* from, CLine* to)
{
    if (!from || !to)
        return false;
    OrderLines(from, to);
    InvertBlockLines(dc, from, to);
    return true;
}

void CCmdEngine::InvertLineRange(CDC& dc, const CTextPos& first, const CTextPos& last)
{
    if (first != last && !g_bRedrawSuspended)
        InvertVisibleSegments(dc, first, last, pCaret->IsBlockSelect());
}

void CCmdEngine::InvertBlockLines(CDC& dc, CLine* first, CLine* last)
{
    if (!g_bRedrawSuspended)
        InvertVisibleSegments(dc, {first, 0}, {last, 0}, true);
}

void CCmdEngine::InvertVisibleSegments(CDC& dc, const CTextPos& first, const CTextPos& last, bool block)
{
    ForEachVisibleSegment(first, last, block, [&](CLine& line, const CRect& segment) {
        InvertLineSegment(dc, line, segment);
        return true;
    });
}

void CCmdEngine::ForEachVisibleSegment(const CTextPos& first, const CTextPos& last, bool block,
                                       const std::function<bool(CLine&, const CRect&)>& visit)
{
    if (!last.line)
        return;
    for (CLine* line = first.line; line && line->IsPlaced(); line = line == last.line ? nullptr : line->GetNextInFlow())
    {
        const CPage* page = line->GetPage();
        if (!page || page->GetNumber() > m_shown.nLastPage)
            return;
        if (page->GetNumber() < m_shown.nFirstPage)
            continue;

        std::optional<CellSpan> span =
            CellSpan{line == first.line ? first.offset : kLineEdge, line == last.line ? last.offset : kLineEdge};
        if (block)
            span = pCaret->GetColumnRange(line);
        // A short line may reach no column of the block while the lines below it do: it is passed over, not the end.
        if (!span)
            continue;
        const std::optional<CRect> segment = GetCellRangeRect(*pDoc, *line->GetFrame(), *line, span->first, span->end);
        if (segment && !visit(*line, *segment))
            return;
    }
}

void CCmdEngine::InvertLineSegment(CDC& dc, CLine& line, const CRect& segment)
{
    const CPage* page = line.GetPage();
    if (!page || segment.IsRectEmpty() || !IsPageVisible(page->GetNumber()))
        return;
    const CFrame& frame = *line.GetFrame();
    const std::optional<CRect> box = GetLineBoxRect(*pDoc, frame, line);
    if (!box)
        return;

    // The runs are those of the whole line, so that neighbouring segments meet exactly.
    const CRect selected = AlongLine(frame, segment);
    CRect band = AlongLine(frame, *box);
    band.left = std::min(band.left, selected.left);
    band.right = std::max(band.right, selected.right);
    for (const LineSegment& run : ComputeLineSegments(*pDoc, page, frame, line, AlongLine(frame, band)))
    {
        const CRect part = selected & CRect(run.start, selected.top, run.end, selected.bottom);
        if (!part.IsRectEmpty())
            dc.InvertRect(PageToClientRect(*page, AlongLine(frame, part)));
    }
}

void CCmdEngine::ShowDropMarker(CPoint client)
{
    if (!pView)
        return;
    CFrame* frame = FrameUnderClientPoint(client);
    const std::optional<CTextPos> position = frame ? PositionFromPoint(*frame, client) : std::nullopt;
    if (g_bDropMarkerShown && position == g_DragSourcePos)
        return;

    HideDropMarker();
    if (position)
    {
        g_DragSourcePos = *position;
        DrawDropMarker(*position);
        g_bDropMarkerShown = true;
    }
}

void CCmdEngine::HideDropMarker()
{
    if (pDoc && std::exchange(g_bDropMarkerShown, false))
        DrawDropMarker(g_DragSourcePos);
}

void CCmdEngine::DrawDropMarker(const CTextPos& position)
{
    if (!pView || pView->IsPrinting() || !position.IsValid() || !position.line->IsPlaced() || !position.GetFrame())
        return;
    const CScopedViewDC dc(*this);
    if (!dc)
        return;

    CLine& line = *position.line;
    const int along = GetCharXInLine(*pDoc, line, position.offset);
    const int foot = GetMarkerFoot(*pDoc, line);
    const CFrame& frame = *line.GetFrame();
    const auto toClient = [&](int across) {
        return FrameToClientPoint(frame, frame.IsVertical() ? CPoint(frame.GetWidth() - across, along)
                                                            : CPoint(along, across));
    };

    const CScopedROP2 inverting(*dc, R2_XORPEN);
    CPen pen;
    pen.CreatePen(PS_GEOMETRIC | PS_DOT | PS_ENDCAP_FLAT, kDropMarkerWidth, LOGBRUSH{BS_SOLID, kWhite, 0});
    const CScopedSelect selected(*dc, pen);
    // As tall as the text's ascent: the line's spacing and a paragraph's space after lie outside the text, and a bar
    // over them would point into the next paragraph.
    (*dc).DrawLine(toClient(foot - line.GetAscent()), toClient(foot));
}
