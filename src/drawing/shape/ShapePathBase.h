#pragma once

#include "drawing/figure/DrawFigure.h"

// The answers of a figure whose outline is a list of paths.
class CShapePathBase : public CDrawFigure
{
public:
    // The distances of the text area from the four sides, for a rectangle whose top-left corner is (0, 0).
    virtual CRect GetTextRect(const CRect& rect) const { return rect; }

    FigureOutline GetOutline(const CRect&) const override { return {}; }
    bool IsAutoShape() const override { return true; }
};
