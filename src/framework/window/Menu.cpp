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
