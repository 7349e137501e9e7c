// The life of the view, and the way of messages and commands into it.

#include "control/view/TavoView.h"

#include "control/CurrentDocScope.h"
#include "control/EditorModule.h"
#include "control/TavoXCtrl.h"
#include "document/EditorOptions.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/ScopeGuard.h"
#include "layout/render/ViewBuffer.h"
#include "model/CurrentDocument.h"
#include "model/frame/Frame.h"
#include "model/page/PageArray.h"
#include "resources/ids/CommandIds.h"
#include "ui/bars/MenuBar.h"
#include "ui/bars/RulerBar.h"
#include "ui/bars/ToolBars.h"
#include "ui/frame/MainFrame.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{
// Fitting the zoom can make a scroll bar come or go, which sizes the view again; that need not ever settle.
constexpr int kMaxSizingDepth = 3;

// The messages whose handling may fire events, in which the host may close the control.
bool IsUserInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_IME_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_COMMAND || message == WM_HSCROLL ||
           message == WM_VSCROLL || message == WM_CONTEXTMENU;
}
} // namespace

CTavoView::CTavoView() : m_pControl(GetEditorModule().GetCreatingControl()), m_buffer(std::make_unique<CViewBuffer>())
{
    if (m_pControl)
    {
        m_pWordDoc = m_pControl->GetDocument();
        m_pFrame = m_pControl->GetFrame();
        m_pEngine = &m_pWordDoc->GetEngine();
        m_pControl->SetView(this);
        m_pWordDoc->SetView(this);
        m_pFrame->SetView(this);
        m_pEngine->SetView(this);
    }
    RefreshImeLanguage();
}

CTavoView::~CTavoView()
{
    if (g_pLastClickedView == this)
        g_pLastClickedView = nullptr;
    if (m_pWordDoc)
    {
        m_pWordDoc->SetView(nullptr);
        m_pEngine->SetView(nullptr);
    }
}

CCaret& CTavoView::GetCaret() const
{
    return m_pWordDoc->GetCaret();
}

bool CTavoView::HasViewOption(ViewOption option) const
{
    return m_pEngine->GetViewOptions().IsOn(option);
}

// Only a view inside a control gets a window, so the handlers of its messages can rely on the objects around it.
int CTavoView::OnCreate(CREATESTRUCTW& create)
{
    if (!m_pControl || CView::OnCreate(create) == -1)
        return -1;
    if (m_pWordDoc->GetCustomerCode() == CustomerCode::Edition6)
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    RefreshImeLanguage();
    return 0;
}

void CTavoView::OnInitialUpdate()
{
    // Preparing a device context hands the view's zoom to the engine, so the engine's is taken first.
    StoreZoom(m_pEngine->GetZoom(), m_pEngine->GetZoom());
    CView::OnInitialUpdate();
    MakeScrollBarsFlat();
    if (CPageArray& pages = m_pWordDoc->GetActivePages(); pages.GetCount() != m_pEngine->GetPagePosCount())
        pages.Renumber();
    if (m_bPreview)
        m_pEngine->GetViewOptions().SetZoomFit(ZoomFitMode::WholePage);
    m_bStickyMode = false;
    RefreshZoomAndScrollBars(FreshView::Yes);

    m_pFrame->GetFormatBar().GetStyleCombo().FillFromDocument(*m_pWordDoc);
    PlaceRulers();
    m_pFrame->RecalcLayout();
}

// No private message is swallowed here before the message map sees it: nothing in the control or its framework sends
// the view one, and default handling leaves an unknown message alone.
LRESULT CTavoView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // These make the document current for good.
    if (!m_pControl || message == WM_MOUSEACTIVATE || message == WM_SETFOCUS)
        return CView::WindowProc(message, wParam, lParam);

    std::optional<COleControl::CCallScope> call;
    if (IsUserInput(message))
        call.emplace(*m_pControl);
    std::optional<CCurrentDocScope> current;
    if (g_pCurrentDoc != m_pWordDoc)
        current.emplace(m_pWordDoc);
    // The control outlives a view that the input closes.
    CTavoXCtrl& control = *m_pControl;
    const LRESULT result = HandleImeMessage(message, wParam, lParam) ? 0 : CView::WindowProc(message, wParam, lParam);
    if (call)
        control.ReportCaretPosition();
    return result;
}

bool CTavoView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A key that sends a command has set the flag as well, and a dialog may get that key's release.
    g_bInputBusy = true;
    const CScopeGuard done([] { g_bInputBusy = false; });
    const bool printsFromPreview = wParam == ID_FILE_PRINT && m_pControl->IsPrintRestorePending();
    if (!printsFromPreview && GetEditorOptions().event.menu)
        m_pControl->FireMenuSelect(static_cast<int>(wParam));
    return !IsWindow() || CView::OnCommand(wParam, lParam);
}

