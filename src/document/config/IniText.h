#pragma once

#include "framework/core/String.h"

// The value of a key in INI-style text, without its quotes; nothing when the section or the key is absent.
// Names match by exact case, and ";" starts a comment anywhere in a line.
std::optional<CString> GetIniString(std::wstring_view text, std::wstring_view section, std::wstring_view key);

// Only a word that says the opposite of the default ("1", "Yes", "true"; "0", "No", "false") changes it.
bool ParseBoolWord(std::wstring_view word, bool defaultValue);
