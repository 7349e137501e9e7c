#include "net/dialogs/FavoritesMenu.h"

#include "framework/core/File.h"
#include "framework/core/Handle.h"
#include "framework/window/Menu.h"

namespace
{
constexpr const wchar_t* kShellFoldersKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr const wchar_t* kFavoritesValue = L"Favorites";
constexpr std::wstring_view kShortcutExtension = L".url";
constexpr const wchar_t* kShortcutSection = L"InternetShortcut";
constexpr const wchar_t* kShortcutTarget = L"URL";
constexpr DWORD kShortcutTargetCapacity = 2048;
constexpr DWORD kFolderValueCapacity = 2048;

struct Shortcut
{
    CString title;
    CString target;
};

struct Subfolder
{
    CString title;
    HMENU popup;
};

bool LessNoCase(const CString& a, const CString& b)
{
    return a.CompareNoCase(b.View()) < 0;
}

CString FavoritesFolder()
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return {};
    const CKeyHandle key(opened);
    std::vector<wchar_t> value(kFolderValueCapacity + 1);
    DWORD size = kFolderValueCapacity * sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key.Get(), kFavoritesValue, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    value[std::min<size_t>(size / sizeof(wchar_t), kFolderValueCapacity)] = L'\0';
    std::vector<wchar_t> expanded(kFolderValueCapacity);
    const DWORD length = ExpandEnvironmentStringsW(value.data(), expanded.data(), kFolderValueCapacity);
    return length == 0 || length > kFolderValueCapacity ? CString() : CString(expanded.data());
}

CString ShortcutTarget(const CString& path)
{
    std::vector<wchar_t> target(kShortcutTargetCapacity);
    GetPrivateProfileStringW(kShortcutSection, kShortcutTarget, L"", target.data(), kShortcutTargetCapacity,
                             path.c_str());
    return target.data();
}

// Adds the folder's shortcuts, in the order of their titles, then its subfolders that hold any; the commands are
// numbered from the first free index of `addresses`.
void AddFolder(const CString& folder, CMenuHandle menu, std::vector<CString>& addresses)
{
    std::vector<Shortcut> shortcuts;
    std::vector<CString> subfolders;
    for (CFileFind find(folder + L"\\*.*"); find.Next();)
    {
        const CString name = find.GetFileName();
        const DWORD attributes = find.GetEntry().dwFileAttributes;
        if (find.IsDirectory())
        {
            if (name != L"." && name != L"..")
                subfolders.push_back(find.GetFilePath());
            continue;
        }
        // The extension is compared without regard to case, as the system does: "Site.URL" is a shortcut as well.
        if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM) || !EndsWithNoCase(name, kShortcutExtension))
            continue;
        shortcuts.push_back({name.Left(name.GetLength() - static_cast<int>(kShortcutExtension.size())),
                             ShortcutTarget(find.GetFilePath())});
    }
    std::ranges::stable_sort(shortcuts, LessNoCase, &Shortcut::title);
    for (Shortcut& shortcut : shortcuts)
    {
        menu.AppendMenu(MF_STRING, kFirstFavoriteCommand + addresses.size(), shortcut.title);
        addresses.push_back(std::move(shortcut.target));
    }

    std::vector<CString> placed; // the titles of the popups put in, in menu order
    for (const CString& path : subfolders)
    {
        const size_t before = addresses.size();
        HMENU popup = CreatePopupMenu();
        AddFolder(path, popup, addresses);
        if (addresses.size() == before)
        {
            DestroyMenu(popup);
            continue;
        }
        const CString title = path.Mid(path.ReverseFind(L'\\') + 1);
        const auto at = std::ranges::upper_bound(placed, title, LessNoCase);
        const UINT position = static_cast<UINT>(at - placed.begin());
        placed.insert(at, title);
        menu.InsertMenu(position, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
    }
}
} // namespace

std::vector<CString> BuildFavoritesMenu(CMenu& menu)
{
    std::vector<CString> addresses;
    menu.CreatePopupMenu();
    if (const CString folder = FavoritesFolder(); !folder.IsEmpty())
        AddFolder(folder, menu, addresses);
    return addresses;
}
