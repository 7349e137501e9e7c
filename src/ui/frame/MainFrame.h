#pragma once

#include "ui/frame/MenuIconFrame.h"

class CAttachBar;
class CFormatBar;
class CMainStatusBar;
class CMainToolBar;
class CMenu;
class CMenuBar;
class CRulerBar;
class CStandardToolBar;
class CTavoView;
class CTavoWordDoc;
class CTavoXCtrl;
class CThemedReBar;
class CTipToolBar;

enum class FrameBar
{
    Menu,
    Standard,
    Format,
    Drawing,
    Status,
    Attachments,
    Preview,
};

// The colours of the frame's menus, as the host sets them.
struct MenuColors
{
    COLORREF text = RGB(0, 0, 0);
    COLORREF background = RGB(0x59, 0xC5, 0xFF);
    bool useSystemColors = false;
};

// The window inside the control that carries the view, the bars around it and the rulers.
class CMainFrame : public CMenuIconFrame
{
public:
    // The timer that refreshes the state of the bars; the module starts it.
    static constexpr UINT_PTR kIdleTimerId = 6505;
    static constexpr UINT kIdleIntervalMs = 500;

    // Links itself to the control that the module is creating, and to that control's document.
    CMainFrame();
    ~CMainFrame() override;

    CTavoXCtrl* GetControl() const { return m_control; }
    CTavoWordDoc* GetDocument() const { return m_doc; }
    CTavoView* GetView() const { return m_view; }
    void SetView(CTavoView* view) { m_view = view; }
    // Whether the frame was made with the viewer's menus and toolbar.
    bool IsViewerMode() const { return m_viewerMode; }

    // ---- The bars. The objects live as long as the frame; they have windows while it has one.

    // Hides the separators and buttons that the configuration names, and shows the bars that the properties ask for.
    void ApplyBarSettings();

    CMenuBar& GetMenuBar() const { return *m_menuBar; }
    CStandardToolBar& GetStandardBar() const { return *m_standardBar; }
    CFormatBar& GetFormatBar() const { return *m_formatBar; }
    CMainStatusBar& GetStatusBar() const { return *m_statusBar; }
    CAttachBar& GetAttachBar() const { return *m_attachBar; }

    bool IsBarVisible(FrameBar bar) const;
    void ShowBar(FrameBar bar, bool show);
    // The user's command: the standard toolbar gets a "Menu" button while the menu bar is hidden.
    void ShowMenuBar(bool show);
    // Never shows it while the control's IsShowAttach is off.
    void ShowAttachBar(bool show);
    // The attachment bar's list while it is visible and has the keyboard; else null.
    HWND GetFocusedAttachList() const;
    // Exchanges the bars for the preview bar, or back. The view calls it before it changes its preview state.
    void TogglePreviewBars();

    // These are false when no bar has the command.
    bool ShowBarButton(UINT commandId, bool show);
    bool ShowPreviewBarButton(UINT commandId, bool show);
    // The separator behind the command's button.
    bool ShowBarSeparator(UINT commandId, bool show);
    // On the screen; empty when no toolbar has the command.
    CRect GetCommandButtonRect(UINT commandId) const;

    // The colour under the font, line or fill colour button; CLR_NONE for none, and for other commands.
    COLORREF GetBarColor(UINT commandId) const;
    bool SetBarColor(UINT commandId, COLORREF color);
    // For all controls of the process; CLR_NONE selects the system's look.
    void SetToolBarColor(COLORREF color);

    // ---- Menus and commands

    // Its one pop-up holds the Quick Menu, a separator and the menus of the menu bar.
    CMenu& GetMainMenu();
    // Moves or copies a command to the top of the Quick Menu.
    void AddToQuickMenu(UINT commandId);
    // Only local files are remembered.
    void AddRecentFile(const CString& path);
    MenuColors& GetMenuColors() { return m_menuColors; }

    // The host refuses the command that it has just been told of, or else the next one.
    void CancelMenuSelection() { m_cancelCommand = true; }
    // True, once, after CancelMenuSelection.
    bool TakeCancelRequest() { return std::exchange(m_cancelCommand, false); }
    // Set by the view while its context menu is open.
    bool IsContextMenuOpen() const { return m_contextMenuOpen; }
    void SetContextMenuOpen(bool open) { m_contextMenuOpen = open; }

    CString GetMessageString(UINT id) const override;

protected:
    bool PreCreateWindow(CREATESTRUCTW& create) override;
    int OnCreate(CREATESTRUCTW& create) override;
    void OnDestroy() override;
    void OnDropFiles(HDROP files) override { DragFinish(files); }
    void OnTimer(UINT_PTR id) override;
    void OnSetMessageString(UINT id, const wchar_t* text) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnMenuSelect(UINT id, UINT flags, HMENU menu) override;
    void OnEnterMenuLoop(bool popup) override;
    void OnExitMenuLoop(bool popup) override;

private:
    // Bars
    bool CreateTopBars();
    bool CreateBottomBars();
    bool CreateRulers();
    CControlBar& GetBar(FrameBar bar) const;
    // The first of the standard, formatting and drawing toolbars that has the command; null when none has.
    CMainToolBar* FindToolBar(UINT commandId) const;
    bool IsPointingAtButton() const;
    void OnToggleBar(UINT commandId);
    void OnUpdateToggleBar(CCmdUI& command);

    // Menus
    void LoadMainMenu();
    void ReadRecentFiles();
    void WriteRecentFiles() const;
    void OnRecentFile(UINT commandId);
    void OnDropMenu(UINT commandId);
    LRESULT OnToolbarDropDown(NMTOOLBARW& dropDown);
    void DropRecentFiles();
    void DropPictureSources();
    void DropBullets();
    void DropNumberingLists();
    void TrackUnderButton(HMENU menu, UINT commandId);

    CTavoXCtrl* m_control = nullptr;
    CTavoWordDoc* m_doc = nullptr;
    CTavoView* m_view = nullptr;

    std::unique_ptr<CMenuBar> m_menuBar;
    std::unique_ptr<CMainStatusBar> m_statusBar;
    std::unique_ptr<CStandardToolBar> m_standardBar;
    std::unique_ptr<CMainToolBar> m_drawingBar;
    std::unique_ptr<CFormatBar> m_formatBar;
    std::unique_ptr<CTipToolBar> m_previewBar;
    std::unique_ptr<CAttachBar> m_attachBar;
    std::unique_ptr<CThemedReBar> m_topRebar;
    std::unique_ptr<CThemedReBar> m_bottomRebar;
    std::unique_ptr<CRulerBar> m_horizontalRuler;
    std::unique_ptr<CRulerBar> m_verticalRuler;

    std::unique_ptr<CMenu> m_mainMenu;  // loaded on first use
    std::vector<CString> m_recentFiles; // the latest first
    std::vector<FrameBar> m_barsBeforePreview;
    MenuColors m_menuColors;
    bool m_viewerMode = false;
    bool m_inMenuLoop = false;
    bool m_cancelCommand = false;
    bool m_contextMenuOpen = false;

    DECLARE_MESSAGE_MAP()
};
