#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/shape/Shape.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/ObjectRecords.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/objects/HitZone.h"
#include "engine/objects/ObjectDragState.h"
#include "framework/gdi/DC.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/frames/FrameMoves.h"
#include "layout/frames/SplitTables.h"
#include "layout/measure/Coordinates.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "tables/TableCell.h"
#include "tables/TableFrames.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{
constexpr int kTwipsPerInchPercent = 144000;
constexpr int kSmallestExtent = 10; // twips below which a frame refuses or is widened

bool IsKeyDown(int key)
{
    return GetKeyState(key) < 0;
}

// The fixed point, the opposite point and the code that a drag from a handle keeps.
struct HandleSetup
{
    CPoint anchor;
    CPoint opposite;
    FrameHandle code;
};

HandleSetup SetUpHandle(FrameHandle pressed, const CRect& rect, CPoint press)
{
    const CPoint lt = rect.TopLeft();
    const CPoint rb = rect.BottomRight();
    const CPoint rt(rect.right, rect.top);
    const CPoint lb(rect.left, rect.bottom);
    switch (pressed)
    {
    case FrameHandle::Left: return {rt, lb, FrameHandle::Left};
    case FrameHandle::Right: return {lb, rt, FrameHandle::Right};
    case FrameHandle::Top: return {rb, lt, FrameHandle::Top};
    case FrameHandle::Bottom: return {lt, rb, FrameHandle::Bottom};
    case FrameHandle::TopLeft: return {rb, press, FrameHandle::BottomRight};
    case FrameHandle::TopRight: return {lb, press, FrameHandle::BottomLeft};
    case FrameHandle::BottomRight: return {lt, press, FrameHandle::TopLeft};
    case FrameHandle::BottomLeft: return {rt, press, FrameHandle::TopRight};
    case FrameHandle::None: break;
    }
    return {lt, rb, FrameHandle::None};
}

// Along an axis where the pressed frame has no extent, the factor is the pointer's signed shift in pixels: a vertical
// line dragged to the left must grow to the left.
AxisScale ScaleOf(int pointer, int anchor, int opposite)
{
    if (opposite == anchor)
        return {static_cast<float>(pointer - anchor), false};
    return {static_cast<float>(pointer - anchor) / static_cast<float>(opposite - anchor), true};
}

// Puts a line's ends, which are relative to its frame, on the frame's new sides: each end keeps its side along each
// axis, unless that axis is mirrored. Ends level along an axis stay level.
void PlaceLineEnds(CDrawLine& line, CSize before, CSize after, bool mirrorX, bool mirrorY)
{
    CPoint start = line.GetStart();
    CPoint end = line.GetEnd();
    const auto place = [](LONG& first, LONG& second, int oldExtent, int newExtent, bool mirror) {
        if (first == second)
        {
            first = second = oldExtent > 0 ? MulDiv(first, newExtent, oldExtent) : 0;
            return;
        }
        const bool firstLow = first < second;
        first = firstLow ? 0 : newExtent;
        second = firstLow ? newExtent : 0;
        if (mirror)
            std::swap(first, second);
    };
    place(start.x, end.x, before.cx, after.cx, mirrorX);
    place(start.y, end.y, before.cy, after.cy, mirrorY);
    line.SetPoints(start, end);
}

// Whether a line's ends change sides along one axis. A ratio below 0 carries the moving side past the fixed one; so can
// a shift, for a line that has extent along the axis. A line with no extent along the axis is placed as if it rose to
// the right (an upright line's upper end on the right, a level line's left end at the bottom); it turns when the end
// that moves is the one so placed and the shift goes left or up, or the other end moves and the shift goes right or
// down.
bool LineEndsTurn(const AxisScale& scale, int fixed, int moving, int moved, bool extent, bool movesEndPlacedHigh)
{
    if (scale.isRatio)
        return scale.value < 0;
    if (extent)
        return moved != fixed && (moved < fixed) != (moving < fixed);
    return movesEndPlacedHigh ? scale.value < 0 : scale.value > 0;
}

