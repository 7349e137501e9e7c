#include "support/DialogWatcher.h"

#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/Dialog.h"

#include <gtest/gtest.h>

namespace
{
constexpr UINT kTickMs = 15;
constexpr int kTicksToClose = 200;

CDialogWatcher* g_watcher = nullptr;

std::vector<CWindow> GetVisibleWindows()
{
    std::vector<CWindow> windows;
    const WNDENUMPROC collect = [](HWND window, LPARAM list) WINAPI -> BOOL {
        if (IsWindowVisible(window))
            reinterpret_cast<std::vector<CWindow>*>(list)->push_back(window);
        return TRUE;
    };
    EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool IsModalDialog(CWindow window)
{
    if (const CDialog* dialog = CWnd::FromHandleAs<CDialog>(window))
        return dialog->IsModal();
    const CWindow owner = window.GetWindow(GW_OWNER);
    return window.HasClassName(L"#32770") && !(owner.IsWindow() && owner.IsWindowEnabled());
}

CString GetStaticTexts(CWindow dialog)
{
    std::vector<CString> texts;
    for (CWindow child = dialog.GetWindow(GW_CHILD); child; child = child.GetWindow(GW_HWNDNEXT))
    {
        const bool isText = child.HasClassName(L"Static") && (child.GetStyle() & SS_TYPEMASK) != SS_ICON;
        if (isText && child.GetWindowTextLength() > 0)
            texts.push_back(child.GetWindowText());
    }
    return Join(texts, L"\n");
}

void Cancel(CWindow dialog)
{
    const auto has = [&](int id) { return dialog.GetDlgItem(id).IsWindowVisible(); };
    CDialogWatcher::PressButton(dialog, has(IDCANCEL) || !has(IDNO) ? IDCANCEL : IDNO);
}

// The keys that lead from a freshly opened menu to a command; none when it is missing or disabled.
std::vector<UINT> GetKeysTo(HMENU menu, UINT command, bool firstItemIsSelected)
{
    std::vector<UINT> keys;
    for (int position = 0; position < GetMenuItemCount(menu); ++position)
    {
        const HMENU submenu = GetSubMenu(menu, position);
        const UINT state = GetMenuState(menu, position, MF_BYPOSITION);
        if (!submenu && (state & MF_SEPARATOR))
            continue;
        if (!std::exchange(firstItemIsSelected, false))
            keys.push_back(VK_DOWN);
        const std::vector<UINT> rest = submenu ? GetKeysTo(submenu, command, true) : std::vector<UINT>();
        if ((state & (MF_GRAYED | MF_DISABLED)) || (rest.empty() && GetMenuItemID(menu, position) != command))
            continue;
        keys.push_back(submenu ? VK_RIGHT : VK_RETURN);
        keys.insert(keys.end(), rest.begin(), rest.end());
        return keys;
    }
    return {};
}

bool HasSelectedItem(HMENU menu)
{
    return GetMenuState(menu, 0, MF_BYPOSITION) & MF_HILITE;
}
} // namespace

CDialogWatcher::CDialogWatcher()
    : m_timer(SetTimer(nullptr, 0, kTickMs, OnTimer)), m_outer(std::exchange(g_watcher, this))
{
}

CDialogWatcher::~CDialogWatcher()
{
    KillTimer(nullptr, m_timer);
    g_watcher = m_outer;
    EXPECT_TRUE(m_expected.empty()) << "An expected dialog did not appear.";
    EXPECT_TRUE(m_expectedMenus.empty()) << "An expected menu did not appear.";
}

void CDialogWatcher::Answer(int buttonId)
{
    Expect([buttonId](CWindow dialog) { PressButton(dialog, buttonId); });
}

void CDialogWatcher::PressButton(CWindow dialog, int buttonId)
{
    const HWND button = dialog.GetDlgItem(buttonId);
    dialog.PostMessage(WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void CALLBACK CDialogWatcher::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_watcher)
        return;
    std::erase_if(g_watcher->m_ticksSinceHandled, [](const auto& entry) { return !IsWindowVisible(entry.first); });
    for (const CWindow window : GetVisibleWindows())
        g_watcher->Visit(window);
}

void CDialogWatcher::Visit(CWindow window)
{
    const bool isMenu = window.HasClassName(L"#32768");
    if (!window.IsWindowEnabled() || (!isMenu && !IsModalDialog(window)))
        return;
    const auto [entry, isNew] = m_ticksSinceHandled.try_emplace(window, 0);
    if (isNew)
    {
        const CScopedValue running(m_runningHandlers, m_runningHandlers + 1);
        return isMenu ? HandleMenu(window) : HandleDialog(window);
    }
    if (m_runningHandlers == 0 && ++entry->second % kTicksToClose == 0)
    {
        ADD_FAILURE() << "A dialog or menu stayed open: " << ToUtf8(window.GetWindowText());
        isMenu ? EndMenu() : EndDialog(window, IDCANCEL);
    }
}

void CDialogWatcher::HandleDialog(CWindow dialog)
{
    const SeenDialog seen{dialog.GetWindowText(), GetStaticTexts(dialog)};
    m_seen.push_back(seen);
    if (m_expected.empty())
    {
        EXPECT_TRUE(m_allowUnexpected) << "Unexpected dialog \"" << ToUtf8(seen.title) << "\": " << ToUtf8(seen.text);
        return Cancel(dialog);
    }
    const auto handler = std::move(m_expected.front());
    m_expected.pop_front();
    handler(dialog);
}

void CDialogWatcher::HandleMenu(CWindow window)
{
    const auto menu = reinterpret_cast<HMENU>(window.SendMessage(MN_GETHMENU));
    UINT command = 0;
    EXPECT_TRUE(m_allowUnexpected || !m_expectedMenus.empty()) << "Unexpected menu";
    if (!m_expectedMenus.empty())
    {
        command = m_expectedMenus.front()(menu);
        m_expectedMenus.pop_front();
    }
    if (command == kLeaveMenuOpen)
        return;
    const std::vector<UINT> keys = GetKeysTo(menu, command, HasSelectedItem(menu));
    EXPECT_TRUE(command == 0 || !keys.empty()) << "The menu does not offer the command " << command;
    if (command == 0 || keys.empty())
        return static_cast<void>(EndMenu());
    for (const UINT key : keys)
        window.PostMessage(WM_KEYDOWN, key);
}
