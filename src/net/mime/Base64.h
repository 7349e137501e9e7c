#pragma once

#include "framework/core/Bytes.h"
#include "framework/core/String.h"

// With "=" padding, and CR LF after every 76 characters.
CString Base64Encode(ByteSpan bytes);
// Skips what is outside the alphabet. Gives the number of bytes written into `buffer`.
size_t Base64Decode(std::wstring_view text, std::span<uint8_t> buffer);
