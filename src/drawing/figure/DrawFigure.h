#pragma once

#include "drawing/DrawItem.h"

class CDC;
class CDrawContext;
class CFrame;

// A flattened outline, in the units of the rectangle it was made for; empty when the figure has none.
using FigureOutline = std::vector<CPoint>;

// A drawing object with a geometry, always drawn into the rectangle of its frame. Rectangles and points are page twips.
class CDrawFigure : public CDrawItem
{
public:
    // As the border of a picture, a figure paints neither fill nor shadow.
    virtual void Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool pictureBorder) = 0;
    virtual void DrawShadow(CDC& dc, const CRect& rect, const CDrawContext& context) = 0;
    // The base tests the frame's rectangle, widened by the line's tolerance.
    virtual bool HitTest(CPoint point, const CFrame& frame) const;
    // The extent is the frame's height or width.
    virtual void FlipVertical(int /*extent*/) {}
    virtual void FlipHorizontal(int /*extent*/) {}
    virtual void MoveHandle(CFrame& /*frame*/, CPoint /*point*/, int /*handle*/) {}
    // The handles that reshape the figure, relative to the rectangle's top-left corner.
    virtual std::vector<CPoint> GetHandles(const CRect& /*rect*/) const { return {}; }
    virtual FigureOutline GetOutline(const CRect& rect) const = 0;
    virtual bool IsAutoShape() const { return false; }
    // Null for an autoshape, which is cloned for a rectangle.
    virtual std::unique_ptr<CDrawFigure> Clone() const { return nullptr; }

protected:
    // Null unless the figure has a fill to cast it.
    const CShadowStyle* FindCastShadow() const { return GetFill().IsPresent() ? FindShadow() : nullptr; }
    // Whether a click inside the outline hits the figure.
    bool IsInteriorHit(const CFrame& frame) const;
    // Tests the interior or the edges of a flattened outline, as IsInteriorHit decides.
    bool HitTestOutline(const FigureOutline& outline, CPoint point, const CFrame& frame) const;
};
