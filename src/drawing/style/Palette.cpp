#include "drawing/style/Palette.h"

#include "model/Units.h"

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

COLORREF ResolvePaletteColor(COLORREF color)
{
    if (color == kNoColor || !(color & kPaletteReference))
        return color;
    const size_t index = LOBYTE(color);
    return index < kStandardPalette.size() ? kStandardPalette[index] : kBlack;
}

COLORREF ShadeColor(COLORREF color, int percent)
{
    if (percent < 1)
        return kBlack;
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
        return kBlack;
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

    const auto hueNear = [range](int sector, int difference) {
        return DivideRounded(kSectorDegrees * (sector * range + difference), range) % kHueCount;
    };
    const int hue = red == value     ? hueNear(6, green - blue)
                    : green == value ? hueNear(2, blue - red)
                                     : hueNear(4, red - green);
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