// Puts a resized line's ends on its new rectangle so that it keeps its direction, then turns it where the drag carried
// an end across. `old` is the line's rectangle before; `fixed`, `moving` and `moved` are corners in page twips.
void PlaceScaledLine(CDrawLine& line, const CRect& old, CPoint fixed, CPoint moving, CPoint moved, const CRect& rect,
                     const ObjectScale& scale)
{
    const CPoint start = line.GetStart();
    const CPoint end = line.GetEnd();
    const bool startLeft = start.x < end.x || (start.x == end.x && start.y >= end.y);
    const bool startTop = start.y < end.y || (start.y == end.y && start.x >= end.x);
    CPoint newStart(startLeft ? 0 : rect.Width(), startTop ? 0 : rect.Height());
    CPoint newEnd(startLeft ? rect.Width() : 0, startTop ? rect.Height() : 0);
    // The end that moves along one axis is the one on the moving corner's side of the other axis.
    if (LineEndsTurn(scale.x, fixed.x, moving.x, moved.x, old.Width() != 0, moving.y == old.top))
        std::swap(newStart.x, newEnd.x);
    if (LineEndsTurn(scale.y, fixed.y, moving.y, moved.y, old.Height() != 0, moving.x == old.left))
        std::swap(newStart.y, newEnd.y);
    line.SetPoints(newStart, newEnd);
}

int Scaled(int fixed, int moving, const AxisScale& scale, int dots, int zoom)
{
    if (scale.isRatio)
        return fixed + static_cast<int>(scale.value * static_cast<float>(moving - fixed));
    return moving + MulDiv(static_cast<int>(scale.value), kTwipsPerInchPercent, std::max(zoom * dots, 1));
}
} // namespace

CPoint CCmdEngine::GetFixedCorner(FrameHandle handle, const CFrame& frame)
{
    const CRect& rect = frame.GetRect();
    switch (handle)
    {
    case FrameHandle::Left:
    case FrameHandle::TopRight: return {rect.right, rect.top};
    case FrameHandle::Right:
    case FrameHandle::BottomLeft: return {rect.left, rect.bottom};
    case FrameHandle::Top:
    case FrameHandle::BottomRight: return rect.BottomRight();
    default: return rect.TopLeft();
    }
}

CPoint CCmdEngine::GetMovingCorner(FrameHandle handle, const CFrame& frame)
{
    const CRect& rect = frame.GetRect();
    switch (handle)
    {
    case FrameHandle::Left:
    case FrameHandle::TopRight: return {rect.left, rect.bottom};
    case FrameHandle::Right:
    case FrameHandle::BottomLeft: return {rect.right, rect.top};
    case FrameHandle::Top:
    case FrameHandle::BottomRight: return rect.TopLeft();
    default: return rect.BottomRight();
    }
}

CRect CCmdEngine::GetMembersBounds(const CFrameList& members)
{
    CRect bounds;
    for (const CFrame& member : members)
        bounds = bounds.IsRectEmpty() ? member.GetRect() : UnionRectValues(bounds, member.GetRect());
    return bounds;
}

CPoint CCmdEngine::ConstrainAspect(FrameHandle handle, CPoint opposite, CPoint client)
{
    if (handle >= FrameHandle::Left && handle <= FrameHandle::Bottom)
        return client;
    const CPoint anchor = g_ptLastPress;
    if (opposite.x == anchor.x || client.x == anchor.x)
        return {anchor.x, client.y};
    if (opposite.y == anchor.y || client.y == anchor.y)
        return {client.x, anchor.y};
    double rx = double(client.x - anchor.x) / (opposite.x - anchor.x);
    double ry = double(client.y - anchor.y) / (opposite.y - anchor.y);
    if (std::abs(ry) >= std::abs(rx))
    {
        const double ratio = (rx < 0) != (ry < 0) ? -rx : rx;
        return {client.x, anchor.y + static_cast<int>((opposite.y - anchor.y) * ratio)};
    }
    const double ratio = (rx < 0) != (ry < 0) ? -ry : ry;
    return {anchor.x + static_cast<int>((opposite.x - anchor.x) * ratio), client.y};
}

