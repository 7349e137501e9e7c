#pragma once

#include "framework/core/Geometry.h"

// Numbers of fill patterns that mean something to a border.
constexpr int kSolidBandPattern = 1;
constexpr int kOutlineBandPattern = 4; // of frame outlines, editing areas and drag feedback

// Draws the four edges of a rectangle in device units as patterned bands.
void DrawHatchedRectBorder(HDC dc, const CRect& rect, int width, int pattern, COLORREF colour);
void FillPatternBand(HDC dc, const CRect& band, int pattern, COLORREF colour);
