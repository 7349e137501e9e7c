#pragma once

#include "drawing/figure/DrawFigure.h"

// The ends of an arc, counter-clockwise.
struct ArcEnds
{
    CPoint from;
    CPoint to;
};

// Degrees, counter-clockwise from 3 o'clock.
struct ArcAngles
{
    float start = 0;
    float end = 0;
};

// The box of the whole ellipse of which the rectangle is the given quarter.
CRect QuadrantEllipseBox(const CRect& rect, Quadrant quadrant);
ArcEnds QuadrantEndPoints(Quadrant quadrant, const CRect& rect);
ArcAngles QuadrantAngles(Quadrant quadrant);
ArcAngles QuadrantAnglesFromPoints(CPoint from, CPoint to);

// Draws the arc and a line on to the far corner of the whole ellipse's box: closed, that encloses the quarter.
void TraceQuarter(CDC& dc, const CRect& rect, Quadrant quadrant);

// A quarter of an ellipse that fills its frame.
class CDrawArc : public CDrawFigure
{
public:
    Quadrant GetQuadrant() const { return m_quadrant; }
    void SetQuadrant(Quadrant quadrant) { m_quadrant = quadrant; }
    // The quadrant of an arc that was dragged from one point to another.
    static Quadrant QuadrantFromDrag(CPoint from, CPoint to);
    // Takes the quadrant from the corner of the rectangle at which an imported arc starts.
    void SetQuadrantFromStart(const CRect& rect, CPoint start);
    bool IsLowerHalf() const { return m_quadrant == Quadrant::LowerLeft || m_quadrant == Quadrant::LowerRight; }
    bool IsLeftHalf() const { return m_quadrant == Quadrant::UpperLeft || m_quadrant == Quadrant::LowerLeft; }
    void SetNoFill();

    bool SerializeRecord(CRecordArchive& archive) override;
    void Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool pictureBorder) override;
    void DrawShadow(CDC& dc, const CRect& rect, const CDrawContext& context) override;
    bool HitTest(CPoint point, const CFrame& frame) const override;
    FigureOutline GetOutline(const CRect& rect) const override;
    std::unique_ptr<CDrawFigure> Clone() const override;
    void FlipVertical(int extent) override;
    void FlipHorizontal(int extent) override;

private:
    Quadrant m_quadrant = Quadrant::UpperRight;
};