bool CCmdEngine::ResizeObject(CDC& dc, CObjectTracker& tracker)
{
    const auto pressed = static_cast<FrameHandle>(tracker.handle);
    // A locked document keeps its objects as they are: the hit test and the selection rectangle refuse them too, and
    // a handle pressed before the lock must not resize one either.
    if (!IsObjectMode() || GetSubMode() != ObjectSubMode::None || !tracker.page || !tracker.frame ||
        pressed < FrameHandle::Left || pressed > FrameHandle::BottomLeft || GetDocument().IsEditLocked())
        return false;
    CFrame& frame = *tracker.frame;
    CPage& page = *tracker.page;
    const HandleSetup setup = SetUpHandle(pressed, PageToClientRect(page, frame.GetRect()), tracker.docPoint);
    g_ptLastPress = setup.anchor;
    g_objectDrag.opposite = setup.opposite;
    g_objectDrag.handle = setup.code;
    const CTableCell* cell = nullptr;
    if (const CLine* anchor = frame.IsInline() ? frame.GetAnchorLine() : nullptr)
        cell = anchor->GetFrame() ? anchor->GetFrame()->GetTableCell() : nullptr;

    const int oldRop = ::SetROP2(dc, R2_XORPEN);
    bool drawn = false;
    bool moved = false;
    CPoint last = tracker.docPoint;
    while (tracker.GetNextInput() && tracker.message != WM_LBUTTONUP)
    {
        if (tracker.key != TrackerKey::None)
        {
            tracker.key = TrackerKey::None;
            continue;
        }
        CPoint point = tracker.clientPoint;
        ::DPtoLP(dc, &point, 1);
        point = cell ? ClampPointToCell(page, *cell, point) : ClampPointToPage(page, point);
        point = PageToClientPoint(page, SnapToGrid(page, ClientToPagePoint(page, point)));
        if (IsKeyDown(VK_SHIFT) != frame.IsPicture())
            point = ConstrainAspect(setup.code, setup.opposite, point);
        if (point == last)
            continue;
        if (drawn)
            EraseResizeOutline(dc, frame);
        if (!IsPointInClient(point))
            AutoScroll(dc, point);
        DrawResizeOutline(dc, point, frame);
        FollowOnRulers(ClientToPagePoint(page, point));
        drawn = moved = true;
        last = point;
    }
    if (drawn)
        EraseResizeOutline(dc, frame);
    ::SetROP2(dc, oldRop);
    tracker.moved = moved;
    if (!moved)
        return true;
    ApplyResize(frame, last);
    if (frame.IsTable() && frame.IsInline() && frame.GetAnchorLine() &&
        IsBetweenAnchorCells(GetDocument(), *frame.GetAnchorLine(), frame.GetAnchorIndex() + 1))
    {
        ClearSelection();
        GetUndoManager().ClearUndo();
    }
    return true;
}

