#include "converter/charts/model/ElementStyle.h"

#include "converter/charts/model/ChartModel.h"
#include "converter/workbook/Workbook.h"

namespace
{
using Style = CChartElementStyle;

const CWorkbook& GetWorkbook(const CChartModel& model)
{
    return model.GetDataSource().GetWorkbook();
}

COLORREF Resolve(const CChartModel& model, int color)
{
    return GetWorkbook(model).GetPalette().ToColorRef(color);
}

std::optional<COLORREF> Resolve(const CChartModel& model, std::optional<int> color)
{
    return color ? std::optional(Resolve(model, *color)) : std::nullopt;
}

Style::Text Resolve(const CChartModel& model, const ChartFont& font, TextAlignment alignment = {})
{
    return {GetWorkbook(model).GetFont(model.GetFontIndex(font)), Resolve(model, model.GetTextColor(font)), alignment};
}

Style::Label Resolve(const CChartModel& model, const CChartText& label)
{
    return {label.kind, label.placement,
            label.numberFormat ? GetWorkbook(model).GetFormatCode(*label.numberFormat) : nullptr};
}

Style CreatePointStyle(const CChartModel& model, const PointFormat& format, int seriesIndex)
{
    Style style = CreateStyle(model, format.area);
    const CMarkerFormat marker = format.marker.Resolved(seriesIndex);
    style.marker = {marker, Resolve(model, marker.fillColor), Resolve(model, marker.borderColor)};
    style.label = Resolve(model, format.label);
    return style;
}

template <class Aspect>
bool PointsDiffer(const CSeries& series, Aspect CChartText::*aspect)
{
    const auto getAspect = [&](const auto& entry) { return entry.second.format.label.*aspect; };
    return std::ranges::adjacent_find(series.GetPoints(), std::not_equal_to(), getAspect) != series.GetPoints().end();
}
} // namespace

Style CreateStyle(const CChartModel& model, const CChartAreaFormat& area)
{
    return {Style::Fill{area.fill, Resolve(model, area.fill.foreColor), Resolve(model, area.fill.backColor)},
            Style::Line{area.line, Resolve(model, area.line.color)}};
}

Style CreateStyle(const CChartModel& model, const CChartTextFormat& format)
{
    Style style = CreateStyle(model, format.area);
    style.text = Resolve(model, format.font, format.alignment);
    return style;
}

Style CreateStyle(const CChartModel& model, const CChartText& label)
{
    Style style = CreateStyle(model, label.format);
    style.label = Resolve(model, label);
    return style;
}

Style CreateStyle(const CChartModel& model, const CChartAxis& axis)
{
    return {.line = Style::Line{axis.line, Resolve(model, axis.line.color)}, .text = Resolve(model, axis.labelFont)};
}

Style CreateStyle(const CChartModel& model, const CDataPoint& point)
{
    return CreatePointStyle(model, point.format, point.GetSeries().GetIndex());
}

Style CreateStyle(const CChartModel& model, const CSeries& series)
{
    Style style = CreatePointStyle(model, series.format, series.GetIndex());
    style.label->hasSameKind = !PointsDiffer(series, &CChartText::kind);
    style.label->hasSamePlacement = !PointsDiffer(series, &CChartText::placement);
    return style;
}

Style CreateStyle(const CChartModel& model, const CSeriesCollection& plot)
{
    Style style = CreateStyle(model, plot.plotArea);
    const CDataPoint* first = plot.GetAll().empty() ? nullptr : plot.GetAll().front()->FindPoint(0);
    if (!first)
        return style;
    style.label = Resolve(model, first->format.label);
    style.label->hasSameKind = std::ranges::none_of(plot.GetAll(), [&](const auto& series) {
        return PointsDiffer(*series, &CChartText::kind) ||
               series->format.label.kind != first->GetSeries().format.label.kind;
    });
    return style;
}
