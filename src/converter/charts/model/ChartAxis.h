#pragma once

#include "converter/charts/model/AxisScale.h"
#include "converter/charts/model/ChartElements.h"

#include <variant>

enum class TickType
{
    None,
    Inside,
    Outside,
    Cross
};

// Where the labels of an axis stand, as the file stores it. Low, high and next to the axis are drawn alike, beside
// the axis line; only None changes the drawing.
enum class TickLabelPosition
{
    None,
    Low,
    High,
    NextToAxis
};

struct CAxisTicks
{
    bool IsSet() const { return type != TickType::None && length != 0; }
    // How many pixels a mark reaches out of the plot, and into it.
    int GetExtent() const { return GetReach(TickType::Outside); }
    int GetDepth() const { return GetReach(TickType::Inside); }

    TickType type = TickType::None;
    int length = 0;                                           // twips
    TickLabelPosition labels = TickLabelPosition::NextToAxis; // kept on the major ticks

private:
    int GetReach(TickType side) const;
};

class CChartAxis
{
public:
    // Null when the axis has the other kind of scale.
    CValueScale* GetValueScale() { return std::get_if<CValueScale>(&m_scale); }
    const CValueScale* GetValueScale() const { return std::get_if<CValueScale>(&m_scale); }
    CCategoryScale* GetCategoryScale() { return std::get_if<CCategoryScale>(&m_scale); }
    const CCategoryScale* GetCategoryScale() const { return std::get_if<CCategoryScale>(&m_scale); }
    const CAxisScale& GetScale() const;
    // An axis without labels is not drawn at all.
    bool HasLabels() const { return majorTicks.labels != TickLabelPosition::None; }

    // A scale of that kind is kept as it is.
    template <class Scale>
    Scale& SetScaleType()
    {
        Scale* scale = std::get_if<Scale>(&m_scale);
        return scale ? *scale : m_scale.emplace<Scale>();
    }

    CLineFormat line;
    CLineFormat majorGridline = kHiddenLine;
    CLineFormat minorGridline = kHiddenLine;
    CAxisTicks majorTicks{TickType::Cross, 60};
    CAxisTicks minorTicks{TickType::None, 30};
    ChartFont labelFont;
    std::optional<int> numberFormat; // the source cells' when not set
    CString title;

private:
    std::variant<CValueScale, CCategoryScale> m_scale;
};
