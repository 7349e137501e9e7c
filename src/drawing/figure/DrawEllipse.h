#pragma once

#include "drawing/figure/DrawFigure.h"

// The ellipse that fills its frame.
class CDrawEllipse : public CDrawFigure
{
public:
    void Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool pictureBorder) override;
    void DrawShadow(CDC& dc, const CRect& rect, const CDrawContext& context) override;
    bool HitTest(CPoint point, const CFrame& frame) const override;
    FigureOutline GetOutline(const CRect& rect) const override;
    std::unique_ptr<CDrawFigure> Clone() const override;
};
