#include "drawing/shape/ShapeMapping.h"

#include "drawing/DrawGeometry.h"

CShapeMapping::CShapeMapping(const CRect& extent, const CRect& target)
    : m_scale{(double(target.right) - target.left) / std::max(extent.Width(), 1),
              (double(target.bottom) - target.top) / std::max(extent.Height(), 1)},
      m_origin{target.left + std::trunc(0.5 - extent.left * m_scale.x),
               target.top + std::trunc(0.5 - extent.top * m_scale.y)}
{
}

// Half up, then truncated toward zero, as stored drawings were laid out: a node a fraction of a pixel left of or above
// the device origin maps onto it.
CPoint CShapeMapping::Map(const ShapePathNode& node) const
{
    return ToPoint(std::trunc(node.x * m_scale.x + m_origin.x + 0.5),
                   std::trunc(node.y * m_scale.y + m_origin.y + 0.5));
}

ShapePoint CShapeMapping::Unmap(CPoint point) const
{
    return {m_scale.x != 0 ? (point.x - m_origin.x) / m_scale.x : 0,
            m_scale.y != 0 ? (point.y - m_origin.y) / m_scale.y : 0};
}

CRect CShapeMapping::MapBox(const ShapePathNode& corner, const ShapePathNode& size) const
{
    return {Map(corner), Map({corner.x + size.x, corner.y + size.y})};
}

ShapeBox CShapeMapping::MapExactBox(const ShapePathNode& corner, const ShapePathNode& size) const
{
    return {corner.x * m_scale.x + m_origin.x, corner.y * m_scale.y + m_origin.y, size.x * m_scale.x,
            size.y * m_scale.y};
}
