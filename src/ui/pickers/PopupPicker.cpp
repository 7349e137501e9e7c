#include "ui/pickers/PopupPicker.h"

#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "framework/window/WinApp.h"
#include "framework/window/WinThread.h"

namespace
{

CRect PlaceOnScreen(CSize size, CPoint point, PopupCorner corner)
{
    const bool endsAtX = corner == PopupCorner::TopRight || corner == PopupCorner::BottomRight;
    const bool endsAtY = corner == PopupCorner::BottomLeft || corner == PopupCorner::BottomRight;
    CPoint origin = point - CSize(endsAtX ? size.cx : 0, endsAtY ? size.cy : 0);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor))
    {
        const RECT& screen = monitor.rcWork;
        origin.x = std::max(std::min(origin.x, screen.right - size.cx), screen.left);
        origin.y = std::max(std::min(origin.y, screen.bottom - size.cy), screen.top);
    }
    return CRect(origin, size);
}

} // namespace

void CPopupWindow::RunPopup(CWindow parent, CPoint screenPoint, PopupCorner corner, const wchar_t* name, DWORD exStyle)
{
    const CString className = AfxRegisterWndClass(CS_SAVEBITS, LoadStandardCursor(IDC_ARROW));
    const CWindow previousFocus = GetFocus();
    if (IsWindow() ||
        !CreateEx(WS_EX_TOOLWINDOW | exStyle, className.c_str(), name, WS_POPUP | WS_BORDER, CRect(), parent))
        return;

    const CRect place = PlaceOnScreen(CalcWindowRect(GetPopupRect()).Size(), screenPoint, corner);
    SetWindowPos(HWND_TOP, place.left, place.top, place.Width(), place.Height(), SWP_SHOWWINDOW);
    SetFocus();
    m_running = true;
    PumpMessagesWhile([this] { return m_running && IsWindow(); });

    // The focus stays where the user has put it.
    if (HasFocus() && previousFocus.IsWindow())
        previousFocus.SetFocus();
    DestroyWindow();
}

void CPopupWindow::OnKeyDown(UINT key, UINT, UINT)
{
    if (key == VK_ESCAPE)
        ClosePopup();
}

void CPopupWindow::DrawLabel(CDC& dc, const CString& text, const CRect& rect, int systemColor)
{
    const CScopedSelect font(dc, GetStockObject(DEFAULT_GUI_FONT));
    const CScopedBkMode transparent(dc, TRANSPARENT);
    const CScopedTextColor color(dc, GetSysColor(systemColor));
    dc.DrawText(text, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

int CPopupPicker::TrackCells(CWindow parent, CPoint screenPoint, PopupCorner corner)
{
    m_pressedCell = m_hotCell = m_chosenCell = kNoCell;
    RunPopup(parent, screenPoint, corner, L"TavoControl", WS_EX_DLGMODALFRAME);
    return m_chosenCell;
}

void CPopupPicker::Choose(int cell)
{
    m_chosenCell = cell;
    ClosePopup();
}

CRect CPopupPicker::GetSquareRect(int cell)
{
    constexpr int kColumns = 8;
    constexpr int kMargin = 5;
    constexpr int kSide = 20;
    return CRect(CPoint(kMargin + cell % kColumns * kSide, kMargin + cell / kColumns * kSide), CSize(kSide, kSide));
}

int CPopupPicker::HitTest(CPoint point) const
{
    for (int cell = 0; cell < GetCellCount(); ++cell)
    {
        if (GetCellRect(cell).PtInRect(point))
            return cell;
    }
    return kNoCell;
}

void CPopupPicker::OnPaint()
{
    CPaintDC window(*this);
    CMemDC dc(window, GetClientRect(), GetBackgroundColor());
    if (m_hotCell != kNoCell)
        dc.FillSolidRect(GetCellRect(m_hotCell), GetSysColor(COLOR_HIGHLIGHT));
    DrawCells(dc);
    if (m_pressedCell != kNoCell)
        dc.DrawEdge(GetCellRect(m_pressedCell), EDGE_SUNKEN, BF_RECT);
}

void CPopupPicker::DrawLabelCell(CDC& dc, int cell, UINT textId) const
{
    DrawLabel(dc, LoadText(textId), GetCellRect(cell), cell == m_hotCell ? COLOR_WINDOW : COLOR_BTNTEXT);
}

void CPopupPicker::MarkCells(int pressed, int hot)
{
    if (pressed == m_pressedCell && hot == m_hotCell)
        return;
    m_pressedCell = pressed;
    m_hotCell = hot;
    Invalidate(false);
}

// The press follows the mouse.
void CPopupPicker::OnMouseMove(UINT flags, CPoint point)
{
    if (flags & MK_LBUTTON)
        MarkCells(HitTest(point), kNoCell);
    else
        MarkCells(kNoCell, HitTest(point));
}

void CPopupPicker::OnLButtonDown(UINT, CPoint point)
{
    MarkCells(HitTest(point), kNoCell);
}
