#pragma once

#include "net/mime/Base64.h"

// The text codecs of mail and web archives: quoted-printable, encoded words and content ids.

// What quoted-printable decoding does with an "=" that starts no escape and no soft line break.
enum class QpMalformed
{
    Fail,        // the decoding fails
    KeepLiteral, // the "=" is a byte of its own, as mail readers take it in a body
};

// A soft line break goes; "_" stays. Gives the number of bytes written, followed by a zero byte, or -1 for a malformed
// escape. Keeping malformed escapes literally, an "=" followed only by blanks before the line end is a soft line
// break too, for mail servers add blanks at line ends.
int QuotedPrintableDecode(std::wstring_view text, std::span<uint8_t> buffer, QpMalformed malformed = QpMalformed::Fail);

// ASCII text as it is; any other as "B" encoded words of at most 39 bytes, in the charset when it holds the text and
// in UTF-8 otherwise, joined by CR LF TAB. A character is never split between words. Latin letters are encoded as
// well: a header of standard mail is ASCII, and eight-bit bytes in it would stand in no named charset.
CString EncodeHeaderWord(std::wstring_view text, std::wstring_view charset);
// Lines that are one encoded word each are decoded, others are kept; every "?" then becomes "_". Empty when an
// encoded word cannot be decoded.
CString DecodeHeaderText(std::wstring_view text);
// Whether some character has no equivalent, not even a look-alike, in code page 1252.
bool HasNonCp1252Chars(std::wstring_view text);
// 12, 8 and 8 hexadecimal digits between "$" signs, "@" and the host's name.
CString MakeContentId();

// Bytes in a code page, by their byte-order mark when they have one. The code pages that the system lacks are read
// through their relatives, ISO-2022-KR and ISO-2022-JP through the eight-bit forms of their character sets. 0 (no
// charset, or one unknown) and US-ASCII give UTF-8 when the bytes pass for it, else the ANSI code page.
CString DecodeCodePageText(std::string_view bytes, UINT codePage);
// The same for a charset name, in any case.
CString DecodeCharsetText(std::string_view bytes, std::wstring_view charset);
// Bytes of ISO-2022-KR as EUC-KR; bytes without its designator come back as they are.
std::string Iso2022KrToEucKr(std::string_view bytes);
// Bytes of ISO-2022-JP as Shift_JIS; characters of JIS X 0212, which Shift_JIS lacks, become "?".
std::string Iso2022JpToShiftJis(std::string_view bytes);
// Plain text as HTML that shows it: each line a block of its own, blanks and markup characters kept.
CString PlainTextToHtml(std::wstring_view text);
