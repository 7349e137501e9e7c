#include "converter/charts/model/AxisScale.h"

#include "framework/core/Numeric.h"

namespace
{
constexpr double kLogBase = 10;
constexpr int kMostAutoDivisions = 10;
constexpr int kMostDivisions = 1000;
constexpr int kMostSubdivisions = 100;
constexpr double kTolerance = 2e-5;

// At least one division, since the drawing divides the axis by the count; a stored count of 0 would leave it bare.
int ToCount(double count, int most = kMostDivisions)
{
    return std::clamp(SaturateTo<int>(count), 1, most);
}

// The nearest of 1, 2 and 5 times a power of ten.
double GetNiceStep(double unit)
{
    constexpr double kSmallestUnit = 1e-31;
    unit = std::max(unit, kSmallestUnit);
    const double magnitude = std::pow(10.0, std::trunc(std::log10(unit)) - (unit < 1));
    const double ratio = unit / magnitude;
    return magnitude * (ratio < 1.414214 ? 1 : ratio < 3.162278 ? 2 : ratio < 7.071068 ? 5 : 10);
}
} // namespace

void CValueScale::SetManual(double minimum, double maximum, double majorUnit, double minorUnit)
{
    m_isAuto = false;
    m_minimum = Transform(minimum);
    m_maximum = Transform(maximum);
    if (majorUnit == 0 || minorUnit == 0)
        return;
    // The tolerance keeps a quotient such as 1 / 0.1, which comes out as 9.999..., from losing its last division.
    m_majorCount = ToCount((maximum - minimum) / majorUnit + kTolerance);
    m_minorCount = ToCount(majorUnit / minorUnit + kTolerance, kMostSubdivisions);
}

void CValueScale::SetDataRange(double minimum, double maximum, bool hasHeadroom)
{
    m_dataMinimum = minimum;
    m_dataMaximum = maximum;
    m_hasHeadroom = hasHeadroom;
    Recalculate();
}

void CValueScale::Recalculate()
{
    if (isLogarithmic)
        m_isAuto ? AutoScaleLog() : ManualLogScale();
    else if (m_isAuto)
        AutoScaleLinear(kMostAutoDivisions);
    else
        m_majorUnit = m_maximum > m_minimum ? (m_maximum - m_minimum) / m_majorCount : 1;
    BuildLabels();
}

void CValueScale::AutoScaleToAxis(int axisLength, const std::function<int()>& measureLabels)
{
    constexpr int kLabelPitchPercent = 150;
    if (!m_isAuto || isLogarithmic)
        return;
    const auto countRoom = [&] { return axisLength / (std::max(measureLabels(), 1) * kLabelPitchPercent / 100); };
    for (int wanted = std::clamp(countRoom(), 1, kMostAutoDivisions);; wanted = std::min(wanted, m_majorCount) - 1)
    {
        AutoScaleLinear(wanted);
        BuildLabels();
        if (m_majorCount == 1 || countRoom() >= m_majorCount)
            return;
    }
}

double CValueScale::Transform(double value) const
{
    return !isLogarithmic ? value : value > 0 ? std::log10(value) : m_minimum;
}

double CValueScale::Untransform(double position) const
{
    return isLogarithmic ? std::pow(kLogBase, position) : position;
}

double CValueScale::GetFraction(double value) const
{
    return m_maximum > m_minimum ? (Transform(value) - m_minimum) / (m_maximum - m_minimum) : 0;
}

void CValueScale::AutoScaleLinear(int wantedCount)
{
    constexpr int kSubdivisions = 5;
    if (wantedCount <= 0)
    {
        m_minimum = m_maximum = m_majorUnit = 0;
        m_majorCount = 1;
        return;
    }
    const double headroom = m_hasHeadroom ? 1.04999999999999 : 1;
    const double low = std::min(m_dataMinimum, 0.0) * headroom;
    double high = std::max(m_dataMaximum, 0.0) * headroom;
    if (low == high)
        high = low + 1;

    m_minorCount = kSubdivisions;
    for (int count = wantedCount; count > 0; --count)
    {
        m_majorUnit = GetNiceStep((high - low) / count);
        m_minimum = std::min(std::floor(low / m_majorUnit + kTolerance) * m_majorUnit, low);
        m_maximum = std::max(std::ceil(high / m_majorUnit - kTolerance) * m_majorUnit, high);
        const double steps = (m_maximum - m_minimum) / m_majorUnit;
        // The tolerance keeps a count that rounding lifts a hair above the wanted one from passing for too many.
        if (count > 1 && steps <= wantedCount + kTolerance)
        {
            m_majorCount = ToCount(steps + kTolerance);
            return;
        }
    }
    m_majorUnit = m_maximum - m_minimum;
    m_majorCount = 1;
}

