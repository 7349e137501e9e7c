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

    void SetPosition(CPoint origin) { *this = {origin.x, origin.y, width, height}; }
    void SetSize(CSize size) { *this = {left, top, size.cx, size.cy}; }
    void Offset(int dx, int dy) { SetPosition({left + dx, top + dy}); }

    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
