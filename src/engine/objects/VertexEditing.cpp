#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawFigure.h"
#include "drawing/figure/DrawPie.h"
#include "drawing/figure/DrawPoly.h"
#include "editsvc/undo/UndoManager.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/objects/PreviewPen.h"
#include "framework/gdi/DC.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "model/UpdateHints.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "ui/tracker/ObjectTracker.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr int kPieArcRadius = 20; // pixels
constexpr int kVertexScrollStep = 48;
constexpr int kPieCentre = 1;

void DrawSegment(CDC& dc, CPoint from, CPoint to)
{
    ::MoveToEx(dc, from.x, from.y, nullptr);
    ::LineTo(dc, to.x, to.y);
}

// The point at the arc's radius in the direction of `towards`, seen from the centre.
CPoint OnArc(CPoint centre, CPoint towards)
{
    const double dx = towards.x - centre.x;
    const double dy = towards.y - centre.y;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return {centre.x + kPieArcRadius, centre.y};
    return {centre.x + static_cast<int>(std::lround(dx * kPieArcRadius / length)),
            centre.y + static_cast<int>(std::lround(dy * kPieArcRadius / length))};
}

void DrawArcAbout(CDC& dc, CPoint centre, CPoint from, CPoint to)
{
    const CPoint start = OnArc(centre, from);
    const CPoint end = OnArc(centre, to);
    const int previous = ::SetArcDirection(dc, AD_COUNTERCLOCKWISE);
    ::Arc(dc, centre.x - kPieArcRadius, centre.y - kPieArcRadius, centre.x + kPieArcRadius, centre.y + kPieArcRadius,
          start.x, start.y, end.x, end.y);
    ::SetArcDirection(dc, previous);
}

bool HasVertices(const CFrame& frame)
{
    const CDrawFigure* figure = frame.GetFigure();
    return dynamic_cast<const CDrawPoly*>(figure) || dynamic_cast<const CDrawPie*>(figure);
}
} // namespace

std::optional<VertexNeighbours> CCmdEngine::GetVertexNeighbours(const CObjectTracker& tracker)
{
    if (!tracker.frame || !HasVertices(*tracker.frame))
        return std::nullopt;
    const CFrame& frame = *tracker.frame;
    const CDrawFigure* figure = frame.GetFigure();
    const std::vector<CPoint> points = figure->GetHandles(frame.GetRect());
    const int count = static_cast<int>(points.size());
    const int index = tracker.handle;
    if (index < 0 || index >= count)
        return std::nullopt;

    if (const auto* poly = dynamic_cast<const CDrawPoly*>(figure))
    {
        VertexNeighbours neighbours;
        neighbours.before = points[index == 0 ? count - 1 : index - 1];
        neighbours.after = points[index == count - 1 ? 0 : index + 1];
        if (!poly->IsClosed() && index == 0)
            neighbours.kind = VertexKind::First;
        else if (!poly->IsClosed() && index == count - 1)
            neighbours.kind = VertexKind::Last;
        return neighbours;
    }
    // A pie: its start and end points turn about the centre, which itself stays.
    if (index == CDrawPie::kStartHandle)
        return VertexNeighbours{VertexKind::PieStart, points[kPieCentre], points[CDrawPie::kEndHandle]};
    if (index == CDrawPie::kEndHandle)
        return VertexNeighbours{VertexKind::PieEnd, points[kPieCentre], points[CDrawPie::kStartHandle]};
    return std::nullopt;
}

void CCmdEngine::DrawVertexSegments(CDC& dc, CPoint before, CPoint vertex, CPoint after, VertexKind kind)
{
    switch (kind)
    {
    case VertexKind::Inner:
        DrawSegment(dc, before, vertex);
        DrawSegment(dc, vertex, after);
        break;
    case VertexKind::First: DrawSegment(dc, vertex, after); break;
    case VertexKind::Last: DrawSegment(dc, before, vertex); break;
    case VertexKind::PieStart:
        DrawArcAbout(dc, before, vertex, after);
        DrawSegment(dc, before, vertex);
        break;
    case VertexKind::PieEnd:
        DrawArcAbout(dc, before, after, vertex);
        DrawSegment(dc, before, vertex);
        break;
    }
}

