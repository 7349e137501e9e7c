#pragma once

#include "imaging/codecs/ImgStream.h"
#include "imaging/codecs/Picture.h"

// Gives 1, 4, 8 or 24 bits. Pixels of alpha 0 become white and other alpha is dropped; a palette's last clear entry is
// reported as the transparent one. Reads from the stream's position.
DecodeResult LoadPngDib(CImgMemStream& stream);

// The PNG file of a PackedDib; empty on failure.
ByteVector DibToPngMemory(HGLOBAL dib);
