#pragma once

#include "framework/core/Geometry.h"

class CDC;
class CRecordArchive;

constexpr int kRightAngle = 90;
constexpr int kStraightAngle = 180;
constexpr int kFullAngle = 360;
// Slightly inexact; the stored angles of figures were worked out with these.
constexpr double kFigureDegreesPerRadian = 57.29582790879778;
constexpr double kFigureRadiansPerDegree = 0.01745327777777778;

// A coordinate cut towards zero, and limited so that sums and differences of a few cannot overflow.
int ToCoordinate(double value);
inline CPoint ToPoint(double x, double y)
{
    return {ToCoordinate(x), ToCoordinate(y)};
}
double GetDistance(CPoint from, CPoint to);
// Clockwise from the top-left one.
std::vector<CPoint> GetCorners(const CRect& rect);
// The ratio is in percent of the rectangle's shorter side.
int GetCornerDiameter(const CRect& rect, int ratio);

// Writes the points, or replaces them by `count` points of the stream. They stand outside any record's payload.
void ExchangePoints(CRecordArchive& archive, std::vector<CPoint>& points, int count);

// Narrows the clipping to what the function draws; false when that leaves nothing to paint.
bool ClipToPath(CDC& dc, const std::function<void()>& draw);
// Flattens the context's finished path and gives its points; none when there is no path.
std::vector<CPoint> GetFlattenedPath(CDC& dc);
// The flattened points of what the function draws.
std::vector<CPoint> TracePath(const std::function<void(CDC&)>& draw);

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
