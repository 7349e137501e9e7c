#pragma once

#include "imaging/codecs/ImgStream.h"
#include "imaging/codecs/Picture.h"

// Gives 1, 4, 8 or 24 bits. Pixels of alpha 0 become white and other alpha is dropped; a palette's last clear entry is
// reported as the transparent one. Reads from the stream's position.
DecodeResult LoadPngDib(CImgMemStream& stream);

// The PNG file of a PackedDib; empty on failure.
ByteVector DibToPngMemory(HGLOBAL dib);
// Writes the PNG file of a PackedDib into an open file (a system handle: a HFILE would hold it in an int), or without
// one into the buffer, with a transparent colour value: a palette index (MakeTransparentIndex) for 8 bits or less, a
// colour (red in the low byte) for more, or kNoTransparency. Gives the number of bytes written, to the file as to the
// buffer, since a count of 0 would not tell a written file from a failure; 0 on failure, also when the file does not
// fit into the buffer.
size_t DibToPng(HANDLE file, HGLOBAL dib, std::span<uint8_t> buffer, int transparent = kNoTransparency);
