#include "converter/charts/model/ChartAxis.h"

#include "converter/workbook/ColumnRowInfo.h"

int CAxisTicks::GetReach(TickType side) const
{
    return type == side ? TwipsToPixels(length) : type == TickType::Cross ? TwipsToPixels(length) / 2 : 0;
}

const CAxisScale& CChartAxis::GetScale() const
{
    return std::visit([](const CAxisScale& scale) -> const CAxisScale& { return scale; }, m_scale);
}
