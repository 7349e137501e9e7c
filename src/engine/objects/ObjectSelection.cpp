#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/EditState.h"
#include "engine/caret/Caret.h"
#include "engine/geometry/ScopedViewDC.h"
#include "engine/objects/HitZone.h"
#include "engine/objects/ObjectDragState.h"
#include "framework/gdi/DC.h"
#include "layout/edit/LineEdit.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/SplitTables.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{
bool IsSelected(const CFramePtrList& selection, const CFrame* frame)
{
    for (int index = 0; index < selection.GetCount(); ++index)
    {
        if (selection.GetAt(index) == frame)
            return true;
    }
    return false;
}

void EraseAndEmpty(CCmdEngine& engine, CDC& dc)
{
    CFramePtrList& selection = engine.GetSelFrames();
    if (selection.IsEmpty())
        return;
    engine.DrawObjectTracker(dc, selection, AnchorMarkers::Erase);
    selection.RemoveAll();
}

// The frames of the page that lie wholly inside the rectangle, in z-order.
std::vector<CFrame*> CollectFramesInside(CTavoWordDoc& doc, const CPage& page, const CRect& rect)
{
    std::vector<CFrame*> frames;
    for (CFrame& frame : doc.GetFloatingFrames())
    {
        if (frame.GetPage() == &page && !frame.IsInline() && frame.IsInsideRect(rect))
            frames.push_back(&frame);
    }
    return frames;
}
} // namespace

bool CCmdEngine::ObjectModePress(CObjectTracker& tracker)
{
    if (!IsObjectMode() || !tracker.page)
        return false;
    CTavoWordDoc& doc = GetDocument();
    g_ptLastPress = tracker.docPoint;
    RememberPage(tracker.page->GetNumber());
    const CScopedViewDC viewDC(*this);
    if (!viewDC)
        return false;
    CDC& dc = *viewDC;
    CCaret& caret = GetCaret();
    CFramePtrList& selection = GetSelFrames();

    if (const CFrame* first = selection.GetHeadFrame(); first && first->GetPage() != tracker.page)
    {
        const bool wasInline = first->IsInline();
        EraseAndEmpty(*this, dc);
        if (wasInline)
            caret.SetMode(CaretMode::None);
    }
    g_DragSourcePos = {};
    if (tracker.zone == HitZone::None)
    {
        if (caret.GetMode() == CaretMode::Object)
            EraseAndEmpty(*this, dc);
        caret.SetMode(CaretMode::None);
    }

    const ObjectSubMode subMode = GetSubMode();
    if (!(doc.IsEditLocked() && subMode != ObjectSubMode::None))
    {
        switch (subMode)
        {
        case ObjectSubMode::Reshape:
            if (tracker.zone == HitZone::None)
            {
                EraseAndEmpty(*this, dc);
                // The previous sub-mode is what a preview returns to; ending reshape with a click is no change of
                // tool, so it is left as it was.
                bReshape = ObjectSubMode::None;
                return false;
            }
            if (IsSelected(selection, tracker.frame) && tracker.zone == HitZone::FloatingObject)
            {
                tracker.clickKind = ClickKind::SelectedBefore;
                return MoveObjects(dc, tracker);
            }
            if (tracker.zone == HitZone::Vertex)
                return DragVertex(dc, tracker);
            break;
        case ObjectSubMode::None:
            if (tracker.zone == HitZone::Hyperlink && tracker.frame && tracker.frame->HasFlag(FrameFlag::Hyperlink))
            {
                EraseAndEmpty(*this, dc);
                FollowFrameLink(*tracker.frame);
                return true;
            }
            if (IsHandle(tracker.zone) && tracker.handle > 1)
                return ResizeObject(dc, tracker);
            break;
        case ObjectSubMode::TablePen:
        case ObjectSubMode::TableEraser: return TrackTablePen(dc, tracker);
        case ObjectSubMode::Magnifier: break;
        }
    }
    return SelectObjects(dc, tracker);
}

