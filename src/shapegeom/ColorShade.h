#pragma once

#include "shapegeom/ShapePath.h"

// Brightness changes in HSV space, by a percentage: ShadeColor multiplies the value, DimColor divides it.
COLORREF ShadeColor(COLORREF color, int percent);
COLORREF DimColor(COLORREF color, int percent);

struct HsvColor
{
    int hue = -1; // degrees; -1 for grey
    int saturation = 0;
    int value = 0;
};

HsvColor RgbToHsv(COLORREF color);
COLORREF HsvToRgb(HsvColor color);

// What a sub-path's fill mode gives to ShadeColor; nothing for the modes that take the fill as it is.
std::optional<int> GetShadePercent(ShapeFillMode mode);
