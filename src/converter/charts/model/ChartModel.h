#pragma once

#include "converter/charts/model/SeriesCollection.h"

class CWorkbook;

// Where a chart gets its cells from. A cell that is not there is empty.
class CChartDataSource
{
public:
    // For its fonts, colours and number formats.
    virtual const CWorkbook& GetWorkbook() const = 0;
    virtual void ResolveLinks() = 0;

    virtual int GetSeriesCount() const = 0;
    virtual int GetPointCount(int series) const = 0;
    virtual CCellValue GetSeriesNameCell(int series) const = 0;
    virtual CCellValue GetCategory(int index) const = 0;
    // The cells are in the order of PointValue.
    virtual void LoadPointValues(int series, int point, std::span<CCellValue> cells) const = 0;

protected:
    ~CChartDataSource() = default;
};

// The description of one chart. It is filled first and drawn afterwards: the cells are loaded once, for the first
// drawing.
class CChartModel
{
public:
    static constexpr int kMostSeries = 255;
    static constexpr int kMostPoints = 32000;
    static constexpr int kFixedOne = 0x10000;

    explicit CChartModel(CChartDataSource& source) : m_source(source), m_series(*this) {}
    CChartModel(const CChartModel&) = delete;
    CChartModel& operator=(const CChartModel&) = delete;

    const CChartDataSource& GetDataSource() const { return m_source; }
    CSeriesCollection& GetSeries() { return m_series; }
    const CSeriesCollection& GetSeries() const { return m_series; }

    ChartType GetChartType() const { return m_type; }
    void SetChartType(ChartType type);
    bool HasAxes() const { return m_type != ChartType::Pie && m_type != ChartType::Doughnut; }
    bool IsBubble() const { return m_type == ChartType::Bubble; }
    bool IsXYChart() const { return m_type == ChartType::Scatter || IsBubble(); }
    bool IsCategoryChart() const { return m_type <= ChartType::Bar; }
    // A line or an area chart may stand its points on the category edges; drop bars need the bands.
    bool PlotsOnTicks() const
    {
        return (m_type == ChartType::Line || m_type == ChartType::Area) && !m_series.hasDropBars;
    }
    bool HasLineSeries() const;
    bool CanVaryColors() const { return !HasAxes() || m_series.GetAll().size() == 1; }
    // Otherwise the legend lists the points of the first series.
    bool LegendListsSeries() const;

    bool IsAutoLayout() const;
    void SetAutoLayout(bool isAuto);

    // Loads the data, when there is a chart to be drawn from it.
    bool IsDataValid();
    int GetMaxPointCount() const;
    // The number that stands for a category without a name.
    static CCellValue GetDefaultCategory(int index);

    int GetFontIndex(const ChartFont& font) const { return font.index.value_or(chartArea.font.index.value_or(0)); }
    int GetTextColor(const ChartFont& font) const;
    // In the cell's own number format unless one is given.
    CString FormatCell(const CCellValue& cell, std::optional<int> numberFormat = {}) const;

    CChartTextFormat chartArea;
    CChartTitle title;
    CChartLegend legend;
    CSize size{4000 * kFixedOne, 4000 * kFixedOne}; // points, times kFixedOne

private:
    bool CheckData() const;

    CChartDataSource& m_source;
    ChartType m_type = ChartType::Column;
    CSeriesCollection m_series;
    std::optional<bool> m_isDataValid;
};
