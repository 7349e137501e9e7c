#pragma once

#include "imaging/codecs/Picture.h"

// Gives 1, 4, 8 or 24 bits. Pixels of alpha 0 become white and other alpha is dropped; a palette's last clear entry is
// reported as the transparent one.
DecodeResult LoadPngDib(ByteSpan bytes, HWND progress = nullptr);

// The PNG file of a PackedDib; empty on failure.
ByteVector DibToPngMemory(HGLOBAL dib);
