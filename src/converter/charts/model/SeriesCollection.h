#pragma once

#include "converter/charts/model/ChartAxis.h"
#include "converter/charts/model/Series.h"

// 0 of a whole that is 0.
constexpr double ShareOf(double part, double whole)
{
    return whole != 0 ? part / whole : 0;
}

// Stores an item at its index, or at the end when that place is taken. Places before it stay empty.
template <class Item>
Item& StoreAtIndex(std::vector<std::unique_ptr<Item>>& list, std::unique_ptr<Item> item, size_t index)
{
    if (index < list.size() && list[index])
        index = list.size();
    list.resize(std::max(list.size(), index + 1));
    return *(list[index] = std::move(item));
}

// The plot of a chart: its series, its axes, and the options of its chart groups.
class CSeriesCollection
{
public:
    static constexpr int kMostAxisGroups = 8;

    explicit CSeriesCollection(const CChartModel& model);

    // By series index. Until RenumberSeries, an entry may be null.
    const std::vector<std::unique_ptr<CSeries>>& GetAll() const { return m_series; }
    // Series are stacked in the order in which they are inserted.
    CSeries& InsertSeries(std::unique_ptr<CSeries> series);
    // Closes the gaps between the indexes.
    void RenumberSeries();
    void SetGroupIndex(CSeries& series, int axisGroup);

    CChartAxis& GetCategoryAxis() { return m_categoryAxis; }
    const CChartAxis& GetCategoryAxis() const { return m_categoryAxis; }
    // There is one for each axis group, and at least one.
    int GetValueAxisCount() const { return static_cast<int>(m_valueAxes.size()); }
    CChartAxis& GetValueAxis(int axisGroup) { return m_valueAxes.at(axisGroup); }
    const CChartAxis& GetValueAxis(int axisGroup) const { return m_valueAxes.at(axisGroup); }
    void SetAxesUsed(int count);

    void OnChartTypeChanged();
    // Loads the cells of the series and fits the scales to them.
    void RecalcFromData();

    bool IsStacked() const;
    // Whether the values run up, not to the right.
    bool IsVertical() const;
    bool VaryColorsByPoint() const;
    double GetMaxSeriesTotal() const;
    double GetLargestBubble() const { return m_largestBubble; }
    const SignedSums& SumAtPoint(int axisGroup, int pointIndex) const { return m_stacks[axisGroup][pointIndex]; }

    CString GetCategoryText(int index) const;
    // A value as the labels of the axis show it.
    CString GetLabelText(const CChartAxis& axis, double value) const;

    CChartAreaFormat plotArea = kHiddenArea;
    CChartFrame plotFrame;
    CLineFormat leaderLines = kHiddenLine;
    CLineFormat highLowLines = kHiddenLine;
    CLineFormat dropLines = kHiddenLine;
    CChartAreaFormat upBars;
    CChartAreaFormat downBars;
    bool hasDropBars = false;
    bool isStacked = false;
    bool isPercent = false;
    bool variesColors = false;
    int firstSliceAngle = 0; // degrees
    // Percentages.
    int gapWidth = 100;
    int overlap = 0;
    int holeSize = 50;
    int bubbleSizeRatio = 100;

private:
    // Of one kind of value, over all series or over those of an axis group. Zeros when there are no points.
    std::pair<double, double> GetValueRange(PointValue which, std::optional<int> axisGroup = {}) const;
    std::pair<double, double> GetStackedRange(int axisGroup) const;
    void FitScales();

    const CChartModel& m_model;
    std::vector<std::unique_ptr<CSeries>> m_series;
    std::vector<CSeries*> m_readOrder;
    CChartAxis m_categoryAxis;
    std::deque<CChartAxis> m_valueAxes{1};
    std::vector<std::vector<SignedSums>> m_stacks; // by axis group and point
    double m_largestBubble = 0;
};
