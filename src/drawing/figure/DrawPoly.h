#pragma once

#include "drawing/figure/DrawFigure.h"

// A polyline or polygon, straight or smoothed. Its vertices start at 0 on both axes and are scaled to the frame.
class CDrawPoly : public CDrawFigure
{
public:
    const std::vector<CPoint>& GetVertices() const { return m_vertices; }
    void SetVertices(std::vector<CPoint> vertices) { m_vertices = std::move(vertices); }
    bool IsClosed() const { return m_form.closed; }
    void SetClosed(bool closed) { m_form.closed = closed; }
    bool IsSmoothed() const { return m_form.smoothed; }
    void SetSmoothed(bool smoothed) { m_form.smoothed = smoothed; }
    void SetNoFillIfOpen();

    // The vertices scaled into the rectangle.
    std::vector<CPoint> MapVertices(const CRect& rect) const;

    // The control points of a smooth curve around its middle point.
    struct Controls
    {
        CPoint lead; // the first control point after `previous`, for the start of a curve
        CPoint before;
        CPoint after;
    };
    static Controls CurveControls(CPoint previous, CPoint point, CPoint next);
    static CPoint CurveMidpoint(CPoint first, CPoint second);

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
    std::vector<CPoint> m_vertices;
    PolyForm m_form;
};
