#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "drawing/shape/Shape.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/ObjectRecords.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "engine/geometry/ScopedViewDC.h"
#include "engine/objects/HitZone.h"
#include "engine/objects/ObjectDragState.h"
#include "framework/gdi/DC.h"
#include "layout/edit/LineEdit.h"
#include "layout/flow/Redraw.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/Cloning.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/FrameMoves.h"
#include "layout/render/ViewOptions.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{
constexpr int kTwipsPerTenthMillimetre = 14400; // with 254: twips of a millimetre
constexpr int kTenthsPerInch = 254;
constexpr int kMostReanchoredFrames = 100;
constexpr int kMoveScrollDivisor = 6;        // of the dots per inch
constexpr int kInlineScrollDivisor = 8;      // of the dots per inch, as for dragged text
constexpr int kTwipsPerInchPercent = 144000; // twips of an inch at 1 percent

bool IsKeyDown(int key)
{
    return GetKeyState(key) < 0;
}

bool CanMove(const CFrame& frame)
{
    return !frame.HasFlag(FrameFlag::Fixed) && !frame.IsProtected();
}

int RoundToStep(int value, int step)
{
    const int quotient = value / step;
    const int rest = value % step;
    return (rest > step - rest ? quotient + 1 : quotient) * step;
}

CSize PixelsToTwips(const CCmdEngine& engine, CSize pixels)
{
    return {MulDiv(pixels.cx, kTwipsPerInchPercent, std::max(engine.GetDpiX() * engine.GetZoom(), 1)),
            MulDiv(pixels.cy, kTwipsPerInchPercent, std::max(engine.GetDpiY() * engine.GetZoom(), 1))};
}

void OffsetFramesByTwips(CTavoWordDoc& doc, CPage& page, CFramePtrList& frames, CSize twips);

// Within a step of the window's edge the view scrolls, so that a drag goes on where the pointer cannot leave the
// window. When the zoom fits the text width, nothing scrolls sideways.
void ScrollNearEdge(CCmdEngine& engine, CDC& dc, CPoint point, CSize step)
{
    const bool fitsWidth = engine.GetViewOptions().GetZoomFit() == ZoomFitMode::TextWidth;
    const CSize band(fitsWidth ? 0 : step.cx, step.cy);
    CRect inner = engine.GetClientArea();
    inner.DeflateRect(band.cx, band.cy);
    if (inner.IsRectEmpty() || inner.PtInRect(point))
        return;
    const auto outwards = [](int value, int low, int high, int by) {
        return value < low ? value - by : value >= high ? value + by : value;
    };
    const CPoint towards(outwards(point.x, inner.left, inner.right, band.cx),
                         outwards(point.y, inner.top, inner.bottom, band.cy));
    engine.AutoScroll(dc, towards, band);
}
void CopyFramesByTwips(CCmdEngine& engine, CPage& page, CSize twips);

// The offset in twips that takes the dragged frame's edges to the grid lines that the snapped pointer shows, on the
// frame's own page; an axis that did not snap, or that Shift holds still, moves by its pixels.
std::optional<CSize> FindGridOffset(CCmdEngine& engine, const CFrame& frame, CPoint pointer, CPoint shown)
{
    CPage* page = frame.GetPage();
    if (!page || IsKeyDown(VK_MENU) || engine.PageFromPoint(pointer, false) != page)
        return std::nullopt;
    // As the snap sees it: the press point's distance from the frame's edges, in whole pixels.
    const CPoint press = engine.ClientToPagePoint(*page, g_ptLastPress);
    const CSize toEdge = press - engine.ClientToPagePoint(*page, g_objectDrag.frameRect.TopLeft());
    const CPoint pointed = engine.ClientToPagePoint(*page, pointer);
    const CPoint edge = engine.SnapToGrid(*page, pointed, SnapMode::DraggedFrame) - toEdge;
    const CSize byPixels = PixelsToTwips(engine, shown - g_ptLastPress);
    // The snap leaves an edge alone that would not stand right of or below the page's corner.
    const bool snappedX = pointed.x - toEdge.cx > 0 && shown.x != g_ptLastPress.x;
    const bool snappedY = pointed.y - toEdge.cy > 0 && shown.y != g_ptLastPress.y;
    const CPoint origin = frame.GetRect().TopLeft();
    return CSize(snappedX ? edge.x - origin.x : byPixels.cx, snappedY ? edge.y - origin.y : byPixels.cy);
}

} // namespace

