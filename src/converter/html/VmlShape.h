#pragma once

#include "framework/core/Geometry.h"

class CAutoShapeObject;
class CHtmlOutput;
class CWorkbook;

struct VmlPlace
{
    int sheetIndex = 0;
    int objectIndex = 0;
    CRect rect;     // pixels from the table cell's corner
    CRect textRect; // pixels from the shape's corner
};

// A picture goes into a temporary file, which is left for the editor to read.
void WriteVmlShape(CHtmlOutput& out, const CWorkbook& workbook, const CAutoShapeObject& shape, const VmlPlace& place);
