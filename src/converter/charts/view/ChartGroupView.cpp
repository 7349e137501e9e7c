#include "converter/charts/view/ChartGroupView.h"

#include "converter/charts/view/AxisSeriesLists.h"

CChartGroupView::CChartGroupView(const CChartView& view, const CRectObject& rect) : CChartPlotView(view, rect)
{
    PlaceAxisGroups();
    if (std::ranges::any_of(m_groups, &CAxisGroupView::IsEmpty))
        m_groups.clear();
    for (CAxisGroupView& group : m_groups)
        group.PlaceLabels();
    for (const auto& series : GetSeries().GetAll())
        for (const CAxisGroupView& group : m_groups)
            if (const CAxisView* values = group.GetValueAxisView(*series))
                AddSeriesList(CreateSeriesList(*this, *series, group.GetCategoryAxisView(), *values));
}

// The plot is shared out along the values. All groups get the same extent of categories.
void CChartGroupView::PlaceAxisGroups()
{
    const int count = std::max(GetSeries().GetValueAxisCount() - 1, 1);
    CRectObject part = GetRect();
    int& start = GetSeries().IsVertical() ? part.top : part.left;
    int& length = GetSeries().IsVertical() ? part.height : part.width;
    length = Rescale(length, 1, count);
    for (int index = 0; index < count; ++index, start += length)
    {
        m_groups.emplace_back(GetView(), part, index == 0 ? 0 : index + 1);
        m_groups.front().JoinCategoryExtents(m_groups.back());
    }
    for (CAxisGroupView& group : m_groups)
    {
        group.JoinCategoryExtents(m_groups.front());
        group.CrossAxes();
    }
}

void CChartGroupView::DrawBack() const
{
    for (const CAxisGroupView& group : m_groups)
        group.DrawBack();
}

void CChartGroupView::DrawFront() const
{
    for (const CAxisGroupView& group : m_groups)
        group.DrawFront();
}