void CCmdEngine::ApplyResize(CFrame& frame, CPoint client)
{
    CPage* page = frame.GetPage();
    if (!page || frame.IsProtected())
        return;
    CTavoWordDoc& doc = GetDocument();
    client = ClampPointToPage(*page, client);
    CFramePtrList& selection = GetSelFrames();
    InvalidateFrames(doc, selection);

    const CPoint anchor = g_ptLastPress;
    const CPoint opposite = g_objectDrag.opposite;
    const FrameHandle code = g_objectDrag.handle;
    ObjectScale scale;
    if (code == FrameHandle::Left || code == FrameHandle::Right)
    {
        scale.x = ScaleOf(client.x, anchor.x, opposite.x);
        scale.y = opposite.y == anchor.y ? AxisScale{0, false} : AxisScale{1, true};
    }
    else if (code == FrameHandle::Top || code == FrameHandle::Bottom)
    {
        scale.y = ScaleOf(client.y, anchor.y, opposite.y);
        scale.x = opposite.x == anchor.x ? AxisScale{0, false} : AxisScale{1, true};
    }
    else
    {
        scale.x = ScaleOf(client.x, anchor.x, opposite.x);
        // A short upright or level line gets no turn of its own here: the signed shift already decides which way
        // its ends go, and a further turn would set it against the pointer whenever it is dragged the other way.
        scale.y = ScaleOf(client.y, anchor.y, opposite.y);
    }

    CUndoManager& undo = GetUndoManager();
    const bool records = !g_bProtectUndo;
    if (records)
    {
        undo.SetGroupMode(true);
        undo.AddUndo(UndoAction::ResizeObjects, CUndoManager::CaptureResize(doc, selection));
    }
    ScaleObjects(*page, selection, scale);
    if (CFrame* first = selection.GetHeadFrame(); first && first->IsInline())
    {
        RelayoutAnchorOfFrame(doc, *first);
    }
    else
    {
        page->Relayout();
        if (CTavoView* view = GetView())
            view->Invalidate();
    }
    if (records)
        undo.SetGroupMode(false);
    doc.MarkModified();
}

void CCmdEngine::ScaleObjects(CPage& page, CFramePtrList& frames, const ObjectScale& scale)
{
    CTavoWordDoc& doc = GetDocument();
    const FrameHandle code = g_objectDrag.handle;
    const CRect pageLimits(1, 1, page.GetPaperWidth() - 1, page.GetPaperHeight() - 1);
    for (int index = 0; index < frames.GetCount(); ++index)
    {
        CFrame& frame = *frames.GetAt(index);
        if (frame.HasFlag(FrameFlag::Fixed) || frame.IsProtected() || frame.HasFlag(FrameFlag::SizeLocked))
            continue;
        if (frame.HasTextLines())
            frame.ClearFlag(FrameFlag::AutoWidth);
        const bool floating = frame.IsFloating();
        if (floating)
            frame.DetachAnchor();

        const CPoint fixed = GetFixedCorner(code, frame);
        const CPoint moving = GetMovingCorner(code, frame);
        const CPoint moved(Scaled(fixed.x, moving.x, scale.x, GetDpiX(), GetZoom()),
                           Scaled(fixed.y, moving.y, scale.y, GetDpiY(), GetZoom()));
        CRect rect = CRect(fixed, moved).Normalized();
        const CRect old = frame.GetRect();
        const auto limitToPage = [&] {
            rect.left = std::max<int>(rect.left, pageLimits.left);
            rect.top = std::max<int>(rect.top, pageLimits.top);
            rect.right = std::min<int>(rect.right, pageLimits.right);
            rect.bottom = std::min<int>(rect.bottom, pageLimits.bottom);
        };

        switch (frame.GetType())
        {
        case CFrameType::Group: ScaleGroup(page, frame, fixed, scale); break;
        case CFrameType::TextBox:
            limitToPage();
            if (rect.Width() < kSmallestExtent)
                rect.right += kSmallestExtent;
            if (rect.Height() < kSmallestExtent)
                rect.bottom += kSmallestExtent;
            frame.SetRectUpdate(rect);
            frame.ClearFlag(FrameFlag::Stretched);
            RelayoutFrame(doc, frame);
            break;
        case CFrameType::Line:
            limitToPage();
            frame.SetRect(rect);
            if (auto* line = dynamic_cast<CDrawLine*>(frame.GetFigure()))
                PlaceScaledLine(*line, old, fixed, moving, moved, rect, scale);
            break;
        case CFrameType::RoundRect:
        case CFrameType::Ellipse:
        case CFrameType::Polygon:
        case CFrameType::Arc:
        case CFrameType::Pie:
            if (!doc.IsWebLayout())
                limitToPage();
            if (old.Width() <= 0)
                rect.right = rect.left;
            if (old.Height() <= 0)
                rect.bottom = rect.top;
            // The least extent holds only along an axis that had one: a figure with no width (or height) keeps it at
            // 0 and can still be resized along the other axis, which a plain test of both sides would never allow.
            if ((old.Width() > 0 && rect.Width() < kSmallestExtent) ||
                (old.Height() > 0 && rect.Height() < kSmallestExtent))
                break;
            frame.SetRect(rect);
            break;
        case CFrameType::Table:
            if (!doc.IsWebLayout())
                limitToPage();
            SetFrameRect(doc, page, frame, rect);
            break;
        default: break;
        }
        if (CShape* shape = frame.GetShape(); shape && shape->Is3D())
            shape->Update3D(frame.GetRect());
        if (floating)
        {
            frame.AttachAnchor();
            frame.UpdateAnchorOffset();
        }
    }
}

