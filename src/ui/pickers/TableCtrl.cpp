#include "ui/pickers/TableCtrl.h"

#include "framework/core/Module.h"
#include "framework/gdi/DC.h"
#include "resources/ids/PickerIds.h"

namespace
{

// In pixels.
constexpr int kCellSide = 20;
constexpr int kMargin = 4;
constexpr int kCaptionHeight = 20;

int CountCellsUpTo(int pixels)
{
    return (pixels + kCellSide - 1) / kCellSide;
}

} // namespace

std::optional<GridSize> CTableCtrl::TrackPopup(CWindow parent, CPoint screenPoint, GridSize initial)
{
    if (IsWindow())
        return std::nullopt;
    m_grid = initial;
    m_selection = {};
    m_result.reset();
    RunPopup(parent, screenPoint, PopupCorner::TopLeft, L"TableCtrl", 0);
    return m_result;
}

CRect CTableCtrl::GetPopupRect() const
{
    return CRect(CPoint(), CSize(m_grid.columns * kCellSide + 2 * kMargin,
                                 m_grid.rows * kCellSide + kCaptionHeight + 3 * kMargin));
}

void CTableCtrl::OnLButtonDown(UINT, CPoint point)
{
    CRect cells = GetClientRect();
    cells.DeflateRect(kMargin, kMargin, kMargin, kMargin + kCaptionHeight);
    if (cells.PtInRect(point))
        Track(point);
    else
        ClosePopup();
}

void CTableCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (flags & MK_LBUTTON)
        Track(point);
}

void CTableCtrl::Track(CPoint point)
{
    if (!HasCapture())
        SetCapture();
    const GridSize selection =
        point.x > 0 && point.y > 0 ? GridSize{CountCellsUpTo(point.x), CountCellsUpTo(point.y)} : GridSize();
    if (std::exchange(m_selection, selection) == selection)
        return;

    // Without a selection the grid keeps its size, and so the room to say "Cancel".
    if (selection != GridSize())
        m_grid = selection;
    const CSize size = CalcWindowRect(GetPopupRect()).Size();
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    RedrawWindow();
}

void CTableCtrl::OnLButtonUp(UINT, CPoint)
{
    ReleaseCapture();
    if (m_selection != GridSize())
        m_result = m_selection;
    ClosePopup();
}

void CTableCtrl::OnPaint()
{
    CPaintDC window(*this);
    CMemDC dc(window, GetClientRect());
    for (int row = 0; row < m_grid.rows; ++row)
    {
        for (int column = 0; column < m_grid.columns; ++column)
        {
            const CPoint corner(kMargin + column * kCellSide, kMargin + row * kCellSide);
            const CRect inside =
                dc.DrawEdge(CRect(corner, CSize(kCellSide, kCellSide)), EDGE_ETCHED, BF_RECT | BF_ADJUST);
            dc.FillSolidRect(inside, GetSysColor(m_selection == GridSize() ? COLOR_WINDOW : COLOR_HIGHLIGHT));
        }
    }
    if (m_grid.columns > 1)
        DrawCaption(dc);
}

void CTableCtrl::DrawCaption(CDC& dc) const
{
    const CRect box(CPoint(kMargin, m_grid.rows * kCellSide + 2 * kMargin),
                    CSize(m_grid.columns * kCellSide, kCaptionHeight));
    if (m_selection != GridSize())
        return DrawLabel(dc, CString::Formatted(L"%i X %i", m_selection.rows, m_selection.columns), box,
                         COLOR_MENUTEXT);
    DrawLabel(dc, LoadText(IDS_PICKER_CANCEL), box, COLOR_MENUTEXT);
    dc.Draw3dRect(box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}
