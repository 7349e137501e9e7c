#include "framework/window/Menu.h"

#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/CmdTarget.h"

namespace
{
constexpr UINT kSubMenuId = UINT_MAX;

// The menus that have a handle, the newest first.
CMenu* g_newestMenu = nullptr;
SRWLOCK g_menuListLock = SRWLOCK_INIT;

auto LockMenuList()
{
    AcquireSRWLockExclusive(&g_menuListLock);
    return CScopeGuard([] { ReleaseSRWLockExclusive(&g_menuListLock); });
}

MENUITEMINFOW DescribeItem(UINT mask)
{
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = mask;
    return item;
}

bool IsByPosition(UINT flags)
{
    return (flags & MF_BYPOSITION) != 0;
}

// Items are found by position, since a menu may hold one command twice.
class CMenuItemUI : public CCmdUI
{
public:
    CMenuItemUI(CMenuHandle menu, int position)
        : CCmdUI(menu.GetMenuItemID(position)), m_menu(menu), m_position(position)
    {
    }

    HMENU GetMenu() const override { return m_menu; }

    void Enable(bool enable) override
    {
        CCmdUI::Enable(enable);
        m_menu.EnableMenuItem(m_position, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    }

    void SetCheck(int state) override
    {
        CCmdUI::SetCheck(state);
        m_menu.CheckMenuItem(m_position, MF_BYPOSITION | (state != BST_UNCHECKED ? MF_CHECKED : MF_UNCHECKED));
    }

    void SetRadio(bool on) override
    {
        SetCheck(on);
        MENUITEMINFOW item = DescribeItem(MIIM_FTYPE);
        GetMenuItemInfoW(m_menu, m_position, TRUE, &item);
        item.fType |= MFT_RADIOCHECK;
        SetMenuItemInfoW(m_menu, m_position, TRUE, &item);
    }

    void SetText(const CString& text) override { m_menu.SetItemText(m_position, text, MF_BYPOSITION); }

private:
    CMenuHandle m_menu;
    int m_position;
};

// The window class of an open menu.
constexpr wchar_t kMenuWindowClass[] = L"#32768";

wchar_t UpperCase(wchar_t letter)
{
    return static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(CharUpperW(reinterpret_cast<wchar_t*>(letter))));
}

// The access letter of an item's text: the character after a single '&', upper-cased; zero when there is none.
wchar_t AccessLetter(std::wstring_view text)
{
    for (size_t at = 0; at + 1 < text.size(); ++at)
    {
        if (text[at] != L'&')
            continue;
        if (text[at + 1] != L'&')
            return UpperCase(text[at + 1]);
        ++at;
    }
    return 0;
}

int HighlightedPosition(CMenuHandle menu)
{
    for (int position = 0; position < menu.GetMenuItemCount(); ++position)
    {
        if (menu.GetMenuState(position, MF_BYPOSITION) & MF_HILITE)
            return position;
    }
    return -1;
}

// The menu that the keyboard works in while a menu is open: the one shown last, on top of the others.
HMENU OpenMenu()
{
    HMENU found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) WINAPI -> BOOL {
            wchar_t className[std::size(kMenuWindowClass) + 1]{};
            GetClassNameW(window, className, static_cast<int>(std::size(className)));
            if (!IsWindowVisible(window) || wcscmp(className, kMenuWindowClass) != 0)
                return TRUE;
            *reinterpret_cast<HMENU*>(result) = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The next item after this position whose access letter is the key, going round; -1 where fewer than two items have
// it, and the letter then chooses as it stands.
int NextWithAccessKey(CMenuHandle menu, wchar_t key, int from)
{
    const wchar_t wanted = UpperCase(key);
    std::vector<int> matches;
    for (int position = 0; position < menu.GetMenuItemCount(); ++position)
    {
        if (!menu.IsSeparator(position) && AccessLetter(menu.GetMenuString(position, MF_BYPOSITION)) == wanted)
            matches.push_back(position);
    }
    if (matches.size() < 2)
        return -1;
    const auto next = std::ranges::upper_bound(matches, from);
    return next == matches.end() ? matches.front() : *next;
}

// The presses of Down that take the highlight there: Down passes over separators only, and with nothing highlighted
// the first goes to the first item.
int DownsBetween(CMenuHandle menu, int from, int to)
{
    const int count = menu.GetMenuItemCount();
    int downs = from < 0 ? 1 : 0;
    for (int position = std::max(from, 0); position != to; position = (position + 1) % count)
    {
        if (!menu.IsSeparator((position + 1) % count))
            ++downs;
    }
    return downs;
}

// A letter that two items of the open menu share only moves the highlight on to the next of them, as the system's
// own menus do, so that a person who wants the second never runs the first. The highlight moves by Down keys sent to
// the menu; until they arrive, a further letter counts from where they will leave it.
constexpr LPARAM kMovingDown = 0x00500001; // the key's scan code, once

struct MenuKeyState
{
    HHOOK hook = nullptr;
    HMENU menu = nullptr;
    int target = -1;
    int downsOnTheWay = 0;
};
thread_local MenuKeyState g_menuKeys;

// False where the letter is left to the menu.
bool MoveHighlightByLetter(const MSG& message)
{
    const CMenuHandle menu = OpenMenu();
    if (!menu)
        return false;
    if (menu != g_menuKeys.menu)
        g_menuKeys = {g_menuKeys.hook, menu};
    const int from = g_menuKeys.downsOnTheWay > 0 ? g_menuKeys.target : HighlightedPosition(menu);
    const int to = NextWithAccessKey(menu, static_cast<wchar_t>(message.wParam), from);
    if (to < 0)
        return false;
    const int downs = DownsBetween(menu, from, to);
    for (int step = 0; step < downs; ++step)
        PostMessageW(message.hwnd, WM_KEYDOWN, VK_DOWN, kMovingDown);
    g_menuKeys.target = to;
    g_menuKeys.downsOnTheWay += downs;
    return true;
}

bool IsLetter(const MSG& message)
{
    return (message.message == WM_CHAR || message.message == WM_SYSCHAR) && message.wParam > L' ';
}

LRESULT CALLBACK FilterMenuKey(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG& message = *reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_MENU)
    {
        if (message.message == WM_KEYDOWN && message.wParam == VK_DOWN && message.lParam == kMovingDown &&
            g_menuKeys.downsOnTheWay > 0)
            --g_menuKeys.downsOnTheWay;
        else if (IsLetter(message) && MoveHighlightByLetter(message))
            return TRUE;
    }
    return CallNextHookEx(g_menuKeys.hook, code, wParam, lParam);
}
} // namespace

