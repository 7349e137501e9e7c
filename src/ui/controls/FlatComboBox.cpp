#include "ui/controls/FlatComboBox.h"

#include "framework/gdi/DC.h"

namespace
{

// Watches for the mouse to leave.
constexpr UINT_PTR kHoverTimerId = 1;
constexpr UINT kHoverIntervalMs = 10;

} // namespace

BEGIN_MESSAGE_MAP(CFlatComboBox, CComboBox)
    ON_CONTROL_REFLECT(CBN_SELENDOK, OnListClosed)
    ON_CONTROL_REFLECT(CBN_SELENDCANCEL, OnListClosed)
    ON_CONTROL_REFLECT(CBN_SETFOCUS, OnFocusGained)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnFocusLost)
    ON_CONTROL_REFLECT(CBN_EDITUPDATE, OnEditUpdate)
END_MESSAGE_MAP()

CFlatComboBox::Look CFlatComboBox::GetWantedLook() const
{
    if (m_pressed)
        return Look::Pressed;
    return m_focused || GetWindowRect().PtInRect(GetCursorPosition()) ? Look::Raised : Look::Normal;
}

void CFlatComboBox::DrawBorder()
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    m_drawnLook = GetWantedLook();
    const bool flat = m_drawnLook == Look::Normal;

    CClientDC dc(*this);
    const CRect outer = GetClientRect();
    const COLORREF inner = IsWindowEnabled() ? face : light;
    dc.Draw3dRect(outer, flat ? face : shadow, flat ? face : light);
    dc.Draw3dRect(outer.Inflated(-1, -1), inner, inner);

    CRect button = outer.Inflated(-2, -2);
    button.left = button.right - GetSystemMetrics(SM_CXHTHUMB);
    dc.Draw3dRect(button, face, face);
    dc.Draw3dRect(button.Inflated(-1, -1), face, face);
    if (!IsWindowEnabled())
        return;
    // The drop-down part's edge reaches one pixel above and below the button, over the inner ring.
    const CRect edge = button.Inflated(0, 1);
    if (m_drawnLook == Look::Pressed)
        return dc.Draw3dRect(edge + CSize(1, 1), shadow, light);
    dc.Draw3dRect(edge, light, flat ? light : shadow);
    if (flat)
        dc.Draw3dRect(CRect(edge.left - 1, edge.top, edge.right, edge.bottom), light, light);
}

void CFlatComboBox::OnPaint()
{
    ModifyStyleEx(WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, 0, SWP_FRAMECHANGED);
    CComboBox::OnPaint();
    DrawBorder();
}

void CFlatComboBox::OnMouseMove(UINT flags, CPoint point)
{
    SetTimer(kHoverTimerId, kHoverIntervalMs);
    OnTimer(kHoverTimerId);
    CComboBox::OnMouseMove(flags, point);
}

void CFlatComboBox::OnTimer(UINT_PTR id)
{
    if (id != kHoverTimerId)
        return CComboBox::OnTimer(id);
    if (GetWantedLook() != m_drawnLook)
        DrawBorder();
    if (m_drawnLook != Look::Raised)
        KillTimer(kHoverTimerId);
}

void CFlatComboBox::OnLButtonDown(UINT flags, CPoint point)
{
    m_pressed = true;
    CComboBox::OnLButtonDown(flags, point);
}

void CFlatComboBox::OnListClosed()
{
    m_pressed = false;
    Invalidate();
}

void CFlatComboBox::OnFocusGained()
{
    m_focused = true;
    m_typedLength = 0;
    DrawBorder();
}

void CFlatComboBox::OnFocusLost()
{
    m_focused = false;
    DrawBorder();
}

// A text that has become shorter is left alone, or nothing could be deleted.
void CFlatComboBox::OnEditUpdate()
{
    const CString typed = GetWindowText();
    const bool grew = typed.GetLength() > std::exchange(m_typedLength, typed.GetLength());
    const int match = m_autoComplete && grew ? FindString(-1, typed) : -1;
    if (match < 0)
        return;
    const EditSelection selection = GetEditSel();
    SetCurSel(match);
    if (selection.end < typed.GetLength())
        SetEditSel(selection.start, selection.end);
    else
        SetEditSel(typed.GetLength(), -1);
}
