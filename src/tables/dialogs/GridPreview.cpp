#include "tables/dialogs/GridPreview.h"

#include "framework/gdi/DC.h"
#include "framework/gdi/GdiObject.h"

namespace
{
constexpr int kPreviewMarginTenths = 1; // of the item's width and height, on each side
constexpr int kTenths = 10;
} // namespace

int ReadGridCount(CWindow dialog, int id, int maximum)
{
    return std::clamp(dialog.GetDlgItemInt(id), 1, maximum);
}

void SetGridSpinRange(CWindow dialog, int id, int maximum)
{
    dialog.SendDlgItemMessage(id, UDM_SETRANGE32, 1, maximum);
}

void DrawGridPreview(HDC handle, const RECT& rect, int rows, int columns)
{
    rows = std::clamp(rows, 1, kMaxGridRows);
    columns = std::clamp(columns, 1, kMaxGridColumns);
    CDC dc(handle);
    dc.FillSolidRect(rect, RGB(255, 255, 255));
    const CRect item(rect);
    const CRect grid(item.left + item.Width() * kPreviewMarginTenths / kTenths,
                     item.top + item.Height() * kPreviewMarginTenths / kTenths,
                     item.left + item.Width() * (kTenths - kPreviewMarginTenths) / kTenths,
                     item.top + item.Height() * (kTenths - kPreviewMarginTenths) / kTenths);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    const CScopedSelect selectPen(dc, pen);
    const CScopedSelect noFill(dc, ::GetStockObject(NULL_BRUSH));
    dc.Rectangle(grid);
    // More lines than pixels would only paint the grid black, one pixel at a time.
    const int innerRows = std::min(rows, std::max<int>(grid.Height(), 1));
    const int innerColumns = std::min(columns, std::max<int>(grid.Width(), 1));
    for (int row = 1; row < innerRows; ++row)
    {
        const int y = grid.top + MulDiv(grid.Height(), row, innerRows);
        dc.MoveTo(grid.left, y);
        dc.LineTo(grid.right, y);
    }
    for (int column = 1; column < innerColumns; ++column)
    {
        const int x = grid.left + MulDiv(grid.Width(), column, innerColumns);
        dc.MoveTo(x, grid.top);
        dc.LineTo(x, grid.bottom);
    }
}
