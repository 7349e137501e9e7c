#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/String.h"

// Texts that the automation members exchange with the host, and the files behind them.

// Bytes of a file as text: by their byte-order mark, else by the named charset, else as UTF-16. The mark is dropped.
CString DecodeHostText(ByteSpan bytes, std::wstring_view charset = {});
// Nothing when the file cannot be read.
std::optional<CString> ReadHostTextFile(const CString& path, std::wstring_view charset = {});

// Each name in "<" and ">", one after the other.
CString JoinBracketedNames(const std::vector<CString>& names);
// The names of such a list; empty names are skipped, and reading stops at the first name without both brackets.
std::vector<CString> SplitBracketedNames(std::wstring_view list);

// The last component of a name that came from a message, a caller or a server, for use inside a folder of ours.
// Empty for ".", "..", a name with ":" and device names.
CString ToSafeFileName(std::wstring_view name);
