#pragma once

#include "imaging/codecs/Picture.h"

// Each of these makes a new PackedDib, or gives null.

// One bit a pixel: black where the picture has the transparent colour. True-colour input is made white there.
CDecodedPicture MakeColourMask(HGLOBAL dib, int transparent);
// A depth of 0 is the bitmap's own.
CDecodedPicture BitmapToDib(HBITMAP bitmap, int bitsPerPixel = 0);
// 24 bits a pixel; null also when the picture has that size already.
CDecodedPicture ResizeDib(HGLOBAL dib, CSize size, int transparent = kNoTransparency);