bool CCmdEngine::ScaleGroup(CPage& page, CFrame& group, CPoint fixedCorner, const ObjectScale& scale)
{
    CFrameList* members = group.GetMembers();
    if (!members)
        return false;
    const FrameHandle code = g_objectDrag.handle;
    const CPoint moving = GetMovingCorner(code, group);
    const CPoint moved(Scaled(fixedCorner.x, moving.x, scale.x, GetDpiX(), GetZoom()),
                       Scaled(fixedCorner.y, moving.y, scale.y, GetDpiY(), GetZoom()));
    const auto onPixels = [&](const CRect& rect) { return ClientToPageRect(page, PageToClientRect(page, rect)); };
    const CRect rect = onPixels(CRect(fixedCorner, moved).Normalized());
    if (rect.Width() < kSmallestExtent || rect.Height() < kSmallestExtent)
        return false;

    // Every member is scaled about the group's fixed point, so that a drag past it mirrors where the members stand.
    const auto along = [&](int value, int fixed, const AxisScale& axis, int dots) {
        if (axis.isRatio)
            return fixed + static_cast<int>(axis.value * static_cast<float>(value - fixed));
        return value == fixed ? value : Scaled(fixed, value, axis, dots, GetZoom());
    };
    CTavoWordDoc& doc = GetDocument();
    for (CFrame& member : *members)
    {
        if (member.IsGroup())
        {
            ScaleGroup(page, member, fixedCorner, scale);
            continue;
        }
        const CRect from = member.GetRect();
        CRect to = onPixels(CRect(along(from.left, fixedCorner.x, scale.x, GetDpiX()),
                                  along(from.top, fixedCorner.y, scale.y, GetDpiY()),
                                  along(from.right, fixedCorner.x, scale.x, GetDpiX()),
                                  along(from.bottom, fixedCorner.y, scale.y, GetDpiY()))
                                .Normalized());
        // A line's frame is only the box of its ends: a level or upright line has no height or width, and growing
        // that by the least extent would tilt it.
        const bool keepsLeastSize = member.HasTextLines() || (member.IsFigure() && !member.Is(CFrameType::Line));
        if (keepsLeastSize && to.Width() < kSmallestExtent)
            to.right += kSmallestExtent;
        if (keepsLeastSize && to.Height() < kSmallestExtent)
            to.bottom += kSmallestExtent;

        if (member.IsTable())
        {
            ScaleTableToRect(doc, member, to);
            continue;
        }
        member.SetRectUpdate(to);
        if (member.IsTextBox())
            RelayoutFrame(doc, member);
        if (auto* line = dynamic_cast<CDrawLine*>(member.GetFigure()); line && member.Is(CFrameType::Line))
            PlaceLineEnds(*line, from.Size(), to.Size(), scale.x.value < 0, scale.y.value < 0);
        if (CShape* shape = member.GetShape(); shape && shape->Is3D())
            shape->Update3D(member.GetRect());
    }
    group.SetRect(onPixels(GetMembersBounds(*members)));
    return true;
}
