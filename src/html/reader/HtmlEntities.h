#pragma once

#include "framework/core/String.h"

class CHtmlTextBuffer;

// What MatchEntityName found of the characters read after "&".
enum class EntityMatch : int
{
    None = 0,     // no name is or begins with the text
    Partial = 1,  // the text begins a name: more characters are needed
    Latin1 = 2,   // the text is a whole name that needs no ";"
    Complete = 3, // the text ends with ";" after a whole name
};

// The character of the reference (0 when none) and how far the text matches.
wchar_t MatchEntityName(std::wstring_view name, EntityMatch* match);
// Replaces the character references in the text, in place.
void DecodeTextEntities(CHtmlTextBuffer& text);
CString DecodeTextEntities(std::wstring_view text);
// The reference name of a character, without "&" and ";"; empty when the writer has none for it.
std::wstring_view GetEntityName(wchar_t unit);
// The character of a name of the HTML 3.2 set, compared with case; 0 when there is none. Only unquoted attribute
// values use it.
wchar_t FindAttributeEntity(std::wstring_view name);
