#pragma once

#include "framework/core/Geometry.h"
#include "shapegeom/ShapePath.h"

// Lays a shape's path extent over a rectangle.
class CShapeMapping
{
public:
    CShapeMapping(const CRect& extent, const CRect& target);

    double GetScaleX() const { return m_scale.x; }
    double GetScaleY() const { return m_scale.y; }

    CPoint Map(const ShapePathNode& node) const;
    ShapePoint Unmap(CPoint point) const;
    // The box of an ellipse, from the nodes that hold its corner and its size.
    CRect MapBox(const ShapePathNode& corner, const ShapePathNode& size) const;
    ShapeBox MapExactBox(const ShapePathNode& corner, const ShapePathNode& size) const;

private:
    ShapePoint m_scale;
    ShapePoint m_origin; // where the shape's point (0, 0) lands
};
