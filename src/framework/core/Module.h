#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/String.h"

constexpr LANGID kLanguageEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr LANGID kLanguageKorean = MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN);

// The library or program that this code is linked into.
HINSTANCE AfxGetInstanceHandle();
CString GetModulePath();

// The language in which resources are looked up, whatever the system's or the host's is. English at the start.
LANGID GetResourceLanguage();
void SetResourceLanguage(LANGID language);

// The resource in that language, else in any; no bytes when there is none. They live as long as the module.
ByteSpan LoadResourceBytes(const wchar_t* type, UINT id);
// Empty when there is no such string.
CString LoadText(UINT id);
CString LoadText(UINT id, LANGID language);
