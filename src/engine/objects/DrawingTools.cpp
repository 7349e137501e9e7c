#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "drawing/DrawDefaults.h"
#include "drawing/figure/DrawArc.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPie.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/ObjectRecords.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/geometry/ScopedViewDC.h"
#include "engine/objects/HitZone.h"
#include "engine/objects/PreviewPen.h"
#include "framework/gdi/DC.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/FrameMoves.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{
constexpr int kSmallestCorner = 10;
constexpr int kPercent = 100;
constexpr int kTwipsPerInchPercent = 144000;

bool IsKeyDown(int key)
{
    return GetKeyState(key) < 0;
}

CPoint MirrorThrough(CPoint point, CPoint centre)
{
    return {2 * centre.x - point.x, 2 * centre.y - point.y};
}

bool UsesClickedPoints(ToolMode mode)
{
    using enum ToolMode;
    return mode == Line || mode == Polyline || mode == Polygon || mode == Curve || mode == Pie;
}

} // namespace

bool CCmdEngine::DrawingToolPress(CObjectTracker& tracker)
{
    if (!tracker.page || GetSubMode() != ObjectSubMode::None || IsObjectMode() || IsTextMode())
        return false;
    tracker.UpdateCursor(GetSubMode(), GetToolMode());
    ClearSelection();
    RememberPage(tracker.page->GetNumber());
    g_ptLastPress = tracker.docPoint;
    const CScopedViewDC viewDC(*this);
    if (!viewDC)
        return false;
    CDC& dc = *viewDC;

    const ToolMode mode = GetToolMode();
    const bool tracked = mode == ToolMode::Freehand ? TrackFreehand(dc, tracker)
                         : UsesClickedPoints(mode)  ? TrackClickedPoints(dc, tracker)
                                                    : TrackDragRectangle(dc, tracker);
    if (!tracked)
        return false;
    CFrame* frame = CreateObjectForTool(tracker);
    tracker.points.clear();
    if (!frame)
        return false;
    const CTavoView* view = GetView();
    if (!view || !view->IsStickyMode())
        GetSelFrames().AddTail(frame);
    if (!g_bProtectUndo)
        GetUndoManager().AddUndo(UndoAction::PlaceObjects, CUndoManager::CapturePlacedObject(*frame));
    InvalidateFrame(GetDocument(), *frame);
    return true;
}

bool CCmdEngine::TrackDragRectangle(CDC& dc, CObjectTracker& tracker)
{
    if (!tracker.page)
        return false;
    CPage& page = *tracker.page;
    const ToolMode mode = GetToolMode();
    const bool isSelection = mode == ToolMode::SelectObjects;
    CPoint start = SnapToGrid(page, ClientToPagePoint(page, tracker.docPoint));
    tracker.points = {start};
    CPoint point = start;
    CPoint corner = start;
    bool drawn = false;
    bool cancelled = false;
    const auto erase = [&] {
        if (std::exchange(drawn, false))
            DrawToolPreview(dc, page, corner, point, true);
    };
    while (tracker.GetNextInput())
    {
        if (tracker.key == TrackerKey::Escape)
        {
            cancelled = true;
            break;
        }
        if (tracker.key == TrackerKey::Return)
        {
            tracker.key = TrackerKey::None;
            continue;
        }
        if (tracker.message == WM_RBUTTONDOWN)
        {
            cancelled = true;
            break;
        }
        CPoint client = tracker.clientPoint;
        ::DPtoLP(dc, &client, 1);
        CPoint next = SnapToGrid(page, ClientToPagePoint(page, client));
        if (IsKeyDown(VK_SHIFT) && !isSelection && mode != ToolMode::Autoshape)
        {
            const int side = std::min(std::abs(next.x - start.x), std::abs(next.y - start.y));
            next = {start.x + (next.x < start.x ? -side : side), start.y + (next.y < start.y ? -side : side)};
        }
        const CPoint nextCorner = IsKeyDown(VK_CONTROL) ? MirrorThrough(next, start) : start;
        const bool released = tracker.message == WM_LBUTTONUP || tracker.message == WM_LBUTTONDBLCLK;
        if (!drawn && !isSelection && tracker.points.size() == 1)
        {
            if (tracker.message == WM_LBUTTONUP && mode == ToolMode::TextBox)
            {
                tracker.points.push_back(next);
                return true;
            }
            if (tracker.message == WM_LBUTTONDBLCLK)
            {
                cancelled = true;
                break;
            }
        }
        if (next != point || nextCorner != corner)
        {
            erase();
            if (!IsPointInClient(client))
                AutoScroll(dc, client);
            point = next;
            corner = nextCorner;
            DrawToolPreview(dc, page, corner, point, true);
            drawn = true;
            FollowOnRulers(point);
        }
        if (released)
            break;
    }
    erase();
    if (cancelled)
    {
        tracker.points.clear();
        return false;
    }
    tracker.points = {corner, point};
    return true;
}

