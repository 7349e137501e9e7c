#pragma once

#include "imaging/codecs/Picture.h"

// Reads a bitmap with or without its file header; 16 and 32 bits become 24. Rows that the data lacks stay zero.
CDecodedPicture LoadBmpDib(ByteSpan bytes, HWND progress = nullptr);
