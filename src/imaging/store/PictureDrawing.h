#pragma once

#include "imaging/codecs/Picture.h"

class CDC;
struct CPictureRequest;

// A crop rectangle is in thousandths of the picture's width and height; null shows all of it.

// The part of a picture of this size, in pixels, that a crop rectangle leaves.
CRect CropRect(CSize size, const CRect* crop);
// The largest rectangle of the size's proportions in the middle of the bounds; empty for an empty size.
CRect FitRect(CSize size, const CRect& bounds);

bool DrawPicture(CDC& dc, HGLOBAL decodedPicture, const CRect& target, const CRect* crop = nullptr);
// `mask` comes from MakeColourMask.
void DrawPictureTransparent(CDC& dc, HGLOBAL dib, HGLOBAL mask, const CRect& target, const CRect* crop,
                            int transparent);

// A PackedDib of the scaled picture, repeated until it is large enough to tile with; null on failure.
CDecodedPicture MakeBackgroundTile(HGLOBAL data, PictureType type, int scalePercent, bool washedOut);
// The tiles are aligned to the document's origin.
void DrawTiled(CDC& dc, const CRect& target, HGLOBAL dib);
void DrawTiledScaled(CDC& dc, const CRect& target, HGLOBAL dib, int scalePercent);

// A PackedDib of the picture over white.
CDecodedPicture RenderPictureToDib(HGLOBAL decodedPicture, CSize size, int bitsPerPixel);
// Lightens a PackedDib of any depth but 16 bits.
void WashOut(HGLOBAL dib);

// A failure leaves no new file.
bool WriteGlobalToFile(const CString& path, HGLOBAL data);
// Writes the request's data to its path, in the format of the path's extension.
bool SavePictureAs(const CPictureRequest& request, CSize size, int transparentColour = kNoTransparency);
