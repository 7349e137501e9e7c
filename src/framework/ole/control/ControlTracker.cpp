#include "framework/ole/control/ControlTracker.h"

#include "framework/gdi/DC.h"
#include "framework/gdi/GdiObject.h"

namespace
{
struct Handle
{
    CPoint place; // in halves of the window's width and height
    int hitCode;
};

constexpr Handle kHandles[] = {
    {{0, 0}, HTTOPLEFT}, {{1, 0}, HTTOP},        {{2, 0}, HTTOPRIGHT}, {{0, 1}, HTLEFT},
    {{2, 1}, HTRIGHT},   {{0, 2}, HTBOTTOMLEFT}, {{1, 2}, HTBOTTOM},   {{2, 2}, HTBOTTOMRIGHT},
};
} // namespace

std::optional<LRESULT> CControlTracker::HandleMessage(UINT message, LPARAM lParam) const
{
    switch (message)
    {
    case WM_NCCALCSIZE: InflateRect(reinterpret_cast<RECT*>(lParam), -kBorderWidth, -kBorderWidth); return 0;
    case WM_NCPAINT: Draw(); return 0;
    case WM_NCHITTEST: return HitTest(CPoint::FromLParam(lParam));
    default: return std::nullopt;
    }
}

CRect CControlTracker::GetHandleRect(CPoint place) const
{
    const CSize handle(kBorderWidth, kBorderWidth);
    const CSize travel = m_window.GetWindowRect().Size() - handle;
    return {CPoint(travel.cx * place.x / 2, travel.cy * place.y / 2), handle};
}

LRESULT CControlTracker::HitTest(CPoint screenPoint) const
{
    const CPoint point(screenPoint - m_window.GetWindowRect().TopLeft());
    for (const Handle& handle : kHandles)
    {
        if (m_style.handles && GetHandleRect(handle.place).PtInRect(point))
            return handle.hitCode;
    }
    return m_window.GetClientRect().PtInRect(m_window.ScreenToClient(screenPoint)) ? HTCLIENT : HTBORDER;
}

void CControlTracker::Draw() const
{
    CWindowDC dc(m_window);
    const CRect outer(CPoint(), m_window.GetWindowRect().Size());
    dc.ExcludeClipRect(outer.Inflated(-kBorderWidth, -kBorderWidth));
    dc.FillSolidRect(outer, GetSysColor(COLOR_WINDOW));
    if (m_style.hatched)
        dc.FillRect(outer, CBrush(HS_BDIAGONAL, GetSysColor(COLOR_WINDOWFRAME)));
    if (!m_style.handles)
        return;
    for (const Handle& handle : kHandles)
        dc.FillSolidRect(GetHandleRect(handle.place), GetSysColor(COLOR_WINDOWFRAME));
}
