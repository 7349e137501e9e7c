#pragma once

#include "converter/charts/view/AxisGroupView.h"
#include "converter/charts/view/ChartPlotView.h"

// The plot of a chart with axes. Each series is drawn as its own type says.
class CChartGroupView : public CChartPlotView
{
public:
    CChartGroupView(const CChartView& view, const CRectObject& rect);

private:
    void PlaceAxisGroups();
    void DrawBack() const override;
    void DrawFront() const override;

    std::deque<CAxisGroupView> m_groups; // none when there is no room for them
};
