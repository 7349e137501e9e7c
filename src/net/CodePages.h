#pragma once

#include "framework/core/String.h"

// Text at the boundaries of files and the wire.

// The text in a code page for HTML: a character that the code page cannot hold, look-alikes included, becomes a
// numeric character reference to its code point. The ISO-2022 code pages 50220 and 50225 are converted whole,
// without references. Empty for a code page that the system lacks.
std::string WideToHtmlCodePage(std::wstring_view text, UINT codePage);
// The code page in which a text labelled with the charset (in lower case) can be written, so that a reader decodes
// it by that label: 0 when the system lacks both the code page and a substitute whose bytes read the same, as an
// eight-bit code page does not for a seven-bit ISO-2022 or HZ label.
UINT LabelledCodePage(std::wstring_view charset);
// Whether every character has its own place in code page 1252; look-alikes do not count.
bool IsCp1252Text(std::wstring_view text);
// A text file of unknown encoding: UTF-16 or UTF-8 by its byte-order mark, else UTF-8 when the bytes pass for it,
// else the OEM code page; one byte alone is in the ANSI code page. Empty when it cannot be read.
CString ReadTextFile(const CString& path);
