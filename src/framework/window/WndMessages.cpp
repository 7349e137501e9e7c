// The standard window messages: from their packed arguments to the virtual functions of CWnd, and what those do unless
// they are overridden.

#include "framework/gdi/DC.h"
#include "framework/window/Menu.h"
#include "framework/window/Wnd.h"

namespace
{
CWindow ToWindow(UINT_PTR argument)
{
    return reinterpret_cast<HWND>(argument);
}

template <class Structure>
Structure& ToStructure(LPARAM argument)
{
    return *reinterpret_cast<Structure*>(argument);
}
} // namespace

bool CWnd::DispatchStateMessage(UINT message, WPARAM wParam, LPARAM lParam, std::optional<LRESULT>& result)
{
    switch (message)
    {
    case WM_CREATE: result = OnCreate(ToStructure<CREATESTRUCTW>(lParam)); break;
    case WM_DESTROY: OnDestroy(); break;
    case WM_CLOSE: OnClose(); break;
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_MOVE: OnMove(CPoint::FromLParam(lParam).x, CPoint::FromLParam(lParam).y); break;
    case WM_WINDOWPOSCHANGING: OnWindowPosChanging(ToStructure<WINDOWPOS>(lParam)); break;
    case WM_SHOWWINDOW: OnShowWindow(wParam != 0, static_cast<UINT>(lParam)); break;
    case WM_ENABLE: OnEnable(wParam != 0); break;
    case WM_ACTIVATE: OnActivate(LOWORD(wParam), ToWindow(lParam), HIWORD(wParam) != 0); break;
    case WM_SETFOCUS: OnSetFocus(ToWindow(wParam)); break;
    case WM_KILLFOCUS: OnKillFocus(ToWindow(wParam)); break;
    case WM_CANCELMODE: OnCancelMode(); break;
    case WM_CAPTURECHANGED: OnCaptureChanged(ToWindow(lParam)); break;
    case WM_SYSCOLORCHANGE: OnSysColorChange(); break;
    case WM_TIMER: OnTimer(wParam); break;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); break;
    default: return false;
    }
    return true;
}

bool CWnd::DispatchPaintMessage(UINT message, WPARAM wParam, LPARAM lParam, std::optional<LRESULT>& result)
{
    CDC dc(reinterpret_cast<HDC>(wParam));
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
    {
        result = reinterpret_cast<LRESULT>(OnCtlColor(dc, ToWindow(lParam), message - WM_CTLCOLORMSGBOX));
        return true;
    }
    switch (message)
    {
    case WM_PAINT: OnPaint(); break;
    case WM_ERASEBKGND: result = OnEraseBkgnd(dc); break;
    case WM_NCPAINT: OnNcPaint(); break;
    case WM_NCCALCSIZE: OnNcCalcSize(ToStructure<RECT>(lParam)); break;
    case WM_DRAWITEM:
        OnDrawItem(static_cast<int>(wParam), ToStructure<DRAWITEMSTRUCT>(lParam));
        result = TRUE;
        break;
    case WM_MEASUREITEM:
        OnMeasureItem(static_cast<int>(wParam), ToStructure<MEASUREITEMSTRUCT>(lParam));
        result = TRUE;
        break;
    default: return false;
    }
    return true;
}

bool CWnd::DispatchMouseMessage(UINT message, WPARAM wParam, LPARAM lParam, std::optional<LRESULT>& result)
{
    const UINT flags = LOWORD(wParam);
    const CPoint point = CPoint::FromLParam(lParam);
    switch (message)
    {
    case WM_SETCURSOR: result = OnSetCursor(ToWindow(wParam), point.x, HIWORD(lParam)); break;
    case WM_MOUSEACTIVATE: result = OnMouseActivate(ToWindow(wParam), point.x, HIWORD(lParam)); break;
    case WM_MOUSEMOVE: OnMouseMove(flags, point); break;
    case WM_MOUSELEAVE: OnMouseLeave(); break;
    case WM_MOUSEWHEEL: result = OnMouseWheel(flags, GET_WHEEL_DELTA_WPARAM(wParam), point); break;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, point); break;
    case WM_LBUTTONUP: OnLButtonUp(flags, point); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, point); break;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, point); break;
    case WM_RBUTTONUP: OnRButtonUp(flags, point); break;
    case WM_MBUTTONDOWN: OnMButtonDown(flags, point); break;
    case WM_MBUTTONUP: OnMButtonUp(flags, point); break;
    case WM_CONTEXTMENU: OnContextMenu(ToWindow(wParam), point); break;
    case WM_HSCROLL: OnHScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), ToWindow(lParam)); break;
    case WM_VSCROLL: OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), ToWindow(lParam)); break;
    default: return false;
    }
    return true;
}

bool CWnd::DispatchKeyOrMenuMessage(UINT message, WPARAM wParam, LPARAM lParam, std::optional<LRESULT>& result)
{
    const UINT key = static_cast<UINT>(wParam);
    switch (message)
    {
    case WM_GETDLGCODE: result = OnGetDlgCode(); break;
    case WM_KEYDOWN: OnKeyDown(key, LOWORD(lParam), HIWORD(lParam)); break;
    case WM_KEYUP: OnKeyUp(key, LOWORD(lParam), HIWORD(lParam)); break;
    case WM_CHAR: OnChar(key, LOWORD(lParam), HIWORD(lParam)); break;
    case WM_SYSKEYDOWN: OnSysKeyDown(key, LOWORD(lParam), HIWORD(lParam)); break;
    case WM_INITMENUPOPUP: OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam) != 0); break;
    case WM_MENUSELECT: OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam)); break;
    case WM_ENTERMENULOOP: OnEnterMenuLoop(wParam != 0); break;
    case WM_EXITMENULOOP: OnExitMenuLoop(wParam != 0); break;
    default: return false;
    }
    return true;
}

void CWnd::OnDrawItem(int, DRAWITEMSTRUCT& item)
{
    const bool isMenu = item.CtlType == ODT_MENU;
    if (CMenu* const menu = isMenu ? CMenu::FromHandle(reinterpret_cast<HMENU>(item.hwndItem)) : nullptr)
        menu->DrawItem(item);
    else if (CWnd* const control = isMenu ? nullptr : FromHandle(item.hwndItem))
        control->DrawItem(item);
    else
        Default();
}

void CWnd::OnMeasureItem(int, MEASUREITEMSTRUCT& item)
{
    const bool isMenu = item.CtlType == ODT_MENU;
    if (CMenu* const menu = isMenu ? CMenu::FromOwnerDrawnItem(item.itemID, item.itemData) : nullptr)
        menu->MeasureItem(item);
    else if (CWnd* const control = isMenu ? nullptr : FromHandle(GetDlgItem(item.CtlID)))
        control->MeasureItem(item);
    else
        Default();
}
