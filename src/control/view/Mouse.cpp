// The mouse on the pages, and the editing modes that it switches between.

#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/geometry/ScopedViewDC.h"
#include "framework/core/ScopeGuard.h"
#include "model/format/QuickStyle.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "resources/ids/CommandIds.h"
#include "tables/TableEditor.h"
#include "ui/bars/RulerBar.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{
constexpr int kMagnifierStep = 30; // percent
constexpr int kMinMagnifierZoom = 40;
constexpr int kMaxMagnifierZoom = 400;

ToolMode g_nLastDrawTool = ToolMode::Rectangle;

bool DrawsTables(ObjectSubMode mode)
{
    return mode == ObjectSubMode::TablePen || mode == ObjectSubMode::TableEraser;
}

bool IsTextOrTableZone(HitZone zone)
{
    return zone >= HitZone::Text && zone <= HitZone::TableRowBorder;
}

// For a press whose handler runs until the button is released.
void TrackWithCapture(CWindow view, const std::function<void()>& track)
{
    const CScopedValue captured(g_bMouseCaptured, true);
    view.SetCapture();
    const CScopeGuard release([] { ReleaseCapture(); });
    track();
}
} // namespace

void CTavoView::SwitchTool(ToolMode tool)
{
    if (m_pEngine->IsTextMode() && tool != ToolMode::Text)
        m_pEngine->LeaveTextMode();
    m_pEngine->SetToolMode(tool);
    m_pEngine->ClearSelection();
    m_pEngine->SetSubMode(ObjectSubMode::None);
}

void CTavoView::EnterObjectMode()
{
    SwitchTool(ToolMode::SelectObjects);
    CObjectTracker::SetCursor(EditorCursor::Arrow);
}

void CTavoView::EnterTextMode(ShowCaretMode showCaret)
{
    SwitchTool(ToolMode::Text);
    CObjectTracker::SetCursor(EditorCursor::IBeam);
    if (showCaret == ShowCaretMode::Yes)
        GetCaret().Reactivate();
}

void CTavoView::SelectTextBoxTool()
{
    if (m_pWordDoc->IsEditLocked())
        return;
    if (m_pEngine->GetToolMode() == ToolMode::TextBox)
    {
        EnterTextMode(ShowCaretMode::Yes);
        return;
    }
    SwitchTool(ToolMode::TextBox);
    CObjectTracker::SetCursor(EditorCursor::DrawTextBox);
}

void CTavoView::SelectDrawTool(std::optional<ToolMode> tool, std::optional<int> shape)
{
    if (m_pWordDoc->IsEditLocked())
        return;
    g_nLastDrawTool = tool.value_or(g_nLastDrawTool);
    if (shape)
        m_pEngine->SetToolShape(*shape);
    SwitchTool(g_nLastDrawTool);
    CObjectTracker::SetCursor(EditorCursor::DrawRectangle);
}

bool CTavoView::IsStickyObjectMode() const
{
    return m_bStickyMode && m_pEngine->IsObjectMode();
}

void CTavoView::OnEscape()
{
    EndQuickStyle();
    const bool endedSomething = EndSelectionForEscape();
    if (m_bPreview)
    {
        if (!endedSomething)
            OnFilePrintPreview();
    }
    else if (m_pEngine->IsObjectMode())
    {
        m_bStickyMode = false;
        EnterTextMode(ShowCaretMode::Yes);
    }
    else if (!m_pEngine->IsTextMode())
    {
        EnterObjectMode();
    }
}

