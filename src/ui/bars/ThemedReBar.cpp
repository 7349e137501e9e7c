#include "ui/bars/ThemedReBar.h"

#include "model/Units.h"
#include "ui/bars/BarTheme.h"
#include "ui/bars/MenuBar.h"

namespace
{

void PaintBandGripper(CDC& dc, const CRect& band)
{
    constexpr CSize kFirstDot(3, 4);
    constexpr int kDotSize = 2;
    constexpr int kDotPitch = 4;
    constexpr int kMargins = 7;
    for (int dot = 0; dot < (band.Height() - kMargins) / kDotPitch; ++dot)
    {
        const CPoint corner = band.TopLeft() + kFirstDot + CSize(0, dot * kDotPitch);
        dc.FillSolidRect(corner.x + 1, corner.y + 1, kDotSize, kDotSize, kWhite);
        dc.FillSolidRect(corner.x, corner.y, kDotSize, kDotSize, ThemeColor(BarColor::BandLine));
    }
}

void RoundLeftCorners(CDC& dc, const CRect& band)
{
    const COLORREF base = ThemeColor(BarColor::Base);
    dc.FillSolidRect(band.left, band.top, 2, 1, base);
    dc.FillSolidRect(band.left, band.top, 1, 2, base);
    dc.FillSolidRect(band.left, band.bottom - 1, 2, 1, base);
    dc.FillSolidRect(band.left, band.bottom - 2, 1, 2, base);
}

} // namespace

void CThemedReBar::OnPaint()
{
    RefreshThemeColors();
    CPaintDC window(*this);
    CMemDC dc(window, GetClientRect());
    dc.FillRect(GetClientRect(), CreateBarBackgroundBrush());
    for (int band = 0; band < GetBandCount(); ++band)
    {
        if (IsBandVisible(band))
            PaintBand(dc, band);
    }
}

void CThemedReBar::PaintBand(CDC& dc, int band) const
{
    const CRect rect = GetBandRect(band);
    // The menu bar draws its items on the flat base colour. Its band takes the same colour, so that the gripper meets
    // the items without a seam wherever the band has been dragged to along the shaded background.
    if (FromHandleAs<CMenuBar>(GetBandChild(band)))
        dc.FillSolidRect(rect, ThemeColor(BarColor::Base));
    else
        PaintBandBackground(dc, rect);
    PaintBandGripper(dc, rect);
    RoundLeftCorners(dc, rect);
}
