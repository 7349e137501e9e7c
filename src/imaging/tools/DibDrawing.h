#pragma once

#include "imaging/codecs/Dib.h"

class CDC;

// `source` is in the picture's pixels, from its top-left corner.
void StretchDib(CDC& dc, const CDib& dib, const CRect& target, const CRect& source, DWORD operation = SRCCOPY);
// Lets the background show where `mask`, which comes from MakeColourMask, is black.
void StretchDibMasked(CDC& dc, const CDib& dib, const CDib& mask, const CRect& target, const CRect& source,
                      int transparent);

// A crop rectangle is in thousandths of the picture's width and height; null shows all of it. This gives its pixels.
CRect CropRect(CSize size, const CRect* crop);
// False for anything but a PackedDib or a metafile descriptor. A metafile is not cropped.
bool DrawPicture(CDC& dc, HGLOBAL decodedPicture, const CRect& target, const CRect* crop = nullptr);

// Both give a PackedDib of what is drawn over white, or null.
CDecodedPicture RenderToDib(CSize size, int bitsPerPixel, const std::function<void(CDC&, const CRect&)>& draw);
CDecodedPicture RenderPictureToDib(HGLOBAL decodedPicture, CSize size, int bitsPerPixel);
