#pragma once

#include "framework/core/Geometry.h"
#include "shapegeom/ShapePath.h"

class CDC;

// An arc and a Bézier curve each take so many nodes.
constexpr size_t kNodesPerCurve = 3;

// Cut towards zero, and kept within what the system can draw.
int ToCoordinate(double value);

// Maps the shape space onto a rectangle of pixels.
class CShapeMapping
{
public:
    explicit CShapeMapping(const CRect& target)
        : m_origin(target.TopLeft()), m_scale{1.0 * target.Width() / kShapeSpace, 1.0 * target.Height() / kShapeSpace}
    {
    }

    CPoint ToPixel(const ShapePathNode& node) const;
    // Of an ellipse or an arc, from its first two nodes.
    ShapeBox ToPixelBox(std::span<const ShapePathNode> nodes) const;
    // These move nodes to pixels, and leave their commands.
    void MoveNode(ShapePathNode& node, ShapePoint pixel) const;
    void SetBox(std::span<ShapePathNode> nodes, const ShapeBox& pixels) const;

private:
    CPoint m_origin;
    ShapePoint m_scale;
};

// With the selected pen and brush, or into the open path.
void DrawShapePath(CDC& dc, const CShapeSubPath& path, const CRect& target);

// Both flatten the context's path. The bounds run through the outermost points.
std::vector<CPoint> GetPathPoints(CDC& dc);
std::optional<CRect> GetPathBounds(CDC& dc);
