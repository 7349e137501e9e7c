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
enum class CellEdge : unsigned
{
    Left = 0x01,
    Top = 0x02,
    Right = 0x04,
    Bottom = 0x08,
    InsideVertical = 0x10,
    InsideHorizontal = 0x20,
};
DECLARE_FLAGS(CellEdge);

constexpr Flags<CellEdge> kOuterEdges = CellEdge::Left | CellEdge::Top | CellEdge::Right | CellEdge::Bottom;
constexpr Flags<CellEdge> kInsideEdges = CellEdge::InsideVertical | CellEdge::InsideHorizontal;
constexpr Flags<CellEdge> kAllEdges = kOuterEdges | kInsideEdges;
constexpr std::array<CellEdge, 6> kCellEdges = {CellEdge::Left,           CellEdge::Top,
                                                CellEdge::Right,          CellEdge::Bottom,
                                                CellEdge::InsideVertical, CellEdge::InsideHorizontal};

// One value for each of the six kinds of side.
template <typename T>
struct PerCellEdge
{
    T& operator[](CellEdge side) { return values[std::countr_zero(ToNumber(side))]; }
    const T& operator[](CellEdge side) const { return values[std::countr_zero(ToNumber(side))]; }

    std::array<T, kCellEdges.size()> values;
};

struct CCellBorders
{
    // The side is one of the four outer ones.
    CCellBorder& operator[](CellEdge side);
    const CCellBorder& operator[](CellEdge side) const;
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
