#pragma once

#include "converter/charts/view/AxisView.h"
#include "converter/charts/view/ChartPlotView.h"

// The columns, bars, line, area or bubbles of a series, between its two axes.
std::unique_ptr<CSeriesList> CreateSeriesList(CChartPlotView& plot, CSeries& series, const CAxisView& categories,
                                              const CAxisView& values);
