#pragma once

#include "framework/core/Geometry.h"
#include "shapegeom/ShapePath.h"

// The nearest whole point on the ellipse inscribed in the box.
CPoint EllipsePointAtAngle(const ShapeBox& box, float angle);

// The converter's form: whole degrees, and coordinates cut towards zero.
CPoint ArcPoint(const ShapeBox& box, double angle);

// The whole ellipse in raster steps, counter-clockwise from 3 o'clock. None for an empty or a huge box.
std::vector<CPoint> RasterEllipseQuadrant(int x, int y, int width, int height);

// The share of that raster that the sweep takes; a negative sweep runs clockwise. Angles stand for shares of the
// point count, not for true directions.
std::vector<CPoint> BuildArcPolyline(const ShapeBox& box, int startAngle, int sweep);
