#pragma once

#include "framework/window/Window.h"

// Answers the modal dialogs, message boxes and pop-up menus of the thread, so that no test hangs. One that was not
// expected is cancelled and fails the test, and so does an expected one that never comes. The newest watcher acts.
class CDialogWatcher
{
public:
    struct SeenDialog
    {
        CString title;
        CString text; // of its static controls, one a line
    };

    // What a menu's handler gives when it has seen to the closing of the menu itself.
    static constexpr UINT kLeaveMenuOpen = UINT_MAX;

    CDialogWatcher();
    CDialogWatcher(const CDialogWatcher&) = delete;
    CDialogWatcher& operator=(const CDialogWatcher&) = delete;
    ~CDialogWatcher();

    // Each call is for one more dialog, in order. The handler works the dialog and closes it, as a rule by PressButton.
    void Expect(std::function<void(CWindow dialog)> handler) { m_expected.push_back(std::move(handler)); }
    void Answer(int buttonId);
    // For the next pop-up menu. The handler gives the command to choose, or 0 to choose none.
    void ExpectMenu(std::function<UINT(HMENU menu)> handler) { m_expectedMenus.push_back(std::move(handler)); }
    // From now on, dialogs that were not expected are only recorded and cancelled.
    void AllowUnexpected() { m_allowUnexpected = true; }

    const std::vector<SeenDialog>& GetSeen() const { return m_seen; }

    // Posts a click on a button of a dialog.
    static void PressButton(CWindow dialog, int buttonId);

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Visit(CWindow window);
    void HandleDialog(CWindow dialog);
    void HandleMenu(CWindow window);

    std::deque<std::function<void(CWindow)>> m_expected;
    std::deque<std::function<UINT(HMENU)>> m_expectedMenus;
    std::vector<SeenDialog> m_seen;
    std::map<HWND, int> m_ticksSinceHandled;
    int m_runningHandlers = 0;
    bool m_allowUnexpected = false;
    UINT_PTR m_timer;
    CDialogWatcher* m_outer;
};
