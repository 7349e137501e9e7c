#include "converter/charts/view/ChartPlotView.h"

CDataLabelView* CChartPlotView::AddLabel(CDataPoint& point)
{
    return point.format.label.HasLabel() ? &m_labels.emplace_back(m_view, m_rect, point) : nullptr;
}

bool CChartPlotView::IsVisible() const
{
    CRect extent = m_extent;
    for (const CDataLabelView& label : m_labels)
        extent |= label.GetRect().ToRect();
    return m_view.IsVisible(extent);
}

void CChartPlotView::Draw() const
{
    if (!IsVisible())
        return;
    m_view.DrawFrame(GetSeries().plotArea, m_rect);
    DrawBack();
    for (const auto& list : m_lists)
        list->Draw();
    DrawFront();

    CChartLineSegments leaders;
    for (const CDataLabelView& label : m_labels)
        leaders.Add(label.GetLeaderSegment());
    leaders.Draw(m_view.GetContext(), GetSeries().leaderLines);
    for (const CDataLabelView& label : m_labels)
        label.Draw();
}
