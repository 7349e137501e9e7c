#include "framework/docview/FrameWnd.h"

#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "framework/docview/Document.h"
#include "framework/docview/View.h"
#include "framework/window/ControlBar.h"
#include "framework/window/WinApp.h"
#include "resources/ids/FrameworkIds.h"

namespace
{
// The flags with which WM_MENUSELECT says that the menu has closed.
constexpr UINT kMenuClosed = 0xFFFF;

// Shows the state of a command on a menu item.
class CMenuItemUI : public CCmdUI
{
public:
    CMenuItemUI(HMENU menu, int position) : CCmdUI(GetMenuItemID(menu, position)), m_menu(menu), m_position(position) {}

    HMENU GetMenu() const override { return m_menu; }

    void Enable(bool enable) override
    {
        CCmdUI::Enable(enable);
        EnableMenuItem(m_menu, m_position, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    }

    void SetCheck(int state) override
    {
        CCmdUI::SetCheck(state);
        CheckMenuItem(m_menu, m_position, MF_BYPOSITION | (state == BST_UNCHECKED ? MF_UNCHECKED : MF_CHECKED));
    }

    void SetRadio(bool on) override
    {
        SetCheck(on);
        MENUITEMINFOW item{.cbSize = sizeof item, .fMask = MIIM_FTYPE};
        GetMenuItemInfoW(m_menu, m_position, TRUE, &item);
        item.fType |= MFT_RADIOCHECK;
        SetMenuItemInfoW(m_menu, m_position, TRUE, &item);
    }

    void SetText(const CString& text) override
    {
        MENUITEMINFOW item{
            .cbSize = sizeof item, .fMask = MIIM_STRING, .dwTypeData = const_cast<wchar_t*>(text.c_str())};
        SetMenuItemInfoW(m_menu, m_position, TRUE, &item);
    }

private:
    HMENU m_menu;
    int m_position;
};
} // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnMessageString)
    ON_MESSAGE(WM_RECALCPARENT, RecalcLayout)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INDICATOR_CAPS, ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    DestroyWindow();
}

bool CFrameWnd::LoadFrame(const CString& title, CDocument& document, std::unique_ptr<CView> (*makeView)())
{
    const CScopedValue whileCreating(m_makeView, [&] {
        std::unique_ptr<CView> view = makeView();
        document.AddView(*view);
        return view;
    });
    const CRect anywhere(CPoint(), CSize(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2));
    return CreateEx(0, nullptr, title.c_str(), WS_OVERLAPPEDWINDOW, anywhere, nullptr);
}

int CFrameWnd::OnCreate(CREATESTRUCTW& create)
{
    if (CWnd::OnCreate(create) == -1 || !OnCreateClient())
        return -1;
    RecalcLayout();
    return 0;
}

bool CFrameWnd::OnCreateClient()
{
    if (!m_makeView)
        return true;
    m_view = m_makeView();
    const CString className = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadStandardCursor(IDC_ARROW),
                                                  GetSysColorBrush(COLOR_WINDOW));
    return m_view->CreateEx(WS_EX_CLIENTEDGE, className.c_str(), nullptr, WS_CHILD | WS_VISIBLE, {}, this,
                            AFX_IDW_PANE_FIRST);
}

void CFrameWnd::InitialUpdateFrame()
{
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, true);
    if (CView* view = GetActiveView())
        view->OnActivateView(true, view, view);
    OnSetMessageString(kIdleMessage, nullptr);
}

CView* CFrameWnd::GetActiveView() const
{
    return m_view && m_view->GetSafeHwnd() ? m_view.get() : nullptr;
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    const CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

bool CFrameWnd::OnCmdMsg(RoutedMessage& message)
{
    CView* view = GetActiveView();
    return (view && view->OnCmdMsg(message)) || CWnd::OnCmdMsg(message) || AfxGetApp().OnCmdMsg(message);
}

void CFrameWnd::RecalcLayout()
{
    if (m_inRecalcLayout || !GetSafeHwnd())
        return;
    const CScopedValue inRecalcLayout(m_inRecalcLayout, true);
    RepositionBars(AFX_IDW_PANE_FIRST);
}

void CFrameWnd::ShowControlBar(CControlBar& bar, bool show)
{
    bar.ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

CString CFrameWnd::GetMessageString(UINT id) const
{
    const CString text = LoadText(id == kIdleMessage ? AFX_IDS_IDLEMESSAGE : id);
    return text.Contains(L'\n') ? text.Left(text.Find(L'\n')) : text;
}

void CFrameWnd::OnSetMessageString(UINT id, const wchar_t* text)
{
    if (const CWindow messageBar = GetDlgItem(AFX_IDW_STATUS_BAR))
        messageBar.SetWindowText(id == 0 ? CString(text) : GetMessageString(id));
}

void CFrameWnd::OnMessageString(WPARAM id, LPARAM text)
{
    OnSetMessageString(static_cast<UINT>(id), reinterpret_cast<const wchar_t*>(text));
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI& ui)
{
    const int key = ui.GetID() == ID_INDICATOR_CAPS  ? VK_CAPITAL
                    : ui.GetID() == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                     : VK_SCROLL;
    constexpr int kToggled = 1;
    ui.Enable(GetKeyState(key) & kToggled);
}

void CFrameWnd::OnClose()
{
    CDocument* document = GetActiveDocument();
    if (!document)
        DestroyWindow();
    else if (document->SaveModified())
        document->OnCloseDocument();
}

void CFrameWnd::OnSize(UINT type, int width, int height)
{
    CWnd::OnSize(type, width, height);
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWindow previous)
{
    if (const CView* view = GetActiveView())
        view->SetFocus();
    else
        CWnd::OnSetFocus(previous);
}

bool CFrameWnd::OnEraseBkgnd(CDC& dc)
{
    return GetActiveView() || CWnd::OnEraseBkgnd(dc);
}

void CFrameWnd::OnInitMenuPopup(HMENU menu, int, bool systemMenu)
{
    if (systemMenu)
        return;
    // A handler may add or remove items.
    for (int position = 0; position < GetMenuItemCount(menu); ++position)
    {
        CMenuItemUI item(menu, position);
        if (item.GetID() != ID_SEPARATOR && !GetSubMenu(menu, position))
            item.DoUpdate(*this, true);
    }
}

void CFrameWnd::OnMenuSelect(UINT id, UINT flags, HMENU)
{
    if (flags == kMenuClosed)
        OnSetMessageString(kIdleMessage, nullptr);
    else
        OnSetMessageString(flags & (MF_POPUP | MF_SEPARATOR | MF_SYSMENU) ? 0 : id, nullptr);
}