bool CTavoView::EndSelectionForEscape()
{
    CCaret& caret = GetCaret();
    if (CFramePtrList& selected = m_pWordDoc->GetSelectedFrames(); !selected.IsEmpty())
    {
        if (const CScopedViewDC dc{*m_pEngine})
            m_pEngine->DrawObjectTracker(*dc, selected, AnchorMarkers::Erase);
        selected.RemoveAll();
    }
    else if (CTableEditor& tables = m_pEngine->GetTableEditor(); tables.IsCellSelectionMode())
    {
        tables.OnKeyDown(VK_ESCAPE);
    }
    else if (caret.IsSelection())
    {
        caret.HideSelection();
        caret.SetMode(CaretMode::Caret);
        caret.Show();
    }
    else
    {
        // Escape leaves a note for its reference, and a header or footer for the body of its page: a person in a
        // header has no other key to get back to the text, as a note's Escape goes back to its reference. In the
        // preview Escape closes the preview first, header or not.
        return caret.IsInsertionPoint() &&
               (m_pEngine->GoToNoteFromCaret() || (!m_bPreview && m_pEngine->LeaveHeaderFooter()));
    }
    return true;
}

void CTavoView::FeedTracker(UINT message, UINT flags, CPoint point)
{
    if (message != WM_LBUTTONUP)
        g_tracker.Reset();
    g_tracker.message = message;
    g_tracker.keyFlags = flags;
    g_tracker.clientPoint = point;
    g_tracker.docPoint = DeviceToDocPoint(point);
}

void CTavoView::HitTestTracker()
{
    m_pEngine->HitTest(g_tracker);
    g_tracker.UpdateCursor(m_pEngine->GetSubMode(), m_pEngine->GetToolMode());
}

void CTavoView::SendTextMouse()
{
    if (const CScopedViewDC dc{*m_pEngine})
        m_pEngine->OnTextMouse(*dc, g_tracker.clickState, g_tracker.docPoint, g_tracker.keyFlags);
}

void CTavoView::OnLButtonDown(UINT flags, CPoint point)
{
    if (g_bRedrawSuspended)
        return;
    m_bLeftPressed = true;
    if (std::exchange(g_pLastClickedView, this) != this)
        UpdateScrollBars();
    g_bInputBusy = true;
    const CScopeGuard done([] { g_bInputBusy = false; });

    // While the caret still stands behind what is being composed. A Korean syllable is ended too: the one being
    // composed already stands in the text, and a composition that went on after the caret moved would take back
    // cells from the new place, not the syllable's own.
    CompleteComposition();
    FeedTracker(WM_LBUTTONDOWN, flags, point);
    HitTestTracker();
    m_pEngine->RememberPage(g_tracker.page ? g_tracker.page->GetNumber() : 0);
    if (IsMagnifying() && g_tracker.zone == HitZone::Preview)
    {
        MagnifyAt(g_tracker.docPoint);
        return;
    }

    SwitchModeForClick();
    if (m_pEngine->IsObjectMode())
    {
        TrackWithCapture(this, [this] { m_pEngine->ObjectModePress(g_tracker); });
    }
    else if (m_pEngine->IsTextMode())
    {
        SetCapture();
        g_tracker.TrackButton(true);
        // A press soon after a double click, where it was, is the third click of a series and selects the paragraph
        // (see OnTextTripleClick); passed on as an ordinary press it would drop the word that the double click chose.
        const bool third = IsThirdClick(point);
        m_lastDoubleClick.reset();
        if (!third)
            SendTextMouse();
        else if (const CScopedViewDC dc{*m_pEngine})
            m_pEngine->OnTextTripleClick(*dc, g_tracker.docPoint);
        g_bMouseCaptured = HasCapture();
    }
    else
    {
        PressWithDrawingTool();
    }
}

bool CTavoView::IsThirdClick(CPoint point) const
{
    if (!m_lastDoubleClick)
        return false;
    // The clock wraps; the difference does not.
    const DWORD elapsed = static_cast<DWORD>(GetMessageTime()) - static_cast<DWORD>(m_lastDoubleClick->time);
    const CSize reach(GetSystemMetrics(SM_CXDOUBLECLK) / 2, GetSystemMetrics(SM_CYDOUBLECLK) / 2);
    const CSize moved = point - m_lastDoubleClick->point;
    return elapsed <= GetDoubleClickTime() && std::abs(moved.cx) <= reach.cx && std::abs(moved.cy) <= reach.cy;
}

