#pragma once

#include "framework/core/File.h"
#include "imaging/codecs/ImgStream.h"
#include "imaging/codecs/Picture.h"

// Decodes at a half, a quarter or an eighth when that is still no smaller than the requested size.
// A file that is cut off decodes as far as it goes. Reads from the stream's position.
CDecodedPicture LoadJpegDib(CImgMemStream& stream, CSize requestedSize = {});
// Zero for other data.
CSize GetJpegSize(ByteSpan bytes);

// Writes a PackedDib of any depth at quality 90. A failure leaves no new file.
bool SaveDibAsJpeg(const CString& path, HGLOBAL dib, Placement placement = Placement::Beside);
