#include "converter/charts/model/ChartElements.h"

#include "framework/core/Numeric.h"

int AutoSeriesColorIndex(int index)
{
    constexpr int kCycle = 54, kFirstChartColor = 24;
    const int color = kFirstChartColor + index % kCycle;
    return color <= CColorPalette::kLastFileIndex
               ? color
               : color - (CColorPalette::kLastFileIndex + 1) + CColorPalette::kFirstFileIndex;
}

CMarkerFormat CMarkerFormat::Resolved(int seriesIndex) const
{
    using enum MarkerType;
    constexpr MarkerType kAutoTypes[] = {Diamond, Square, Triangle, Cross, Star, Circle, Plus, HalfBar, Bar};
    if (!isAuto)
        return *this;
    const MarkerType autoType = kAutoTypes[seriesIndex % CountOf(kAutoTypes)];
    CMarkerFormat marker{.type = autoType, .borderColor = AutoSeriesColorIndex(seriesIndex)};
    if (autoType != Cross && autoType != Star && autoType != Plus)
        marker.fillColor = marker.borderColor;
    return marker;
}

void CChartLegend::Show()
{
    if (std::exchange(isVisible, true))
        return;
    position = LegendPosition::Right;
    format.frame.rect.reset();
}

void CChartTitle::SetText(const CString& newText)
{
    if (std::exchange(text, newText) != newText && HasText())
        format.frame.rect.reset();
}
