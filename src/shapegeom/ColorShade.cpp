#include "shapegeom/ColorShade.h"

namespace
{
constexpr int kMaxChannel = 255;
constexpr int kSectorDegrees = 60;
constexpr int kHueCount = 360;
constexpr int kWhole = 100; // percent

int DivideRounded(int numerator, int denominator)
{
    return (2 * numerator + denominator) / (2 * denominator);
}
} // namespace

COLORREF ShadeColor(COLORREF color, int percent)
{
    if (percent < 1)
        return RGB(0, 0, 0);
    if (percent < kWhole)
        return DimColor(color, kWhole * kWhole / percent);

    // What is too bright for the value turns the colour paler.
    HsvColor hsv = RgbToHsv(color);
    const int value = hsv.value * percent / kWhole;
    hsv.value = std::min(value, kMaxChannel);
    hsv.saturation = std::max(hsv.saturation - (value - hsv.value), 0);
    return HsvToRgb(hsv);
}

COLORREF DimColor(COLORREF color, int percent)
{
    if (percent < 1)
        return RGB(0, 0, 0);
    if (percent < kWhole)
        return ShadeColor(color, kWhole * kWhole / percent);
    HsvColor hsv = RgbToHsv(color);
    hsv.value = hsv.value * kWhole / percent;
    return HsvToRgb(hsv);
}

HsvColor RgbToHsv(COLORREF color)
{
    const int red = GetRValue(color);
    const int green = GetGValue(color);
    const int blue = GetBValue(color);
    const int value = std::max({red, green, blue});
    const int range = value - std::min({red, green, blue});
    if (range == 0)
        return {.value = value};

    // Each sector's quotient is rounded by the bias and then cut toward zero, and a negative hue wraps once; the
    // shaded sides of the stored shapes were computed so.
    const auto hueFrom = [range](int sectorStart, int difference) {
        const int hue = sectorStart + (2 * kSectorDegrees * difference + range) / (2 * range);
        return hue < 0 ? hue + kHueCount : hue;
    };
    const int hue = red == value     ? hueFrom(0, green - blue)
                    : green == value ? hueFrom(2 * kSectorDegrees, blue - red)
                                     : hueFrom(4 * kSectorDegrees, red - green);
    return {hue, DivideRounded(kMaxChannel * range, value), value};
}

COLORREF HsvToRgb(HsvColor color)
{
    const int high = color.value;
    if (color.saturation == 0 || color.hue < 0)
        return RGB(high, high, high);

    const auto lowered = [&](int degrees) {
        constexpr int kScale = kMaxChannel * kSectorDegrees;
        return DivideRounded(high * (kScale - color.saturation * degrees), kScale);
    };
    const int inSector = color.hue % kSectorDegrees;
    const int low = lowered(kSectorDegrees);
    const int falling = lowered(inSector);
    const int rising = lowered(kSectorDegrees - inSector);
    const std::array sectors = {RGB(high, rising, low),  RGB(falling, high, low), RGB(low, high, rising),
                                RGB(low, falling, high), RGB(rising, low, high),  RGB(high, low, falling)};
    return sectors[color.hue % kHueCount / kSectorDegrees];
}

std::optional<int> GetShadePercent(ShapeFillMode mode)
{
    switch (mode)
    {
    case ShapeFillMode::FillLight: return 113;
    case ShapeFillMode::FillLighter: return 130;
    case ShapeFillMode::FillDark: return 87;
    case ShapeFillMode::FillDarker: return 60;
    default: return std::nullopt;
    }
}
