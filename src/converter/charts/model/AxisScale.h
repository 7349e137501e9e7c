#pragma once

#include "converter/workbook/CellValue.h"

// What both kinds of scale know of their direction.
struct CAxisScale
{
    // Whether the other axis stands at the far side of the plot.
    bool FlipsOtherAxis() const { return isReversed != crossesAtMaximum; }

    bool isReversed = false;
    bool crossesAtMaximum = false;
};

struct CCategoryScale : CAxisScale
{
    std::vector<CCellValue> categories;
    int labelInterval = 1;
    int tickInterval = 1;
    int crossingCategory = 1; // the first is 1
    // Whether the value axis crosses between categories. Only a line or an area chart without drop bars may place its
    // points on the category edges instead of in the middle of each band.
    bool isBetween = true;

    bool IsBetween(bool plotsOnTicks) const { return isBetween || !plotsOnTicks; }
};

// Chooses the bounds and the divisions of an axis of numbers. Bounds are held as exponents when it is logarithmic.
class CValueScale : public CAxisScale
{
public:
    // Set `isLogarithmic` first.
    void SetManual(double minimum, double maximum, double majorUnit, double minorUnit);
    void SetDataRange(double minimum, double maximum, bool hasHeadroom);
    void Recalculate();
    // Takes the most divisions whose labels, of the size that the function measures, fit beside each other.
    void AutoScaleToAxis(int axisLength, const std::function<int()>& measureLabels);

    double Transform(double value) const;
    double Untransform(double position) const;
    double GetMinimum() const { return Untransform(m_minimum); }
    double GetMaximum() const { return Untransform(m_maximum); }
    // 0 at the minimum and 1 at the maximum.
    double GetFraction(double value) const;
    const std::vector<double>& GetMajorValues() const { return m_majorValues; }
    const std::vector<double>& GetMinorValues() const { return m_minorValues; }

    bool isLogarithmic = false;
    std::optional<double> crossValue; // automatic when not set

private:
    void AutoScaleLinear(int wantedCount);
    void AutoScaleLog();
    void ManualLogScale();
    void BuildLabels();
    void BuildLinearTicks();
    void BuildLogTicks();

    bool m_isAuto = true;
    bool m_hasHeadroom = true;
    double m_dataMinimum = 0;
    double m_dataMaximum = 1;
    double m_minimum = 0;
    double m_maximum = 1;
    double m_majorUnit = 1;
    int m_majorCount = 1;
    int m_minorCount = 5; // in each major division
    int m_decadesPerStep = 1;
    std::vector<double> m_majorValues;
    std::vector<double> m_minorValues;
};
