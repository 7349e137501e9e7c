#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/String.h"
#include "model/format/CharFormat.h"

class CDC;
class CDrawContext;
class CTavoWordDoc;

// These draw in device units and leave the context's objects as they found them.

void DrawPenLine(CDC& dc, CPoint from, CPoint to, int width, COLORREF color);
// An underline of `length` pixels from `start`, along x or, in vertical text, along y. A solid underline is one pixel
// wide. The other shapes take their stroke from `fontPixels`, the font's height in pixels; the second and third
// lines of a compound shape stand below the first (in vertical text: to its right). Dashes and dots keep their pitch
// from the axis origin, so that neighbouring runs continue one another.
void DrawUnderline(CDC& dc, CPoint start, int length, bool vertical, UnderlineShape shape, int fontPixels,
                   COLORREF color);
// With the current pen.
void DrawHollowRect(CDC& dc, const CRect& rect);
// The corners may be in any order.
void FillRectNoBorder(CDC& dc, const CRect& rect, COLORREF color);

struct TextAppearance
{
    CString faceName = {};
    int height = 0;
    CharAttrs attributes = {};
    int widthPercent = 0;
    COLORREF color = kBlack;
    int backgroundMode = TRANSPARENT; // an opaque background has the window colour
};

// The format is that of DrawText. An empty rectangle is first given the size of the text; a null one draws nothing.
void DrawFormattedText(CDC& dc, CRect& rect, std::wstring_view text, UINT format, const TextAppearance& appearance);

// The direction from one point to the other in degrees, 0 to 360, counter-clockwise on the screen.
double GetLineAngle(CPoint from, CPoint to);
// Counter-clockwise on the screen.
CPoint RotatePoint(CPoint center, CPoint point, double degrees);

// For drawing into a picture: at the screen's resolution, without editing marks.
CDrawContext MakeExportContext(CTavoWordDoc& document, int zoom);
