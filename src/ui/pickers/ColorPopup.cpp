#include "ui/pickers/ColorPopup.h"

#include "drawing/style/Palette.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "model/Units.h"
#include "resources/ids/PickerIds.h"
#include "ui/pickers/ColorDialog.h"

namespace
{

constexpr int kNoColorCell = CountOf(kStandardPalette);
constexpr int kMoreCell = kNoColorCell + 1;

constexpr CSize kPopupSize(170, 128);
constexpr CRect kNoColorRect(5, 105, 84, 125);
constexpr CRect kMoreRect(86, 105, 165, 125);
constexpr int kSwatchInset = 3;
constexpr COLORREF kSwatchFrameColor = RGB(167, 166, 170);

} // namespace

std::optional<COLORREF> CColorPopup::TrackPopup(CWindow parent, CPoint screenPoint, PopupCorner corner)
{
    const int cell = TrackCells(parent, screenPoint, corner);
    if (cell == kNoCell)
        return std::nullopt;
    if (cell != kMoreCell)
        return cell == kNoColorCell ? CLR_NONE : kStandardPalette[cell];

    CXTColorDialog dialog(CLR_NONE, L"글자 색", parent);
    return dialog.DoModal() == IDOK ? std::optional(dialog.GetColor()) : std::nullopt;
}

CRect CColorPopup::GetPopupRect() const
{
    return CRect(CPoint(), kPopupSize);
}

int CColorPopup::GetCellCount() const
{
    return kMoreCell + 1;
}

CRect CColorPopup::GetCellRect(int cell) const
{
    if (cell == kNoColorCell)
        return m_noColor == NoColor::Offered ? kNoColorRect : CRect();
    return cell == kMoreCell ? kMoreRect : GetSquareRect(cell);
}

void CColorPopup::DrawCells(CDC& dc) const
{
    for (int cell = 0; cell < kNoColorCell; ++cell)
    {
        const CRect swatch = GetCellRect(cell).Inflated(-kSwatchInset, -kSwatchInset);
        dc.FillSolidRect(swatch, kStandardPalette[cell]);
        dc.Draw3dRect(swatch, kSwatchFrameColor, kSwatchFrameColor);
    }
    if (m_noColor == NoColor::Offered)
        DrawLabelCell(dc, kNoColorCell, IDS_NO_COLOR);
    else
        DrawLabel(dc, LoadText(IDS_NO_COLOR), kNoColorRect, COLOR_GRAYTEXT);
    DrawLabelCell(dc, kMoreCell, IDS_MORE_COLORS);
}

void CColorPopup::OnLButtonUp(UINT, CPoint point)
{
    if (const int cell = HitTest(point); cell != kNoCell)
        Choose(cell == GetPressedCell() ? cell : kNoCell);
}

void CColorPopup::PaintColorSample(HBITMAP bitmap, COLORREF color)
{
    const CRect all(CPoint(), GetBitmapSize(bitmap));
    CBitmapDC dc(bitmap);
    if (color == CLR_NONE)
    {
        dc.FillSolidRect(all, GetSysColor(COLOR_BTNFACE));
        DrawLabel(dc, LoadText(IDS_NO_COLOR), all, COLOR_BTNTEXT);
        return;
    }
    dc.FillSolidRect(all, ResolvePaletteColor(color));
    dc.Draw3dRect(all, kWhite, kWhite);
}
