#pragma once

#include "layout/LayoutState.h"

class CTavoView;

// What the views of all controls of the process share. Switch the flags with CScopedValue.

// A command, a key or a click is being handled: the bars' idle refresh waits.
inline bool g_bInputBusy = false;

// A mouse drag is being tracked.
inline bool g_bMouseCaptured = false;

// A key or an IME composition is being handled.
inline bool g_bInKeyInput = false;

// The host is putting HTML into the document: the scroll bars are left as they are.
inline bool g_bScrollBarsFrozen = false;

inline CTavoView* g_pLastClickedView = nullptr;

// What the host asked for with ShowScrollBar; without a value the bar shows when it is needed.
struct ScrollBarOverrides
{
    std::optional<bool> showHorizontal;
    std::optional<bool> showVertical;
};

inline ScrollBarOverrides g_scrollBarOverrides;
