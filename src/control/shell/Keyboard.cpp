#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/ControlOptions.h"
#include "resources/ids/CommandIds.h"
#include "ui/bars/MenuBar.h"
#include "ui/frame/MainFrame.h"

// Hosts take many keys for themselves: to move between controls, to scroll the page, as accelerators.
// These functions hand the editor's keys to it before the host can.

namespace
{
struct AltKey
{
    UINT key;
    UINT command;
};

constexpr AltKey kAltKeys[] = {
    {'F', ID_MENU_FILE},   {'E', ID_MENU_EDIT},  {'V', ID_MENU_VIEW}, {'I', ID_MENU_INSERT},
    {'O', ID_MENU_FORMAT}, {'A', ID_MENU_TABLE}, {'H', ID_MENU_HELP}, {VK_F4, ID_APP_EXIT},
};

bool IsEditingKey(WPARAM key)
{
    const bool movesCaret = key >= VK_PRIOR && key <= VK_DOWN;
    const bool isFunctionKey = (key >= VK_F2 && key <= VK_F10) || key == VK_F12;
    return movesCaret || isFunctionKey || key == VK_TAB || key == VK_DELETE;
}

// Ctrl together with Alt is the AltGr of many keyboards, and has to be translated into a character.
bool IsCtrlHeld()
{
    return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
}

bool IsKeyDown(const MSG& message)
{
    return message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
}

bool IsKeyUp(const MSG& message)
{
    return message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
}

bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN;
}

// Alt pressed and released with no other key between selects the menu bar.
thread_local bool g_altAlone = false;
} // namespace

bool CTavoXCtrl::PreTranslateMessage(MSG& message)
{
    if (m_pDoc && m_pView &&
        (SelectMenuBarByKey(message) || OpenMenuByKey(message) || SendKeyToAttachList(message) ||
         SendKeyToView(message)))
        return true;
    return COleControl::PreTranslateMessage(message);
}

bool CTavoXCtrl::OpenMenuByKey(const MSG& message)
{
    if (message.message != WM_SYSKEYDOWN || !m_options->IsMenuHook || !m_pFrame->IsWindowVisible())
        return false;
    const auto* found = std::ranges::find(kAltKeys, message.wParam, &AltKey::key);
    if (found == std::end(kAltKeys))
        return false;
    m_pFrame->PostMessage(WM_COMMAND, found->command);
    SetFocus();
    return true;
}

// The editor's menu bar is a bar of its own, not the host window's menu: left to the system, Alt alone and F10 would
// open the host's window menu instead.
bool CTavoXCtrl::SelectMenuBarByKey(const MSG& message)
{
    if (!m_options->IsMenuHook || !m_pFrame->IsWindowVisible())
        return false;
    CMenuBar& bar = m_pFrame->GetMenuBar();
    if (bar.IsSelectingByKey())
    {
        if (IsButtonDown(message.message))
            bar.LeaveSelection();
        else if (IsKeyDown(message))
            return bar.OnSelectionKey(message.wParam);
        else if (IsKeyUp(message) || message.message == WM_CHAR || message.message == WM_SYSCHAR)
            return true;
        return false;
    }
    const bool isRepeat = (message.lParam & (1 << 30)) != 0;
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_MENU)
    {
        g_altAlone = !isRepeat || g_altAlone;
        return true;
    }
    if (message.message == WM_SYSKEYUP && message.wParam == VK_MENU)
    {
        // Swallowed even after Alt with another key, which would also open the host's window menu.
        if (!std::exchange(g_altAlone, false))
            return true;
        bar.SelectFirstTitle();
        SetFocus();
        return true;
    }
    if (IsKeyDown(message) || IsButtonDown(message.message))
        g_altAlone = false;
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F10 && GetKeyState(VK_SHIFT) >= 0)
    {
        bar.SelectFirstTitle();
        SetFocus();
        return true;
    }
    return message.message == WM_SYSKEYUP && message.wParam == VK_F10;
}

bool CTavoXCtrl::SendKeyToAttachList(const MSG& message)
{
    if (m_pView->HasFocus() || (message.message != WM_KEYDOWN && message.message != WM_KEYUP))
        return false;
    const CWindow list = m_pFrame->GetFocusedAttachList();
    if (list)
        list.SendMessage(message.message, message.wParam, message.lParam);
    return list.GetSafeHwnd() != nullptr;
}

bool CTavoXCtrl::SendKeyToView(const MSG& message)
{
    if (!m_pView->HasFocus())
        return false;
    const bool isKey = message.message == WM_KEYDOWN || message.message == WM_KEYUP;
    UINT sendAs = message.message;
    if (isKey && message.wParam == VK_RETURN && m_options->IsWithApp)
    {
        if (message.message == WM_KEYUP)
            return false;
        sendAs = IsCtrlHeld() ? WM_KEYDOWN : WM_CHAR;
    }
    else if (isKey ? !IsEditingKey(message.wParam) && !IsCtrlHeld()
                   : message.message != WM_CHAR || !m_options->IsWithApp)
        return false;
    m_pView->SendMessage(sendAs, message.wParam, message.lParam);
    return true;
}
