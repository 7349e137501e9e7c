#include "tables/dialogs/GridPreview.h"

#include "framework/gdi/DC.h"
#include "tables/paint/TablePainter.h"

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

void DrawGridPreviewItem(HDC handle, const RECT& rect, int rows, int columns)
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
    DrawGridPreview(dc, rows, columns, grid);
}