bool CCmdEngine::SelectObjects(CDC& dc, CObjectTracker& tracker)
{
    if (!IsObjectMode() || !tracker.page)
        return false;
    CTavoWordDoc& doc = GetDocument();
    CCaret& caret = GetCaret();
    CFramePtrList& selection = GetSelFrames();
    const bool shift = (tracker.keyFlags & MK_SHIFT) != 0;

    if (IsObjectZone(tracker.zone) && tracker.frame)
    {
        CFrame& frame = *tracker.frame;
        if (IsSelected(selection, &frame))
        {
            if (!shift)
            {
                tracker.clickKind = ClickKind::SelectedBefore;
                return MoveObjects(dc, tracker);
            }
            DrawObjectTracker(dc, selection, AnchorMarkers::Erase);
            selection.Remove(&frame);
            if (!frame.IsInline())
                DrawObjectTracker(dc, selection, AnchorMarkers::Draw);
            return true;
        }

        caret.SetMode(CaretMode::None);
        DrawObjectTracker(dc, selection, AnchorMarkers::Erase);
        if (frame.IsInline())
        {
            selection.RemoveAll();
            const std::optional<CTextPos> anchor = FindAnchorCellOfFrame(doc, *tracker.page, frame.GetId());
            if (!anchor)
                return false;
            if (frame.IsTable() && (IsBetweenAnchorCells(doc, *anchor->line, anchor->offset) ||
                                    IsBetweenAnchorCells(doc, *anchor->line, anchor->offset + 1)))
                return false;
            caret.MoveTo(*anchor, CaretMode::Object, CaretSync::All);
        }
        else if (!shift || (selection.GetHeadFrame() && selection.GetHeadFrame()->IsInline()))
        {
            selection.RemoveAll();
        }
        selection.AddTail(&frame);

        bReshape = ObjectSubMode::None; // the previous sub-mode stays, as above
        const bool loneLine = selection.GetCount() == 1 && frame.Is(CFrameType::Line);
        tracker.clickKind = loneLine ? ClickKind::SelectedBefore : ClickKind::NewlySelected;
        DrawObjectTracker(dc, selection, AnchorMarkers::Draw);
        if (!loneLine && shift && selection.GetCount() > 1)
            return true;
        return MoveObjects(dc, tracker);
    }

    // A locked document keeps its objects out of reach of the mouse, as the hit test does for a click. Without any
    // floating object the rectangle is still drawn, as the user drags it, and then selects nothing.
    if (!doc.IsEditLocked() && TrackDragRectangle(dc, tracker) && tracker.points.size() >= 2 &&
        !doc.GetFloatingFrames().IsEmpty())
    {
        const CRect rect = CRect(tracker.points[0], tracker.points[1]).Normalized();
        std::vector<CFrame*> inside = CollectFramesInside(doc, *tracker.page, rect);
        DrawObjectTracker(dc, selection, AnchorMarkers::Erase);
        if (!shift || selection.IsEmpty() || inside.empty())
        {
            if (!shift || !inside.empty())
                selection.RemoveAll();
            for (CFrame* frame : inside)
                selection.AddTail(frame);
        }
        else
        {
            CFramePtrList toggled;
            for (CFrame* frame : inside)
                toggled.AddTail(frame);
            const CFrame* first = selection.GetHeadFrame();
            if (first->IsInline() || inside.front()->IsInline() || first->GetPage() != inside.front()->GetPage())
            {
                selection.RemoveAll();
                for (CFrame* frame : inside)
                    selection.AddTail(frame);
            }
            else
            {
                MergeSelectionInZOrder(selection, toggled);
            }
        }
        DrawObjectTracker(dc, selection, AnchorMarkers::Draw);
        return true;
    }
    EraseAndEmpty(*this, dc);
    return false;
}

void CCmdEngine::MergeSelectionInZOrder(CFramePtrList& selection, CFramePtrList& toggled)
{
    CFramePtrList merged;
    for (CFrame& frame : GetDocument().GetFloatingFrames())
    {
        const bool inSelection = IsSelected(selection, &frame);
        const bool inToggled = IsSelected(toggled, &frame);
        if (inSelection != inToggled)
            merged.AddTail(&frame);
    }
    selection.RemoveAll();
    for (int index = 0; index < merged.GetCount(); ++index)
        selection.AddTail(merged.GetAt(index));
    toggled.RemoveAll();
}
