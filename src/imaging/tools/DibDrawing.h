#pragma once

#include "imaging/codecs/Dib.h"

class CDC;

// `source` is in the picture's pixels, from its top-left corner.
void StretchDib(CDC& dc, const CDib& dib, const CRect& target, const CRect& source, DWORD operation = SRCCOPY);
// Lets the background show where `mask`, which comes from MakeColourMask, is black.
void StretchDibMasked(CDC& dc, const CDib& dib, const CDib& mask, const CRect& target, const CRect& source,
                      int transparent);