CPoint CCmdEngine::SnapToGrid(const CPage& page, CPoint point, SnapMode mode)
{
    (void)page;
    CViewOptions& options = GetViewOptions();
    if (options.GetOptionBit(ViewOption::GridSpacing) == 0)
        options.SetOptionBit(ViewOption::GridSpacing, CViewOptions::kDefaultGridSpacing);
    if (IsKeyDown(VK_MENU))
        return point;
    const int step =
        std::max(MulDiv(options.GetOptionBit(ViewOption::GridSpacing), kTwipsPerTenthMillimetre, kTenthsPerInch), 1);
    CSize offset;
    if (mode == SnapMode::DraggedFrame)
    {
        const CPage* dragPage = g_objectDrag.page ? g_objectDrag.page : &page;
        offset = ClientToPagePoint(*dragPage, g_ptLastPress) -
                 ClientToPagePoint(*dragPage, g_objectDrag.frameRect.TopLeft());
    }
    const auto snap = [&](int value, int off) {
        const int edge = value - off;
        return edge <= 0 ? value : RoundToStep(edge, step) + off;
    };
    return {snap(point.x, offset.cx), snap(point.y, offset.cy)};
}

bool CCmdEngine::MoveObjects(CDC& dc, CObjectTracker& tracker)
{
    CTavoWordDoc& doc = GetDocument();
    if (doc.IsEditLocked() || !IsObjectMode() || !tracker.page || !tracker.frame)
        return false;
    g_ptLastPress = tracker.docPoint;
    g_objectDrag.gridOffset.reset();
    if (tracker.frame->IsInline())
    {
        ResetAnchorCache();
        return MoveInlineObject(dc, tracker);
    }
    ComputeSelectionBounds(GetSelFrames(), tracker.frame);
    const CSize step(std::max(GetDpiX() / kMoveScrollDivisor, 1), std::max(GetDpiY() / kMoveScrollDivisor, 1));
    CPoint last = tracker.docPoint;
    bool drawn = false;
    bool moved = false;
    while (tracker.GetNextInput() && tracker.message != WM_LBUTTONUP)
    {
        if (tracker.key != TrackerKey::None)
        {
            tracker.key = TrackerKey::None;
            continue;
        }
        CPoint point = tracker.clientPoint;
        ::DPtoLP(dc, &point, 1);
        CObjectTracker::SetCursor(IsKeyDown(VK_CONTROL) ? EditorCursor::CopyObject : EditorCursor::MoveObject);
        const CPoint pointer = point;
        if (CPage* page = PageFromPoint(point, false))
            point =
                PageToClientPoint(*page, SnapToGrid(*page, ClientToPagePoint(*page, point), SnapMode::DraggedFrame));
        if (IsKeyDown(VK_SHIFT))
        {
            if (std::abs(point.y - g_ptLastPress.y) < std::abs(point.x - g_ptLastPress.x))
                point.y = g_ptLastPress.y;
            else
                point.x = g_ptLastPress.x;
        }
        g_objectDrag.gridOffset = FindGridOffset(*this, *tracker.frame, pointer, point);
        // Only a point that moved is drawn again. A scroll moves the device context's origin, so a pointer held at the
        // edge gives a new logical point with its next message and the view goes on scrolling: there is no last point
        // to forget after a scroll, and the cursor was set above.
        if (point == last)
            continue;
        if (drawn)
            EraseMoveOutline(dc, *tracker.frame);
        ScrollNearEdge(*this, dc, point, step);
        DrawMoveOutline(dc, point, *tracker.frame);
        if (const CPage* page = PageFromPoint(point, false))
            FollowOnRulers(ClientToPagePoint(*page, point));
        drawn = true;
        moved = moved || point != g_ptLastPress;
        last = point;
    }
    if (drawn)
        EraseMoveOutline(dc, *tracker.frame);
    tracker.moved = moved;
    if (moved)
    {
        FinishMove(dc, last, true);
    }
    else if (tracker.clickKind == ClickKind::SelectedBefore)
    {
        DrawObjectTracker(dc, GetSelFrames(), AnchorMarkers::Erase);
        DrawObjectTracker(dc, GetSelFrames(), AnchorMarkers::Draw);
    }
    SetSubMode(ObjectSubMode::None);
    return true;
}

