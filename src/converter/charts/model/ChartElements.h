#pragma once

#include "converter/charts/model/RectObject.h"
#include "converter/shapes/RenderContext.h"
#include "framework/core/String.h"

// The small parts of a chart. Colours are indexes into the workbook's palette, fonts into its fonts.

enum class ChartType
{
    Column,
    Line,
    Area,
    SteppedArea,
    Bar,
    Combination,
    Pie,
    Doughnut,
    Scatter,
    Bubble
};

// The colour of the series, or the point, of that index when the file names none.
int AutoSeriesColorIndex(int index);

inline constexpr CLineFormat kHiddenLine{.style = LineStyle::None, .isAuto = false};
inline constexpr CFillFormat kHiddenFill{.pattern = FillPattern::None, .isAuto = false};

struct CChartAreaFormat
{
    CFillFormat fill;
    CLineFormat line;
};

inline constexpr CChartAreaFormat kHiddenArea{kHiddenFill, kHiddenLine};

// Where an element lies, in 4000ths of the chart's width and height.
struct CChartFrame
{
    static constexpr int kUnits = 4000;

    bool IsAuto() const { return autoPosition && autoSize; }
    void SetAuto(bool isAuto) { autoPosition = autoSize = isAuto; }
    // As a file gives it: four -1s stand for no rectangle, and the element goes to its automatic place.
    void SetStoredRect(const CRectObject& stored)
    {
        constexpr CRectObject kNone{-1, -1, -1, -1};
        rect = stored == kNone ? std::nullopt : std::optional(stored);
    }

    std::optional<CRectObject> rect;
    bool autoPosition = true;
    bool autoSize = true;
};

// What is not set comes from the chart area.
struct ChartFont
{
    std::optional<int> index;
    std::optional<int> color;
};

struct CChartTextFormat
{
    CChartAreaFormat area = kHiddenArea;
    CChartFrame frame;
    TextAlignment alignment;
    ChartFont font;
};

enum class MarkerType
{
    None,
    Square,
    Diamond,
    Triangle,
    Cross,
    Star,
    HalfBar,
    Bar,
    Circle,
    Plus,
    DownTriangle
};

struct CMarkerFormat
{
    static constexpr int kAutoSize = 100;

    // The marker itself, or the series' automatic one.
    CMarkerFormat Resolved(int seriesIndex) const;

    MarkerType type = MarkerType::None;
    int size = kAutoSize; // twips
    std::optional<int> fillColor;
    std::optional<int> borderColor;
    bool isAuto = true;
};

enum class LabelKind
{
    None,
    Value,
    Percentage,
    Category,
    CategoryAndPercentage,
    BubbleSize
};

enum class LabelPlacement
{
    Default,
    OutsideEnd,
    InsideEnd,
    Center,
    InsideBase,
    Above,
    Below,
    Left,
    Right,
    Automatic
};

// A data label.
struct CChartText
{
    bool HasLabel() const { return kind != LabelKind::None; }

    CChartTextFormat format;
    std::optional<int> numberFormat; // the source cell's when not set
    LabelPlacement placement = LabelPlacement::Default;
    LabelKind kind = LabelKind::None;
    CString text; // stands in for the generated one
};

// How a data point looks. A series has one too, which its points start from.
struct PointFormat
{
    CChartAreaFormat area;
    CMarkerFormat marker;
    CChartText label;
};

enum class LegendPosition
{
    Bottom,
    Corner,
    Top,
    Right,
    Left
};

struct CChartLegend
{
    // A legend that appears takes its automatic place.
    void Show();

    CChartTextFormat format{.area = {}};
    CSize size{72, 72}; // points
    LegendPosition position = LegendPosition::Right;
    bool isVisible = false;
};

struct CChartTitle
{
    bool HasText() const { return !text.IsEmpty(); }
    // A new text takes its automatic place.
    void SetText(const CString& newText);

    CChartTextFormat format;
    CString text;
};
