#pragma once

#include "framework/window/Window.h"

// The hatched border and the sizing handles around a UI-active control. They fill the non-client area of its window.
class CControlTracker
{
public:
    struct Style
    {
        bool hatched = false;
        bool handles = false;
    };

    static constexpr int kBorderWidth = 4;

    CControlTracker(CWindow window, Style style) : m_window(window), m_style(style) {}

    // Answers the messages of the non-client area; nothing for any other.
    std::optional<LRESULT> HandleMessage(UINT message, LPARAM lParam) const;

private:
    CRect GetHandleRect(CPoint place) const;
    LRESULT HitTest(CPoint screenPoint) const;
    void Draw() const;

    CWindow m_window;
    Style m_style;
};
