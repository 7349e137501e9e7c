#pragma once

#include "framework/core/Object.h"
#include "framework/window/CommonControls.h"

// A list whose items each own an object, which goes when the item is deleted.
class CItemDataListCtrl : public CListCtrl
{
public:
    ~CItemDataListCtrl() override { DeleteAllItems(); }

    // A null list is left as it is.
    void SetImageLists(HIMAGELIST normal, HIMAGELIST small);

    void SetItemObject(int item, std::unique_ptr<CObject> object);
    // Null for an item without one.
    CObject* GetItemObject(int item) const;

protected:
    void OnDestroy() override;

private:
    void OnDeleteItem(NMLISTVIEW& notification);

    DECLARE_MESSAGE_MAP()
};
