#include "framework/window/ControlBar.h"

#include "framework/gdi/DC.h"

namespace
{
// A shadow line with a highlight line beside it.
constexpr int kBorderLineWidth = 2;

// A bar's tooltip asks the bar itself for its texts.
bool IsForOwner(UINT message, LPARAM lParam)
{
    if (message == WM_NOTIFY)
        return lParam && !CWindow(reinterpret_cast<const NMHDR*>(lParam)->hwndFrom).HasClassName(TOOLTIPS_CLASSW);
    return message == WM_COMMAND;
}
} // namespace

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParentMessage)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

bool CControlBar::CreateBar(const wchar_t* className, DWORD style, DWORD controlStyle, CWindow parent, int id)
{
    SetBarStyle(style);
    SetOwner(parent);
    return Create(className, nullptr, (style & ~CBRS_ALL) | WS_CLIPSIBLINGS | controlStyle, CRect(), parent, id);
}

void CControlBar::SetBorders(int left, int top, int right, int bottom)
{
    m_borders.SetRect(left, top, right, bottom);
}

CSize CControlBar::CalcFixedLayout(bool stretch, bool horizontal)
{
    return CSize(stretch && horizontal ? kStretchedLength : 0, stretch && !horizontal ? kStretchedLength : 0);
}

CRect CControlBar::CalcInsideRect(CRect rect) const
{
    const auto line = [this](DWORD side) { return m_barStyle & side ? kBorderLineWidth : 0; };
    rect.DeflateRect(line(CBRS_BORDER_LEFT), line(CBRS_BORDER_TOP), line(CBRS_BORDER_RIGHT), line(CBRS_BORDER_BOTTOM));
    rect.DeflateRect(m_borders);
    return rect;
}

CSize CControlBar::AddBorders(CSize inside) const
{
    return inside - CalcInsideRect(CRect()).Size();
}

void CControlBar::DoPaint(CDC& dc)
{
    DrawBorders(dc, GetClientRect());
}

void CControlBar::DrawBorders(CDC& dc, const CRect& rect) const
{
    const auto line = [this](DWORD side, UINT edge) { return m_barStyle & side ? edge : 0; };
    dc.DrawEdge(rect, EDGE_ETCHED,
                line(CBRS_BORDER_LEFT, BF_LEFT) | line(CBRS_BORDER_TOP, BF_TOP) | line(CBRS_BORDER_RIGHT, BF_RIGHT) |
                    line(CBRS_BORDER_BOTTOM, BF_BOTTOM));
}

void CControlBar::PaintNonClientArea()
{
    const CRect onScreen = GetWindowRect();
    const CRect whole(CPoint(), onScreen.Size());
    CWindowDC dc(m_hWnd);
    dc.ExcludeClipRect(ClientToScreen(GetClientRect()) - onScreen.TopLeft());
    dc.FillSolidRect(whole, GetSysColor(COLOR_BTNFACE));
    SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
    DrawBorders(dc, whole);
}

void CControlBar::OnPaint()
{
    CPaintDC dc(m_hWnd);
    DoPaint(dc);
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsForOwner(message, lParam))
        return CWnd::WindowProc(message, wParam, lParam);
    const CWindow owner = GetOwner();
    LRESULT result = 0;
    return OnWndMsg(message, wParam, lParam, result) ? result : owner.SendMessage(message, wParam, lParam);
}

void CControlBar::OnSizeParent(SizeParentParams& layout)
{
    if (!IsVisible())
        return;
    const CSize size = CalcFixedLayout(true, IsHorizontal());
    CRect& free = layout.rect;
    CRect place = free;
    if (m_barStyle & CBRS_ALIGN_TOP)
        free.top = place.bottom = place.top + size.cy;
    else if (m_barStyle & CBRS_ALIGN_BOTTOM)
        free.bottom = place.top = place.bottom - size.cy;
    else if (m_barStyle & CBRS_ALIGN_LEFT)
        free.left = place.right = place.left + size.cx;
    else if (m_barStyle & CBRS_ALIGN_RIGHT)
        free.right = place.left = place.right - size.cx;
    else
        return;
    place.right = std::clamp(place.right, place.left, place.left + std::max<LONG>(size.cx, 0));
    place.bottom = std::clamp(place.bottom, place.top, place.top + std::max<LONG>(size.cy, 0));
    AfxRepositionWindow(layout, this, place);
}

void CControlBar::OnSizeParentMessage(WPARAM, LPARAM layout)
{
    OnSizeParent(*reinterpret_cast<SizeParentParams*>(layout));
}

void CControlBar::OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM)
{
    if (CWnd* const owner = FromHandle(GetOwner()); owner && IsVisible())
        OnUpdateCmdUI(*owner, disableIfNoHandler != 0);
}
