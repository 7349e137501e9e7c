#pragma once

#include "converter/charts/view/AxisView.h"

// A part of the plot with its axes, and with the lines and bars that join its line series.
class CAxisGroupView
{
public:
    // Fits the axes into the rectangle. The first axis group shares its view with the second.
    CAxisGroupView(const CChartView& view, const CRectObject& rect, int axisGroup);

    void JoinCategoryExtents(const CAxisGroupView& other) { m_categories.JoinCategoryExtents(other.m_categories); }
    // After the groups have agreed on the extent of their categories.
    void CrossAxes();
    bool IsEmpty() const { return m_categories.AxisLength() <= 0 || m_values.AxisLength() <= 0; }
    void PlaceLabels();

    const CAxisView& GetCategoryAxisView() const { return m_categories; }
    // Null for a series of another view.
    const CAxisView* GetValueAxisView(const CSeries& series) const;

    void DrawBack() const;
    void DrawFront() const;

private:
    std::vector<CAxisView*> GetAxes();
    void FitAxes();
    void PlaceLineExtras();
    void AddLineExtras(int category, std::span<const int> positions, bool hasSeveralSeries);

    const CChartView& m_view;
    CSeriesCollection& m_plot;
    CRectObject m_rect;
    int m_axisGroup;
    CAxisView m_categories;
    CAxisView m_values;
    std::optional<CAxisView> m_secondValues;
    CChartLineSegments m_highLowLines;
    CChartLineSegments m_dropLines;
    std::vector<CRectObject> m_upBars;
    std::vector<CRectObject> m_downBars;
};
