#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/String.h"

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

// Base64 that arrives in pieces, decoded as Base64Decode decodes the whole: a group of four may be split between
// pieces.
class CBase64Decoder
{
public:
    // Appends the bytes of the piece; nothing once "=" has ended the data.
    void Decode(std::wstring_view text, ByteVector& bytes);
    bool IsFinished() const { return m_finished; }

private:
    wchar_t m_group[4]{};
    int m_gathered = 0;
    bool m_finished = false;
};
// Empty when the file cannot be read, or is empty; why it cannot be read is shown when message boxes are enabled.
CString Base64EncodeFile(const CString& path);
// The UTF-8 bytes of the text, on one line.
CString Base64EncodeUtf8(std::wstring_view text);