bool CCmdEngine::TrackClickedPoints(CDC& dc, CObjectTracker& tracker)
{
    if (!tracker.page)
        return false;
    CPage& page = *tracker.page;
    const ToolMode mode = GetToolMode();
    const CPoint start = SnapToGrid(page, ClientToPagePoint(page, tracker.docPoint));
    tracker.points = {start};
    const int tolerance = GetHandleTolerance();
    const CRect closing(start.x - tolerance, start.y - tolerance, start.x + tolerance, start.y + tolerance);
    bool cancelled = false;
    bool done = false;
    while (!done && !cancelled)
    {
        const CPoint from = tracker.points.back();
        CPoint point = from;
        CPoint end = from; // the segment's other end: with Ctrl a line's mirrored end, the press point its centre
        bool drawn = false;
        bool moved = false;
        bool ended = false;
        while (!ended && tracker.GetNextInput())
        {
            if (tracker.key != TrackerKey::None)
            {
                cancelled = tracker.key == TrackerKey::Escape;
                done = true;
                tracker.key = TrackerKey::None;
                break;
            }
            if (tracker.message == WM_RBUTTONDOWN)
            {
                cancelled = true;
                break;
            }
            if (tracker.message == WM_LBUTTONDBLCLK && !moved && tracker.points.size() == 1)
            {
                cancelled = true;
                break;
            }
            CPoint client = tracker.clientPoint;
            ::DPtoLP(dc, &client, 1);
            CPoint next = SnapToGrid(page, ClientToPagePoint(page, client));
            if (IsKeyDown(VK_SHIFT))
            {
                const int dx = std::abs(next.x - from.x);
                const int dy = std::abs(next.y - from.y);
                if (dx + dy >= 3 * std::abs(dx - dy))
                {
                    const int side = std::min(dx, dy);
                    next = {from.x + (next.x < from.x ? -side : side), from.y + (next.y < from.y ? -side : side)};
                }
                else if (dx > dy)
                {
                    next.y = from.y;
                }
                else
                {
                    next.x = from.x;
                }
            }
            const CPoint nextEnd = mode == ToolMode::Line && IsKeyDown(VK_CONTROL) ? MirrorThrough(next, from) : from;
            if (next != point || nextEnd != end)
            {
                if (drawn)
                    DrawToolPreview(dc, page, end, point, true);
                if (!IsPointInClient(client))
                {
                    // The scroll repaints what it brings in, or the whole view: the fixed segments go first and come
                    // back after, so that the last exclusive-or pass takes away exactly what is on the screen.
                    RedrawFixedSegments(dc, page, tracker.points);
                    AutoScroll(dc, client);
                    RedrawFixedSegments(dc, page, tracker.points);
                }
                point = next;
                end = nextEnd;
                DrawToolPreview(dc, page, end, point, true);
                drawn = moved = true;
                FollowOnRulers(point);
            }
            ended = tracker.message == WM_LBUTTONUP || tracker.message == WM_LBUTTONDBLCLK;
            if (tracker.message == WM_LBUTTONDBLCLK && tracker.points.size() >= 2)
                done = true;
        }
        // A segment that is not kept goes from the screen now; the kept ones go together at the end.
        // A first segment that ends beside its start is the jitter of a click, not a segment: the tool waits for the
        // next one rather than making a line a few pixels long.
        const bool beside = closing.PtInRect(point);
        const bool closes = tracker.points.size() >= 2 && beside;
        const bool jitter = tracker.points.size() == 1 && beside;
        const bool kept = ended && !cancelled && point != end && !closes && !jitter;
        if (drawn && (mode == ToolMode::Line || !kept))
            DrawToolPreview(dc, page, end, point, true);
        if (cancelled || !ended)
        {
            if (!ended)
                done = true;
            break;
        }
        if (point == end || jitter)
        {
            // A second click at the same place ends a polyline.
            if (tracker.points.size() >= 2)
                done = true;
            continue;
        }
        tracker.points.back() = end;
        if (closes)
            done = true;
        else
            tracker.points.push_back(point);
        if ((mode == ToolMode::Line && tracker.points.size() >= 2) ||
            (mode == ToolMode::Pie && tracker.points.size() >= 3))
            done = true;
    }
    if (mode != ToolMode::Line)
        RedrawFixedSegments(dc, page, tracker.points);
    const size_t needed = mode == ToolMode::Polyline || mode == ToolMode::Polygon || mode == ToolMode::Curve ? 3 : 2;
    if (cancelled || tracker.points.size() < needed)
    {
        tracker.points.clear();
        return false;
    }
    return true;
}