void CTavoView::PressWithDrawingTool()
{
    TrackWithCapture(this, [this] { m_pEngine->DrawingToolPress(g_tracker); });
    if (m_pEngine->GetToolMode() < ToolMode::Line || m_bStickyMode)
        return;

    CFramePtrList& selected = m_pWordDoc->GetSelectedFrames();
    CFrame* drawn = selected.GetHeadFrame();
    EnterObjectMode();
    selected.AddTail(drawn);
    if (const CScopedViewDC dc{*m_pEngine}; dc && drawn)
        m_pEngine->DrawObjectTracker(*dc, selected, AnchorMarkers::Draw);
}

void CTavoView::SwitchModeForClick()
{
    GetCaret().ForgetPageKeyPoint();
    const ObjectSubMode subMode = m_pEngine->GetSubMode();
    const HitZone zone = g_tracker.zone;
    if (m_bStickyMode || DrawsTables(subMode) || (subMode == ObjectSubMode::Magnifier && !IsTextZone(zone)))
        return;

    const bool onLinkedObject =
        zone == HitZone::Hyperlink && g_tracker.frame && g_tracker.frame->HasFlag(FrameFlag::Hyperlink);
    if (m_pEngine->IsObjectMode() && IsTextOrTableZone(zone))
        EnterTextMode(ShowCaretMode::No);
    else if (m_pEngine->IsTextMode() && (zone == HitZone::None || IsObjectZone(zone) || onLinkedObject))
        EnterObjectMode();
    else if (m_pEngine->IsObjectMode() && onLinkedObject)
        EnterObjectMode();
}

void CTavoView::MagnifyAt(CPoint point)
{
    const int zoom = m_nZoom + kMagnifierStep;
    if (zoom > kMaxMagnifierZoom)
    {
        SetZoomMode(ZoomMode::WholePage);
        return;
    }
    // The place under the click, measured at the zoom it was seen at, comes to the middle of the window. Moving the
    // origin by the click's distance from the middle measured at the new zoom would leave that place off the middle,
    // the further the larger the step, and a second click on it would not find it where it was shown.
    const CPoint clicked =
        m_pEngine->GetPaintOrigin() + CSize(m_pEngine->PixelsToTwipsX(point.x), m_pEngine->PixelsToTwipsY(point.y));
    ZoomMagnifier(zoom, clicked);
}

// The fit mode is put aside meanwhile, or a scroll bar that comes or goes would bring the fitted zoom back.
void CTavoView::ZoomMagnifier(int zoom, std::optional<CPoint> centre)
{
    CViewOptions& options = m_pEngine->GetViewOptions();
    const CScopeGuard restoreFit([&options, fit = options.GetZoomFit()] { options.SetZoomFit(fit); });
    options.SetZoomFit(ZoomFitMode::Fixed);
    SetZoom(zoom, m_nBaseZoom);
    if (centre)
        CentreOn(*centre);
    UpdateScrollBars();
}

void CTavoView::OnMouseMove(UINT flags, CPoint point)
{
    if (g_bRedrawSuspended)
        return;

    if (!(flags & MK_MBUTTON))
    {
        FeedTracker(WM_MOUSEMOVE, flags, point);
        g_tracker.TrackButton(flags & MK_LBUTTON);
        if (!g_bMouseCaptured)
            HitTestTracker();
        else if (m_pEngine->IsTextMode())
            SendTextMouse();
    }
    else if (flags & MK_CONTROL)
    {
        const CPoint onScreen = ClientToScreen(point);
        OnScrollBy(std::exchange(m_ptPanAnchor, onScreen) - onScreen);
    }

    MoveRulerMarks(g_tracker.pagePoint);
}

void CTavoView::MoveRulerMarks(CPoint pagePoint) const
{
    for (CRulerBar* ruler : {m_pHorzRuler, m_pVertRuler})
    {
        if (ruler && ruler->IsVisible())
            ruler->MoveTrackingMark(pagePoint);
    }
}

