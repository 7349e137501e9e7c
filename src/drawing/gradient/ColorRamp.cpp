#include "drawing/gradient/ColorRamp.h"

#include "drawing/style/FillStyle.h"
#include "framework/core/Numeric.h"

namespace
{
constexpr int kMaxChannel = 255;

// Makes a colour channel by channel from two others.
template <class Mix>
COLORREF MixChannels(COLORREF from, COLORREF to, const Mix& mix)
{
    const auto channel = [&](int first, int second) { return std::clamp(mix(first, second), 0, kMaxChannel); };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}

COLORREF GetSecondColor(const CFillStyle& fill)
{
    const GradientParams& gradient = fill.GetGradient();
    if (!(gradient.gradientOptions & kGradientOneColor))
        return fill.GetBackColor();

    const int level = HIBYTE(gradient.shade);
    const auto shade = [&](int value, int) {
        if (gradient.shade & kShadeDarken)
            return value * level / kMaxChannel;
        if (gradient.shade & kShadeLighten)
            return value + (kMaxChannel - value) * (kMaxChannel - level) / kMaxChannel;
        return value;
    };
    return MixChannels(fill.GetColor(), fill.GetColor(), shade);
}

bool StartsWithSecondColor(GradientType type)
{
    using enum GradientType;
    return type == LinearByFocus || type == RectangularReversed || type == RadialReversed ||
           type == LinearMirroredReversed || type == LinearMirroredReversedAlt || type == SweepReversed;
}

bool ReturnsToStart(GradientType type)
{
    using enum GradientType;
    return (type >= LinearMirrored && type <= LinearMirroredReversedAlt) || type == Sweep || type == SweepReversed;
}

// Where the stops lie, in percent; none unless they are those of a preset.
std::span<const int> GetStopPositions(const CFillStyle& fill)
{
    const std::span<const int> positions = GradientPresets(fill.GetPresetIndex()).positions;
    const bool fits = fill.GetPresetIndex() != kNoGradientPreset && positions.size() == fill.GetStops().size();
    return fits ? positions : std::span<const int>();
}

int SumChannels(COLORREF color)
{
    return GetRValue(color) + GetGValue(color) + GetBValue(color);
}

// The share of the way from one colour to the other. It leaves the darker one fast, which looks even to the eye.
double EaseShare(COLORREF from, COLORREF to, double share)
{
    const bool brightens = SumChannels(from) < SumChannels(to);
    const auto [x1, y1, x2, y2] = brightens ? std::array{0.6, 0.75, 0.85, 0.95} : std::array{0.15, 0.05, 0.4, 0.25};
    if (share < x1)
        return share * y1 / x1;
    if (share < x2)
        return (share - x1) * (y2 - y1) / (x2 - x1) + y1;
    return (share - x2) * (1 - y2) / (1 - x2) + y2;
}
} // namespace

CColorRamp::CColorRamp(const CFillStyle& fill, GradientType type)
    : m_isPreset(fill.UsesStops() && !fill.GetStops().empty())
{
    const bool reversed = StartsWithSecondColor(type);
    if (m_isPreset)
    {
        reversed ? AppendRampReverse(fill) : AppendRampForward(fill);
        if (ReturnsToStart(type))
            reversed ? AppendRampForward(fill) : AppendRampReverse(fill);
    }
    else
    {
        m_colors = {fill.GetColor(), GetSecondColor(fill)};
        if (reversed)
            std::ranges::reverse(m_colors);
    }
    if (m_colors.size() == 1 || (!m_isPreset && ReturnsToStart(type)))
        m_colors.push_back(m_colors.front());
}

void CColorRamp::AppendRampForward(const CFillStyle& fill)
{
    const std::span<const COLORREF> stops = fill.GetStops();
    const std::span<const int> positions = GetStopPositions(fill);
    if (positions.empty())
        m_colors.insert(m_colors.end(), stops.begin() + (m_colors.empty() ? 0 : 1), stops.end());
    for (int stop = 1; stop < CountOf(positions); ++stop)
        AppendSegment(stops[stop - 1], stops[stop], positions[stop] - positions[stop - 1]);
}

void CColorRamp::AppendRampReverse(const CFillStyle& fill)
{
    const std::span<const COLORREF> stops = fill.GetStops();
    const std::span<const int> positions = GetStopPositions(fill);
    if (positions.empty())
        m_colors.insert(m_colors.end(), stops.rbegin() + (m_colors.empty() ? 0 : 1), stops.rend());
    for (int stop = CountOf(positions) - 1; stop > 0; --stop)
        AppendSegment(stops[stop], stops[stop - 1], positions[stop] - positions[stop - 1]);
}

// One entry for each percent of the width.
void CColorRamp::AppendSegment(COLORREF from, COLORREF to, int width)
{
    m_colors.push_back(from);
    for (int step = 1; step < width - 1; ++step)
        m_colors.push_back(MixChannels(from, to, [&](int a, int b) { return a + MulDiv(b - a, step, width); }));
    m_colors.push_back(to);
}

int CColorRamp::ComputeBands(int segmentSpan) const
{
    constexpr double kMaxSteps = 3000;
    constexpr int kLeastSteps = 3;
    constexpr int kLeastBandWidth = 2;
    constexpr int kLeastBands = 2;
    const int steps = std::max(RoundToInt(kMaxSteps / GetSegmentCount()), kLeastSteps);
    const int width = std::max(RoundToInt(double(segmentSpan) / steps), kLeastBandWidth);
    return std::max(RoundToInt(double(segmentSpan) / width), kLeastBands);
}

std::vector<COLORREF> CColorRamp::GetBandColors(int segmentSpan) const
{
    const int steps = ComputeBands(segmentSpan) - 1;
    std::vector<COLORREF> bands = {m_colors.front()};
    for (int segment = 0; segment < GetSegmentCount(); ++segment)
    {
        const COLORREF from = m_colors[segment];
        const COLORREF to = m_colors[segment + 1];
        for (int step = 1; step < steps; ++step)
        {
            // A preset's colours step evenly, the difference scaled by a hundred so that a difference that the
            // bands divide evenly gives whole steps: a share of step / steps would come out one low where its
            // quotient is inexact.
            if (m_isPreset)
            {
                bands.push_back(MixChannels(from, to, [&](int a, int b) {
                    return a - static_cast<int>(step * ((b - a) * 100.0 / steps) * -0.01);
                }));
                continue;
            }
            const double share = EaseShare(from, to, double(step) / steps);
            bands.push_back(MixChannels(from, to, [&](int a, int b) { return a + static_cast<int>(share * (b - a)); }));
        }
        bands.push_back(to);
    }
    return bands;
}
