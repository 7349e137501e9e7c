#pragma once

#include "drawing/figure/DrawFigure.h"

// A sector of the ellipse that fills its frame, counter-clockwise from the start angle to the end angle.
class CDrawPie : public CDrawFigure
{
public:
    static constexpr int kStartHandle = 0;
    static constexpr int kEndHandle = 2;

    // Degrees, counter-clockwise from 3 o'clock.
    double GetStartAngle() const { return m_startAngle; }
    double GetEndAngle() const { return m_endAngle; }
    void SetAngles(double start, double end)
    {
        m_startAngle = start;
        m_endAngle = end;
    }
    // Takes the angles from two radii; returns the square around the circle through the first point.
    CRect SetFromPoints(CPoint start, CPoint end, CPoint center);
    static CPoint PointAtAngle(const CRect& rect, double angle);

    bool SerializeRecord(CRecordArchive& archive) override;
    void Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool pictureBorder) override;
    void DrawShadow(CDC& dc, const CRect& rect, const CDrawContext& context) override;
    bool HitTest(CPoint point, const CFrame& frame) const override;
    FigureOutline GetOutline(const CRect& rect) const override;
    std::unique_ptr<CDrawFigure> Clone() const override;
    void FlipVertical(int extent) override;
    void FlipHorizontal(int extent) override;
    void MoveHandle(CFrame& frame, CPoint point, int handle) override;
    std::vector<CPoint> GetHandles(const CRect& rect) const override;

private:
    double m_startAngle = 0;
    double m_endAngle = 0;
};
