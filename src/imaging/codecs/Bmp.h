#pragma once

#include "imaging/codecs/ImgStream.h"
#include "imaging/codecs/Picture.h"

// Reads a bitmap with or without its file header; 16 and 32 bits become 24. Rows that the data lacks stay zero.
// Reads from the stream's position.
CDecodedPicture LoadBmpDib(CImgMemStream& stream);
