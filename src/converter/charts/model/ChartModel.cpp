#include "converter/charts/model/ChartModel.h"

#include "converter/workbook/Workbook.h"

void CChartModel::SetChartType(ChartType type)
{
    if (std::exchange(m_type, type) == type)
        return;
    m_series.OnChartTypeChanged();
    m_isDataValid.reset();
}

bool CChartModel::HasLineSeries() const
{
    if (m_type != ChartType::Combination)
        return m_type == ChartType::Line;
    return std::ranges::any_of(m_series.GetAll(),
                               [](const auto& series) { return series->GetType() == ChartType::Line; });
}

bool CChartModel::LegendListsSeries() const
{
    const bool hasSeveral = m_series.GetAll().size() > 1;
    return HasAxes() ? hasSeveral || !m_series.variesColors : hasSeveral && !m_series.variesColors;
}

bool CChartModel::IsAutoLayout() const
{
    return legend.format.frame.IsAuto() && title.format.frame.IsAuto() && m_series.plotFrame.IsAuto();
}

void CChartModel::SetAutoLayout(bool isAuto)
{
    if (IsAutoLayout() != isAuto)
        for (CChartFrame* frame : {&m_series.plotFrame, &title.format.frame, &legend.format.frame})
            frame->SetAuto(isAuto);
}

bool CChartModel::IsDataValid()
{
    if (!m_isDataValid)
    {
        m_source.ResolveLinks();
        m_isDataValid = CheckData();
        if (*m_isDataValid)
            m_series.RecalcFromData();
    }
    return *m_isDataValid;
}

bool CChartModel::CheckData() const
{
    const int points = GetMaxPointCount();
    return m_source.GetSeriesCount() <= kMostSeries && points > 0 && points <= kMostPoints;
}

int CChartModel::GetMaxPointCount() const
{
    int most = 0;
    for (int series = 0; series < m_source.GetSeriesCount(); ++series)
        most = std::max(most, m_source.GetPointCount(series));
    return most;
}

CCellValue CChartModel::GetDefaultCategory(int index)
{
    CCellValue number;
    number.SetNumber(index + 1);
    return number;
}

int CChartModel::GetTextColor(const ChartFont& font) const
{
    return font.color.value_or(chartArea.font.color.value_or(CColorPalette::kBlack));
}

CString CChartModel::FormatCell(const CCellValue& cell, std::optional<int> numberFormat) const
{
    const CWorkbook& workbook = m_source.GetWorkbook();
    return numberFormat ? workbook.FormatValue(cell, *numberFormat) : workbook.GetText(cell);
}
