#include "support/Input.h"

#include "framework/core/Bytes.h"
#include "framework/core/Numeric.h"
#include "framework/core/ScopeGuard.h"

#include <gtest/gtest.h>

// What the system exports for input methods to use.
extern "C"
{
    struct ImeContext
    {
        HWND window;
        BOOL open;
        POINT statusPosition;
        POINT softKeyboardPosition;
        DWORD conversion;
        DWORD sentence;
        LOGFONTW font;
        COMPOSITIONFORM compositionForm;
        CANDIDATEFORM candidateForms[4];
        HIMCC composition;
    };

    ImeContext* WINAPI ImmLockIMC(HIMC context);
    BOOL WINAPI ImmUnlockIMC(HIMC context);
    HIMCC WINAPI ImmReSizeIMCC(HIMCC block, DWORD size);
    void* WINAPI ImmLockIMCC(HIMCC block);
    BOOL WINAPI ImmUnlockIMCC(HIMCC block);
}

namespace
{
constexpr BYTE kKeyIsDown = 0x80;
constexpr LPARAM kOneRepeat = 1;
// In both parameters of the message that stands for the next step of a mouse script.
constexpr UINT kStepMark = 0x5C21;

struct ButtonMessages
{
    UINT down;
    UINT up;
    UINT doubleClick;
    WORD flag;
};

constexpr ButtonMessages kButtons[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON},
};

CMouseScript* g_runningScript = nullptr;

void SetKeysDown(Modifiers modifiers, WORD buttons = 0, UINT key = 0)
{
    BYTE state[256] = {};
    const auto set = [&](int virtualKey, bool down) { state[virtualKey] = down ? kKeyIsDown : 0; };
    set(VK_SHIFT, modifiers.Has(Modifier::Shift));
    set(VK_CONTROL, modifiers.Has(Modifier::Ctrl));
    set(VK_MENU, modifiers.Has(Modifier::Alt));
    set(VK_LMENU, modifiers.Has(Modifier::Alt));
    set(VK_LBUTTON, buttons & MK_LBUTTON);
    set(VK_RBUTTON, buttons & MK_RBUTTON);
    set(VK_MBUTTON, buttons & MK_MBUTTON);
    set(key, key != 0);
    SetKeyboardState(state);
}

// The head of an input context's composition block. Offsets count from the block's start.
struct CompositionBlock
{
    struct Part
    {
        DWORD length;
        DWORD offset;
    };

    DWORD size;
    Part readingAttributes, readingClauses, reading, attributes, clauses, text;
    DWORD cursor;
    DWORD deltaStart;
    Part resultReadingClauses, resultReading, resultClauses, result, privateData;
};

ByteVector BuildCompositionBlock(std::wstring_view result, std::wstring_view composing)
{
    CompositionBlock head{};
    ByteVector block(sizeof head);
    const auto append = [&](size_t length, ByteSpan bytes) {
        const CompositionBlock::Part part{static_cast<DWORD>(length), static_cast<DWORD>(block.size())};
        block.insert(block.end(), bytes.begin(), bytes.end());
        return part;
    };
    head.cursor = static_cast<DWORD>(composing.size());
    const DWORD clauses[] = {0, head.cursor};
    if (!composing.empty())
        head.clauses = append(sizeof clauses, {reinterpret_cast<const uint8_t*>(clauses), sizeof clauses});
    head.text = append(composing.size(), AsBytes(composing));
    head.result = append(result.size(), AsBytes(result));
    head.attributes = append(composing.size(), ByteVector(composing.size(), ATTR_INPUT));
    head.size = static_cast<DWORD>(block.size());
    std::memcpy(block.data(), &head, sizeof head);
    return block;
}