bool CCmdEngine::MoveInlineObject(CDC& dc, CObjectTracker& tracker)
{
    // The anchor cell goes where the drop marker stands, as dragged text does.
    const CSize step(std::max(GetDpiX() / kInlineScrollDivisor, 1), std::max(GetDpiY() / kInlineScrollDivisor, 1));
    CPoint last = tracker.docPoint;
    bool moved = false;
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
        last = point;
        moved = true;
        if (const CPage* page = PageFromPoint(point, false))
            FollowOnRulers(ClientToPagePoint(*page, point));
        CRect inner = GetClientArea();
        inner.DeflateRect(step.cx, step.cy);
        if (inner.PtInRect(point) && FrameUnderClientPoint(point))
        {
            CObjectTracker::SetCursor(IsKeyDown(VK_CONTROL) ? EditorCursor::CopyText : EditorCursor::MoveText);
            ShowDropMarker(point);
            continue;
        }
        CObjectTracker::SetCursor(EditorCursor::Arrow);
        HideDropMarker();
        if (!inner.PtInRect(point))
            ScrollNearEdge(*this, dc, point, step);
    }
    tracker.moved = moved;
    if (moved)
    {
        CObjectTracker::SetCursor(EditorCursor::Arrow);
        DropDraggedText(&dc, IsKeyDown(VK_CONTROL) ? DropEffect::Copy : DropEffect::Move, DragContent::Object);
        HideDropMarker();
        g_DragSourcePos = {};
    }
    else if (tracker.clickKind == ClickKind::SelectedBefore)
    {
        DrawObjectTracker(dc, GetSelFrames(), AnchorMarkers::Erase);
        DrawObjectTracker(dc, GetSelFrames(), AnchorMarkers::Draw);
    }
    SetSubMode(ObjectSubMode::None);
    return true;
}

void CCmdEngine::FinishMove(CDC& dc, CPoint client, bool recordUndo)
{
    CFramePtrList& selection = GetSelFrames();
    CFrame* first = selection.GetHeadFrame();
    CPage* source = first ? first->GetPage() : nullptr;
    CPage* target = PageFromPoint(client, false);
    if (!source || !target)
        return;
    // The press point as the target page would show it.
    const CPoint press =
        target == source ? g_ptLastPress : PageToClientPoint(*target, ClientToPagePoint(*source, g_ptLastPress));
    CRect box = g_objectDrag.selectionBox;
    if (target != source)
        box = PageToClientRect(*target, ClientToPageRect(*source, box));
    const CSize wanted = client - press;
    const CSize offset = ClampOffsetToPage(*target, wanted, box);
    // On the frame's own page the grid is met in twips; an axis that the page edge held back keeps its pixels.
    CSize twips = PixelsToTwips(*this, offset);
    if (const std::optional<CSize> grid = std::exchange(g_objectDrag.gridOffset, std::nullopt);
        grid && target == source)
    {
        if (offset.cx != 0 && offset.cx == wanted.cx)
            twips.cx = grid->cx;
        if (offset.cy != 0 && offset.cy == wanted.cy)
            twips.cy = grid->cy;
    }

    DrawObjectTracker(dc, selection, AnchorMarkers::Erase);
    CUndoManager& undo = GetUndoManager();
    const CUndoGroupScope group(undo);
    const bool records = recordUndo && !g_bProtectUndo;
    if (IsKeyDown(VK_CONTROL))
    {
        DrawObjectTracker(dc, selection, AnchorMarkers::Draw);
        CopyFramesByTwips(*this, *target, twips);
        if (records)
            undo.AddUndo(UndoAction::PlaceObjects, CUndoManager::CaptureSelectedObjects(selection));
        return;
    }
    if (records)
        undo.AddUndo(UndoAction::MoveObjects, CUndoManager::CaptureMove(GetDocument(), selection));
    OffsetFramesByTwips(GetDocument(), *target, selection, twips);
    if (target != source)
        source->Relayout();
}

