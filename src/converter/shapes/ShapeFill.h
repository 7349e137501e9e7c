#pragma once

#include "framework/core/Geometry.h"

class CRenderContext;
class CShapeGeometry;
struct CFillFormat;

// Paints the inside of an outline that is mapped onto the rectangle.
void FillShape(CRenderContext& context, const CFillFormat& fill, const CShapeGeometry& geometry, const CRect& rect);
