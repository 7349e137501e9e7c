#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/String.h"

// The codecs of mail and web archives: base64, quoted-printable, encoded words and content ids.

// 0 to 63 for a letter of the base64 alphabet, -1 for "=", -2 for anything else.
int Base64CharValue(int unit);
// In lines of 76 characters joined by CR LF, without a break after the last.
CString Base64Encode(ByteSpan bytes);
// Characters outside the alphabet are skipped; "=" ends the data and an incomplete last group is dropped. Gives the
// number of bytes written, or -1 when they do not fit. A zero byte follows the data where there is room, unless "="
// ended it.
int Base64Decode(std::wstring_view text, std::span<uint8_t> buffer);
// The same into a buffer of its own.
ByteVector Base64Decode(std::wstring_view text);
// Empty when the file cannot be read, or is empty.
CString Base64EncodeFile(const CString& path);
// The UTF-8 bytes of the text, on one line.
CString Base64EncodeUtf8(std::wstring_view text);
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
