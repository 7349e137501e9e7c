#pragma once

#include "framework/core/String.h"

constexpr UINT kCodePageShiftJis = 932;
constexpr UINT kCodePageGb = 936;
constexpr UINT kCodePageKorean = 949;
constexpr UINT kCodePageBig5 = 950;
constexpr UINT kCodePageUtf16 = 1200;
constexpr UINT kCodePageUtf16BigEndian = 1201;
constexpr UINT kCodePageWestern = 1252;

// Conversions by the system's tables. Both give an empty text for a code page that the system lacks.
CString DecodeText(std::string_view bytes, UINT codePage);
// `lossy` is set when a character had to be replaced, with no look-alike put in its place.
std::string EncodeText(std::wstring_view text, UINT codePage, bool* lossy = nullptr);

inline CString FromUtf8(std::string_view bytes)
{
    return DecodeText(bytes, CP_UTF8);
}

inline std::string ToUtf8(std::wstring_view text)
{
    return EncodeText(text, CP_UTF8);
}

// Each byte becomes the unit of the same value.
CString FromLatin1(std::string_view bytes);

// The content of a text file: UTF-16 of either order or UTF-8 when a byte-order mark says so, else in `codePage`.
CString DecodeMarkedText(std::string_view bytes, UINT codePage = CP_ACP);