void CCmdEngine::OffsetSelectedFrames(CPage& page, CFramePtrList& frames, CSize pixels)
{
    OffsetFramesByTwips(GetDocument(), page, frames, PixelsToTwips(*this, pixels));
}

namespace
{
void OffsetFramesByTwips(CTavoWordDoc& doc, CPage& page, CFramePtrList& frames, CSize twips)
{
    const bool reanchors = page.GetFirstLine() && frames.GetCount() <= kMostReanchoredFrames;
    InvalidateFrames(doc, frames);
    bool anchorsMoved = false;
    bool wraps = false;
    for (int index = 0; index < frames.GetCount(); ++index)
    {
        CFrame& frame = *frames.GetAt(index);
        if (!CanMove(frame))
            continue;
        const bool changesPage = frame.GetPage() != &page;
        CLine* oldAnchor = frame.GetAnchorLine();
        frame.DetachAnchor();
        MoveFrame(doc, page, frame, twips.cx, twips.cy);
        const auto leftItsAnchor = [&] {
            const std::optional<CTextPos> newAnchor = frame.FindAnchorPosition(frame.GetPlacement());
            return !newAnchor || newAnchor->line != oldAnchor;
        };
        if (changesPage || (reanchors && leftItsAnchor()))
            anchorsMoved = true;
        frame.AttachAnchor();
        frame.UpdateAnchorOffset();
        wraps = wraps || HasWrapMode(frame);
    }
    if (anchorsMoved)
        RelayoutAroundObjects(doc, frames);
    else if (wraps)
        RelayoutAroundObjects(doc, frames);
    else
        InvalidateFrames(doc, frames);
    doc.MarkModified();
}
} // namespace

void CCmdEngine::OffsetGroupMembers(CPage& page, CFrame& group, CSize twips)
{
    if (CFrameList* members = group.GetMembers())
        MoveGroupMembers(GetDocument(), page, *members, twips.cx, twips.cy);
}

bool CCmdEngine::OffsetObjectFrame(CPage& page, CFrame& table, CSize twips)
{
    if (!table.IsTable())
        return false;
    MoveFrame(GetDocument(), page, table, twips.cx, twips.cy);
    return true;
}

namespace
{
void CopyFramesByTwips(CCmdEngine& engine, CPage& page, CSize twips)
{
    CTavoWordDoc& doc = engine.GetDocument();
    CFramePtrList& selection = engine.GetSelFrames();
    for (int index = 0; index < selection.GetCount(); ++index)
    {
        CFrame& original = *selection.GetAt(index);
        if (!CanMove(original))
            continue;
        CFrame& copy = *doc.GetFloatingFrames().AddByZOrder(CloneFrame(doc, original), kNoZOrder);
        copy.SetOwner(&page);
        MoveFrame(doc, page, copy, twips.cx, twips.cy);
        copy.AttachAnchor();
        copy.UpdateAnchorOffset();
        if (CShape* shape = copy.GetShape(); shape && shape->Is3D())
            shape->Update3D(copy.GetRect());
        selection.Replace(&original, &copy);
    }
    RelayoutAroundObjects(doc, selection);
    if (engine.SelectionHasMarkedFrame())
    {
        RebuildPageWrapList(page);
        page.Relayout();
    }
    InvalidateFrames(doc, selection);
    doc.MarkModified();
}
} // namespace

