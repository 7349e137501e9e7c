// The small picture of a page and its columns in the paper and column dialogs.

#include "drawing/style/LineStyle.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "model/page/ColumnSet.h"
#include "model/page/PageNumbering.h"
#include "model/page/PageSetup.h"
#include "model/util/DrawUtilities.h"

namespace
{
constexpr int kPreviewBorder = 10; // pixels, both sides together
constexpr int kHatchStep = 2;
constexpr COLORREF kGutterColor = RGB(255, 255, 0);

void HatchColumn(CDC& dc, const CRect& rect)
{
    const CScopedPen pen(dc, PS_SOLID, 1, kGray);
    for (int y = rect.top; y <= std::min<int>(rect.bottom, SHRT_MAX); y += kHatchStep)
        dc.DrawLine(CPoint(rect.left, y), CPoint(rect.right, y));
}

void DrawSheet(CDC& dc, const CRect& sheet, bool hasFold)
{
    FillRectNoBorder(dc, sheet, kWhite);
    const CScopedSelect pen(dc, ::GetStockObject(BLACK_PEN));
    DrawHollowRect(dc, sheet);
    dc.DrawLine(CPoint(sheet.right, sheet.top + 1), CPoint(sheet.right, sheet.bottom + 1));
    dc.DrawLine(CPoint(sheet.left + 1, sheet.bottom), CPoint(sheet.right + 1, sheet.bottom));
    if (hasFold)
        dc.DrawLine(CPoint(sheet.CenterPoint().x, sheet.top), CPoint(sheet.CenterPoint().x, sheet.bottom));
}

void DrawGutter(CDC& dc, const CRect& sheet, Bookbinding bookbinding, int width)
{
    const auto fill = [&](int left, int right, int bottom) {
        FillRectNoBorder(dc, CRect(left, sheet.top + 1, right, bottom), kGutterColor);
    };
    const int middle = sheet.CenterPoint().x;
    switch (bookbinding)
    {
    case Bookbinding::OnePage: fill(sheet.left + 1, sheet.left + 1 + width, sheet.bottom); break;
    case Bookbinding::FacingPages:
        fill(middle - width, middle + 1, sheet.bottom);
        fill(middle + 1, middle + 1 + width, sheet.bottom);
        break;
    case Bookbinding::Top: fill(sheet.left + 1, sheet.right, sheet.top + 1 + width); break;
    }
}
} // namespace

void CColumnSet::DrawPreview(CDC& dc, int paperWidth, CPoint origin, float scale) const
{
    const auto scaled = [=](int length) -> int { return SaturateTo<short>(length * scale + 0.5); };
    const PerColumn<CRect> rects = GetColumnRects(paperWidth);
    for (int band = 0; band < GetBandCount(); ++band)
    {
        std::optional<CRect> previous;
        for (const CRect& rect : std::span(rects[band]).first(GetColumnCount(band)))
        {
            const CRect box =
                CRect(scaled(rect.left), scaled(rect.top), scaled(rect.right), scaled(rect.bottom)) + origin;
            // Vertical text stacks a band's columns from top to bottom, so their separator runs across the gap
            // between them; a line at the middle x would cut down through the column itself.
            if (previous && columnRule.color != kNoColor)
            {
                const int x = previous->right + (box.left - previous->right) / 2;
                const int y = previous->bottom + (box.top - previous->bottom) / 2;
                PaintStyledLine(dc, IsVertical() ? CPoint(box.left, y) : CPoint(x, box.top),
                                IsVertical() ? CPoint(box.right, y) : CPoint(x, box.bottom), columnRule.type, 1,
                                columnRule.color);
            }
            HatchColumn(dc, box);
            previous = box;
        }
    }
}

void DrawPaperPreview(CDC& dc, CSize area, const CPageSetup& paper, Bookbinding bookbinding, const CColumnSet& first,
                      const CColumnSet& second)
{
    const bool isSpread = bookbinding == Bookbinding::FacingPages;
    const float width = static_cast<float>(paper.paperWidth) * (isSpread ? 2 : 1);
    const float height = static_cast<float>(paper.paperHeight);
    if (width <= 0 || height <= 0)
        return;

    const float scale = std::min((area.cx - kPreviewBorder) / width, (area.cy - kPreviewBorder) / height);
    const CPoint corner(SaturateTo<int>((area.cx - width * scale) / 2),
                        SaturateTo<int>((area.cy - height * scale) / 2));
    const CRect sheet(corner, CSize(SaturateTo<int>(width * scale), SaturateTo<int>(height * scale)));
    DrawSheet(dc, sheet, isSpread);
    if (paper.gutter != 0)
        DrawGutter(dc, sheet, bookbinding, SaturateTo<short>(paper.gutter * scale));
    if (isSpread)
        first.DrawPreview(dc, paper.paperWidth, corner, scale);
    second.DrawPreview(dc, paper.paperWidth, isSpread ? CPoint(sheet.CenterPoint().x, corner.y) : corner, scale);
}
