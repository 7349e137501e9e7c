#pragma once

#include "converter/charts/view/ChartPlotView.h"

std::vector<CPoint> GetCirclePolygon(const CRectObject& square);

// A series whose points are each a polygon: slices of a pie or a ring, or bubbles.
class CPolygonSeriesList : public CSeriesList
{
public:
    explicit CPolygonSeriesList(const CChartView& view) : m_view(view) {}

    void Add(const CDataPoint& point, std::vector<CPoint> polygon) { m_items.emplace_back(&point, std::move(polygon)); }
    void Draw() const override;

private:
    const CChartView& m_view;
    std::vector<std::pair<const CDataPoint*, std::vector<CPoint>>> m_items;
};

// The plot of a pie, which shows the first series, or of a doughnut, which has a ring for each.
class CPieGroupView : public CChartPlotView
{
public:
    CPieGroupView(const CChartView& view, const CRectObject& rect);

private:
    // Degrees, clockwise from three o'clock.
    struct Slice
    {
        CDataPoint& point;
        double start;
        double sweep;
    };

    std::vector<Slice> GetSlices(CSeries& series) const;
    void AddPie(CSeries& series, CRectObject square);
    void AddRing(CSeries& series, CRectObject square);
};
