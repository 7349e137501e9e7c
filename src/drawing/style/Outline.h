#pragma once

#include "framework/core/Geometry.h"

class CShape;

// The quarter of an ellipse that an arc shows, counter-clockwise from 3 o'clock. The values are stored.
enum class Quadrant
{
    UpperRight = 0,
    UpperLeft = 1,
    LowerLeft = 2,
    LowerRight = 3,
};

// The primitives that a line style can stroke.
enum class OutlineKind
{
    Shape = 2,
    Line = 4,
    RoundRect = 6,
    Ellipse = 7,
    Poly = 8,
    Arc = 9,
    Pie = 10,
    Rect = 21,
};

// How the points of a polygon figure are joined.
struct PolyForm
{
    bool closed = false;
    bool smoothed = false; // a start point followed by groups of two control points and an end point
};

// One primitive in device pixels. Only the fields of its kind have a meaning.
struct Outline
{
    OutlineKind kind = OutlineKind::Line;
    CRect rect = {};                          // the box; for an arc that of the whole ellipse
    CPoint from = {};                         // line, arc, pie
    CPoint to = {};                           // line, arc, pie
    int cornerDiameter = 0;                   // rounded rectangle
    Quadrant quadrant = Quadrant::UpperRight; // arc
    std::vector<CPoint> points = {};          // polygon
    PolyForm form = {};                       // polygon
    CShape* shape = nullptr;                  // autoshape; arrowheads move its end nodes
};
