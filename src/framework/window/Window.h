#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/String.h"

// A member that shares its name with a macro of Windows (SendMessage, GetWindowText) is renamed by it to the wide form,
// here and at every call alike, since windows.h always comes first. Do not include windowsx.h, whose macros take
// arguments.

// The highest position that the thumb of a bar with this range and page can take.
inline int GetScrollLimitOf(const SCROLLINFO& info)
{
    return info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0);
}

// Any window, ours or not: a plain value around the handle, which owns nothing. It converts to and from HWND, and from
// a CWnd or a pointer to one, so a parameter of this type takes `this`, `*this`, a handle or nullptr.
class CWindow
{
public:
    CWindow() = default;
    CWindow(std::nullptr_t) {}
    CWindow(HWND window) : m_hWnd(window) {}
    CWindow(const CWindow* window) : m_hWnd(window ? window->m_hWnd : nullptr) {}

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    bool IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    template <class Data>
    LRESULT SendMessage(UINT message, WPARAM wParam, Data* data) const
    {
        return SendMessage(message, wParam, reinterpret_cast<LPARAM>(data));
    }
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Sends to the children, their children and so on; with onlyOurs, just to those that have a CWnd.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, bool onlyOurs = false) const;
    // Sends WM_NOTIFY with a bare header from this window.
    LRESULT SendNotification(CWindow receiver, UINT code) const;

    // Relatives.
    CWindow GetParent() const { return ::GetParent(m_hWnd); }
    CWindow SetParent(CWindow parent) const { return ::SetParent(m_hWnd, parent); }
    // The end of the chain of parents and owners.
    CWindow GetTopLevelParent() const { return ::GetAncestor(m_hWnd, GA_ROOTOWNER); }
    CWindow GetWindow(UINT relation) const { return ::GetWindow(m_hWnd, relation); }
    bool IsChild(CWindow window) const { return ::IsChild(m_hWnd, window); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    bool HasClassName(std::wstring_view name) const;

    // Style and state.
    DWORD GetStyle() const { return ::GetWindowLongW(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return ::GetWindowLongW(m_hWnd, GWL_EXSTYLE); }
    // False when nothing changed. Position flags, such as SWP_FRAMECHANGED, are applied after a change.
    bool ModifyStyle(DWORD remove, DWORD add, UINT positionFlags = 0) const;
    bool ModifyStyleEx(DWORD remove, DWORD add, UINT positionFlags = 0) const;
    bool ShowWindow(int command) const { return ::ShowWindow(m_hWnd, command); }
    void SetVisible(bool visible) const { ShowWindow(visible ? SW_SHOW : SW_HIDE); }
    bool IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    bool EnableWindow(bool enable = true) const { return ::EnableWindow(m_hWnd, enable); }
    bool IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    CWindow SetFocus() const { return ::SetFocus(m_hWnd); }
    bool HasFocus() const { return m_hWnd && ::GetFocus() == m_hWnd; }
    CWindow SetCapture() const { return ::SetCapture(m_hWnd); }
    bool HasCapture() const { return m_hWnd && ::GetCapture() == m_hWnd; }
    CWindow SetActiveWindow() const { return ::SetActiveWindow(m_hWnd); }
    void DragAcceptFiles(bool accept = true) const;
    // Asks for one WM_MOUSELEAVE.
    void TrackMouseLeave() const;

    // Text and font.
    CString GetWindowText() const;
    void SetWindowText(const CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    void SetFont(HFONT font, bool redraw = true) const;

    // Size and place.
    CRect GetClientRect() const;
    CRect GetWindowRect() const;
    // The window's rectangle in the client coordinates of its parent.
    CRect GetRectInParent() const;
    [[nodiscard]] CPoint ClientToScreen(CPoint point) const;
    [[nodiscard]] CRect ClientToScreen(CRect rect) const;
    [[nodiscard]] CPoint ScreenToClient(CPoint point) const;
    [[nodiscard]] CRect ScreenToClient(CRect rect) const;
    // The window rectangle that has this client rectangle.
    [[nodiscard]] CRect CalcWindowRect(CRect client) const;
    void MoveWindow(int x, int y, int width, int height, bool repaint = true) const;
    void MoveWindow(const CRect& rect, bool repaint = true) const;
    bool SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags) const;
    // Centres over the given window, by default the parent or owner, and keeps the window on the screen.
    void CenterWindow(CWindow over = nullptr) const;

    // Painting. Without a window these do nothing.
    void Invalidate(bool erase = true) const;
    void InvalidateRect(const RECT& rect, bool erase = true) const;
    void InvalidateRgn(HRGN region, bool erase = true) const;
    void Validate() const;
    void UpdateWindow() const;
    void RedrawWindow(UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) const;
    void SetRedraw(bool redraw = true) const { SendMessage(WM_SETREDRAW, redraw); }

    // Timers.
    bool SetTimer(UINT_PTR id, UINT milliseconds) const;
    void KillTimer(UINT_PTR id) const { ::KillTimer(m_hWnd, id); }

    // The window's own scroll bars, SB_HORZ and SB_VERT.
    int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
    int SetScrollPos(int bar, int position, bool redraw = true) const;
    SCROLLINFO GetScrollInfo(int bar) const;
    void SetScrollInfo(int bar, SCROLLINFO info, bool redraw = true) const;
    // The highest position that the thumb can take.
    int GetScrollLimit(int bar) const;
    void ShowScrollBar(int bar, bool show = true) const { ::ShowScrollBar(m_hWnd, bar, show); }
    void ScrollWindow(int dx, int dy, const RECT* area = nullptr, const RECT* clip = nullptr) const;

    // Child controls.
    CWindow GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    CString GetDlgItemText(int id) const { return GetDlgItem(id).GetWindowText(); }
    void SetDlgItemText(int id, const CString& text) const { GetDlgItem(id).SetWindowText(text); }
    // Zero when the text is not a number.
    int GetDlgItemInt(int id) const { return static_cast<int>(::GetDlgItemInt(m_hWnd, id, nullptr, TRUE)); }
    void SetDlgItemInt(int id, int value) const { ::SetDlgItemInt(m_hWnd, id, value, TRUE); }
    void EnableDlgItem(int id, bool enable) const { GetDlgItem(id).EnableWindow(enable); }
    void ShowDlgItem(int id, bool show) const { GetDlgItem(id).SetVisible(show); }
    void CheckDlgButton(int id, UINT state) const { ::CheckDlgButton(m_hWnd, id, state); }
    bool IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }
    void CheckRadioButton(int firstId, int lastId, int id) const { ::CheckRadioButton(m_hWnd, firstId, lastId, id); }
    // The id of the checked button; zero when there is none.
    int GetCheckedRadioButton(int firstId, int lastId) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

protected:
    // SendMessage for the messages whose result is a count or an index.
    template <class Data = LPARAM>
    int SendForInt(UINT message, WPARAM wParam = 0, Data lParam = 0) const
    {
        return static_cast<int>(SendMessage(message, wParam, lParam));
    }

    HWND m_hWnd = nullptr;
};

// The position of the mouse on the screen.
CPoint GetCursorPosition();
