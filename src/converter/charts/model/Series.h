#pragma once

#include "converter/charts/model/ChartElements.h"
#include "converter/workbook/CellValue.h"

class CChartModel;
class CSeries;

// The cells of a data point, and the references of a series that they come from.
enum PointValue
{
    YValue,
    XValue,
    BubbleSize,
    PointValueCount
};

// The sums of the values above and below zero at one point index.
struct SignedSums
{
    void Add(double value) { (value < 0 ? negative : positive) += value; }
    double GetMagnitude() const { return positive - negative; }

    double positive = 0;
    double negative = 0;
};

class CDataPoint
{
public:
    CDataPoint(const CSeries& series, int index);

    const CSeries& GetSeries() const { return m_series; }
    int GetIndex() const { return m_index; }

    const CCellValue& GetCell(PointValue which) const { return m_cells[which]; }
    // Whether each cell that the series' type needs has something in it.
    bool AllValuesValid() const;
    // 0 for what is no number, and for all values of a point that is not valid.
    double GetValue(PointValue which = YValue) const;
    CString BuildLabelText() const;
    LabelPlacement GetLabelPlacement() const;

    PointFormat format;

private:
    friend class CSeries;

    CString GetCategoryText() const;
    CString GetPercentageText() const;

    const CSeries& m_series;
    int m_index;
    std::array<CCellValue, PointValueCount> m_cells;
    SignedSums m_stackedBelow;
};

class CSeries
{
public:
    struct StackExtent
    {
        double base = 0;
        double top = 0;
    };

    CSeries(const CChartModel& model, int index);
    CSeries(const CSeries&) = delete;
    CSeries& operator=(const CSeries&) = delete;

    const CChartModel& GetModel() const { return m_model; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

    // The chart's type; in a combination chart, one of the types from Column to SteppedArea.
    ChartType GetType() const { return m_type; }
    bool IsArea() const { return m_type == ChartType::Area || m_type == ChartType::SteppedArea; }
    bool IsColumnOrBar() const { return m_type == ChartType::Column || m_type == ChartType::Bar; }
    int GetValueCount() const;
    // Counts in a combination chart only, and for a type from Column to SteppedArea; any other leaves the type.
    void SetGroupType(ChartType type);
    void SyncType();

    int GetExplosion() const { return m_explosion; }
    void SetExplosion(int percent);

    // Before the data is loaded, these are only the points that have a format of their own.
    std::map<int, CDataPoint>& GetPoints() { return m_points; }
    const std::map<int, CDataPoint>& GetPoints() const { return m_points; }
    // A new point takes the series' format.
    CDataPoint& GetPoint(int index) { return m_points.try_emplace(index, *this, index).first->second; }
    const CDataPoint* FindPoint(int index) const;
    // Changes the format of the series and those of its points.
    void ChangeFormats(const std::function<void(PointFormat&)>& change);

    // Puts the points on top of those that the sums hold, and adds them.
    void LoadData(std::span<SignedSums> stacks);
    CString GetNameText() const;
    double GetAbsTotal() const { return m_absTotal; }
    StackExtent GetStackExtent(const CDataPoint& point, bool sameSignOnly) const;

    PointFormat format;
    int axisGroup = 0;

private:
    const CChartModel& m_model;
    int m_index;
    ChartType m_type = ChartType::Column;
    int m_explosion = 0;
    std::map<int, CDataPoint> m_points;
    CCellValue m_name;
    double m_absTotal = 0;
};
