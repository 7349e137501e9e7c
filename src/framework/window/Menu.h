#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/String.h"

class CCmdTarget;

// Any menu: a plain value around the handle, which owns nothing. An item is named by its command id, searched through
// all submenus, or with MF_BYPOSITION by its position.
class CMenuHandle
{
public:
    CMenuHandle(HMENU menu = nullptr) : m_menu(menu) {}

    operator HMENU() const { return m_menu; }
    HMENU GetSafeHmenu() const { return m_menu; }

    int GetMenuItemCount() const { return std::max(::GetMenuItemCount(m_menu), 0); }
    // Zero for a separator, UINT_MAX for an item that opens a submenu.
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_menu, position); }
    CMenuHandle GetSubMenu(int position) const { return ::GetSubMenu(m_menu, position); }
    bool HasItem(UINT id) const { return GetMenuState(id) != UINT_MAX; }
    bool IsSeparator(int position) const;
    UINT GetMenuState(UINT item, UINT flags = MF_BYCOMMAND) const { return ::GetMenuState(m_menu, item, flags); }
    // Empty when there is no such item.
    CString GetMenuString(UINT item, UINT flags = MF_BYCOMMAND) const;
    void SetItemText(UINT item, const CString& text, UINT flags = MF_BYCOMMAND) const;

    // With MF_POPUP the id is the handle of a submenu, which the menu then owns.
    bool AppendMenu(UINT flags, UINT_PTR id = 0, const CString& text = {}) const;
    bool InsertMenu(UINT before, UINT flags, UINT_PTR id = 0, const CString& text = {}) const;
    bool ModifyMenu(UINT item, UINT flags, UINT_PTR id = 0, const CString& text = {}) const;
    bool AppendOwnerDrawn(UINT flags, UINT id, ULONG_PTR data) const;
    // Deleting destroys an item's submenu; removing leaves it to the caller.
    bool DeleteMenu(UINT item, UINT flags = MF_BYCOMMAND) const { return ::DeleteMenu(m_menu, item, flags); }
    bool RemoveMenu(UINT item, UINT flags = MF_BYCOMMAND) const { return ::RemoveMenu(m_menu, item, flags); }
    void EnableMenuItem(UINT item, UINT flags) const { ::EnableMenuItem(m_menu, item, flags); }
    void CheckMenuItem(UINT item, UINT flags) const { ::CheckMenuItem(m_menu, item, flags); }

    // Asks the target's update handlers for the state of each command of this menu, but not of its submenus.
    void UpdateItems(CCmdTarget& target, bool disableIfNoHandler = true) const;
    // With TPM_RETURNCMD the result is the chosen command or zero. While the menu is open, a letter that two of its
    // items share moves the highlight to the next of them, and Return runs it.
    UINT TrackPopupMenu(UINT flags, CPoint screenPoint, HWND owner) const;

protected:
    HMENU m_menu;
};

// Owns a menu, and draws its owner-drawn items.
class CMenu : public CMenuHandle
{
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    virtual ~CMenu() { DestroyMenu(); }

    // The object that owns a menu; null when none does.
    static CMenu* FromHandle(HMENU menu);
    // The object whose menu has an owner-drawn item with this id and data among its own items.
    static CMenu* FromOwnerDrawnItem(UINT id, ULONG_PTR data);

    // This replaces what the object held.
    bool CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    // In the module's resource language.
    bool LoadMenu(UINT id);
    bool Attach(HMENU menu);
    HMENU Detach();
    void DestroyMenu() { Attach(nullptr); }

    // Makes this menu a submenu of another, which destroys it from then on; this object still draws its items.
    HMENU ShareAsSubMenu();

    virtual void DrawItem(DRAWITEMSTRUCT&) {}
    virtual void MeasureItem(MEASUREITEMSTRUCT&) {}

private:
    CMenu* m_older = nullptr; // the next in the list of live menus
    bool m_shared = false;
};
