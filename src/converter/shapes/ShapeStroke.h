#pragma once

#include "shapegeom/ShapeGeometry.h"

class CRenderContext;
struct CLineFormat;

// Strokes an outline that is mapped onto the rectangle, and ends an open one inside its arrowheads.
void DrawOutline(CRenderContext& context, const CLineFormat& line, CShapeGeometry geometry,
                 const std::optional<ShapeLeaderData>& ends, const CRect& rect);
