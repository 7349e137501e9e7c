#include "ui/pickers/BitmapMenu.h"

#include "framework/gdi/DC.h"
#include "model/Units.h"
#include "resources/ids/CommandIds.h"
#include "ui/pickers/ShapeGallery.h"

namespace
{

constexpr COLORREF kMagenta = RGB(255, 0, 255);

CRect GetCellRect(HBITMAP bitmap, int columns, int rows, int cell)
{
    const CSize whole = GetBitmapSize(bitmap);
    const CSize size(whole.cx / columns, whole.cy / rows);
    return CRect(CPoint(cell % columns * size.cx, cell / columns * size.cy), size);
}

// Centred, a cell stays in the middle of its highlight also where the menu gives an item more room than it asked for.
void DrawCellCentered(HDC dc, const CRect& area, HBITMAP bitmap, const CRect& cell, COLORREF transparent)
{
    const CSize spare = area.Size() - cell.Size();
    const CRect target(area.TopLeft() + CSize(spare.cx / 2, spare.cy / 2), cell.Size());
    DrawTransparentBitmap(dc, target, CBitmapDC(bitmap), cell, transparent);
}

} // namespace

CBitmapMenu::CBitmapMenu()
{
    CreatePopupMenu();
}

// The grids are loaded with their own colours, not mapped to the system's: their light grey and magenta are the
// colours that drawing leaves out, and mapping would turn the light grey into the scheme's face colour, which then
// shows as a box behind every bullet.
void CBitmapMenu::LoadGrid(const BitmapGrid& grid, UINT firstCommandId)
{
    CBitmap bitmap;
    bitmap.LoadBitmap(grid.bitmapId);
    AddGridItems(std::move(bitmap), grid.columns, grid.rows, firstCommandId);
}

void CBitmapMenu::LoadAutoshapes(UINT galleryCommandId, UINT firstCommandId)
{
    ShapeGallery gallery = DrawShapeGallery(galleryCommandId, kMagenta);
    AddGridItems(std::move(gallery.bitmap), gallery.columns, gallery.rows, firstCommandId);
}

void CBitmapMenu::AddGridItems(CBitmap bitmap, int columns, int rows, UINT firstCommandId)
{
    m_bitmap = std::move(bitmap);
    m_columns = columns;
    m_rows = rows;
    m_firstCommandId = firstCommandId;
    for (int cell = 0; cell < columns * rows; ++cell)
        AppendOwnerDrawn(cell > 0 && cell % rows == 0 ? MF_MENUBREAK : 0, firstCommandId + cell, cell);
}

// The system adds the width of a check mark.
void CBitmapMenu::MeasureItem(MEASUREITEMSTRUCT& item)
{
    const CSize cell = GetCellRect(m_bitmap, m_columns, m_rows, 0).Size();
    item.itemWidth = std::max<int>(cell.cx - GetSystemMetrics(SM_CXMENUCHECK), 1);
    item.itemHeight = cell.cy;
}

void CBitmapMenu::DrawItem(DRAWITEMSTRUCT& item)
{
    const int cell = static_cast<int>(item.itemData);
    const CRect rect = item.rcItem;
    CDC dc(item.hDC);
    dc.FillSolidRect(rect, GetSysColor(item.itemState & ODS_SELECTED ? COLOR_HIGHLIGHT : COLOR_MENU));
    DrawCellCentered(dc, rect, m_bitmap, GetCellRect(m_bitmap, m_columns, m_rows, cell),
                     m_firstCommandId == ID_USER_BULLET_FIRST ? kLightGray : kMagenta);
    if (cell == m_markedCell)
        dc.DrawEdge(rect.Inflated(-1, -1), BDR_SUNKENOUTER, BF_RECT);
}

void PaintBitmapCell(HBITMAP target, int cell, const BitmapGrid& grid)
{
    const CRect all(CPoint(), GetBitmapSize(target));
    CBitmapDC dc(target);
    dc.FillSolidRect(all, GetSysColor(COLOR_MENU));
    CBitmap bitmap;
    if (cell >= 0 && cell < grid.columns * grid.rows && bitmap.LoadBitmap(grid.bitmapId))
        DrawCellCentered(dc, all, bitmap, GetCellRect(bitmap, grid.columns, grid.rows, cell), kMagenta);
}

void DrawTransparentBitmap(HDC targetDC, const CRect& target, HDC sourceDC, const CRect& source, COLORREF transparent)
{
    GdiTransparentBlt(targetDC, target.left, target.top, target.Width(), target.Height(), sourceDC, source.left,
                      source.top, source.Width(), source.Height(), transparent);
}
