#pragma once

#include "framework/core/String.h"

// A double-byte code has its lead byte in the high half; a single-byte character is its value.

// Text in the ANSI code page, up to its first zero byte. CR LF gives one line feed.
std::vector<std::uint16_t> MultiByteToCodes(std::string_view bytes);
// These pass single-byte codes (below 256) on as they are, and give 0 for what does not convert.
wchar_t Cp949CodeToUnicode(std::uint16_t code);
wchar_t AnsiCodeToUnicode(std::uint16_t code);
// Characters below 255 pass on as they are.
std::uint16_t UnicodeToAnsiCode(wchar_t unit);
// The code some places further in a table whose trail bytes run from 0xA1 to 0xFE; at most into the next row.
std::uint16_t KsCodeAdvance(std::uint16_t code, int count);

// Hangul syllables and the compatibility jamo.
constexpr bool IsHangul(wchar_t code)
{
    return (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0x3130 && code <= 0x318F);
}
// The block of unified ideographs that the Korean code page reaches.
constexpr bool IsIdeograph(wchar_t code)
{
    return code >= 0x4E00 && code <= 0x9FAF;
}
// East Asian text, which a line may break between any two characters: the Hangul jamo and syllables, the CJK
// symbols, kana and ideographs, and the full-width forms. The letters of the other scripts (Latin beyond ASCII, Greek,
// Cyrillic and the rest) make words as English letters do.
constexpr bool IsEastAsianText(wchar_t code)
{
    return (code >= 0x1100 && code <= 0x11FF) || (code >= 0x2E80 && code <= 0xA4CF) ||
           (code >= 0xAC00 && code <= 0xD7AF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFFEF);
}
// The hyphens and dashes after which a word may break, as after the hyphen-minus.
constexpr bool IsDash(wchar_t code)
{
    return code == L'-' || (code >= 0x2010 && code <= 0x2015);
}