bool CCmdEngine::TrackFreehand(CDC& dc, CObjectTracker& tracker)
{
    if (!tracker.page)
        return false;
    CPage& page = *tracker.page;
    tracker.points = {ClientToPagePoint(page, tracker.docPoint)};
    const CDrawDefaults& defaults = GetDocument().GetDrawDefaults();
    const int width = std::max(MulDiv(defaults.GetLine().GetWidth(), GetZoom() * GetDpiX(), kTwipsPerInchPercent), 1);
    {
        const CScopedPen pen(dc, PS_SOLID, width, defaults.GetLine().GetColor());
        while (tracker.GetNextInput() && tracker.message != WM_LBUTTONUP)
        {
            if (tracker.key != TrackerKey::None)
            {
                tracker.key = TrackerKey::None;
                continue;
            }
            CPoint client = tracker.clientPoint;
            ::DPtoLP(dc, &client, 1);
            const CPoint point = ClientToPagePoint(page, client);
            if (point == tracker.points.back())
                continue;
            if (!IsPointInClient(client))
                AutoScroll(dc, client);
            const CPoint from = PageToClientPoint(page, tracker.points.back());
            ::MoveToEx(dc, from.x, from.y, nullptr);
            ::LineTo(dc, client.x, client.y);
            tracker.points.push_back(point);
        }
    }
    RedrawFixedSegments(dc, page, tracker.points);
    if (tracker.points.size() > 1)
        return true;
    tracker.points.clear();
    return false;
}

void CCmdEngine::DrawToolPreview(CDC& dc, const CPage& page, CPoint from, CPoint to, bool fixedSegment)
{
    std::optional<CPreviewPen> pen;
    if (fixedSegment)
        pen.emplace(dc);
    const CPoint a = PageToClientPoint(page, from);
    const CPoint b = PageToClientPoint(page, to);
    const CRect rect = CRect(a, b).Normalized();
    switch (GetToolMode())
    {
    case ToolMode::RoundRect:
    {
        const int side = std::max<int>(std::min(rect.Width(), rect.Height()), kSmallestCorner);
        const int corner = side * GetDocument().GetDrawDefaults().GetRoundRatio() / kPercent;
        ::RoundRect(dc, rect.left, rect.top, rect.right + 1, rect.bottom + 1, corner, corner);
        break;
    }
    case ToolMode::Ellipse: ::Ellipse(dc, rect.left, rect.top, rect.right + 1, rect.bottom + 1); break;
    case ToolMode::Arc:
    {
        const Quadrant quadrant = CDrawArc::QuadrantFromDrag(a, b);
        const CRect box = QuadrantEllipseBox(rect, quadrant);
        const ArcEnds ends = QuadrantEndPoints(quadrant, rect);
        ::Arc(dc, box.left, box.top, box.right, box.bottom, ends.from.x, ends.from.y, ends.to.x, ends.to.y);
        break;
    }
    case ToolMode::Line:
    case ToolMode::Polyline:
    case ToolMode::Polygon:
    case ToolMode::Curve:
    case ToolMode::Pie:
    case ToolMode::Freehand:
        ::MoveToEx(dc, a.x, a.y, nullptr);
        ::LineTo(dc, b.x, b.y);
        break;
    default: ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom); break;
    }
}

void CCmdEngine::RedrawFixedSegments(CDC& dc, const CPage& page, std::span<const CPoint> points)
{
    if (points.size() < 2)
        return;
    const CPreviewPen pen(dc);
    for (size_t index = 1; index < points.size(); ++index)
    {
        const CPoint from = PageToClientPoint(page, points[index - 1]);
        const CPoint to = PageToClientPoint(page, points[index]);
        ::MoveToEx(dc, from.x, from.y, nullptr);
        ::LineTo(dc, to.x, to.y);
    }
}
