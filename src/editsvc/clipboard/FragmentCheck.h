#pragma once

class CClipboardData;

// Whether a fragment that came from outside can be pasted: its kind is known, every index lies within its table, every
// field start has its field, and every anchor has a frame of its own.
bool IsSoundFragment(const CClipboardData& fragment);
