#include "drawing/style/Gradient.h"

#include "drawing/DrawGeometry.h"
#include "framework/core/Numeric.h"

namespace
{
constexpr GradientStyle kGradientStyles[] = {
    {-90, 100},  {-90, 0},  {0, 100}, {0, 0},     {-90, -50},  {-90, 50},  {0, -50},   {0, 50},
    {-135, 100}, {-135, 0}, {-45, 0}, {-45, 100}, {-135, -50}, {-135, 50}, {-45, -50}, {-45, 50},
};

// Web pages measure the angle from the other side.
int GetPaintAngle(const GradientStyle& style)
{
    return style.angle == 0 ? 0 : style.angle + kStraightAngle;
}
} // namespace

GradientPreset GradientPresets(int index)
{
    struct Stops
    {
        std::vector<COLORREF> colors;
        std::vector<int> positions;
    };
    static const Stops presets[] = {
        {{0x820000, 0x8F0066, 0x6600BA, 0x0000FF, 0x0082FF}, {0, 30, 65, 90, 100}},
        {{0x000000, 0x400000, 0x400040, 0x40008F, 0x0073F2, 0x00BFFF}, {0, 20, 50, 75, 90, 100}},
        {{0x000000, 0x8C120A, 0xC71C18, 0xD40570, 0x913D8C}, {0, 40, 70, 88, 100}},
        {{0xFF9E5E, 0xFFC285, 0xEBD6C4, 0xFAEBFF}, {0, 40, 70, 100}},
        {{0xF5EBDC, 0xC3A783, 0xB98F76, 0xC3A783, 0xFFFFFF, 0x63659C, 0x2D3080, 0x4E52C0, 0xD4DAEB, 0x1C2655},
         {0, 8, 13, 21, 52, 56, 58, 71, 94, 100}},
        {{0xCB9FFC, 0x49B0F8, 0x49B0F8, 0xF2E7FE, 0xA052F9, 0x4908C5, 0x853EB4, 0x49B0F8},
         {0, 13, 21, 63, 67, 69, 82, 100}},
        {{0xA8D403, 0xE0D621, 0xE68700, 0xBF5C00}, {0, 25, 75, 100}},
        {{0xFFCCCC, 0xFFCC99, 0xFF6699, 0xFF99CC, 0xFFCC99, 0xFFCCCC}, {0, 18, 36, 61, 82, 100}},
        {{0x00F2FF, 0x007AFF, 0x0003FF, 0x08084D}, {0, 45, 70, 100}},
        {{0xC48884, 0xFFDED4, 0xFFDED4, 0x94AB96}, {0, 53, 83, 100}},
        {{0xCFEBDD, 0x6EB89C, 0x136B15}, {0, 50, 100}},
        {{0xFF9933, 0xCCCC00, 0xFF9999, 0x92672E, 0xCC3333, 0xFF7011, 0x996600}, {0, 16, 47, 60, 71, 81, 100}},
        {{0xC7EAFB, 0xF2E7FE, 0x7DC7FA, 0x7DA9FB, 0x9CD4FB, 0xF2E7FE}, {0, 18, 36, 61, 82, 100}},
        {{0xD1EFFF, 0xD5EBF0, 0x9FC3D1}, {0, 65, 100}},
        {{0x9CB1D6, 0x6C9ED4, 0x2855A6, 0x123066}, {0, 30, 70, 100}},
        {{0xAB03A6, 0xFB1908, 0x488D1A, 0x00FFFF, 0x173FEE, 0x6617E8, 0xAB03A6}, {0, 21, 35, 52, 73, 88, 100}},
        {{0x9933FF, 0x3366FF, 0x00FFFF, 0x8FA701, 0xFF6633}, {0, 25, 50, 75, 100}},
        {{0xACDCE6, 0x8AD7E6, 0x4CACC7, 0x8AD7E6, 0x4CACC7, 0xACDCE6}, {0, 12, 30, 45, 77, 100}},
        {{0xAEE4FB, 0x2A92BD, 0x2A92BD, 0xAEE4FB, 0x2A92BD, 0x175E83, 0x4989A2, 0xB7E3FA},
         {0, 13, 28, 43, 58, 72, 87, 100}},
        {{0x005682, 0x00A8FF, 0x005682, 0x00A8FF, 0x005682, 0x00A8FF, 0x005682, 0x00A8FF},
         {0, 13, 28, 43, 58, 72, 87, 100}},
        {{0xFFFFFF, 0x1F1F1F, 0xFFFFFF, 0x636363, 0xCFCFCF, 0xCFCFCF, 0x1F1F1F, 0xFFFFFF, 0x7F7F7F},
         {0, 16, 18, 42, 53, 66, 76, 79, 100}},
        {{0xCBCBCB, 0x5F5F5F, 0x5F5F5F, 0xFFFFFF, 0xB2B2B2, 0x292929, 0x777777, 0xEAEAEA},
         {0, 13, 21, 63, 67, 69, 82, 100}},
        {{0xFFFFFF, 0xE6E6E6, 0x96847D, 0xE6E6E6, 0x96847D, 0xE6E6E6}, {0, 7, 32, 47, 85, 100}},
        {{0x820000, 0xFF4700, 0x820000, 0xFF4700, 0x820000, 0xFF4700, 0x820000, 0xFF4700},
         {0, 13, 28, 43, 58, 72, 87, 100}},
        // These two are not offered.
        {{0x000000}, {}},
        {{0xCCFFFF}, {}},
    };
    const Stops& stops = presets[IsValidIndex(presets, index) ? index : 0];
    return {stops.colors, stops.positions};
}

std::span<const GradientStyle> GetGradientStyles()
{
    return kGradientStyles;
}

int FindGradientId(const GradientParams& gradient)
{
    for (int id = 0; gradient.gradientType == GradientType::LinearByFocus && id < CountOf(kGradientStyles); ++id)
    {
        if (GetPaintAngle(kGradientStyles[id]) == gradient.angle && kGradientStyles[id].focus == gradient.focus)
            return id;
    }
    return kNoGradientId;
}

GradientParams CompleteGradient(GradientParams gradient, int gradientId)
{
    if (gradient.gradientType != GradientType::None)
        return gradient;
    const bool hasStyle = IsValidIndex(kGradientStyles, gradientId);
    const GradientStyle style = hasStyle ? kGradientStyles[gradientId] : GradientStyle();
    gradient.gradientType = hasStyle ? GradientType::LinearByFocus : GradientType::Linear;
    gradient.angle = GetPaintAngle(style);
    gradient.focus = style.focus;
    gradient.focusX = GradientParams().focusX;
    gradient.focusY = GradientParams().focusY;
    return gradient;
}

int NormalizeGradientAngle(int degrees)
{
    if (degrees > kFullAngle)
        return (degrees - 1) % kFullAngle + 1;
    return degrees < 0 ? (degrees % kFullAngle + kFullAngle) % kFullAngle : degrees;
}
