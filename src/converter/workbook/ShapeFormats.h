#pragma once

#include "converter/workbook/ColorPalette.h"

// How drawing objects and chart elements are filled and outlined. Colours are indexes into the workbook's palette, and
// the default values are those of an automatic format.

// The gradients run from the fore colour to the back colour.
enum class FillPattern
{
    None = 0,
    Solid = 1,
    FirstTwoColor = 2,
    LastTwoColor = 49,
    Downward = 51,
    Rightward = 52,
    DiagonalDown = 53,
    DiagonalUp = 54,
    VerticalMirrored = 55,
    HorizontalMirrored = 56,
    DiagonalDownMirrored = 57,
    DiagonalUpMirrored = 58,
    FromTopLeft = 59,
    FromBottomRight = 60,
    FromTopRight = 61,
    FromBottomLeft = 62,
    FromCenter = 63,
    PlainGradient = 64,
};

constexpr bool IsTwoColorPattern(FillPattern pattern)
{
    return pattern >= FillPattern::FirstTwoColor && pattern <= FillPattern::LastTwoColor;
}

constexpr bool IsGradient(FillPattern pattern)
{
    return pattern >= FillPattern::Downward && pattern <= FillPattern::PlainGradient;
}

// Eight rows of eight pixels; a set bit has the fore colour.
using PatternRows = std::array<uint8_t, 8>;
const PatternRows& GetPatternRows(FillPattern twoColorPattern);
std::optional<FillPattern> PatternCodeFromBits(const PatternRows& rows);

struct CFillFormat
{
    // Files store the colours of a two-colour pattern the other way round.
    void SwapPatternColors();

    FillPattern pattern = FillPattern::Solid;
    int foreColor = CColorPalette::kWhite;
    int backColor = CColorPalette::kBlack;
    bool isAuto = true;
};

enum class LineStyle
{
    Solid = 1,
    FineDot = 2,
    Dot = 3,
    Dash = 4,
    DashDot = 5,
    LongDash = 6,
    LongDashDot = 7,
    LongDashDotDot = 8,
    DashDotDot = 9,
    None = 255,
};

int LineStyleToPenStyle(LineStyle style);

// A border or line pattern as the file numbers it: 0 to 4, or 255 for none; anything else is the first pattern.
constexpr int CheckLineStyle(int value)
{
    constexpr int kLastPattern = 4, kNoLine = 255;
    return (value >= 0 && value <= kLastPattern) || value == kNoLine ? value : 0;
}

enum class ArrowStyle
{
    None,
    Block,
    Classic,
    Open,
    Diamond,
    Oval
};

// Narrow or short, medium, wide or long.
enum class ArrowSize
{
    Small,
    Medium,
    Large
};

struct ArrowHead
{
    ArrowStyle style = ArrowStyle::None;
    ArrowSize width = ArrowSize::Small;
    ArrowSize length = ArrowSize::Small;
};

struct CLineEnds
{
    ArrowHead start;
    ArrowHead end;
};

struct CLineFormat
{
    bool HasLineEnds() const { return ends.start.style != ArrowStyle::None || ends.end.style != ArrowStyle::None; }
    bool IsVisible() const { return style != LineStyle::None; }

    LineStyle style = LineStyle::Solid;
    int color = CColorPalette::kBlack;
    int weight = 0; // twips
    bool isAuto = true;
    CLineEnds ends;
};
