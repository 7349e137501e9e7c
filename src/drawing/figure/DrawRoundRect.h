#pragma once

#include "drawing/figure/DrawFigure.h"

// A rectangle with round corners; with ratio 0 the plain rectangle, and the border of a picture.
class CDrawRoundRect : public CDrawFigure
{
public:
    // The corner diameter in percent of the shorter side.
    int GetRoundRatio() const { return m_roundRatio; }
    void SetRoundRatio(int ratio) { m_roundRatio = ratio; }

    bool SerializeRecord(CRecordArchive& archive) override;
    void Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool pictureBorder) override;
    void DrawShadow(CDC& dc, const CRect& rect, const CDrawContext& context) override;
    bool HitTest(CPoint point, const CFrame& frame) const override;
    FigureOutline GetOutline(const CRect& rect) const override;
    std::unique_ptr<CDrawFigure> Clone() const override;

private:
    int m_roundRatio = 0;
};
