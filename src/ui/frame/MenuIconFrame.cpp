#include "ui/frame/MenuIconFrame.h"

#include "framework/window/Menu.h"
#include "framework/window/ToolBar.h"

namespace
{

// In pixels.
constexpr int kImageMargins = 2;
constexpr int kExtraSpace = 3;

// Has the menu ask its owner for the picture of each item, in the column of the check marks.
void RequestItemPictures(CMenuHandle menu)
{
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_BITMAP;
    item.hbmpItem = HBMMENU_CALLBACK;
    for (int position = 0; position < menu.GetMenuItemCount(); ++position)
    {
        if (!menu.IsSeparator(position))
            SetMenuItemInfoW(menu, position, TRUE, &item);
    }

    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    GetMenuInfo(menu, &info);
    info.dwStyle |= MNS_CHECKORBMP;
    SetMenuInfo(menu, &info);
}

} // namespace

void CMenuIconFrame::OnInitMenuPopup(HMENU menu, int index, bool systemMenu)
{
    CFrameWnd::OnInitMenuPopup(menu, index, systemMenu);
    if (ShowsMenuIcons())
        RequestItemPictures(menu);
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
        const CRect rect = item.rcItem;
        ImageList_Draw(images, bar->GetButtonInfo(index).image, item.hDC, rect.left + kImageMargins / 2,
                       rect.top + (rect.Height() - size.cy) / 2, ILD_TRANSPARENT);
        // The picture is grey already.
        item.itemState &= ~ODS_GRAYED;
        return;
    }
}
