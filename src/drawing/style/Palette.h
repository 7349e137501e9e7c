#pragma once

#include "shapegeom/ColorShade.h"

// The colours of the colour pop-ups, in five rows of eight.
constexpr std::array<COLORREF, 40> kStandardPalette = {
    0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333366, 0x333333, //
    0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080, //
    0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x999999, //
    0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0, //
    0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
};

// A colour with this bit names an entry of the palette by its low six bits; the bits above them mean nothing. The
// pickers' buttons read a reference by the same rule, so that a fill shows the colour its button shows.
constexpr COLORREF kPaletteReference = 0x10000000;
constexpr COLORREF kPaletteIndexMask = 0x3F;

// The colour that a palette reference stands for (black beyond the palette); any other value unchanged.
COLORREF ResolvePaletteColor(COLORREF color);