bool CMenuHandle::IsSeparator(int position) const
{
    MENUITEMINFOW item = DescribeItem(MIIM_FTYPE);
    return GetMenuItemInfoW(m_menu, position, TRUE, &item) && (item.fType & MFT_SEPARATOR);
}

CString CMenuHandle::GetMenuString(UINT item, UINT flags) const
{
    CString text;
    const int length = ::GetMenuStringW(m_menu, item, nullptr, 0, flags);
    text.ReleaseBuffer(::GetMenuStringW(m_menu, item, text.GetBuffer(length), length + 1, flags));
    return text;
}

void CMenuHandle::SetItemText(UINT item, const CString& text, UINT flags) const
{
    MENUITEMINFOW change = DescribeItem(MIIM_STRING);
    change.dwTypeData = const_cast<wchar_t*>(text.c_str());
    SetMenuItemInfoW(m_menu, item, IsByPosition(flags), &change);
}

bool CMenuHandle::AppendMenu(UINT flags, UINT_PTR id, const CString& text) const
{
    return ::AppendMenuW(m_menu, flags, id, text.c_str());
}

bool CMenuHandle::InsertMenu(UINT before, UINT flags, UINT_PTR id, const CString& text) const
{
    return ::InsertMenuW(m_menu, before, flags, id, text.c_str());
}

bool CMenuHandle::ModifyMenu(UINT item, UINT flags, UINT_PTR id, const CString& text) const
{
    return ::ModifyMenuW(m_menu, item, flags, id, text.c_str());
}

bool CMenuHandle::AppendOwnerDrawn(UINT flags, UINT id, ULONG_PTR data) const
{
    return ::AppendMenuW(m_menu, flags | MF_OWNERDRAW, id, reinterpret_cast<const wchar_t*>(data));
}

void CMenuHandle::UpdateItems(CCmdTarget& target, bool disableIfNoHandler) const
{
    for (int position = 0; position < GetMenuItemCount(); ++position)
    {
        if (const UINT id = GetMenuItemID(position); id != 0 && id != kSubMenuId)
            CMenuItemUI(*this, position).DoUpdate(target, disableIfNoHandler);
    }
}

UINT CMenuHandle::TrackPopupMenu(UINT flags, CPoint screenPoint, HWND owner) const
{
    HHOOK installed = nullptr;
    if (!g_menuKeys.hook)
        g_menuKeys.hook = installed = SetWindowsHookExW(WH_MSGFILTER, FilterMenuKey, nullptr, GetCurrentThreadId());
    const CScopeGuard unhook([installed] {
        if (installed)
        {
            UnhookWindowsHookEx(installed);
            g_menuKeys = {};
        }
    });
    return ::TrackPopupMenu(m_menu, flags, screenPoint.x, screenPoint.y, 0, owner, nullptr);
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    const auto lock = LockMenuList();
    CMenu* candidate = g_newestMenu;
    while (candidate && candidate->m_menu != menu)
        candidate = candidate->m_older;
    return candidate;
}

CMenu* CMenu::FromOwnerDrawnItem(UINT id, ULONG_PTR data)
{
    const auto lock = LockMenuList();
    for (CMenu* menu = g_newestMenu; menu; menu = menu->m_older)
    {
        for (int position = 0; position < menu->GetMenuItemCount(); ++position)
        {
            MENUITEMINFOW item = DescribeItem(MIIM_FTYPE | MIIM_ID | MIIM_DATA);
            if (GetMenuItemInfoW(*menu, position, TRUE, &item) && (item.fType & MFT_OWNERDRAW) && item.wID == id &&
                item.dwItemData == data)
                return menu;
        }
    }
    return nullptr;
}

bool CMenu::LoadMenu(UINT id)
{
    const ByteSpan menuTemplate = LoadResourceBytes(RT_MENU, id);
    return Attach(menuTemplate.empty() ? nullptr : LoadMenuIndirectW(menuTemplate.data()));
}

bool CMenu::Attach(HMENU menu)
{
    const bool shared = m_shared;
    if (const HMENU old = Detach(); old && old != menu && !shared)
        ::DestroyMenu(old);
    if (!menu)
        return false;
    m_menu = menu;
    const auto lock = LockMenuList();
    m_older = std::exchange(g_newestMenu, this);
    return true;
}

HMENU CMenu::Detach()
{
    const auto lock = LockMenuList();
    for (CMenu** link = &g_newestMenu; m_menu && *link; link = &(*link)->m_older)
    {
        if (*link == this)
        {
            *link = m_older;
            break;
        }
    }
    m_shared = false;
    return std::exchange(m_menu, nullptr);
}

HMENU CMenu::ShareAsSubMenu()
{
    m_shared = true;
    return m_menu;
}
