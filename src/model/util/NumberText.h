#pragma once

#include "framework/core/String.h"

class CComboBox;

// In the order of the dialogs' lists.
enum class NumberingStyle : std::uint8_t
{
    Decimal,
    UpperRoman,
    LowerRoman,
    UpperLatin,
    LowerLatin,
    HangulSyllable,
    HangulInitial,
    CjkDigit,
    CircledNumber,
    CircledLatin,
    CircledHangulSyllable,
    CircledHangulInitial,
    ParenthesizedLatin,
    ParenthesizedHangulSyllable,
    ParenthesizedHangulInitial,
    KoreanNumberWord,

    // Only list levels have these.
    None = 126,
    Bullet = 127,
};

constexpr int kNumberingStyleCount = 16;

// Empty for a style that has no numbers, and for a value below 1 in a style with digits of its own.
CString FormatNumberText(int value, NumberingStyle style);
// Limited to 0 to 3999; zero is "0".
CString FormatRoman(int value);
CString FormatDigits(int value, NumberingStyle style);

// Adds the styles' names, and when asked those for a bullet and for nothing; only the first five unless the system
// is Korean. Returns the length of the whole list all the same.
int FillNumberStyleCombo(CComboBox& combo, bool withBulletEntries);
