#pragma once

#include "imaging/codecs/Picture.h"

// Each of these makes a new PackedDib, or gives null.

// One bit a pixel: black where the picture has the transparent colour. True-colour input is made white there.
CDecodedPicture MakeColourMask(HGLOBAL dib, int transparent);
// A depth of 0 is the bitmap's own.
CDecodedPicture BitmapToDib(HBITMAP bitmap, int bitsPerPixel = 0);
// From 16 bits only: by the colour masks of a BI_BITFIELDS picture, otherwise as 5-5-5, which is what a 16-bit
// picture without masks means on this platform; a picture of 5-6-5 pixels carries its masks.
CDecodedPicture ConvertDib16To24(HGLOBAL dib);
// From any depth; a transparent palette entry becomes white.
CDecodedPicture ConvertDibTo24(HGLOBAL dib, int transparent = kNoTransparency);
// Dithered to the fixed palette whose index bits are RRRGGGBB. Null for a picture of one bit.
CDecodedPicture ConvertDibTo332(HGLOBAL dib);
// 24 bits a pixel; null also when the picture has that size already.
CDecodedPicture ResizeDib(HGLOBAL dib, CSize size, int transparent = kNoTransparency);
