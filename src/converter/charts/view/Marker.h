#pragma once

#include "converter/charts/view/ChartView.h"

// The marks at the points of line and scatter charts. The format is a resolved one.
CRectObject GetMarkerRect(const CMarkerFormat& marker, CPoint center);
void DrawMarker(const CChartView& view, const CMarkerFormat& marker, const CRectObject& rect);
