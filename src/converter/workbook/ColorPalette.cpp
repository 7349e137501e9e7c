#include "converter/workbook/ColorPalette.h"

#include "framework/core/Numeric.h"

CColorPalette::CColorPalette()
    : m_colors{0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x000000, 0xFFFFFF,
               0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000,
               0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080,
               0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
               0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC,
               0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300,
               0x993300, 0x993366, 0x333399, 0x333333, 0x0000FF, 0x808080, 0xC0C0C0, 0x404040, 0xFFFF00, 0x00FFFF,
               0xFF00FF, 0x404040, 0x404040}
{
}

uint32_t CColorPalette::GetColor(int index) const
{
    return m_colors[IsValidIndex(m_colors, index) ? index : kBlack];
}

void CColorPalette::SetEntry(int index, int red, int green, int blue)
{
    if (index >= kFirstFileIndex && index <= kLastFileIndex)
        m_colors[index] = red << 16 | green << 8 | blue;
}

COLORREF CColorPalette::ToColorRef(int index) const
{
    const uint32_t color = GetColor(index);
    return RGB(GetBValue(color), GetGValue(color), GetRValue(color));
}

int CColorPalette::FindNearestIndex(COLORREF color, std::optional<int> preferred) const
{
    const bool isOwnEntry =
        preferred && *preferred >= 0 && *preferred < CountOf(m_colors) && ColorOrDefault(*preferred, -1) < 0;
    if (isOwnEntry && ToColorRef(*preferred) == color)
        return *preferred;
    const auto getDistance = [&](int index) {
        const COLORREF entry = ToColorRef(index);
        const int red = GetRValue(entry) - GetRValue(color), green = GetGValue(entry) - GetGValue(color);
        const int blue = GetBValue(entry) - GetBValue(color);
        return red * red + green * green + blue * blue;
    };
    int nearest = kFirstFileIndex;
    for (int index = nearest + 1; index <= kLastFileIndex; ++index)
        if (getDistance(index) < getDistance(nearest))
            nearest = index;
    return nearest;
}