void CCmdEngine::CopyObjectsByOffset(CPage& page, CSize pixels)
{
    CopyFramesByTwips(*this, page, PixelsToTwips(*this, pixels));
}

void CCmdEngine::NudgeObjects(UINT key, UINT repeatCount)
{
    CTavoWordDoc& doc = GetDocument();
    CFramePtrList& selection = GetSelFrames();
    CUndoManager& undo = GetUndoManager();
    if (selection.IsEmpty())
    {
        ScrollByArrowKey(key);
        return;
    }
    if (key == VK_DELETE)
    {
        if (!(GetKeyState(VK_LBUTTON) < 0))
            DeleteForward(static_cast<int>(repeatCount));
        return;
    }
    // A locked document keeps its objects where they are, against the keys as against the mouse.
    CFrame* first = selection.GetHeadFrame();
    if (doc.IsEditLocked() || !first || first->IsInline() || !first->GetPage())
        return;
    CSize pixels;
    switch (key)
    {
    case VK_LEFT: pixels = {-1, 0}; break;
    case VK_UP: pixels = {0, -1}; break;
    case VK_RIGHT: pixels = {1, 0}; break;
    case VK_DOWN: pixels = {0, 1}; break;
    default: return;
    }
    ComputeSelectionBounds(selection, first);
    pixels = ClampOffsetToPage(*first->GetPage(), pixels, g_objectDrag.selectionBox);
    if (pixels == CSize())
        return;
    InvalidateFrames(doc, selection);
    // A run of nudges is one undo step, which puts the objects back where the run began.
    if (!g_bProtectUndo)
        undo.AddMergedUndo(UndoAction::MoveObjects, CUndoManager::CaptureMove(doc, selection));
    OffsetSelectedFrames(*first->GetPage(), selection, pixels);
}

void CCmdEngine::ScrollByArrowKey(UINT key)
{
    CTavoView* view = GetView();
    if (!view)
        return;
    const CSize inch(GetDpiX(), GetDpiY());
    const int across = view->GetScrollPos(SB_HORZ);
    const int down = view->GetScrollPos(SB_VERT);
    const int page = ChooseCurrentPage(false).value_or(1);
    // At the left or right end of the bar the arrows turn the page instead.
    switch (key)
    {
    case VK_LEFT:
        if (across == 0)
            GoToPage(page - 1);
        else
            view->OnScrollBy({-inch.cx, 0});
        break;
    case VK_UP:
        if (down != 0)
            view->OnScrollBy({0, -inch.cy});
        break;
    case VK_RIGHT:
        if (across >= view->GetScrollLimit(SB_HORZ))
            GoToPage(page + 1);
        else
            view->OnScrollBy({inch.cx, 0});
        break;
    case VK_DOWN:
        if (down < view->GetScrollLimit(SB_VERT))
            view->OnScrollBy({0, inch.cy});
        break;
    default: break;
    }
}

void CCmdEngine::SetWrapStyle(WrapMode wrap, bool behindText)
{
    CTavoWordDoc& doc = GetDocument();
    CFramePtrList& selection = GetSelFrames();
    if (selection.IsEmpty())
    {
        doc.GetFlags().SetField(DF_OBJECT_WRAP, static_cast<int>(wrap));
        doc.MarkModified();
        return;
    }
    for (int index = 0; index < selection.GetCount(); ++index)
    {
        CFrame& frame = *selection.GetAt(index);
        frame.SetWrapMode(wrap);
        frame.SetFlag(FrameFlag::BehindText, behindText);
    }
    if (CPage* page = selection.GetHeadFrame()->GetPage())
    {
        RebuildPageWrapList(*page);
        page->Relayout();
    }
    doc.MarkModified();
}

bool CCmdEngine::SelectionHasMarkedFrame() const
{
    const CFramePtrList& selection = GetSelFrames();
    for (int index = 0; index < selection.GetCount(); ++index)
    {
        if (HasWrapMode(*selection.GetAt(index)))
            return true;
    }
    return false;
}
