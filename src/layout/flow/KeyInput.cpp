#include "layout/flow/KeyInput.h"

#include "engine/caret/Caret.h"

bool IsKeyInputPending()
{
    if (g_keyInputOverride)
        return *g_keyInputOverride;

    // Reflow asks for every line; an empty queue is looked at once for each tick of the clock.
    static ULONGLONG foundEmptyAt = 0;
    const ULONGLONG now = ::GetTickCount64();
    if (now == foundEmptyAt)
        return false;
    if (HasPendingKeyInput())
        return true;
    foundEmptyAt = now;
    return false;
}
