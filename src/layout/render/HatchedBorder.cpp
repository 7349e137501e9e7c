#include "layout/render/HatchedBorder.h"

#include "drawing/style/FillPattern.h"
#include "framework/gdi/DC.h"
#include "model/Units.h"

void DrawHatchedRectBorder(HDC dc, const CRect& rect, int width, int pattern, COLORREF colour)
{
    const int outward = (width + 1) / 2;
    const int inward = outward + (width % 2 == 0 ? 1 : 0);
    const CRect outer = rect.Inflated(outward, outward);
    FillPatternBand(dc, CRect(outer.left, outer.top, outer.right, rect.top + inward), pattern, colour);
    FillPatternBand(dc, CRect(rect.right - inward, outer.top, outer.right, outer.bottom), pattern, colour);
    FillPatternBand(dc, CRect(outer.left, rect.bottom - inward, outer.right, outer.bottom), pattern, colour);
    FillPatternBand(dc, CRect(outer.left, outer.top, rect.left + inward, outer.bottom), pattern, colour);
}

void FillPatternBand(HDC dc, const CRect& band, int pattern, COLORREF colour)
{
    const CBrush brush = pattern == kSolidBandPattern ? CBrush(colour) : CreateFillPatternBrush(pattern);
    if (!brush)
        return;
    CDC target(dc);
    const CScopedSelect noOutline(target, ::GetStockObject(NULL_PEN));
    const CScopedSelect fill(target, brush);
    // Unlike a fill, a band shows its colour where the pattern's bits are set.
    const CScopedBkColor setBits(target, colour);
    const CScopedTextColor clearBits(target, kWhite);
    target.Rectangle(band.Normalized());
}
