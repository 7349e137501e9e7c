#include "converter/charts/model/Series.h"

#include "converter/charts/model/ChartModel.h"

CDataPoint::CDataPoint(const CSeries& series, int index) : format(series.format), m_series(series), m_index(index) {}

bool CDataPoint::AllValuesValid() const
{
    return std::ranges::none_of(std::span(m_cells).first(m_series.GetValueCount()),
                                [](const CCellValue& cell) { return cell.GetType() == CellType::Empty; });
}

double CDataPoint::GetValue(PointValue which) const
{
    const CCellValue& cell = m_cells[which];
    const bool isNumber = cell.GetType() == CellType::Number || cell.GetType() == CellType::Boolean;
    return isNumber && std::isfinite(cell.GetNumber()) && AllValuesValid() ? cell.GetNumber() : 0;
}

CString CDataPoint::BuildLabelText() const
{
    const CChartText& label = format.label;
    const CChartModel& model = m_series.GetModel();
    if (!label.text.IsEmpty())
        return label.text;
    const bool hasPercentage = label.kind == LabelKind::Percentage || label.kind == LabelKind::CategoryAndPercentage;
    if (hasPercentage ? model.HasAxes() : label.kind == LabelKind::BubbleSize && !model.IsBubble())
        return model.FormatCell(m_cells[YValue]);
    switch (label.kind)
    {
    case LabelKind::Percentage: return GetPercentageText();
    case LabelKind::Category: return GetCategoryText();
    case LabelKind::CategoryAndPercentage: return GetCategoryText() + L"\r\n" + GetPercentageText();
    case LabelKind::BubbleSize: return model.FormatCell(m_cells[BubbleSize], label.numberFormat);
    default: return model.FormatCell(m_cells[YValue], label.numberFormat);
    }
}

LabelPlacement CDataPoint::GetLabelPlacement() const
{
    const CChartModel& model = m_series.GetModel();
    if (format.label.placement != LabelPlacement::Default)
        return format.label.placement;
    if (m_series.IsColumnOrBar())
        return model.GetSeries().isStacked || model.GetSeries().isPercent ? LabelPlacement::Center
                                                                          : LabelPlacement::OutsideEnd;
    return model.HasAxes() ? LabelPlacement::Right : LabelPlacement::OutsideEnd;
}

CString CDataPoint::GetCategoryText() const
{
    const CChartModel& model = m_series.GetModel();
    return model.GetSeries().GetCategoryAxis().GetValueScale()
               ? model.FormatCell(m_cells[XValue], format.label.numberFormat)
               : model.GetSeries().GetCategoryText(m_index);
}

CString CDataPoint::GetPercentageText() const
{
    constexpr int kWholePercentFormat = 9;
    CCellValue share;
    share.SetNumber(ShareOf(std::abs(GetValue()), m_series.GetAbsTotal()));
    return m_series.GetModel().FormatCell(share, format.label.numberFormat.value_or(kWholePercentFormat));
}

CSeries::CSeries(const CChartModel& model, int index) : m_model(model), m_index(index)
{
    SyncType();
}

int CSeries::GetValueCount() const
{
    return 1 + (m_type == ChartType::Bubble ? BubbleSize : m_type == ChartType::Scatter ? XValue : YValue);
}

void CSeries::SetGroupType(ChartType type)
{
    if (m_model.GetChartType() == ChartType::Combination && type <= ChartType::SteppedArea)
        m_type = type;
}

void CSeries::SyncType()
{
    if (m_model.GetChartType() != ChartType::Combination)
        m_type = m_model.GetChartType();
    else if (m_type > ChartType::SteppedArea)
        m_type = ChartType::Column;
}

void CSeries::SetExplosion(int percent)
{
    constexpr int kWidestExplosion = 80;
    m_explosion = std::clamp(percent, 0, kWidestExplosion);
}

const CDataPoint* CSeries::FindPoint(int index) const
{
    const auto found = m_points.find(index);
    return found != m_points.end() ? &found->second : nullptr;
}

void CSeries::ChangeFormats(const std::function<void(PointFormat&)>& change)
{
    change(format);
    for (auto& [index, point] : m_points)
        change(point.format);
}

void CSeries::LoadData(std::span<SignedSums> stacks)
{
    const CChartDataSource& source = m_model.GetDataSource();
    const int count = source.GetPointCount(m_index);
    m_name = source.GetSeriesNameCell(m_index);
    m_points.erase(m_points.lower_bound(count), m_points.end());
    m_absTotal = 0;
    for (int index = 0; index < count; ++index)
    {
        CDataPoint& point = GetPoint(index);
        source.LoadPointValues(m_index, index, std::span(point.m_cells).first(GetValueCount()));
        point.m_stackedBelow = stacks[index];
        stacks[index].Add(point.GetValue());
        m_absTotal += std::abs(point.GetValue());
    }
}

CString CSeries::GetNameText() const
{
    return m_model.FormatCell(m_name);
}

CSeries::StackExtent CSeries::GetStackExtent(const CDataPoint& point, bool sameSignOnly) const
{
    const CSeriesCollection& collection = m_model.GetSeries();
    const double value = point.GetValue();
    if (!collection.IsStacked())
    {
        const CValueScale* scale = collection.GetValueAxis(axisGroup).GetValueScale();
        return {scale && scale->crossValue ? scale->Untransform(*scale->crossValue) : 0, value};
    }
    const SignedSums& below = point.m_stackedBelow;
    const double base = !sameSignOnly ? below.positive + below.negative : value < 0 ? below.negative : below.positive;
    const double whole = collection.isPercent ? collection.SumAtPoint(axisGroup, point.GetIndex()).GetMagnitude() : 1;
    return {ShareOf(base, whole), ShareOf(base + value, whole)};
}
