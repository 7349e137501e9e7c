#pragma once

#include "framework/core/Flags.h"
#include "framework/window/Window.h"

// Keys and the mouse, as messages of the calling thread. GetKeyState and GetCursorPos agree with the messages.

enum class Modifier
{
    Shift = 0x1,
    Ctrl = 0x2,
    Alt = 0x4
};
DECLARE_FLAGS(Modifier);
using Modifiers = Flags<Modifier>;

// Sees a message before it is dispatched, and swallows it by giving true.
using MessageFilter = std::function<bool(MSG&)>;

// Handles the waiting messages.
void PumpMessages(const MessageFilter& filter = {});
// Handles messages until the condition holds; false when the time runs out first.
bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 5000);

// Presses and releases a virtual key ('A', VK_RETURN) in a window; it also gives the character, if the key has one.
void PressKey(CWindow window, UINT key, Modifiers modifiers = {}, const MessageFilter& filter = {});
// Each unit arrives as WM_CHAR; '\n' and '\t' press Enter and Tab.
void TypeText(CWindow window, std::wstring_view text, const MessageFilter& filter = {});

// An input method at work in a window.
class CComposition
{
public:
    explicit CComposition(CWindow window) : m_window(window) {}

    // Shows this text as the one being composed; an empty text deletes it.
    void Compose(std::wstring_view text) { Update({}, text); }
    // Finishes a text and, in the same message, goes on composing `next`. Without one the composition ends.
    void Commit(std::wstring_view result, std::wstring_view next = {}) { Update(result, next); }

private:
    void Update(std::wstring_view result, std::wstring_view composing);

    CWindow m_window;
    bool m_started = false;
};

// A series of mouse actions, in the client coordinates of a window. They go through the message queue, to the window
// that has captured the mouse if one has, so they also reach a loop that a button press starts:
//     CMouseScript(view).Press(from).MoveTo(over).Key(VK_ESCAPE).Release().Run();
class CMouseScript
{
public:
    enum class Button
    {
        Left,
        Right,
        Middle
    };

    explicit CMouseScript(CWindow window, Modifiers modifiers = {}) : m_window(window), m_modifiers(modifiers) {}

    CMouseScript& Press(CPoint point, Button button = Button::Left);
    // The second press of a double click.
    CMouseScript& PressAgain();
    CMouseScript& MoveTo(CPoint point);
    CMouseScript& Release();
    // Positive notches turn the wheel away from the user.
    CMouseScript& Wheel(int notches);
    CMouseScript& Key(UINT key);
    // Looks at things between two actions, even in the middle of a drag.
    CMouseScript& Then(std::function<void()> inspect);
    void Run();

private:
    struct Step
    {
        UINT message;
        WPARAM wParam;
        CPoint point;
        WORD buttons; // MK_ bits
        std::function<void()> inspect;
    };

    static LRESULT CALLBACK HookProc(int code, WPARAM removed, LPARAM message);
    CMouseScript& Add(UINT message, WPARAM wParam = 0);
    void PostNextStep() const;
    void BecomeNextStep(MSG& message);

    CWindow m_window;
    Modifiers m_modifiers;
    std::deque<Step> m_steps;
    CPoint m_point;
    Button m_button = Button::Left;
    WORD m_buttons = 0;
};

void Click(CWindow window, CPoint point, Modifiers modifiers = {});
void RightClick(CWindow window, CPoint point);
void DoubleClick(CWindow window, CPoint point);
// With the left button, through a few points on the way.
void Drag(CWindow window, CPoint from, CPoint to, Modifiers modifiers = {});
