#pragma once

#include "framework/core/Geometry.h"

class CCellPropsEdit;
class CDC;

// Paints one, two or four cells as the Cell Properties dialog would leave them. The rectangle is in pixels.
void DrawCellPreview(CDC& dc, const CRect& rect, const CCellPropsEdit& edit);
