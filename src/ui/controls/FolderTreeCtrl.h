#pragma once

#include "framework/window/CommonControls.h"
#include "ui/controls/ShellItems.h"

// The folders of the shell's namespace. A folder is read when it is first expanded.
class CFolderTreeCtrl : public CTreeCtrl
{
public:
    CFolderTreeCtrl();
    ~CFolderTreeCtrl() override;

    void FillRoot();
    // Selects the folder, or the last one on the way to it that is listed; true when it is the folder itself.
    bool SelectPath(const CString& path);
    // Empty for a folder outside the file system; nothing for an item that is no folder that can be opened.
    std::optional<CString> GetItemPath(HTREEITEM item) const;

private:
    struct FolderItemData;

    FolderItemData* GetData(HTREEITEM item) const;
    CComPtr<IShellFolder> BindToFolder(HTREEITEM item) const;
    void AddFolderItems(IShellFolder& folder, LPCITEMIDLIST absolute, HTREEITEM parent);
    void AddItem(IShellFolder& folder, CPidl relative, LPCITEMIDLIST parentAbsolute, HTREEITEM parent);
    void ReadChildren(HTREEITEM item);
    HTREEITEM FindSibling(HTREEITEM first, LPCITEMIDLIST relative) const;
    void OnItemExpanding(NMTREEVIEWW& notification);

    std::list<FolderItemData> m_items;

    DECLARE_MESSAGE_MAP()
};
