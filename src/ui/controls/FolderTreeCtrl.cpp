#include "ui/controls/FolderTreeCtrl.h"

#include "framework/window/WinApp.h"

struct CFolderTreeCtrl::FolderItemData
{
    CComPtr<IShellFolder> parentFolder;
    CPidl relative;
    CPidl absolute;
    CString displayName;
    int sortWeight = 0;
    bool childrenRead = false;
};

namespace
{

// Asking a floppy drive would start it.
SFGAOF GetAttributes(IShellFolder& folder, LPCITEMIDLIST item, const CString& displayName)
{
    SFGAOF attributes = SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
    const bool isFloppy = displayName.Contains(L"A:") || displayName.Contains(L"B:");
    return isFloppy || SUCCEEDED(folder.GetAttributesOf(1, &item, &attributes)) ? attributes : 0;
}

// What leads to files comes first, and drives, named like "Data (D:)", in the order of their letters.
int GetSortWeight(SFGAOF attributes, const CString& displayName)
{
    constexpr int kFileSystemWeight = 100;
    constexpr int kOtherWeight = 200;
    const int afterLetter = displayName.Find(L":)", 1);
    return (attributes & SFGAO_FILESYSANCESTOR ? kFileSystemWeight : kOtherWeight) + displayName[afterLetter - 1];
}

} // namespace

BEGIN_MESSAGE_MAP(CFolderTreeCtrl, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGW, OnItemExpanding)
END_MESSAGE_MAP()

CFolderTreeCtrl::CFolderTreeCtrl() = default;

CFolderTreeCtrl::~CFolderTreeCtrl() = default;

CFolderTreeCtrl::FolderItemData* CFolderTreeCtrl::GetData(HTREEITEM item) const
{
    return item ? reinterpret_cast<FolderItemData*>(GetItemData(item)) : nullptr;
}

CComPtr<IShellFolder> CFolderTreeCtrl::BindToFolder(HTREEITEM item) const
{
    CComPtr<IShellFolder> folder;
    if (const FolderItemData* data = GetData(item))
        data->parentFolder->BindToObject(data->relative.Get(), nullptr, IID_IShellFolder, folder.ReceiveVoid());
    return folder;
}

std::optional<CString> CFolderTreeCtrl::GetItemPath(HTREEITEM item) const
{
    return BindToFolder(item) ? std::optional(GetShellPath(GetData(item)->absolute.Get())) : std::nullopt;
}

void CFolderTreeCtrl::FillRoot()
{
    DeleteAllItems();
    m_items.clear();
    SHFILEINFOW info{};
    SetImageList(reinterpret_cast<HIMAGELIST>(
                     SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON)),
                 TVSIL_NORMAL);
    if (CComPtr<IShellFolder> desktop; SUCCEEDED(SHGetDesktopFolder(desktop.Receive())))
        AddFolderItems(*desktop, nullptr, TVI_ROOT);
}

void CFolderTreeCtrl::AddFolderItems(IShellFolder& folder, LPCITEMIDLIST absolute, HTREEITEM parent)
{
    CComPtr<IEnumIDList> children;
    if (folder.EnumObjects(*this, SHCONTF_FOLDERS, children.Receive()) != S_OK)
        return;
    for (CPidl child; children->Next(1, child.Receive(), nullptr) == S_OK;)
        AddItem(folder, std::move(child), absolute, parent);

    SortChildren(parent, [](LPARAM first, LPARAM second) {
        const auto& a = *reinterpret_cast<const FolderItemData*>(first);
        const auto& b = *reinterpret_cast<const FolderItemData*>(second);
        return a.sortWeight != b.sortWeight ? a.sortWeight - b.sortWeight : a.displayName.CompareNoCase(b.displayName);
    });
}

void CFolderTreeCtrl::AddItem(IShellFolder& folder, CPidl relative, LPCITEMIDLIST parentAbsolute, HTREEITEM parent)
{
    FolderItemData& data = m_items.emplace_back();
    data.parentFolder = &folder;
    data.absolute = PidlConcat(parentAbsolute, relative.Get());
    data.displayName = GetShellDisplayName(folder, relative.Get());
    const SFGAOF attributes = GetAttributes(folder, relative.Get(), data.displayName);
    data.sortWeight = GetSortWeight(attributes, data.displayName);
    data.relative = std::move(relative);

    TVINSERTSTRUCTW insertion{};
    insertion.hParent = parent;
    insertion.hInsertAfter = TVI_FIRST;
    TVITEMW& item = insertion.item;
    item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    item.pszText = const_cast<wchar_t*>(data.displayName.c_str());
    item.iImage = GetShellIconIndex(data.absolute.Get());
    item.iSelectedImage = GetShellIconIndex(data.absolute.Get(), SHGFI_OPENICON);
    item.cChildren = (attributes & SFGAO_HASSUBFOLDER) != 0;
    item.lParam = reinterpret_cast<LPARAM>(&data);
    InsertItem(insertion);
}

void CFolderTreeCtrl::ReadChildren(HTREEITEM item)
{
    FolderItemData* const data = GetData(item);
    if (!data || std::exchange(data->childrenRead, true))
        return;
    const CWaitCursor wait;
    if (const CComPtr<IShellFolder> folder = BindToFolder(item))
        AddFolderItems(*folder, data->absolute.Get(), item);
}

void CFolderTreeCtrl::OnItemExpanding(NMTREEVIEWW& notification)
{
    ReadChildren(notification.itemNew.hItem);
}

HTREEITEM CFolderTreeCtrl::FindSibling(HTREEITEM first, LPCITEMIDLIST relative) const
{
    for (HTREEITEM item = first; item && relative; item = GetNextSiblingItem(item))
    {
        const FolderItemData& data = *GetData(item);
        if (data.parentFolder->CompareIDs(0, data.relative.Get(), relative) == S_OK)
            return item;
    }
    return nullptr;
}

bool CFolderTreeCtrl::SelectPath(const CString& path)
{
    CPidl drives;
    SHGetSpecialFolderLocation(*this, CSIDL_DRIVES, drives.Receive());
    HTREEITEM reached = FindSibling(GetRootItem(), drives.Get());
    bool found = reached != nullptr;
    for (const CString& name : Split(path, L'\\'))
    {
        if (!found || name.IsEmpty())
            continue;
        ReadChildren(reached);
        const CComPtr<IShellFolder> folder = BindToFolder(reached);
        const CPidl wanted = folder ? PidlFromPath(*folder, name.Last() == L':' ? name + L'\\' : name) : CPidl();
        const HTREEITEM child = FindSibling(GetChildItem(reached), wanted.Get());
        found = child != nullptr;
        if (found)
            reached = child;
    }
    if (reached)
    {
        SelectItem(reached);
        EnsureVisible(reached);
    }
    return found;
}
