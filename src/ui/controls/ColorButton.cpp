#include "ui/controls/ColorButton.h"

#include "framework/gdi/DC.h"
#include "model/Units.h"
#include "ui/pickers/BitmapMenu.h"

namespace
{

// Where the parts of the button lie.
struct ButtonLayout
{
    CRect arrow;
    CRect content;
    CRect image;

    explicit ButtonLayout(const CRect& button)
    {
        const CRect inside = button.Inflated(-GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
        arrow = CRect(inside.right - inside.Height(), inside.top, inside.right, inside.bottom);
        content = CRect(inside.left, inside.top, arrow.left, inside.bottom).Inflated(-1, -1);
        image = content.Inflated(-1, -1);
    }
};

CBitmap CreateBlankBitmap(CSize size)
{
    size = CSize(std::max<int>(size.cx, 1), std::max<int>(size.cy, 1));
    CBitmapDC dc(CClientDC(), size);
    dc.FillSolidRect(CRect(CPoint(), size), GetSysColor(COLOR_WINDOW));
    return dc.TakeBitmap();
}

COLORREF ToDisabledColor(COLORREF color)
{
    const bool isDark = std::min({GetRValue(color), GetGValue(color), GetBValue(color)}) < GetRValue(kLightGray);
    return isDark ? kLightGray : GetSysColor(COLOR_BTNFACE);
}

void DrawFocusLook(CDC& dc, const CRect& content)
{
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    dc.FillSolidRect(content, highlight);
    dc.Draw3dRect(content, highlight ^ kWhite, highlight ^ kWhite);
    dc.DrawFocusRect(content);
}

} // namespace

CBitmap CreateClientBitmap(CWindow window, CSize inset)
{
    return CreateBlankBitmap(window.GetClientRect().Inflated(-inset.cx, -inset.cy).Size());
}

void CColorButton::PreSubclassWindow()
{
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

HBITMAP CColorButton::GetImage()
{
    if (!m_image)
        m_image = CreateBlankBitmap(ButtonLayout(GetClientRect()).image.Size());
    return m_image;
}

CPoint CColorButton::GetPopupPoint() const
{
    const CRect rect = GetWindowRect();
    return CPoint(rect.left, rect.bottom);
}

std::optional<int> CColorButton::PickFromGrid(const BitmapGrid& grid) const
{
    CBitmapMenu menu;
    menu.LoadGrid(grid, grid.bitmapId);
    const UINT command = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, GetPopupPoint(), GetParent());
    return command ? std::optional<int>(command - grid.bitmapId) : std::nullopt;
}

void CColorButton::EnableWithImage(bool enable)
{
    EnableWindow(enable);
    Invalidate(false);
}

void CColorButton::OnMouseMove(UINT flags, CPoint point)
{
    if (!std::exchange(m_hovering, true))
    {
        TrackMouseLeave();
        ShowHover(true);
    }
    CButton::OnMouseMove(flags, point);
}

void CColorButton::OnMouseLeave()
{
    if (std::exchange(m_hovering, false))
        ShowHover(false);
    CButton::OnMouseLeave();
}

void CColorButton::ShowHover(bool hovering)
{
    if (m_highlight)
        OnHoverChanged(hovering);
    else
        Invalidate(false);
}

void CColorButton::DrawItem(DRAWITEMSTRUCT& item)
{
    const bool disabled = item.itemState & ODS_DISABLED;
    const bool pressed = item.itemState & ODS_SELECTED;
    const bool focusLook = (item.itemState & ODS_FOCUS) && !pressed;
    const ButtonLayout layout(item.rcItem);

    CMemDC dc(item.hDC, item.rcItem, GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
    dc.DrawEdge(item.rcItem, EDGE_SUNKEN, BF_RECT);
    dc.DrawFrameControl(layout.arrow, DFC_SCROLL,
                        DFCS_SCROLLDOWN | (pressed ? DFCS_PUSHED | DFCS_FLAT : 0) | (disabled ? DFCS_INACTIVE : 0));
    if (focusLook)
        DrawFocusLook(dc, layout.content);
    DrawImage(dc, layout.image, disabled);
    if (!disabled)
        dc.FrameRect(layout.image, GetSysColorBrush(focusLook && m_highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

// The grey is made for each painting, so that the picture itself can be changed while the button is disabled. The
// pictures are like the screen, in true colour, and have no palette whose entries could be turned grey; each pixel is
// turned by the same rule instead, which gives a palette picture the same look. The picture is exactly as large as
// the space it is shown in and the painters fill all of it, so it is shown from its first column: skipping four would
// cut off the sample's left edge and leave a blank strip at the right.
void CColorButton::DrawImage(CDC& dc, const CRect& rect, bool grey)
{
    const CBitmap copy(static_cast<HBITMAP>(CopyImage(GetImage(), IMAGE_BITMAP, 0, 0, 0)));
    if (grey)
        RecolorBitmap(copy, ToDisabledColor);
    dc.BitBlt(rect, CBitmapDC(copy), CPoint());
}
