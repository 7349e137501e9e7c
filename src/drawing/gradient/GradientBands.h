#pragma once

#include "framework/core/Geometry.h"

class CFillStyle;

// One area of a gradient in one colour, in device pixels.
struct GradientBand
{
    COLORREF color = 0;
    std::vector<CPoint> points = {}; // a polygon; without points, the ellipse
    CRect ellipse = {};
};

// The bands of a gradient in painting order. Together they cover the box, and may reach beyond it.
struct GradientBands
{
    std::vector<GradientBand> bands;
    bool nested = false; // each band lies on top of the one before, instead of beside it
};

// No bands for a gradient of an unknown type.
GradientBands BuildGradientBands(const CFillStyle& fill, const CRect& box);
