#pragma once

#include "framework/gdi/GdiObject.h"

// Small pictures of consecutive autoshapes, counted across the rows.
struct ShapeGallery
{
    CBitmap bitmap;
    int columns = 0;
    int rows = 0;
};

// The gallery that begins with a command, such as ID_AUTOSHAPE_ARROWS_FIRST; one without pictures for any other.
ShapeGallery DrawShapeGallery(UINT firstCommandId, COLORREF background);
