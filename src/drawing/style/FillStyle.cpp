#include "drawing/style/FillStyle.h"

#include "drawing/style/Palette.h"
#include "model/record/RecordArchive.h"

void CFillStyle::Reset()
{
    *this = CFillStyle();
}

void CFillStyle::Copy(const CFillStyle& other)
{
    *this = other;
    m_gradient.angle = NormalizeGradientAngle(m_gradient.angle);
    if (m_stops.empty())
        m_presetIndex = kNoGradientPreset;
}

bool CFillStyle::IsEqual(const CFillStyle& other) const
{
    return m_type == other.m_type && m_pattern == other.m_pattern && m_color == other.m_color &&
           m_backColor == other.m_backColor && m_gradientId == other.m_gradientId;
}

// Only a gradient stores its parameters. They follow the five values that every reader knows.
bool CFillStyle::Serialize(CRecordArchive& archive)
{
    constexpr int32_t kUsesStopsBit = 0x2;
    const auto exchange = [&](auto&&... more) {
        return archive.ExchangeRecord(RecordTag::FillStyle, m_type, m_pattern, m_color, m_backColor, m_gradientId,
                                      more...);
    };
    if (archive.IsStoring() && m_type != FillType::Gradient)
        return exchange();

    GradientParams& gradient = m_gradient;
    int32_t fillBits = m_usesStops ? kUsesStopsBit : 0;
    if (!exchange(gradient.gradientType, gradient.gradientOptions, StoredAs<int32_t>(gradient.shade),
                  gradient.gradientExtra, m_presetIndex, gradient.angle, gradient.focusX, gradient.focusY,
                  gradient.focus, fillBits, gradient.focusParams))
        return false;

    if (archive.IsLoading())
    {
        gradient.angle = NormalizeGradientAngle(gradient.angle);
        m_usesStops = (fillBits & kUsesStopsBit) != 0;
        if (m_presetIndex >= 0 && m_presetIndex < kGradientPresetCount)
            SetFillPreset(*this, m_presetIndex);
    }
    return true;
}

bool CFillStyle::IsPresent() const
{
    return m_type != FillType::None && m_color != kNoColor;
}

FillType CFillStyle::SetColor(COLORREF color)
{
    const FillType previous = m_type;
    m_color = ResolvePaletteColor(color);
    if (m_type == FillType::None || color == kNoColor)
        m_type = FillType::Solid;
    return previous;
}

void CFillStyle::SetBackColor(COLORREF color)
{
    m_backColor = ResolvePaletteColor(color);
}

int CFillStyle::SetPattern(int pattern)
{
    m_pattern = pattern;
    if (pattern != kNoFillPattern)
        m_type = FillType::Pattern;
    else if (m_type == FillType::Pattern)
        m_type = FillType::Solid;
    return pattern;
}

void CFillStyle::SetStops(std::span<const COLORREF> stops)
{
    m_stops = std::vector(stops.begin(), stops.end());
    m_presetIndex = FindPresetIndex();
}

int CFillStyle::FindPresetIndex() const
{
    int index = 0;
    while (index < kGradientPresetCount && !std::ranges::equal(GradientPresets(index).colors, m_stops))
        ++index;
    return index;
}

void SetFillPreset(CFillStyle& fill, int preset)
{
    fill.SetStops(GradientPresets(preset).colors);
}
