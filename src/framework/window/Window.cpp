#include "framework/window/Window.h"

#include "framework/core/Numeric.h"
#include "framework/window/Wnd.h"

namespace
{
constexpr int kLongestClassName = 256;

bool ModifyStyleWord(HWND window, int index, DWORD remove, DWORD add, UINT positionFlags)
{
    const DWORD before = GetWindowLongW(window, index);
    const DWORD after = (before & ~remove) | add;
    if (!window || after == before)
        return false;
    SetWindowLongW(window, index, after);
    if (positionFlags)
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | positionFlags);
    return true;
}

// A list made beforehand stays right whatever the windows do to one another meanwhile.
std::vector<HWND> ListDescendants(HWND parent)
{
    std::vector<HWND> windows{parent};
    for (size_t next = 0; next < windows.size(); ++next)
    {
        for (HWND child = GetWindow(windows[next], GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            windows.push_back(child);
    }
    windows.erase(windows.begin());
    return windows;
}

CRect GetWorkArea(HWND window)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

CPoint CenterWithin(CSize size, const CRect& over, const CRect& limits)
{
    const CPoint center = over.CenterPoint();
    return CPoint(std::max(limits.left, std::min(center.x - size.cx / 2, limits.right - size.cx)),
                  std::max(limits.top, std::min(center.y - size.cy / 2, limits.bottom - size.cy)));
}
} // namespace

LRESULT CWindow::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_hWnd ? ::SendMessageW(m_hWnd, message, wParam, lParam) : 0;
}

bool CWindow::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_hWnd && ::PostMessageW(m_hWnd, message, wParam, lParam);
}

void CWindow::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, bool onlyOurs) const
{
    if (!m_hWnd)
        return;
    for (const HWND window : ListDescendants(m_hWnd))
    {
        if (!onlyOurs || CWnd::FromHandle(window))
            ::SendMessageW(window, message, wParam, lParam);
    }
}

LRESULT CWindow::SendNotification(CWindow receiver, UINT code) const
{
    NMHDR header{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), code};
    return receiver.SendMessage(WM_NOTIFY, header.idFrom, &header);
}

bool CWindow::HasClassName(std::wstring_view name) const
{
    wchar_t own[kLongestClassName] = {};
    GetClassNameW(m_hWnd, own, CountOf(own));
    return EqualsNoCase(own, name);
}

bool CWindow::ModifyStyle(DWORD remove, DWORD add, UINT positionFlags) const
{
    return ModifyStyleWord(m_hWnd, GWL_STYLE, remove, add, positionFlags);
}

bool CWindow::ModifyStyleEx(DWORD remove, DWORD add, UINT positionFlags) const
{
    return ModifyStyleWord(m_hWnd, GWL_EXSTYLE, remove, add, positionFlags);
}

void CWindow::DragAcceptFiles(bool accept) const
{
    ::DragAcceptFiles(m_hWnd, accept);
}

void CWindow::TrackMouseLeave() const
{
    TRACKMOUSEEVENT request{sizeof request, TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&request);
}

CString CWindow::GetWindowText() const
{
    CString text;
    const int length = GetWindowTextLength();
    text.ReleaseBuffer(::GetWindowTextW(m_hWnd, text.GetBuffer(length), length + 1));
    return text;
}

void CWindow::SetWindowText(const CString& text) const
{
    ::SetWindowTextW(m_hWnd, text.c_str());
}

void CWindow::SetFont(HFONT font, bool redraw) const
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

CRect CWindow::GetClientRect() const
{
    CRect rect;
    ::GetClientRect(m_hWnd, &rect);
    return rect;
}

CRect CWindow::GetWindowRect() const
{
    CRect rect;
    ::GetWindowRect(m_hWnd, &rect);
    return rect;
}

CRect CWindow::GetRectInParent() const
{
    return CWindow(GetAncestor(m_hWnd, GA_PARENT)).ScreenToClient(GetWindowRect());
}

