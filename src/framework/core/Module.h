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

// While it lives, windows are made from the assemblies that the library's own manifest names (version 6 of the common
// controls), whatever the host's manifest says. It does nothing in a module without such a manifest.
class [[nodiscard]] CManifestScope
{
public:
    CManifestScope();
    CManifestScope(const CManifestScope&) = delete;
    CManifestScope& operator=(const CManifestScope&) = delete;
    ~CManifestScope();

private:
    std::optional<ULONG_PTR> m_cookie;
};