void CCmdEngine::ApplyVertexMove(CObjectTracker& tracker, CPoint client, VertexKind kind)
{
    if (!tracker.frame || !tracker.page || !tracker.frame->IsFigure() || !tracker.frame->GetFigure())
        return;
    CFrame& frame = *tracker.frame;
    CPage& page = *tracker.page;
    const CPoint point = ClientToPagePoint(page, client);
    int index = tracker.handle;
    if (kind == VertexKind::PieStart)
        index = CDrawPie::kStartHandle;
    else if (kind == VertexKind::PieEnd)
        index = CDrawPie::kEndHandle;
    frame.GetFigure()->MoveHandle(frame, point, index);

    if (frame.IsInline())
        RelayoutAnchorOfFrame(*pDoc, frame);
    else if (SelectionHasMarkedFrame())
    {
        RebuildPageWrapList(page);
        RelayoutPage(*pDoc, page);
    }
    pDoc->MarkModified();
}

bool CCmdEngine::DragVertex(CDC& dc, CObjectTracker& tracker)
{
    if (!tracker.page || !tracker.frame)
        return false;
    CFrame& frame = *tracker.frame;
    CPage& page = *tracker.page;
    const CRect oldOuter = frame.GetOuterRect(OuterRectMode::Redraw);
    const std::optional<VertexNeighbours> neighbours = GetVertexNeighbours(tracker);
    if (!neighbours)
        return true;
    const VertexKind kind = neighbours->kind;
    const CPoint before = FrameToClientPoint(frame, neighbours->before);
    const CPoint after = FrameToClientPoint(frame, neighbours->after);

    CPoint last = tracker.docPoint;
    bool moved = false;
    {
        const CPreviewPen pen(dc);
        while (tracker.GetNextInput() && tracker.message != WM_LBUTTONUP)
        {
            if (tracker.key != TrackerKey::None)
            {
                tracker.key = TrackerKey::None;
                continue;
            }
            CPoint point = tracker.clientPoint;
            ::DPtoLP(dc, &point, 1);
            if (point == last)
                continue;
            point = ClampPointToPage(page, point);
            if (moved)
                DrawVertexSegments(dc, before, last, after, kind);
            moved = true;
            if (!IsPointInClient(point))
                AutoScroll(dc, point, {kVertexScrollStep, kVertexScrollStep});
            DrawVertexSegments(dc, before, point, after, kind);
            last = point;
        }
        if (moved)
            DrawVertexSegments(dc, before, last, after, kind);
    }
    tracker.moved = moved;
    if (!moved)
        return true;

    GetUndoManager().RecordObjectProperties(*pDoc, GetSelFrames());
    ApplyVertexMove(tracker, last, kind);
    CPage* hintPage = frame.IsInline() && frame.GetPage() ? frame.GetPage() : &page;
    pDoc->UpdateAllViews(nullptr, CPageHint(*hintPage, oldOuter));
    InvalidateFrame(*pDoc, frame);
    return true;
}

void CCmdEngine::ToggleVertexEdit(CDC& dc)
{
    CFramePtrList& selection = GetSelFrames();
    if (selection.IsEmpty())
        return;
    DrawObjectTracker(dc, selection, AnchorMarkers::Erase);
    // Only lines and figures have points; the other frames leave the selection but stay in the document.
    std::vector<CFrame*> others;
    for (CFrame* frame : selection)
        if (!frame->IsFigure())
            others.push_back(frame);
    for (const CFrame* frame : others)
        selection.Remove(frame);
    SetSubMode(GetSubMode() == ObjectSubMode::Reshape ? ObjectSubMode::None : ObjectSubMode::Reshape);
    DrawObjectTracker(dc, selection, AnchorMarkers::Draw);
}
