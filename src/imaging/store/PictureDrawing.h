#pragma once

#include "framework/core/File.h"
#include "imaging/tools/DibDrawing.h"

class CDC;
struct CPictureRequest;

// The largest rectangle of the size's proportions in the middle of the bounds; empty for an empty size.
CRect FitRect(CSize size, const CRect& bounds);

// `mask` comes from MakeColourMask.
void DrawPictureTransparent(CDC& dc, HGLOBAL dib, HGLOBAL mask, const CRect& target, const CRect* crop,
                            int transparent);

// A PackedDib of the scaled picture, repeated until it is large enough to tile with; null on failure.
CDecodedPicture MakeBackgroundTile(HGLOBAL data, PictureType type, int scalePercent, bool washedOut);
// The tiles are aligned to the document's origin.
void DrawTiled(CDC& dc, const CRect& target, HGLOBAL dib);
void DrawTiledScaled(CDC& dc, const CRect& target, HGLOBAL dib, int scalePercent);

// Lightens a PackedDib of any depth but 16 bits.
void WashOut(HGLOBAL dib);

// A failure leaves no new file.
bool WriteGlobalToFile(const CString& path, HGLOBAL data, Placement placement = Placement::Beside);
// Writes the request's data to its path, in the format of the path's extension.
bool SavePictureAs(const CPictureRequest& request, CSize size, int transparentColour = kNoTransparency,
                   Placement placement = Placement::Beside);
