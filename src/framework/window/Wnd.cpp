// How a window and its object are joined and parted, and how a message gets from the one to the other.

#include "framework/window/Wnd.h"

#include "framework/core/Exception.h"
#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "framework/window/CommonControls.h"
#include "framework/window/DataExchange.h"
#include "framework/window/WinApp.h"

#include <mutex>

namespace
{
// A binding outlives its object when somebody else has subclassed the window on top of us.
struct Binding
{
    CWnd* wnd = nullptr;
    WNDPROC superProc = nullptr;
};

// The windows and window classes of this module, on all its threads.
class CWindowRegistry
{
public:
    Binding Find(HWND window)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_bindings.find(window);
        return found == m_bindings.end() ? Binding() : found->second;
    }

    void Bind(HWND window, Binding binding)
    {
        const std::lock_guard lock(m_mutex);
        m_bindings[window] = binding;
    }

    void Forget(HWND window)
    {
        const std::lock_guard lock(m_mutex);
        m_bindings.erase(window);
    }

    void AddClass(const WNDCLASSW& windowClass)
    {
        const std::lock_guard lock(m_mutex);
        if (m_classes.insert(windowClass.lpszClassName).second)
            RegisterClassW(&windowClass);
    }

    void RemoveClasses()
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_classes,
                      [](const CString& name) { return UnregisterClassW(name.c_str(), AfxGetInstanceHandle()); });
    }

private:
    std::mutex m_mutex;
    std::unordered_map<HWND, Binding> m_bindings;
    std::set<CString> m_classes;
};

CWindowRegistry& Registry()
{
    static CWindowRegistry registry;
    return registry;
}

// One message in progress; the chain runs outwards through the messages that led to it.
struct MessageFrame
{
    MSG message;
    MessageFrame* outer;
    LRESULT defaultResult = 0;
};

thread_local MessageFrame* g_currentFrame = nullptr;
thread_local HHOOK g_filterHook = nullptr;
thread_local int g_filteringWindows = 0;

bool IsInputMessage(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// A menu or a drag runs its own loop, and must get its keys as they are.
bool IsThreadTracking()
{
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetCurrentThreadId(), &thread);
    return thread.hwndCapture || (thread.flags & (GUI_INMENUMODE | GUI_INMOVESIZE));
}

HWND GetParentOfChild(CWindow window)
{
    return window.GetStyle() & WS_CHILD ? window.GetParent() : nullptr;
}

// The system makes a thread's input-method window along with its first other window.
bool IsInputMethodWindow(CWindow window)
{
    return (GetClassLongW(window, GCL_STYLE) & CS_IME) || window.HasClassName(L"IME");
}

WNDPROC ExchangeWindowProc(HWND window, WNDPROC procedure)
{
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

bool HasWindowProc(HWND window, WNDPROC procedure)
{
    return GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(procedure);
}

LRESULT RecoverFromException(HWND window, UINT message)
{
    // A window that stays invalid would be painted, and fail, again and again.
    if (message == WM_PAINT)
        ValidateRect(window, nullptr);
    ReportCurrentException();
    return message == WM_CREATE ? -1 : 0;
}
} // namespace

void AfxRepositionWindow(const SizeParentParams& layout, CWindow window, const CRect& rect)
{
    if (!layout.queryOnly && window.GetRectInParent() != rect)
        window.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

CString AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    const auto number = [](const void* handle) { return static_cast<UINT>(reinterpret_cast<UINT_PTR>(handle)); };
    CString name = CString::Formatted(L"Framework:%x:%x:%x:%x:%x", number(AfxGetInstanceHandle()), classStyle,
                                      number(cursor), number(background), number(icon));
    WNDCLASSW windowClass{};
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = AfxGetInstanceHandle();
    windowClass.hIcon = icon;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name.c_str();
    Registry().AddClass(windowClass);
    return name;
}

void AfxUnregisterWndClasses()
{
    Registry().RemoveClasses();
}

void KeepWindowRegistry()
{
    Registry();
}

