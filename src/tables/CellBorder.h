#pragma once

#include "drawing/style/LineType.h"
#include "framework/core/Flags.h"

// One line of a cell. Width 0 draws nothing; kNoColor draws only the guide line of the editing view.
struct CCellBorder
{
    // A solid black line of the configured default cell line width.
    CCellBorder();
    constexpr CCellBorder(COLORREF lineColor, LineType lineType, int lineWidth)
        : color(lineColor), type(lineType), width(lineWidth)
    {
    }

    bool operator==(const CCellBorder&) const = default;

    COLORREF color;
    LineType type;
    int width; // twips
};

// The sides of a cell, and the inner lines of a block of cells.
enum class BorderSide : unsigned
{
    Left = 0x01,
    Top = 0x02,
    Right = 0x04,
    Bottom = 0x08,
    InsideVertical = 0x10,
    InsideHorizontal = 0x20,
};
DECLARE_FLAGS(BorderSide);

constexpr Flags<BorderSide> kOuterSides = BorderSide::Left | BorderSide::Top | BorderSide::Right | BorderSide::Bottom;
constexpr Flags<BorderSide> kInsideSides = BorderSide::InsideVertical | BorderSide::InsideHorizontal;
constexpr Flags<BorderSide> kAllSides = kOuterSides | kInsideSides;
constexpr std::array<BorderSide, 6> kBorderSides = {BorderSide::Left,           BorderSide::Top,
                                                    BorderSide::Right,          BorderSide::Bottom,
                                                    BorderSide::InsideVertical, BorderSide::InsideHorizontal};

// One value for each of the six kinds of side.
template <typename T>
struct PerBorderSide
{
    T& operator[](BorderSide side) { return values[std::countr_zero(ToNumber(side))]; }
    const T& operator[](BorderSide side) const { return values[std::countr_zero(ToNumber(side))]; }

    std::array<T, kBorderSides.size()> values;
};

struct CCellBorders
{
    // The side is one of the four outer ones.
    CCellBorder& operator[](BorderSide side);
    const CCellBorder& operator[](BorderSide side) const;
    bool operator==(const CCellBorders&) const = default;

    CCellBorder left;
    CCellBorder top;
    CCellBorder right;
    CCellBorder bottom;
};

// The values are stored.
enum class Diagonal : int
{
    Down = 1, // upper left to lower right
    Up = 2,   // upper right to lower left
};
DECLARE_FLAGS(Diagonal);

struct CCellDiagonals
{
    CCellBorder& operator[](Diagonal which) { return which == Diagonal::Down ? down : up; }
    const CCellBorder& operator[](Diagonal which) const { return which == Diagonal::Down ? down : up; }
    bool operator==(const CCellDiagonals&) const = default;

    CCellBorder up;
    CCellBorder down;
    Flags<Diagonal> shown;
};
