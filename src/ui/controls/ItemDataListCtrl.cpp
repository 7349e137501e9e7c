#include "ui/controls/ItemDataListCtrl.h"

BEGIN_MESSAGE_MAP(CItemDataListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_DELETEITEM, OnDeleteItem)
END_MESSAGE_MAP()

void CItemDataListCtrl::SetImageLists(HIMAGELIST normal, HIMAGELIST small)
{
    if (normal)
        SetImageList(normal, LVSIL_NORMAL);
    if (small)
        SetImageList(small, LVSIL_SMALL);
}

void CItemDataListCtrl::SetItemObject(int item, std::unique_ptr<CObject> object)
{
    if (item < 0 || item >= GetItemCount())
        return;
    const std::unique_ptr<CObject> previous(GetItemObject(item));
    SetItemData(item, reinterpret_cast<LPARAM>(object.release()));
}

CObject* CItemDataListCtrl::GetItemObject(int item) const
{
    return reinterpret_cast<CObject*>(GetItemData(item));
}

void CItemDataListCtrl::OnDeleteItem(NMLISTVIEW& notification)
{
    delete GetItemObject(notification.iItem);
}

// Some systems tell nobody of the items that go with the window.
void CItemDataListCtrl::OnDestroy()
{
    DeleteAllItems();
    CListCtrl::OnDestroy();
}
