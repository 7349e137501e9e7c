#pragma once

#include "converter/charts/view/ChartView.h"
#include "converter/charts/view/LineSegments.h"

// The label of one data point. It measures itself, and is then placed by one of the three rules.
class CDataLabelView
{
public:
    CDataLabelView(const CChartView& view, const CRectObject& plot, CDataPoint& point);

    void PlaceLabelAtSlice(CPoint center, CPoint edge);
    // Clear of a marker of that radius.
    void PlaceLabel(CPoint point, int radius);
    void PlaceLabelAtBar(const CRectObject& bar, bool pointsBackwards);

    const CRectObject& GetRect() const { return m_rect; }
    CChartSegment GetLeaderSegment() const { return {m_anchor, m_rect.GetCenter()}; }
    void Draw() const;

private:
    CPoint CenteredOn(CPoint point) const { return point - CSize(m_rect.width / 2, m_rect.height / 2); }
    // A label that was moved by hand counts from its default place, whatever its placement.
    void Settle(CPoint defaultOrigin, CPoint placedOrigin, CPoint anchor, bool pointsBackwards = false);
    void ApplyManualOffset(const CRectObject& offset, bool pointsBackwards);
    void StoreFrame(CPoint defaultOrigin, bool isAuto, bool pointsBackwards);

    const CChartView& m_view;
    CSize m_plotSize;
    CChartTextFormat& m_format;
    LabelPlacement m_placement;
    CString m_text;
    CRectObject m_rect;
    CPoint m_anchor;
};