void StoreComposition(CWindow window, const ByteVector& block)
{
    const HIMC handle = ImmGetContext(window);
    ImeContext* context = ImmLockIMC(handle);
    ASSERT_NE(context, nullptr);
    context->composition = ImmReSizeIMCC(context->composition, CountOf(block));
    std::memcpy(ImmLockIMCC(context->composition), block.data(), block.size());
    ImmUnlockIMCC(context->composition);
    ImmUnlockIMC(handle);
    ImmReleaseContext(window, handle);
}
} // namespace

void PumpMessages(const MessageFilter& filter)
{
    // A window that is never validated would be painted without end.
    constexpr int kMostPaints = 1000;
    int paints = 0;
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
    {
        if (message.message == WM_PAINT && ++paints > kMostPaints)
            FAIL() << "A window keeps asking to be painted.";
        if (filter && filter(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool PumpUntil(const std::function<bool()>& condition, int milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (PumpMessages(); !condition(); PumpMessages())
    {
        if (GetTickCount64() > end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, USER_TIMER_MINIMUM, QS_ALLINPUT);
    }
    return true;
}

void PressKey(CWindow window, UINT key, Modifiers modifiers, const MessageFilter& filter)
{
    const bool isSystemKey = modifiers.Has(Modifier::Alt) && !modifiers.Has(Modifier::Ctrl);
    const UINT flags = MapVirtualKeyW(key, MAPVK_VK_TO_VSC) | (isSystemKey ? KF_ALTDOWN : 0);
    PumpMessages(filter);
    SetKeysDown(modifiers, 0, key);
    window.PostMessage(isSystemKey ? WM_SYSKEYDOWN : WM_KEYDOWN, key, MAKELPARAM(kOneRepeat, flags));
    PumpMessages(filter);
    SetKeysDown(modifiers);
    window.PostMessage(isSystemKey ? WM_SYSKEYUP : WM_KEYUP, key, MAKELPARAM(kOneRepeat, flags | KF_REPEAT | KF_UP));
    PumpMessages(filter);
    SetKeysDown({});
}

void TypeText(CWindow window, std::wstring_view text, const MessageFilter& filter)
{
    for (const wchar_t unit : text)
    {
        if (unit == L'\n' || unit == L'\t')
            PressKey(window, unit == L'\n' ? VK_RETURN : VK_TAB, {}, filter);
        else
            window.PostMessage(WM_CHAR, unit, kOneRepeat);
        PumpMessages(filter);
    }
}

void CComposition::Update(std::wstring_view result, std::wstring_view composing)
{
    if (!std::exchange(m_started, true))
        m_window.SendMessage(WM_IME_STARTCOMPOSITION);
    StoreComposition(m_window, BuildCompositionBlock(result, composing));
    const bool ends = composing.empty() && !result.empty();
    const LPARAM changes =
        (result.empty() ? 0 : GCS_RESULTSTR) | (ends ? 0 : GCS_COMPSTR | GCS_COMPATTR | GCS_COMPCLAUSE | GCS_CURSORPOS);
    m_window.SendMessage(WM_IME_COMPOSITION, CString(ends ? result : composing).Last(), changes);
    if (ends)
    {
        m_started = false;
        m_window.SendMessage(WM_IME_ENDCOMPOSITION);
    }
    PumpMessages();
}

CMouseScript& CMouseScript::Add(UINT message, WPARAM wParam)
{
    m_steps.push_back({message, wParam, m_point, m_buttons});
    return *this;
}

CMouseScript& CMouseScript::Press(CPoint point, Button button)
{
    MoveTo(point);
    m_button = button;
    m_buttons = kButtons[ToNumber(button)].flag;
    return Add(kButtons[ToNumber(button)].down);
}

CMouseScript& CMouseScript::PressAgain()
{
    m_buttons = kButtons[ToNumber(m_button)].flag;
    return Add(kButtons[ToNumber(m_button)].doubleClick);
}

CMouseScript& CMouseScript::MoveTo(CPoint point)
{
    m_point = point;
    return Add(WM_MOUSEMOVE);
}

CMouseScript& CMouseScript::Release()
{
    m_buttons = 0;
    return Add(kButtons[ToNumber(m_button)].up);
}

CMouseScript& CMouseScript::Wheel(int notches)
{
    return Add(WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA));
}

CMouseScript& CMouseScript::Key(UINT key)
{
    return Add(WM_KEYDOWN, key).Add(WM_KEYUP, key);
}

CMouseScript& CMouseScript::Then(std::function<void()> inspect)
{
    Add(WM_NULL).m_steps.back().inspect = std::move(inspect);
    return *this;
}

void CMouseScript::Run()
{
    PumpMessages();
    const CScopedValue running(g_runningScript, this);
    const HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, HookProc, nullptr, GetCurrentThreadId());
    PostNextStep();
    PumpMessages();
    UnhookWindowsHookEx(hook);
    SetKeysDown({});
    EXPECT_TRUE(m_steps.empty()) << "The window went away during a mouse script.";
}

// Each step waits in the queue as a message of its own kind, which loops that filter messages will take. Its true
// parameters are filled in when it is taken, and only then is the next one posted.
void CMouseScript::PostNextStep() const
{
    if (!m_steps.empty())
    {
        const UINT message = m_steps.front().inspect ? WM_MOUSEMOVE : m_steps.front().message;
        (GetCapture() ? CWindow(GetCapture()) : m_window).PostMessage(message, kStepMark, kStepMark);
    }
}

void CMouseScript::BecomeNextStep(MSG& message)
{
    const Step step = std::move(m_steps.front());
    m_steps.pop_front();
    if (step.inspect)
        step.inspect();
    const CWindow target = GetCapture() ? CWindow(GetCapture()) : m_window;
    const CPoint onScreen = m_window.ClientToScreen(step.point);
    const CPoint point = step.message == WM_MOUSEWHEEL ? onScreen : target.ScreenToClient(onScreen);
    SetCursorPos(onScreen.x, onScreen.y);
    SetKeysDown(m_modifiers, step.buttons);
    message = {target, step.message, step.wParam, kOneRepeat, message.time, onScreen};
    if (step.message >= WM_MOUSEFIRST && step.message <= WM_MOUSELAST)
    {
        message.wParam |= step.buttons | (m_modifiers.Has(Modifier::Shift) ? MK_SHIFT : 0) |
                          (m_modifiers.Has(Modifier::Ctrl) ? MK_CONTROL : 0);
        message.lParam = MAKELPARAM(point.x, point.y);
    }
    PostNextStep();
}

LRESULT CALLBACK CMouseScript::HookProc(int code, WPARAM removed, LPARAM parameter)
{
    MSG& message = *reinterpret_cast<MSG*>(parameter);
    if (code == HC_ACTION && (removed & PM_REMOVE))
    {
        if (message.wParam == kStepMark && message.lParam == kStepMark)
            g_runningScript->BecomeNextStep(message);
        else if (message.message == WM_MOUSEMOVE)
            message.message = WM_NULL; // the echo of SetCursorPos, which knows nothing of the buttons
    }
    return CallNextHookEx(nullptr, code, removed, parameter);
}

void Click(CWindow window, CPoint point, Modifiers modifiers)
{
    CMouseScript(window, modifiers).Press(point).Release().Run();
}

void RightClick(CWindow window, CPoint point)
{
    CMouseScript(window).Press(point, CMouseScript::Button::Right).Release().Run();
}

void DoubleClick(CWindow window, CPoint point)
{
    CMouseScript(window).Press(point).Release().PressAgain().Release().Run();
}

void Drag(CWindow window, CPoint from, CPoint to, Modifiers modifiers)
{
    constexpr int kMoves = 4;
    CMouseScript script(window, modifiers);
    script.Press(from);
    for (int move = 1; move <= kMoves; ++move)
        script.MoveTo(from + CSize((to.x - from.x) * move / kMoves, (to.y - from.y) * move / kMoves));
    script.Release().Run();
}
