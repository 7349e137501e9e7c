#pragma once

#include "framework/core/String.h"

class CTavoWordDoc;

// Retypes text that was typed in the wrong mode of the two-set Hangul keyboard. Letters are compatibility jamo.
class CHanEngConverter
{
public:
    enum class JamoList
    {
        Initials,
        Medials,
        Finals,
    };

    // Converts the selection, or the part of the word before the caret. False when nothing was converted.
    static bool DoXrefHanEng(CTavoWordDoc& doc);

    static wchar_t KeyToJamo(wchar_t key);
    // Any character that is not Hangul stands for itself.
    static CString HangulToKeys(wchar_t code);
    // Composes each run of letters into syllables, as an input method would.
    static CString ComposeJamo(std::wstring_view text);
    // The compound letter; 0 when the two form none.
    static wchar_t CombineMedials(wchar_t first, wchar_t second);
    static wchar_t CombineFinals(wchar_t first, wchar_t second);
    static std::pair<wchar_t, wchar_t> SplitFinal(wchar_t compound);
    // `last` is 0 for an open syllable.
    static wchar_t ComposeSyllable(wchar_t initial, wchar_t medial, wchar_t last);
    // 0 for a letter that is not in the list.
    static int JamoIndex(wchar_t letter, JamoList list);

    static bool IsLatinLetter(wchar_t code);
    static bool IsJamo(wchar_t code);
    static bool IsSyllable(wchar_t code);
    static bool IsInitial(wchar_t code);
    static bool IsMedial(wchar_t code);
    static bool IsFinal(wchar_t code);
    static bool IsCompoundFinal(wchar_t code);
};
