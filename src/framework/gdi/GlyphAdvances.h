#pragma once

#include <span>

// The advances with which text output spaces the characters first..last of the font selected into the context, when
// it is given no advances of its own. GetCharWidth tells these on most systems; some renderers hint small glyphs for
// monochrome output, which moves their advances away from those that the width queries report, and then the advances
// of the monochrome glyphs are given. On a printer or a metafile, those that GetCharWidth tells. False when the font
// cannot be measured.
bool GetDrawnCharWidths(HDC dc, UINT first, UINT last, std::span<int> widths);