thread_local CWnd::CCreationHook* CWnd::CCreationHook::s_pending = nullptr;

CWnd::CCreationHook::CCreationHook(CWnd& wnd)
    : m_wnd(&wnd), m_hook(SetWindowsHookExW(WH_CBT, HookProc, nullptr, GetCurrentThreadId())), m_outer(s_pending)
{
    if (!m_hook)
        throw CException(GetSystemErrorText(GetLastError()));
    s_pending = this;
}

CWnd::CCreationHook::~CCreationHook()
{
    if (m_hook)
        UnhookWindowsHookEx(m_hook);
    s_pending = m_outer;
}

LRESULT CALLBACK CWnd::CCreationHook::HookProc(int code, WPARAM wParam, LPARAM lParam)
{
    CCreationHook* const pending = s_pending;
    const HWND window = reinterpret_cast<HWND>(wParam);
    if (code != HCBT_CREATEWND || !pending || pending->HasJoined() || IsInputMethodWindow(window))
        return CallNextHookEx(nullptr, code, wParam, lParam);

    if (const LRESULT refused = CallNextHookEx(nullptr, code, wParam, lParam))
        return refused;
    UnhookWindowsHookEx(std::exchange(pending->m_hook, nullptr));
    CWnd& wnd = *std::exchange(pending->m_wnd, nullptr);
    try
    {
        wnd.m_ownsWindow = true;
        wnd.Join(window);
    }
    catch (...)
    {
        ReportCurrentException();
    }
    return 0;
}

CWnd::CWnd() noexcept
{
    KeepWindowRegistry();
}

CWnd::~CWnd()
{
    const bool owned = m_ownsWindow;
    if (const HWND window = UnsubclassWindow(); window && owned)
        ::DestroyWindow(window);
}

CWnd* CWnd::FromHandle(HWND window)
{
    return Registry().Find(window).wnd;
}

bool CWnd::Create(const wchar_t* className, const wchar_t* text, DWORD style, const CRect& rect, CWindow parent, int id)
{
    return CreateEx(0, className, text, style | WS_CHILD, rect, parent, id);
}

bool CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, const CRect& rect,
                    CWindow parent, int id, void* parameter)
{
    if (m_hWnd)
        return false;
    CREATESTRUCTW create{.lpCreateParams = parameter,
                         .hInstance = AfxGetInstanceHandle(),
                         .hMenu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         .hwndParent = parent,
                         .cy = rect.Height(),
                         .cx = rect.Width(),
                         .y = rect.top,
                         .x = rect.left,
                         .style = static_cast<LONG>(style),
                         .lpszName = text,
                         .lpszClass = className,
                         .dwExStyle = exStyle};
    if (PreCreateWindow(create))
    {
        EnsureCommonControls();
        const CString plainClass =
            create.lpszClass ? CString() : AfxRegisterWndClass(CS_DBLCLKS, LoadStandardCursor(IDC_ARROW));
        const CCreationHook hook(*this);
        const HWND window = CreateWindowExW(create.dwExStyle, create.lpszClass ? create.lpszClass : plainClass.c_str(),
                                            create.lpszName, create.style, create.x, create.y, create.cx, create.cy,
                                            create.hwndParent, create.hMenu, create.hInstance, create.lpCreateParams);
        // A window that came to be and was refused has had its PostNcDestroy.
        if (hook.HasJoined())
            return window != nullptr;
    }
    PostNcDestroy();
    return false;
}

bool CWnd::DestroyWindow()
{
    return m_hWnd && ::DestroyWindow(m_hWnd);
}

bool CWnd::SubclassWindow(HWND window)
{
    if (m_hWnd || !::IsWindow(window) || FromHandle(window))
        return false;
    Join(window);
    return true;
}

HWND CWnd::UnsubclassWindow()
{
    const HWND window = m_hWnd;
    if (!window)
        return nullptr;
    if (HasWindowProc(window, DispatchProc) || !::IsWindow(window))
    {
        ExchangeWindowProc(window, m_superProc);
        Registry().Forget(window);
    }
    else
    {
        Registry().Bind(window, {nullptr, m_superProc});
    }
    Release();
    return window;
}

