#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/String.h"

// Texts that the automation members exchange with the host, and the files behind them.

class CMimePart;

// Bytes of a file as text: by their byte-order mark, else by the named charset, else as UTF-16. The mark is dropped.
// A charset that is not known reads as UTF-8 when the bytes pass for it, else in the system's code page.
CString DecodeHostText(ByteSpan bytes, std::wstring_view charset = {});
// Nothing when the file cannot be read.
std::optional<CString> ReadHostTextFile(const CString& path, std::wstring_view charset = {});
// A saved text part of a host's message, by the same rule; nothing when its file cannot be read.
std::optional<CString> ReadHostTextPart(const CMimePart& part);

// Each name in "<" and ">", one after the other.
CString JoinBracketedNames(const std::vector<CString>& names);
// The names of such a list; empty names are skipped, and reading stops at the first name without both brackets.
std::vector<CString> SplitBracketedNames(std::wstring_view list);

// The last component of a name that came from a message, a caller or a server, for use inside a folder of ours.
// Empty for ".", "..", a name with ":" and device names.
CString ToSafeFileName(std::wstring_view name);
