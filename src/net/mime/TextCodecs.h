#pragma once

#include "net/mime/Base64.h"

// The text codecs of mail and web archives: quoted-printable, encoded words and content ids.

// A soft line break goes; "_" stays. Gives the number of bytes written, followed by a zero byte, or -1 for a malformed
// escape.
int QuotedPrintableDecode(std::wstring_view text, std::span<uint8_t> buffer);

// ASCII text as it is; any other as "B" encoded words of at most 39 bytes, in the charset when it holds the text and
// in UTF-8 otherwise, joined by CR LF TAB. A character is never split between words.
CString EncodeHeaderWord(std::wstring_view text, std::wstring_view charset);
// Lines that are one encoded word each are decoded, others are kept; every "?" then becomes "_". Empty when an
// encoded word cannot be decoded.
CString DecodeHeaderText(std::wstring_view text);
// Whether some character has no equivalent, not even a look-alike, in code page 1252.
bool HasNonCp1252Chars(std::wstring_view text);
// 12, 8 and 8 hexadecimal digits between "$" signs, "@" and the host's name.
CString MakeContentId();
