#pragma once

#include "framework/core/Geometry.h"

// The smallest and largest x and y of the points; without points, the inverted extreme rectangle.
CRect GetPointsBounds(std::span<const CPoint> points);

// The direction from one point to another, counter-clockwise from 3 o'clock as seen on the screen.
double AngleOfVector(CPoint from, CPoint to); // degrees, 0..360
double AngleOfVectorRadians(CPoint from, CPoint to);

// How near, in twips, a click must come to a line of this width.
int GetLineHitTolerance(int lineWidth);
bool HitTestSegment(CPoint from, CPoint to, CPoint point, int tolerance);
// These take the points of a flattened path. The outline is closed from its last point back to its first.
bool HitTestPathOutline(std::span<const CPoint> path, CPoint point, int tolerance);
bool HitTestPathRegion(std::span<const CPoint> path, CPoint point);

// An elliptic arc (radians) as points relative to the centre, followed by the centre itself.
std::vector<CPoint> EllipseArcPoints(CSize radii, double start, double end);