CPoint CWindow::ClientToScreen(CPoint point) const
{
    ::ClientToScreen(m_hWnd, &point);
    return point;
}

CRect CWindow::ClientToScreen(CRect rect) const
{
    return CRect(ClientToScreen(rect.TopLeft()), ClientToScreen(rect.BottomRight()));
}

CPoint CWindow::ScreenToClient(CPoint point) const
{
    ::ScreenToClient(m_hWnd, &point);
    return point;
}

CRect CWindow::ScreenToClient(CRect rect) const
{
    return CRect(ScreenToClient(rect.TopLeft()), ScreenToClient(rect.BottomRight()));
}

CRect CWindow::CalcWindowRect(CRect client) const
{
    AdjustWindowRectEx(&client, GetStyle(), FALSE, GetExStyle());
    return client;
}

void CWindow::MoveWindow(int x, int y, int width, int height, bool repaint) const
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWindow::MoveWindow(const CRect& rect, bool repaint) const
{
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

bool CWindow::SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags) const
{
    return ::SetWindowPos(m_hWnd, insertAfter, x, y, width, height, flags);
}

void CWindow::CenterWindow(CWindow over) const
{
    const CSize size = GetWindowRect().Size();
    CPoint origin;
    if (GetStyle() & WS_CHILD)
    {
        const CWindow parent = GetParent();
        const CRect limits = parent.GetClientRect();
        origin = CenterWithin(size, over ? parent.ScreenToClient(over.GetWindowRect()) : limits, limits);
    }
    else
    {
        if (!over)
            over = GetWindow(GW_OWNER);
        const CRect limits = GetWorkArea(over ? over : *this);
        origin = CenterWithin(size, over.IsWindowVisible() && !IsIconic(over) ? over.GetWindowRect() : limits, limits);
    }
    SetWindowPos(nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindow::Invalidate(bool erase) const
{
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, erase);
}

void CWindow::InvalidateRect(const RECT& rect, bool erase) const
{
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, &rect, erase);
}

void CWindow::InvalidateRgn(HRGN region, bool erase) const
{
    if (m_hWnd)
        ::InvalidateRgn(m_hWnd, region, erase);
}

void CWindow::Validate() const
{
    if (m_hWnd)
        ValidateRect(m_hWnd, nullptr);
}

void CWindow::UpdateWindow() const
{
    if (m_hWnd)
        ::UpdateWindow(m_hWnd);
}

void CWindow::RedrawWindow(UINT flags) const
{
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, flags);
}

bool CWindow::SetTimer(UINT_PTR id, UINT milliseconds) const
{
    return m_hWnd && ::SetTimer(m_hWnd, id, milliseconds, nullptr);
}

int CWindow::SetScrollPos(int bar, int position, bool redraw) const
{
    return ::SetScrollPos(m_hWnd, bar, position, redraw);
}

SCROLLINFO CWindow::GetScrollInfo(int bar) const
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, bar, &info);
    return info;
}

void CWindow::SetScrollInfo(int bar, SCROLLINFO info, bool redraw) const
{
    info.cbSize = sizeof info;
    ::SetScrollInfo(m_hWnd, bar, &info, redraw);
}

int CWindow::GetScrollLimit(int bar) const
{
    return GetScrollLimitOf(GetScrollInfo(bar));
}

void CWindow::ScrollWindow(int dx, int dy, const RECT* area, const RECT* clip) const
{
    ::ScrollWindow(m_hWnd, dx, dy, area, clip);
}

int CWindow::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id)
    {
        if (IsDlgButtonChecked(id))
            return id;
    }
    return 0;
}

LRESULT CWindow::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return GetDlgItem(id).SendMessage(message, wParam, lParam);
}

CPoint GetCursorPosition()
{
    CPoint position;
    GetCursorPos(&position);
    return position;
}
