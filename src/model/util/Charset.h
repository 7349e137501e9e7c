#pragma once

#include "framework/core/CodePage.h"

// The name is compared without case. 0 for an unknown one.
UINT CharsetToCodePage(std::wstring_view name);
// The Windows code page of the same script; 0 for an unknown one.
UINT CodePageToFamily(UINT codePage);
// The code page that a page's META tags name; else UTF-8 when the bytes pass for it; else 0.
UINT DetectMetaCharset(std::string_view html);
// In lower case; empty when the value names none.
CString ExtractCharsetFromContentType(std::wstring_view content);
// Lenient: overlong forms pass, and so does a sequence that the end cuts short. A zero byte is the end.
bool IsValidUtf8(std::string_view bytes);

// These read up to the first zero byte, and give an empty text when nothing converts.
CString Cp949ToString(std::string_view bytes);
CString OemToString(std::string_view bytes);
CString Utf8ToString(std::string_view bytes);
// A code page that the system lacks is replaced by its nearest relative, and at last by the OEM code page.
CString CodePageToString(std::string_view bytes, UINT codePage);
CString SwapUtf16Bytes(std::wstring_view text);

std::string WideToCp949(std::wstring_view text);
std::string WideToUtf8(std::wstring_view text);
// A code page that the system lacks is replaced by its nearest relative, and at last by the ANSI code page.
std::string WideToCodePage(UINT codePage, std::wstring_view text);
// The code page that the two general conversions really use for this one; 0 when it has no relative here.
UINT GetInstalledCodePage(UINT codePage);