void CWnd::Join(HWND window)
{
    // Our procedure may still be in the window's chain from an earlier object.
    m_superProc = Registry().Find(window).superProc;
    Registry().Bind(window, {this, m_superProc});
    if (!m_superProc)
    {
        m_superProc = ExchangeWindowProc(window, DispatchProc);
        Registry().Bind(window, {this, m_superProc});
    }
    m_hWnd = window;
    PreSubclassWindow();
}

void CWnd::Release()
{
    if (std::exchange(m_filtersMessages, false) && --g_filteringWindows == 0)
        UnhookWindowsHookEx(std::exchange(g_filterHook, nullptr));
    m_hWnd = nullptr;
    m_superProc = nullptr;
    m_ownsWindow = false;
}

void CWnd::FinishDestruction(HWND window)
{
    // The object is looked up anew: a handler may have deleted it.
    CWnd* const wnd = FromHandle(window);
    if (wnd)
        wnd->UnsubclassWindow();
    Registry().Forget(window);
    try
    {
        if (wnd)
            wnd->PostNcDestroy();
    }
    catch (...)
    {
        ReportCurrentException();
    }
}

LRESULT CALLBACK CWnd::DispatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Binding binding = Registry().Find(window);
    MessageFrame frame{{window, message, wParam, lParam, 0, {}}, g_currentFrame};
    const CScopedValue current(g_currentFrame, &frame);
    LRESULT result = 0;
    try
    {
        if (binding.wnd)
            result = binding.wnd->WindowProc(message, wParam, lParam);
        else
            result = CallWindowProcW(binding.superProc ? binding.superProc : ::DefWindowProcW, window, message, wParam,
                                     lParam);
    }
    catch (...)
    {
        result = RecoverFromException(window, message);
    }
    if (message == WM_NCDESTROY)
        FinishDestruction(window);
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND window = m_hWnd;
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, result) || FromHandle(window) != this)
        return result;
    return DefWindowProc(message, wParam, lParam);
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    RoutedMessage routed{.kind = MessageKind::Window, .id = message, .wParam = wParam, .lParam = lParam};
    if (DispatchToMap(routed))
    {
        result = routed.result;
        return true;
    }
    if (message == WM_COMMAND)
    {
        result = OnCommand(wParam, lParam);
        return result != 0;
    }
    if (message == WM_NOTIFY)
        return lParam && OnNotify(*reinterpret_cast<NMHDR*>(lParam), result);

    // A handler without a result of its own passes on that of the default handling, if it called for it.
    std::optional<LRESULT> answer;
    if (!DispatchStateMessage(message, wParam, lParam, answer) &&
        !DispatchPaintMessage(message, wParam, lParam, answer) &&
        !DispatchMouseMessage(message, wParam, lParam, answer) &&
        !DispatchKeyOrMenuMessage(message, wParam, lParam, answer))
        return false;
    result = answer.value_or(g_currentFrame ? g_currentFrame->defaultResult : 0);
    return true;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_superProc ? CallWindowProcW(m_superProc, m_hWnd, message, wParam, lParam) : 0;
}

LRESULT CWnd::Default()
{
    MessageFrame* const frame = g_currentFrame;
    if (!frame || frame->message.hwnd != m_hWnd)
        return 0;
    frame->defaultResult = DefWindowProc(frame->message.message, frame->message.wParam, frame->message.lParam);
    return frame->defaultResult;
}

const MSG& CWnd::GetCurrentMessage()
{
    static constexpr MSG kNone{};
    return g_currentFrame ? g_currentFrame->message : kNone;
}

bool CWnd::Reflect(HWND control, RoutedMessage message, MessageKind kind, LRESULT& result)
{
    CWnd* const sender = FromHandle(control);
    message.kind = kind;
    if (!sender || !sender->DispatchToMap(message))
        return false;
    result = message.result;
    return true;
}

