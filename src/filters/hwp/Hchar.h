#pragma once

#include <cstdint>
#include <optional>

// The 16-bit characters of HWP 3.0 documents.

constexpr wchar_t kReplacementChar = 0xFFFD;

// The character an hchar stands for; kReplacementChar for one that has none.
wchar_t HcharToUnicode(std::uint16_t hchar);
// The hchar of a character; none for one that the format cannot hold.
std::optional<std::uint16_t> UnicodeToHchar(wchar_t code);
