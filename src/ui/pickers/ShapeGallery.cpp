#include "ui/pickers/ShapeGallery.h"

#include "drawing/shape/Shape.h"
#include "framework/gdi/DC.h"
#include "model/Units.h"
#include "resources/ids/CommandIds.h"

namespace
{

constexpr UINT kGalleryStarts[] = {ID_AUTOSHAPE_EXTENDED_FIRST,  ID_AUTOSHAPE_ARROWS_FIRST,
                                   ID_AUTOSHAPE_FLOWCHART_FIRST, ID_AUTOSHAPE_STARS_FIRST,
                                   ID_AUTOSHAPE_CALLOUTS_FIRST,  ID_AUTOSHAPE_LAST + 1};
constexpr int kRows = 4;

// In pixels.
constexpr int kCellSide = 26;
constexpr CSize kCellMargin(3, 4);

// The shapes are drawn this many times larger and then reduced, which smooths their edges.
constexpr int kEnlargement = 4;

// The whole outline fits the box, the pointers of callouts too.
void DrawShape(CDC& dc, UINT commandId, const CRect& box)
{
    const std::unique_ptr<CShape> shape = CreateShape(static_cast<int>(commandId), CRect(CPoint(), box.Size()));
    if (!shape)
        return;
    for (const CShapeSubPath& subPath : shape->GetGeometry().GetSubPaths())
    {
        dc.BeginPath();
        shape->DrawSubPath(dc, subPath, box);
        dc.EndPath();
        const bool stroked = subPath.GetStrokeMode() == ShapeStrokeMode::StrokeNormal;
        // An area without an outline would not show in white.
        const CScopedBrush brush(dc, stroked ? GetSysColor(COLOR_WINDOW) : kLightGray);
        if (subPath.GetFillMode() != ShapeFillMode::FillOpen)
            stroked ? dc.StrokeAndFillPath() : dc.FillPath();
        else if (stroked)
            dc.StrokePath();
    }
}

// Each pixel becomes the average of a square of the enlarged picture.
CBitmap Reduce(const CDC& large, CSize size)
{
    const int largeWidth = size.cx * kEnlargement;
    CBitmap copy;
    CBitmap reduced;
    const auto* source = static_cast<const RGBQUAD*>(copy.CreateDIBSection(largeWidth, size.cy * kEnlargement));
    auto* target = static_cast<RGBQUAD*>(reduced.CreateDIBSection(size.cx, size.cy));
    if (!source || !target)
        return {};
    CBitmapDC(copy).BitBlt(CRect(CPoint(), copy.GetSize()), large, CPoint());
    GdiFlush();

    for (int pixel = 0; pixel < size.cx * size.cy; ++pixel)
    {
        const RGBQUAD* const square = source + (pixel / size.cx * largeWidth + pixel % size.cx) * kEnlargement;
        for (const auto channel : {&RGBQUAD::rgbRed, &RGBQUAD::rgbGreen, &RGBQUAD::rgbBlue})
        {
            constexpr int kSamples = kEnlargement * kEnlargement;
            int sum = 0;
            for (int sample = 0; sample < kSamples; ++sample)
                sum += square[sample / kEnlargement * largeWidth + sample % kEnlargement].*channel;
            target[pixel].*channel = static_cast<BYTE>(sum / kSamples);
        }
    }
    return reduced;
}

} // namespace

ShapeGallery DrawShapeGallery(UINT firstCommandId, COLORREF background)
{
    const UINT* const start = std::ranges::find(kGalleryStarts, firstCommandId);
    if (std::end(kGalleryStarts) - start < 2)
        return {};
    const int count = start[1] - start[0];
    const int columns = count / kRows;
    const CRect whole(0, 0, columns * kCellSide, kRows * kCellSide);
    const CRect enlarged(0, 0, whole.right * kEnlargement, whole.bottom * kEnlargement);
    const COLORREF menu = GetSysColor(COLOR_MENU);

    const CClientDC screen;
    CBitmapDC large(screen, enlarged.Size());
    large.FillSolidRect(enlarged, menu);
    const CScopedPen pen(large, PS_SOLID, kEnlargement, GetSysColor(COLOR_MENUTEXT));
    for (int cell = 0; cell < count; ++cell)
    {
        constexpr int kSide = kCellSide * kEnlargement;
        CRect box(CPoint(cell % columns * kSide, cell / columns * kSide), CSize(kSide, kSide));
        box.DeflateRect(kCellMargin.cx * kEnlargement, kCellMargin.cy * kEnlargement);
        DrawShape(large, firstCommandId + cell, box + CSize(kEnlargement / 2, kEnlargement / 2));
    }

    CBitmap bitmap = Reduce(large, whole.Size());
    RecolorBitmap(bitmap, [&](COLORREF color) { return color == menu ? background : color; });
    return {std::move(bitmap), columns, kRows};
}
