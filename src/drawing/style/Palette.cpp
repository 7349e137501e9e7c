#include "drawing/style/Palette.h"

#include "model/Units.h"

COLORREF ResolvePaletteColor(COLORREF color)
{
    if (color == kNoColor || !(color & kPaletteReference))
        return color;
    const size_t index = color & kPaletteIndexMask;
    return index < kStandardPalette.size() ? kStandardPalette[index] : kBlack;
}
