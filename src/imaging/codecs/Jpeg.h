#pragma once

#include "imaging/codecs/Picture.h"

// Decodes at a half, a quarter or an eighth when that is still no smaller than the requested size.
// A file that is cut off decodes as far as it goes.
CDecodedPicture LoadJpegDib(ByteSpan bytes, CSize requestedSize = {}, HWND progress = nullptr);
// Zero for other data.
CSize GetJpegSize(ByteSpan bytes);

// Writes a PackedDib of any depth at quality 90. A failure leaves no new file.
bool SaveDibAsJpeg(const CString& path, HGLOBAL dib);
