#pragma once

#include "converter/charts/view/DataLabelView.h"

// The figures of one series. They are laid out as the list is made.
class CSeriesList
{
public:
    virtual ~CSeriesList() = default;
    virtual void Draw() const = 0;
};

// The plot area with its series and their labels.
class CChartPlotView
{
public:
    virtual ~CChartPlotView() = default;

    const CChartView& GetView() const { return m_view; }
    const CRectObject& GetRect() const { return m_rect; }
    CSeriesCollection& GetSeries() const { return m_view.GetModel().GetSeries(); }

    // For the series lists. The label is to be placed at once; null for a point without one.
    CDataLabelView* AddLabel(CDataPoint& point);
    // For a figure that may reach out of the plot.
    void AddToExtent(const CRectObject& rect) { m_extent |= rect.ToRect(); }

    void Draw() const;

protected:
    CChartPlotView(const CChartView& view, const CRectObject& rect)
        : m_view(view), m_rect(rect), m_extent(rect.ToRect())
    {
    }

    void AddSeriesList(std::unique_ptr<CSeriesList> list) { m_lists.push_back(std::move(list)); }
    // What lies behind the series, and in front of them.
    virtual void DrawBack() const {}
    virtual void DrawFront() const {}

private:
    bool IsVisible() const;

    const CChartView& m_view;
    CRectObject m_rect;
    CRect m_extent;
    std::vector<std::unique_ptr<CSeriesList>> m_lists;
    std::deque<CDataLabelView> m_labels;
};
