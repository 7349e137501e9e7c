#pragma once

#include "framework/core/String.h"

// UTF-8 bytes as UTF-16 text. A byte of 0xF8 or above where a sequence begins makes the result empty; continuation
// bytes are taken as they come; a sequence cut off by the end of the bytes is left out.
CString DecodeUtf8Bytes(std::span<const std::uint8_t> bytes);
CString DecodeUtf8Bytes(std::string_view bytes);
