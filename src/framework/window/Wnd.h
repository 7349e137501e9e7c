#pragma once

#include "framework/core/Module.h"
#include "framework/window/CmdTarget.h"
#include "framework/window/Window.h"

class CDataExchange;
class CDC;

// The framework's own window messages.
constexpr UINT WM_SIZEPARENT = 0x0361;       // to a bar, to take its place; lParam is a SizeParentParams*
constexpr UINT WM_SETMESSAGESTRING = 0x0362; // to a frame; wParam is a string id, or zero with the text in lParam
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;  // to a bar; wParam disables the commands that have no handler
constexpr UINT WM_INITIALUPDATE = 0x0364;    // to the descendants of a frame, once its document is ready
constexpr UINT WM_RECALCPARENT = 0x0368;     // to a frame, from a bar whose size has changed

// The child ids of a frame's bars and of its view.
constexpr int AFX_IDW_CONTROLBAR_FIRST = 0xE800;
constexpr int AFX_IDW_TOOLBAR = 0xE800;
constexpr int AFX_IDW_STATUS_BAR = 0xE801;
constexpr int AFX_IDW_REBAR = 0xE804;
constexpr int AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr int AFX_IDW_PANE_FIRST = 0xE900;

// A layout in progress: each child that answers WM_SIZEPARENT cuts its place off the free rectangle.
struct SizeParentParams
{
    CRect rect;
    bool queryOnly = false; // cut, but move no window
};

// Moves a child to a rectangle of its parent, unless it is there already or the layout is only a query.
void AfxRepositionWindow(const SizeParentParams& layout, CWindow window, const CRect& rect);

// Registers, once, a window class with these attributes and returns its name.
CString AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
// Removes those classes. The application object does so when it ends; no window of them may be left.
void AfxUnregisterWndClasses();
// For the constructor of a static object that deals with windows when it ends: the framework's records then outlive it.
void KeepWindowRegistry();

// A window whose messages come to this object. The object destroys a window that it created, and lets go of one that
// it subclassed; a class whose OnDestroy must run then calls DestroyWindow in its own destructor. A handler may destroy
// the window and delete the object. An exception that leaves a handler is reported and ends there.
class CWnd : public CCmdTarget, public CWindow
{
public:
    CWnd() noexcept;
    ~CWnd() override;

    // The object behind a window; null when the window is not one of ours.
    static CWnd* FromHandle(HWND window);
    template <class Derived>
    static Derived* FromHandleAs(HWND window)
    {
        return dynamic_cast<Derived*>(FromHandle(window));
    }

    // Creates a child window. A null class name stands for a plain class with double clicks and the arrow cursor.
    bool Create(const wchar_t* className, const wchar_t* text, DWORD style, const CRect& rect, CWindow parent, int id);
    bool CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, const CRect& rect,
                  CWindow parent, int id = 0, void* parameter = nullptr);
    // False when there is no window.
    virtual bool DestroyWindow();

    // Takes over the messages of an existing window; false when it is missing or is one of ours already.
    bool SubclassWindow(HWND window);
    bool SubclassDlgItem(int id, CWindow parent) { return SubclassWindow(parent.GetDlgItem(id)); }
    HWND UnsubclassWindow();

    // The window that gets this one's notifications and commands: its parent, unless another is set.
    CWindow GetOwner() const { return m_owner ? CWindow(m_owner) : GetParent(); }
    void SetOwner(CWindow owner) { m_owner = owner; }

    // Sees a key or mouse message for this window or a descendant before it is dispatched; true swallows it.
    virtual bool PreTranslateMessage(MSG& message);
    // Calls PreTranslateMessage from the message's window up to the given ancestor, until one swallows the message.
    static bool WalkPreTranslateTree(HWND last, MSG& message);
    // Has PreTranslateMessage called for this window and its descendants whoever runs the thread's message loop, for as
    // long as the window lives. Dialogs ask for it themselves. It pauses while a menu is open or the mouse is captured.
    void EnableMessageFilter();

    // Moves data from the controls to the members (and validates it), or with false to the controls. False when the
    // data is not valid; the user has then been told, and the control has the focus. The WM_COMMAND notifications
    // that the exchange causes are dropped.
    bool UpdateData(bool saveAndValidate = true);

    // Lets the children take their places (WM_SIZEPARENT) and gives the rest of the client area, which it returns, to
    // the child with the given id.
    CRect RepositionBars(int leftOverId, bool queryOnly = false);

    int MessageBox(const CString& text, const wchar_t* caption = nullptr, UINT type = MB_OK) const;

    // The message that the calling thread is handling; all zero outside a window procedure.
    static const MSG& GetCurrentMessage();

    // Owner drawing, offered to the control itself; the parent's OnDrawItem and OnMeasureItem call these.
    virtual void DrawItem(DRAWITEMSTRUCT&) {}
    virtual void MeasureItem(MEASUREITEMSTRUCT&) {}