void CTavoView::OnActivateView(bool activate, CView* activatedView, CView* deactivatedView)
{
    if (activate)
    {
        g_pCurrentDoc = m_pWordDoc;
        SetFocus();
    }
    CView::OnActivateView(activate, activatedView, deactivatedView);
}

void CTavoView::OnSetFocus(CWindow previous)
{
    CView::OnSetFocus(previous);
    const CCurrentDocScope current(m_pWordDoc);
    // The caret takes no Hangul-input state from the input method here: nothing in the editor reads such a state. The
    // input method keeps its own conversion mode per window, and Korean text reaches the editor as composition
    // messages whichever mode it is in.
    if (GetCaret().IsInsertionPoint() && m_pEngine->IsTextMode())
        GetCaret().Show();
}

void CTavoView::OnKillFocus(CWindow next)
{
    if (GetCaret().IsInsertionPoint())
        GetCaret().Hide();
    // A menu title chosen by Alt or F10 holds the keys only while the editor has the focus; a focus message is sent to
    // the window, never through the control's key filter, so the title is given up here when the focus leaves the
    // control (choosing the title passes the focus through the control and its frame back to the text).
    if (m_pFrame)
    {
        const HWND control = m_pFrame->GetParent();
        if (next.GetSafeHwnd() != control && !::IsChild(control, next))
            m_pFrame->GetMenuBar().LeaveSelection();
    }
    // The release of a key that is down goes elsewhere.
    if (!g_bMouseCaptured)
        g_bInputBusy = false;
    CView::OnKillFocus(next);
}

void CTavoView::OnTakeFocus()
{
    SetFocus();
}

void CTavoView::OnSize(UINT type, int width, int height)
{
    CView::OnSize(type, width, height);
    if (height == 0 || !m_pEngine || m_sizingDepth >= kMaxSizingDepth)
        return;
    const CScopedValue depth(m_sizingDepth, m_sizingDepth + 1);
    RefreshZoomAndScrollBars();
    if (m_pWordDoc->IsWebLayout())
        m_pEngine->FitWebPageWidth(true);
}

// Over the pages, the mouse handlers choose the cursor.
bool CTavoView::OnSetCursor(CWindow, UINT hitTest, UINT)
{
    if (hitTest == HTHSCROLL || hitTest == HTVSCROLL)
        CObjectTracker::SetCursor(EditorCursor::Arrow);
    return true;
}

void CTavoView::SetRulers(CRulerBar* horizontal, CRulerBar* vertical)
{
    m_pHorzRuler = horizontal;
    m_pVertRuler = vertical;
}

void CTavoView::PlaceRulers()
{
    if (!m_pHorzRuler || !m_pVertRuler)
        return;

    const auto place = [](CRulerBar& ruler, const CRect& rect) {
        ruler.SetWindowPos(HWND_BOTTOM, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE);
        if (rect.IsRectNull())
        {
            ruler.HideRuler();
            return;
        }
        ruler.ShowRuler();
        ruler.UpdateFromView();
    };
    const bool show = HasViewOption(ViewOption::Ruler) && GetParent();
    const CRect view = GetRectInParent();
    const int thickness = CRulerBar::kThickness;
    place(*m_pHorzRuler, show ? CRect(view.left, view.top, view.right, view.top + thickness) : CRect());
    place(*m_pVertRuler,
          show ? CRect(view.left, view.top + thickness - 1, view.left + thickness, view.bottom) : CRect());
}

bool CTavoView::HasEditableCaret() const
{
    const CFrame* frame = GetCaret().GetFrame();
    return !m_pWordDoc->IsEditLocked() && !(frame && frame->IsProtected());
}

void CTavoView::OnUpdateEditableCaret(CCmdUI& command)
{
    command.Enable(HasEditableCaret());
}

void CTavoView::OnUpdateUnlockedPageLayout(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsEditLocked() && !m_pWordDoc->IsWebLayout());
}

void CTavoView::OnUpdateTextCaret(CCmdUI& command)
{
    command.Enable(GetCaret().IsInsertionPoint() && !m_pWordDoc->IsEditLocked());
}

void CTavoView::OnUpdateUnlocked(CCmdUI& command)
{
    command.Enable(!m_pWordDoc->IsEditLocked());
}

void CTavoView::OnUpdateIndentStep(CCmdUI& command)
{
    const CaretMode mode = GetCaret().GetMode();
    command.Enable(!m_pWordDoc->IsEditLocked() && (mode == CaretMode::Caret || mode == CaretMode::Selection));
}
