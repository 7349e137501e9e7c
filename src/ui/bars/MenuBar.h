#pragma once

#include "framework/window/Menu.h"
#include "ui/bars/ImageToolBar.h"

class CMainFrame;

// The frame is a child window and so can have no menu bar of the system's. This toolbar of text buttons drops the menus
// instead, and lets the arrow keys and the mouse go from one to the next.
class CMenuBar : public CImageToolBar
{
public:
    explicit CMenuBar(CMainFrame& frame) : m_frame(frame) {}

    bool Create();
    // Shows the menu of a button, and posts the frame the command that is chosen.
    void DropMenu(UINT commandId);
    // The frame passes on what is selected in the menu.
    void OnMenuItemSelected(UINT flags, HMENU menu);

    // Alt alone or F10: the first title is selected and the keys move between the titles, open one, or leave.
    void SelectFirstTitle();
    bool IsSelectingByKey() const { return m_keyIndex != kNoButton; }
    // True when the bar took the key.
    bool OnSelectionKey(WPARAM key);
    void LeaveSelection();

    CSize CalcFixedLayout(bool stretch, bool horizontal) override;

protected:
    void PaintBackground(CDC& dc, const CRect& client) const override;
    LRESULT DrawButton(CDC& dc, const NMCUSTOMDRAW& item) const override;

private:
    static constexpr int kNoButton = -1;

    static LRESULT CALLBACK MenuBarHookProc(int code, WPARAM wParam, LPARAM lParam);
    CMenuHandle GetDropMenu(int index) const;
    int HitTestButton(CPoint screenPoint) const;
    // True when the menu is not to see the message.
    bool OnMenuMessage(const MSG& message);
    void OnMenuKey(WPARAM key);
    void SwitchMenu(int index);
    void SelectTitle(int index);
    int FindMnemonic(WPARAM key) const;

    CMainFrame& m_frame;
    int m_droppedIndex = kNoButton;
    int m_nextIndex = kNoButton; // the button whose menu is to follow the one that is closing
    int m_keyIndex = kNoButton;  // the title selected by the keyboard while no menu is open
    bool m_leftSwitches = true;
    bool m_rightSwitches = true;
    CPoint m_lastMousePoint;
};
