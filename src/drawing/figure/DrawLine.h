#pragma once

#include "drawing/figure/DrawFigure.h"

// A straight line: a figure, a separator line or a table border.
class CDrawLine : public CDrawFigure
{
public:
    // Twips from the frame's top-left corner; for DrawOnDC, absolute.
    CPoint GetStart() const { return m_start; }
    CPoint GetEnd() const { return m_end; }
    void SetPoints(CPoint start, CPoint end)
    {
        m_start = start;
        m_end = end;
    }
    void CopyFrom(const CDrawLine& other);
    // Gives the line the size of the rectangle, keeping its direction.
    void FitToRect(const CRect& rect);
    // Draws between the two points as they are: twips with a context, device pixels without.
    void DrawOnDC(CDC& dc, const CDrawContext* context);

    bool SerializeRecord(CRecordArchive& archive) override;
    void Draw(CDC& dc, const CRect& rect, const CDrawContext& context, bool pictureBorder) override;
    void DrawShadow(CDC& dc, const CRect& rect, const CDrawContext& context) override;
    bool HitTest(CPoint point, const CFrame& frame) const override;
    FigureOutline GetOutline(const CRect& rect) const override;
    std::unique_ptr<CDrawFigure> Clone() const override;
    void FlipVertical(int extent) override;
    void FlipHorizontal(int extent) override;

private:
    // The points are twips with a context, device pixels without.
    void Paint(CDC& dc, CPoint from, CPoint to, const CDrawContext* context);

    CPoint m_start;
    CPoint m_end;
};
