#include "ui/frame/MenuIconFrame.h"

#include "framework/window/Menu.h"
#include "framework/window/ToolBar.h"

namespace
{

// In pixels.
constexpr int kImageMargins = 2;
constexpr int kExtraSpace = 3;

void SetMenuStyle(HMENU menu, DWORD style)
{
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    info.dwStyle = style;
    SetMenuInfo(menu, &info);
}

// Has the menu ask its owner for the picture of each item. The column of the check marks is left out when it would be
// empty; sharing one column (MNS_CHECKORBMP) makes some systems put the text over the pictures.
void RequestItemPictures(CMenuHandle menu)
{
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_BITMAP;
    item.hbmpItem = HBMMENU_CALLBACK;
    bool hasChecks = false;
    for (int position = 0; position < menu.GetMenuItemCount(); ++position)
    {
        hasChecks = hasChecks || (menu.GetMenuState(position, MF_BYPOSITION) & MF_CHECKED);
        if (!menu.IsSeparator(position))
            SetMenuItemInfoW(menu, position, TRUE, &item);
    }

    SetMenuStyle(menu, hasChecks ? 0 : MNS_NOCHECK);
}

} // namespace

void CMenuIconFrame::OnInitMenuPopup(HMENU menu, int index, bool systemMenu)
{
    CFrameWnd::OnInitMenuPopup(menu, index, systemMenu);
    if (ShowsMenuIcons())
        RequestItemPictures(menu);
    else if (!systemMenu)
        SetMenuStyle(menu, 0);
}

void CMenuIconFrame::OnMeasureItem(int id, MEASUREITEMSTRUCT& item)
{
    if (item.CtlType != ODT_MENU || !ShowsMenuIcons())
        return CFrameWnd::OnMeasureItem(id, item);
    const CSize cell = GetImageSize(m_imageSources.front()->GetImageList()) + CSize(kImageMargins, kImageMargins);
    item.itemHeight = std::max<int>(item.itemHeight + kExtraSpace, cell.cy);
    item.itemWidth = cell.cx * item.itemHeight / cell.cy + kExtraSpace;
}

void CMenuIconFrame::OnDrawItem(int id, DRAWITEMSTRUCT& item)
{
    CFrameWnd::OnDrawItem(id, item);
    if (item.CtlType != ODT_MENU || !ShowsMenuIcons())
        return;
    for (const CToolBar* bar : m_imageSources)
    {
        const int index = bar->CommandToIndex(item.itemID);
        if (index < 0 || item.itemID == ID_SEPARATOR)
            continue;
        const HIMAGELIST images = item.itemState & ODS_GRAYED ? bar->GetDisabledImageList() : bar->GetImageList();
        const CSize size = GetImageSize(images);
        // Measured from the picture cell's own left: the cell starts where the menu puts it, and a place worked out
        // from its right edge alone would shift with that start.
        const CRect rect = item.rcItem;
        ImageList_Draw(images, bar->GetButtonInfo(index).image, item.hDC, rect.left + kImageMargins / 2,
                       rect.top + (rect.Height() - size.cy) / 2, ILD_TRANSPARENT);
        // The picture is grey already.
        item.itemState &= ~ODS_GRAYED;
        return;
    }
}
