#include "net/dialogs/FavoritesMenu.h"
#include "framework/core/Handle.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/Menu.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
constexpr const wchar_t* kShellFoldersKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

std::string Shortcut(std::string_view address)
{
    return "[InternetShortcut]\r\nURL=" + std::string(address) + "\r\n";
}

std::optional<std::wstring> ReadFavoritesValue()
{
    wchar_t value[2048];
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, kShellFoldersKey, L"Favorites",
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void WriteFavoritesValue(const std::optional<std::wstring>& value)
{
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kShellFoldersKey, 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    const CKeyHandle key(opened);
    if (!value)
    {
        RegDeleteValueW(key.Get(), L"Favorites");
        return;
    }
    RegSetValueExW(key.Get(), L"Favorites", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                   static_cast<DWORD>((value->size() + 1) * sizeof(wchar_t)));
}
} // namespace

TEST(FavoritesMenuTest, ShortcutsComeInOrderAndFoldersWithoutThemAreLeftOut)
{
    const CTempFolder folder;
    folder.Write(L"beta.url", Shortcut("http://b.test/"));
    folder.Write(L"Alpha.URL", Shortcut("http://a.test/"));
    folder.Write(L"notes.txt", "not a shortcut");
    SetFileAttributesW(folder.Write(L"hidden.url", Shortcut("http://h.test/")).c_str(), FILE_ATTRIBUTE_HIDDEN);
    CreateDirectoryW(folder.PathOf(L"zeta").c_str(), nullptr);
    folder.Write(L"zeta\\inner.url", Shortcut("http://z.test/"));
    CreateDirectoryW(folder.PathOf(L"Eta").c_str(), nullptr);
    folder.Write(L"Eta\\e.url", Shortcut("http://e.test/"));
    CreateDirectoryW(folder.PathOf(L"empty").c_str(), nullptr);

    const std::optional<std::wstring> before = ReadFavoritesValue();
    const CScopeGuard restore([&] { WriteFavoritesValue(before); });
    WriteFavoritesValue(folder.GetPath().View().data());

    CMenu menu;
    const std::vector<CString> addresses = BuildFavoritesMenu(menu);
    ASSERT_EQ(addresses.size(), 4u);
    ASSERT_EQ(menu.GetMenuItemCount(), 4);
    EXPECT_EQ(menu.GetMenuString(0, MF_BYPOSITION), L"Eta");
    EXPECT_EQ(menu.GetMenuString(1, MF_BYPOSITION), L"zeta");
    EXPECT_EQ(menu.GetMenuString(2, MF_BYPOSITION), L"Alpha");
    EXPECT_EQ(menu.GetMenuString(3, MF_BYPOSITION), L"beta");
    // Each command names its address.
    for (int position = 2; position < 4; ++position)
    {
        const UINT command = menu.GetMenuItemID(position);
        ASSERT_GE(command, kFirstFavoriteCommand);
        EXPECT_EQ(addresses.at(command - kFirstFavoriteCommand), position == 2 ? L"http://a.test/" : L"http://b.test/");
    }
    const CMenuHandle eta = menu.GetSubMenu(0);
    ASSERT_EQ(eta.GetMenuItemCount(), 1);
    EXPECT_EQ(addresses.at(eta.GetMenuItemID(0) - kFirstFavoriteCommand), L"http://e.test/");

    WriteFavoritesValue(folder.PathOf(L"empty").View().data());
    CMenu none;
    EXPECT_TRUE(BuildFavoritesMenu(none).empty());
    EXPECT_NE(none.GetSafeHmenu(), nullptr);
    EXPECT_EQ(none.GetMenuItemCount(), 0);
}
