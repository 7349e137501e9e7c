#pragma once

#include "framework/core/Geometry.h"

// A rectangle by its origin and size, which is how everything in a chart is placed.
struct CRectObject
{
    int GetRight() const { return left + width; }
    int GetBottom() const { return top + height; }
    int GetCenterX() const { return left + width / 2; }
    int GetCenterY() const { return top + height / 2; }
    CPoint GetOrigin() const { return {left, top}; }
    CPoint GetCenter() const { return {GetCenterX(), GetCenterY()}; }
    CRect ToRect() const { return {left, top, GetRight(), GetBottom()}; }
    CRectObject Inflated(int dx, int dy) const { return {left - dx, top - dy, width + 2 * dx, height + 2 * dy}; }
    bool operator==(const CRectObject&) const = default;
    // The right and bottom edges are outside.
    bool ContainsPoint(int x, int y) const { return left <= x && x < GetRight() && top <= y && y < GetBottom(); }
    // Rectangles whose edges only touch do not overlap.
    bool Intersects(int x, int y, int otherWidth, int otherHeight) const
    {
        return left < x + otherWidth && top < y + otherHeight && x < GetRight() && y < GetBottom();
    }
    bool IntersectsRect(const CRectObject& other) const
    {
        return Intersects(other.left, other.top, other.width, other.height);
    }

    void SetPosition(CPoint origin) { *this = {origin.x, origin.y, width, height}; }
    void SetSize(CSize size) { *this = {left, top, size.cx, size.cy}; }
    void Offset(int dx, int dy) { SetPosition({left + dx, top + dy}); }
    // The smallest rectangle that holds both, empty ones too.
    void Union(const CRectObject& other)
    {
        const int right = std::max(GetRight(), other.GetRight()), bottom = std::max(GetBottom(), other.GetBottom());
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        width = right - left;
        height = bottom - top;
    }
    // Becomes the overlap; false when there is none, and the width or the height is then 0 or less.
    bool Intersect(const CRectObject& other)
    {
        const int right = std::min(GetRight(), other.GetRight()), bottom = std::min(GetBottom(), other.GetBottom());
        left = std::max(left, other.left);
        top = std::max(top, other.top);
        width = right - left;
        height = bottom - top;
        return width > 0 && height > 0;
    }

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
