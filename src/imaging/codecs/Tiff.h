#pragma once

#include "imaging/codecs/ImgStream.h"
#include "imaging/codecs/Picture.h"

// The first image of a file in strips or tiles: plain, PackBits, LZW, or one of the fax codings but two-dimensional
// T.4. Reads from the stream's position.
CDecodedPicture LoadTiffDib(CImgMemStream& stream);