protected:
    // Life.
    virtual bool PreCreateWindow(CREATESTRUCTW&) { return true; }
    // The window has just been joined to the object, by creation (before its first message) or by subclassing.
    virtual void PreSubclassWindow() {}
    // The window is gone. The place for `delete this`; it is also called when the creation fails.
    virtual void PostNcDestroy() {}
    virtual void DoDataExchange(CDataExchange&) {}

    // Dispatch: WindowProc calls OnWndMsg, and DefWindowProc when that returns false.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling of the message that this window is handling, with the arguments that it came with.
    LRESULT Default();
    // A menu or accelerator command is dropped when its update handler disables it; a control's notification is
    // offered to the control first. Then both go to OnCmdMsg.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    virtual bool OnNotify(NMHDR& header, LRESULT& result);

    // The standard messages. Override them: they need no entry in the message map.
    virtual int OnCreate(CREATESTRUCTW&) { return static_cast<int>(Default()); } // -1 refuses the creation
    virtual void OnDestroy() { Default(); }
    virtual void OnClose() { Default(); }
    virtual void OnSize(UINT /*type*/, int /*width*/, int /*height*/) { Default(); }
    virtual void OnMove(int /*x*/, int /*y*/) { Default(); }
    virtual void OnWindowPosChanging(WINDOWPOS&) { Default(); }
    virtual void OnShowWindow(bool /*show*/, UINT /*status*/) { Default(); }
    virtual void OnEnable(bool /*enabled*/) { Default(); }
    virtual void OnActivate(UINT /*state*/, CWindow /*other*/, bool /*minimized*/) { Default(); }
    virtual void OnSetFocus(CWindow /*previous*/) { Default(); }
    virtual void OnKillFocus(CWindow /*next*/) { Default(); }
    virtual void OnCancelMode() { Default(); }
    virtual void OnCaptureChanged(CWindow /*next*/) { Default(); }
    virtual void OnSysColorChange() { Default(); }
    virtual void OnTimer(UINT_PTR /*id*/) { Default(); }
    virtual void OnDropFiles(HDROP) { Default(); }

    virtual void OnPaint() { Default(); }
    virtual bool OnEraseBkgnd(CDC&) { return Default() != 0; }
    virtual void OnNcPaint() { Default(); }
    virtual void OnNcCalcSize(RECT&) { Default(); } // from the window rectangle to the client rectangle
    // For every WM_CTLCOLOR message; type is one of the CTLCOLOR_ values.
    virtual HBRUSH OnCtlColor(CDC&, CWindow /*control*/, UINT /*type*/) { return reinterpret_cast<HBRUSH>(Default()); }
    // These two pass the item to the DrawItem or MeasureItem of its CWnd or CMenu.
    virtual void OnDrawItem(int id, DRAWITEMSTRUCT& item);
    virtual void OnMeasureItem(int id, MEASUREITEMSTRUCT& item);

    virtual bool OnSetCursor(CWindow /*window*/, UINT /*hitTest*/, UINT /*message*/) { return Default() != 0; }
    virtual int OnMouseActivate(CWindow /*topLevel*/, UINT /*hitTest*/, UINT /*message*/)
    {
        return static_cast<int>(Default());
    }
    virtual void OnMouseMove(UINT /*flags*/, CPoint) { Default(); }
    virtual void OnMouseLeave() { Default(); }
    virtual bool OnMouseWheel(UINT /*flags*/, int /*delta*/, CPoint /*screenPoint*/) { return Default() != 0; }
    virtual void OnLButtonDown(UINT /*flags*/, CPoint) { Default(); }
    virtual void OnLButtonUp(UINT /*flags*/, CPoint) { Default(); }
    virtual void OnLButtonDblClk(UINT /*flags*/, CPoint) { Default(); }
    virtual void OnRButtonDown(UINT /*flags*/, CPoint) { Default(); }
    virtual void OnRButtonUp(UINT /*flags*/, CPoint) { Default(); }
    virtual void OnMButtonDown(UINT /*flags*/, CPoint) { Default(); }
    virtual void OnMButtonUp(UINT /*flags*/, CPoint) { Default(); }
    virtual void OnContextMenu(CWindow /*window*/, CPoint /*screenPoint*/) { Default(); }

    virtual UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
    virtual void OnKeyDown(UINT /*key*/, UINT /*repeatCount*/, UINT /*flags*/) { Default(); }
    virtual void OnKeyUp(UINT /*key*/, UINT /*repeatCount*/, UINT /*flags*/) { Default(); }
    virtual void OnChar(UINT /*character*/, UINT /*repeatCount*/, UINT /*flags*/) { Default(); }
    virtual void OnSysKeyDown(UINT /*key*/, UINT /*repeatCount*/, UINT /*flags*/) { Default(); }

    // The bar is null for the window's own scroll bars.
    virtual void OnHScroll(UINT /*code*/, int /*position*/, CWindow /*bar*/) { Default(); }
    virtual void OnVScroll(UINT /*code*/, int /*position*/, CWindow /*bar*/) { Default(); }

    virtual void OnInitMenuPopup(HMENU, int /*index*/, bool /*systemMenu*/) { Default(); }
    virtual void OnMenuSelect(UINT /*id*/, UINT /*flags*/, HMENU) { Default(); }
    virtual void OnEnterMenuLoop(bool /*popup*/) { Default(); }
    virtual void OnExitMenuLoop(bool /*popup*/) { Default(); }

    // While it lives, the next window that the thread creates is joined to the given object before its first message.
    class CCreationHook
    {
    public:
        explicit CCreationHook(CWnd& wnd);
        CCreationHook(const CCreationHook&) = delete;
        CCreationHook& operator=(const CCreationHook&) = delete;
        ~CCreationHook();

        // False as long as no window has been created.
        bool HasJoined() const { return m_wnd == nullptr; }

    private:
        static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);

        static thread_local CCreationHook* s_pending;

        CManifestScope m_manifest;
        CWnd* m_wnd;
        HHOOK m_hook;
        CCreationHook* m_outer;
    };

private:
    static LRESULT CALLBACK DispatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MessageFilterProc(int code, WPARAM wParam, LPARAM lParam);
    void Join(HWND window);
    void Release();
    static void FinishDestruction(HWND window);
    static bool Reflect(HWND control, RoutedMessage message, MessageKind kind, LRESULT& result);
    bool DispatchStateMessage(UINT message, WPARAM wParam, LPARAM lParam, std::optional<LRESULT>& result);
    bool DispatchPaintMessage(UINT message, WPARAM wParam, LPARAM lParam, std::optional<LRESULT>& result);
    bool DispatchMouseMessage(UINT message, WPARAM wParam, LPARAM lParam, std::optional<LRESULT>& result);
    bool DispatchKeyOrMenuMessage(UINT message, WPARAM wParam, LPARAM lParam, std::optional<LRESULT>& result);

    WNDPROC m_superProc = nullptr;
    HWND m_owner = nullptr;
    bool m_ownsWindow = false;
    bool m_filtersMessages = false;
    bool m_exchangingData = false;
};