bool CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const CWindow control = reinterpret_cast<HWND>(lParam);
    RoutedMessage command{.kind = MessageKind::Command, .id = LOWORD(wParam)};
    if (control)
    {
        command.code = HIWORD(wParam);
        LRESULT ignored = 0;
        if (m_exchangingData || Reflect(control, command, MessageKind::ReflectedCommand, ignored))
            return true;
    }
    // A toolbar's buttons show the state of their commands with some delay.
    const bool isUserCommand = !control || (command.code == 0 && control.HasClassName(TOOLBARCLASSNAMEW));
    if (isUserCommand && !IsCommandEnabled(command.id))
        return true;
    return OnCmdMsg(command);
}

bool CWnd::OnNotify(NMHDR& header, LRESULT& result)
{
    RoutedMessage notification{
        .kind = MessageKind::Notify, .id = static_cast<UINT>(header.idFrom), .code = header.code, .header = &header};
    if (Reflect(header.hwndFrom, notification, MessageKind::ReflectedNotify, result))
        return true;
    if (!OnCmdMsg(notification))
        return false;
    result = notification.result;
    return true;
}

bool CWnd::PreTranslateMessage(MSG&)
{
    return false;
}

bool CWnd::WalkPreTranslateTree(HWND last, MSG& message)
{
    for (HWND window = message.hwnd; window; window = GetParentOfChild(window))
    {
        if (CWnd* const wnd = FromHandle(window); wnd && wnd->PreTranslateMessage(message))
            return true;
        if (window == last)
            break;
    }
    return false;
}

void CWnd::EnableMessageFilter()
{
    if (!m_hWnd || std::exchange(m_filtersMessages, true))
        return;
    if (++g_filteringWindows == 1)
        g_filterHook = SetWindowsHookExW(WH_GETMESSAGE, MessageFilterProc, nullptr, GetCurrentThreadId());
}

LRESULT CALLBACK CWnd::MessageFilterProc(int code, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CallNextHookEx(nullptr, code, wParam, lParam);
    MSG& message = *reinterpret_cast<MSG*>(lParam);
    if (code != HC_ACTION || !(wParam & PM_REMOVE) || !IsInputMessage(message.message))
        return result;

    HWND outermost = nullptr;
    for (HWND window = message.hwnd; window; window = GetParentOfChild(window))
    {
        if (const CWnd* const wnd = FromHandle(window); wnd && wnd->m_filtersMessages)
            outermost = window;
    }
    try
    {
        if (!outermost || IsThreadTracking() || !WalkPreTranslateTree(outermost, message))
            return result;
    }
    catch (...)
    {
        ReportCurrentException();
    }
    message.message = WM_NULL;
    message.wParam = 0;
    message.lParam = 0;
    return result;
}

bool CWnd::UpdateData(bool saveAndValidate)
{
    if (!m_hWnd)
        return false;
    const CScopedValue exchanging(m_exchangingData, true);
    CDataExchange dx(this, saveAndValidate);
    try
    {
        DoDataExchange(dx);
        return true;
    }
    catch (const CUserException&)
    {
        return false;
    }
}

CRect CWnd::RepositionBars(int leftOverId, bool queryOnly)
{
    SizeParentParams layout{GetClientRect(), queryOnly};
    std::vector<CWindow> bars;
    for (CWindow child = GetWindow(GW_CHILD); child; child = child.GetWindow(GW_HWNDNEXT))
    {
        if (child.GetDlgCtrlID() != leftOverId && FromHandle(child))
            bars.push_back(child);
    }
    for (const CWindow bar : bars)
        bar.SendMessage(WM_SIZEPARENT, 0, &layout);

    layout.rect.right = std::max(layout.rect.left, layout.rect.right);
    layout.rect.bottom = std::max(layout.rect.top, layout.rect.bottom);
    if (const CWindow rest = GetDlgItem(leftOverId))
        AfxRepositionWindow(layout, rest, layout.rect);
    return layout.rect;
}

int CWnd::MessageBox(const CString& text, const wchar_t* caption, UINT type) const
{
    return ShowMessageBox(GetSafeHwnd(), text, caption, type);
}
