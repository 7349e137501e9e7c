#pragma once

// The look of a line, shared by drawing objects, table, paragraph and page borders and separator lines.
// The values are stored in documents.
enum class LineType
{
    None = 0,
    Solid = 1,
    Dash = 2,
    Dot = 3,
    DashDot = 4,
    DashDotDot = 5,
    Double = 6,
    ThickThin = 7,
    ThinThick = 8,
    Triple = 9,     // thick between thin
    Invisible = 10, // only the white backing of a closed outline is painted
};

// The pickers offer Solid to Triple, in that order.
constexpr int kOfferedLineTypeCount = 9;

// The widths that the pickers offer, in twips.
constexpr std::array<int, 11> kLineWidths = {0, 5, 10, 15, 20, 30, 40, 50, 60, 90, 120};

// A line type limited to Solid..Invisible.
constexpr LineType ClampLineType(LineType type)
{
    return std::clamp(type, LineType::Solid, LineType::Invisible);
}

// Whether the line is made of several parallel strokes.
constexpr bool IsCompoundLineType(LineType type)
{
    return type >= LineType::Double;
}

// The index of the widest entry of kLineWidths that does not exceed the width; -1 outside the list's range.
constexpr int GetLineWidthIndex(int width)
{
    if (width < kLineWidths.front() || width > kLineWidths.back())
        return -1;
    return static_cast<int>(std::upper_bound(kLineWidths.begin(), kLineWidths.end(), width) - kLineWidths.begin()) - 1;
}
