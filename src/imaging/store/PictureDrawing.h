#pragma once

#include "imaging/codecs/Picture.h"

class CDC;
struct CPictureRequest;

// A crop rectangle is in thousandths of the picture's width and height; null shows all of it.

bool DrawPicture(CDC& dc, HGLOBAL decodedPicture, const CRect& target, const CRect* crop = nullptr);
// `mask` comes from MakeColourMask.
void DrawPictureTransparent(CDC& dc, HGLOBAL dib, HGLOBAL mask, const CRect& target, const CRect* crop,
                            int transparent);

// A PackedDib of the scaled picture, repeated until it is large enough to tile with; null on failure.
CDecodedPicture MakeBackgroundTile(HGLOBAL data, PictureType type, int scalePercent, bool washedOut);
// The tiles are aligned to the document's origin.
void DrawTiled(CDC& dc, const CRect& target, HGLOBAL dib);
void DrawTiledScaled(CDC& dc, const CRect& target, HGLOBAL dib, int scalePercent);

// Writes the request's data to its path, in the format of the path's extension.
bool SavePictureAs(const CPictureRequest& request, CSize size, int transparentColour = kNoTransparency);
