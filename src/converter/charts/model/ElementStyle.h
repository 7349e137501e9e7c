#pragma once

#include "converter/charts/model/ChartElements.h"
#include "converter/workbook/FormatRecords.h"

class CChartAxis;
class CChartModel;
class CDataPoint;
class CFormatCode;
class CSeries;
class CSeriesCollection;

// The look of one element with nothing left to inherit or to look up. It has only the parts that the element has.
struct CChartElementStyle
{
    struct Fill
    {
        CFillFormat format;
        COLORREF foreColor;
        COLORREF backColor;
    };
    struct Line
    {
        CLineFormat format;
        COLORREF color;
    };
    struct Text
    {
        CFontRecord font;
        COLORREF color;
        TextAlignment alignment;
    };
    struct Marker
    {
        CMarkerFormat format;
        std::optional<COLORREF> fillColor;
        std::optional<COLORREF> borderColor;
    };
    struct Label
    {
        LabelKind kind;
        LabelPlacement placement;
        const CFormatCode* numberFormat; // null when it follows the source
        // Of all the points that the element stands for.
        bool hasSameKind = true;
        bool hasSamePlacement = true;
    };

    std::optional<Fill> fill;
    std::optional<Line> line;
    std::optional<Text> text;
    std::optional<Marker> marker;
    std::optional<Label> label;
};

// Of up and down bars; of the chart area, the title and the legend; of a data label; and so on.
CChartElementStyle CreateStyle(const CChartModel& model, const CChartAreaFormat& area);
CChartElementStyle CreateStyle(const CChartModel& model, const CChartTextFormat& format);
CChartElementStyle CreateStyle(const CChartModel& model, const CChartText& label);
CChartElementStyle CreateStyle(const CChartModel& model, const CChartAxis& axis);
CChartElementStyle CreateStyle(const CChartModel& model, const CDataPoint& point);
CChartElementStyle CreateStyle(const CChartModel& model, const CSeries& series);
CChartElementStyle CreateStyle(const CChartModel& model, const CSeriesCollection& plot);