// The value 1 is always on the axis.
void CValueScale::AutoScaleLog()
{
    m_minimum = 0;
    const auto [low, high] = std::minmax({0.0, Transform(m_dataMinimum), Transform(m_dataMaximum)});
    m_minimum = std::floor(low);
    m_maximum = std::max(std::ceil(high), m_minimum + 1);
    m_majorCount = ToCount(m_maximum - m_minimum);
    m_minorCount = static_cast<int>(kLogBase);
    m_decadesPerStep = 1;
    m_majorUnit = GetMinimum() * m_minorCount;
}

void CValueScale::ManualLogScale()
{
    constexpr double kNearlyWhole = 1e-6;
    if (m_minimum > m_maximum)
        std::swap(m_minimum, m_maximum);
    if (m_minimum == m_maximum)
        m_maximum = m_minimum + 1;

    const double firstStart = Untransform(std::floor(m_minimum)), firstEnd = firstStart * kLogBase;
    double lastStart = Untransform(std::floor(m_maximum));
    if (GetMaximum() <= 0.1 * firstStart + lastStart)
        lastStart /= kLogBase;
    const double decades = std::ceil(m_maximum - kNearlyWhole) - std::floor(m_minimum + kNearlyWhole);
    const double covered = (firstEnd - GetMinimum()) / (firstEnd - firstStart) +
                           (GetMaximum() - lastStart) / (lastStart * (kLogBase - 1)) + (decades - 2);
    const double perDecade = m_majorCount / covered;
    if (perDecade < 1)
    {
        m_decadesPerStep = ToCount(std::ceil(decades / m_majorCount));
        m_majorUnit = Untransform(std::floor(m_minimum) + m_decadesPerStep);
        return;
    }
    m_decadesPerStep = 1;
    const double perDigit = std::trunc(perDecade / (kLogBase - 1));
    m_majorUnit = firstEnd / (perDecade > perDigit * kLogBase ? std::trunc(perDecade) : perDigit * kLogBase);
}

void CValueScale::BuildLabels()
{
    m_majorValues.clear();
    m_minorValues.clear();
    isLogarithmic ? BuildLogTicks() : BuildLinearTicks();
}

void CValueScale::BuildLinearTicks()
{
    constexpr double kRoundingNoise = 1e-9;
    for (int major = 0; major <= m_majorCount; ++major)
    {
        const double value = m_minimum + major * m_majorUnit;
        m_majorValues.push_back(std::abs(value) < m_majorUnit * kRoundingNoise ? 0 : value);
        for (int minor = 1; major < m_majorCount && minor < m_minorCount; ++minor)
            m_minorValues.push_back(value + minor * m_majorUnit / m_minorCount);
    }
}

// The steps grow tenfold with each decade. The walk ends at the maximum, however many divisions that takes.
// Walks the decades from the minimum and ends at the maximum, however the major count came out: counting majors
// would stop short of the top or run past it when a decade's steps do not divide it evenly. The slack keeps a value
// that rounding left just below a decade's end from starting another step there.
void CValueScale::BuildLogTicks()
{
    const double slack = 0.1 * Untransform(std::floor(m_minimum));
    const double growth = std::pow(kLogBase, m_decadesPerStep);
    double nextDecade = Untransform(std::floor(m_minimum) + 1);
    double majorStep = m_majorUnit;
    for (double value = GetMinimum(); CountOf(m_majorValues) <= kMostDivisions;)
    {
        m_majorValues.push_back(value);
        const double noise = std::max(slack, value * kTolerance);
        if (value != GetMinimum() && value + noise >= nextDecade)
        {
            nextDecade *= growth;
            majorStep *= growth;
        }
        const double start = majorStep * std::trunc((value + noise) / majorStep);
        const double end = std::min(start + majorStep, GetMaximum());
        if (!(value + noise < end))
            return;
        const double minorStep = majorStep / m_minorCount;
        for (int minor = 1; minor < m_minorCount; ++minor)
            if (const double tick = start + minor * minorStep; tick > value + noise && tick + noise < end)
                m_minorValues.push_back(tick);
        value = end;
    }
}