void CTavoView::OnLButtonUp(UINT flags, CPoint point)
{
    if (g_bRedrawSuspended)
        return;
    CView::OnLButtonUp(flags, point);
    // A release whose press went elsewhere, such as to the button of a dialog that closed on it, is no click here.
    if (!std::exchange(m_bLeftPressed, false))
        return;
    FeedTracker(WM_LBUTTONUP, flags, point);
    g_tracker.TrackButton(false);
    if (m_pEngine->IsTextMode())
        SendTextMouse();
    if (HasCapture())
        ReleaseCapture();
    g_bMouseCaptured = false;
    g_bInputBusy = false;

    CCaret& caret = GetCaret();
    caret.OrderSelection();
    if (const CFrame* frame = caret.IsInsertionPoint() ? caret.GetFrame() : nullptr)
        m_pControl->FireFrameClick(frame->GetId(), CString(frame->GetName()));
}

// Without the release that ends a drag, the keyboard would stay shut out.
void CTavoView::OnCaptureChanged(CWindow next)
{
    if (next.GetSafeHwnd() != GetSafeHwnd())
        g_bMouseCaptured = false;
}

void CTavoView::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (g_bRedrawSuspended)
        return;
    m_bLeftPressed = true;
    if (IsMagnifying())
        return;

    m_lastDoubleClick.reset();
    if (m_pEngine->IsTextMode())
    {
        if (const CScopedViewDC dc{*m_pEngine})
            m_pEngine->OnTextDoubleClick(*dc, DeviceToDocPoint(point), flags & MK_SHIFT);
        if (GetCaret().IsSelection())
            m_lastDoubleClick = DoubleClick{GetMessageTime(), point};
    }
    else if (m_pEngine->IsObjectMode() && DrawsTables(m_pEngine->GetSubMode()))
    {
        EnterTextMode(ShowCaretMode::No);
        OnLButtonDown(flags, point);
    }
    else if (m_pEngine->IsObjectMode() && !m_pWordDoc->IsEditLocked())
    {
        EditSelectedObject();
    }
}

void CTavoView::EditSelectedObject()
{
    CFrame* frame = m_pWordDoc->GetSelectedFrames().GetHeadFrame();
    if (!frame)
        return;
    if (frame->Is(CFrameType::HtmlTag))
        frame->EditFormControl();
    else if (frame->IsGroup() || frame->IsTextBox() || frame->IsFigure() || frame->IsTable())
        RouteCommand(ID_OBJECT_MODIFY);
}

void CTavoView::OnRButtonDown(UINT flags, CPoint point)
{
    g_bInputBusy = true;
    if (g_bRedrawSuspended)
        return;
    // A right press moves the caret and opens a menu whose commands change the text, so a composition ends here as
    // it does on a left press.
    CompleteComposition();
    if (!IsMagnifying())
    {
        EndQuickStyle();
        return;
    }
    FeedTracker(WM_LBUTTONDOWN, flags, point);
    HitTestTracker();
    if (g_tracker.zone == HitZone::Preview && m_nZoom - kMagnifierStep >= kMinMagnifierZoom)
        ZoomMagnifier(m_nZoom - kMagnifierStep, std::nullopt);
}

void CTavoView::OnRButtonUp(UINT flags, CPoint point)
{
    if (!g_bRedrawSuspended && GetCaret().IsInsertionPoint())
    {
        const CPoint client = DeviceToDocPoint(point);
        if (CFrame* frame = m_pEngine->FrameUnderClientPoint(client); frame && frame->HasTextLines())
            GetCaret().MoveToPoint(frame, client, true);
    }
    CView::OnRButtonUp(flags, point);
    g_bInputBusy = false;
}

void CTavoView::OnMButtonDown(UINT flags, CPoint point)
{
    m_ptPanAnchor = ClientToScreen(point);
    CView::OnMButtonDown(flags, point);
}
