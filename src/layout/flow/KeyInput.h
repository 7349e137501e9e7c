#pragma once

// Answers in place of the thread's message queue while it has a value.
inline std::optional<bool> g_keyInputOverride;

// Whether the user has typed something that is not handled yet, so that long work had better be cut short.
bool IsKeyInputPending();
