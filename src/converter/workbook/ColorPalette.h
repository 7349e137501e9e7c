#pragma once

// The colours that a workbook's records name by index. Values are 0x00RRGGBB.
class CColorPalette
{
public:
    static constexpr int kBlack = 0;
    static constexpr int kWhite = 1;
    // The entries that a file may name and change; the others are our own.
    static constexpr int kFirstFileIndex = 8;
    static constexpr int kLastFileIndex = 63;

    CColorPalette();

    // Black for an index outside the palette.
    uint32_t GetColor(int index) const;
    COLORREF ToColorRef(int index) const;
    // The first of the entries that a file may name and that lie nearest to the colour; or the preferred index, when
    // it is one of our own entries and holds exactly that colour.
    int FindNearestIndex(COLORREF color, std::optional<int> preferred = {}) const;
    // An index that a file may not change is ignored.
    void SetEntry(int index, int red, int green, int blue);

private:
    std::array<uint32_t, 73> m_colors;
};

// The index when a file may name it.
constexpr int ColorOrDefault(int index, int fallback)
{
    return index >= CColorPalette::kFirstFileIndex && index <= CColorPalette::kLastFileIndex ? index : fallback;
}
