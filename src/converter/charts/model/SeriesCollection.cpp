#include "converter/charts/model/SeriesCollection.h"

#include "converter/charts/model/ChartModel.h"
#include "framework/core/Numeric.h"

CSeriesCollection::CSeriesCollection(const CChartModel& model) : m_model(model)
{
    m_categoryAxis.SetScaleType<CCategoryScale>();
}

CSeries& CSeriesCollection::InsertSeries(std::unique_ptr<CSeries> series)
{
    // It may have been made before the chart's type changed.
    series->SyncType();
    const int index = series->GetIndex();
    return *m_readOrder.emplace_back(&StoreAtIndex(m_series, std::move(series), index));
}

void CSeriesCollection::RenumberSeries()
{
    std::erase(m_series, nullptr);
    for (int index = 0; const auto& series : m_series)
        series->SetIndex(index++);
}

void CSeriesCollection::SetGroupIndex(CSeries& series, int axisGroup)
{
    SetAxesUsed(std::max(GetValueAxisCount(), axisGroup + 1));
    series.axisGroup = axisGroup < GetValueAxisCount() ? axisGroup : 0;
}

void CSeriesCollection::SetAxesUsed(int count)
{
    count = std::clamp(count, 1, kMostAxisGroups);
    if (count < GetValueAxisCount())
        for (CSeries* series : m_readOrder)
            if (series->axisGroup >= count)
                series->axisGroup = 0;
    m_valueAxes.resize(count);
}

void CSeriesCollection::OnChartTypeChanged()
{
    if (m_model.IsXYChart())
        m_categoryAxis.SetScaleType<CValueScale>();
    else
        m_categoryAxis.SetScaleType<CCategoryScale>();
    for (CSeries* series : m_readOrder)
        series->SyncType();
}

void CSeriesCollection::RecalcFromData()
{
    const int pointCount = m_model.GetMaxPointCount();
    m_stacks.assign(m_valueAxes.size(), std::vector<SignedSums>(pointCount));
    for (CSeries* series : m_readOrder)
        series->LoadData(m_stacks[series->axisGroup]);
    m_largestBubble = GetValueRange(BubbleSize).second;

    // A file can give an axis a kind of scale that its chart cannot use.
    OnChartTypeChanged();
    for (CChartAxis& axis : m_valueAxes)
        axis.SetScaleType<CValueScale>();
    if (CCategoryScale* scale = m_categoryAxis.GetCategoryScale())
    {
        scale->categories.clear();
        for (int index = 0; index < pointCount; ++index)
            scale->categories.push_back(m_model.GetDataSource().GetCategory(index));
    }
    if (m_model.HasAxes())
        FitScales();
}

void CSeriesCollection::FitScales()
{
    const bool hasHeadroom = !(m_model.IsCategoryChart() && isPercent);
    if (CValueScale* scale = m_categoryAxis.GetValueScale())
    {
        const auto [low, high] = GetValueRange(XValue);
        scale->SetDataRange(low, high, hasHeadroom);
    }
    for (int group = 0; group < GetValueAxisCount(); ++group)
    {
        const auto [low, high] = IsStacked() ? GetStackedRange(group) : GetValueRange(YValue, group);
        m_valueAxes[group].GetValueScale()->SetDataRange(low, high, hasHeadroom);
    }
}

bool CSeriesCollection::IsStacked() const
{
    return (isStacked || isPercent) && m_model.IsCategoryChart();
}

bool CSeriesCollection::IsVertical() const
{
    return m_model.GetChartType() != ChartType::Bar;
}

bool CSeriesCollection::VaryColorsByPoint() const
{
    return variesColors && m_model.CanVaryColors();
}

double CSeriesCollection::GetMaxSeriesTotal() const
{
    double largest = 0;
    for (const CSeries* series : m_readOrder)
        largest = std::max(largest, series->GetAbsTotal());
    return largest;
}

std::pair<double, double> CSeriesCollection::GetValueRange(PointValue which, std::optional<int> axisGroup) const
{
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (const CSeries* series : m_readOrder)
        if (series->axisGroup == axisGroup.value_or(series->axisGroup))
            for (const auto& [index, point] : series->GetPoints())
            {
                low = std::min(low, point.GetValue(which));
                high = std::max(high, point.GetValue(which));
            }
    return low <= high ? std::pair(low, high) : std::pair(0.0, 0.0);
}

std::pair<double, double> CSeriesCollection::GetStackedRange(int axisGroup) const
{
    double low = 0, high = 0;
    for (const SignedSums& sums : m_stacks[axisGroup])
    {
        const double whole = isPercent ? sums.GetMagnitude() : 1;
        low = std::min(low, ShareOf(sums.negative, whole));
        high = std::max(high, ShareOf(sums.positive, whole));
    }
    return {low, high};
}

CString CSeriesCollection::GetCategoryText(int index) const
{
    const CCategoryScale* scale = m_categoryAxis.GetCategoryScale();
    if (scale && IsValidIndex(scale->categories, index))
        return m_model.FormatCell(scale->categories[index], m_categoryAxis.numberFormat);
    return m_model.FormatCell(m_model.GetDataSource().GetCategory(index));
}

CString CSeriesCollection::GetLabelText(const CChartAxis& axis, double value) const
{
    constexpr int kGeneralFormat = 0;
    const CDataPoint* first = m_series.empty() ? nullptr : m_series.front()->FindPoint(0);
    CCellValue label = first ? first->GetCell(&axis == &m_categoryAxis ? XValue : YValue) : CCellValue();
    const bool hasSource = label.GetType() == CellType::Number;
    label.SetNumber(value);
    return m_model.FormatCell(label, hasSource ? axis.numberFormat : axis.numberFormat.value_or(kGeneralFormat));
}
