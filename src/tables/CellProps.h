#pragma once

#include "drawing/ObjectProps.h"
#include "tables/CellBorder.h"

class CTable;
struct CTableFormat;

enum class BorderState
{
    Off = 0,
    On = 1,
    Mixed = 2, // the cells differ
};

// The border settings that the Cell Properties dialog offers as buttons.
enum class BorderPreset
{
    Custom = -1,
    None = 0,
    All = 1,
    Box = 2,
    Inside = 3,
};

enum class BorderAttribute
{
    Width = 0x1,
    Type = 0x2,
    Color = 0x4,
};
DECLARE_FLAGS(BorderAttribute);
constexpr Flags<BorderAttribute> kAllBorderAttributes =
    BorderAttribute::Width | BorderAttribute::Type | BorderAttribute::Color;

// The borders, diagonals, margins and fill of a block of cells: what they have, and what is to be applied to them.
struct CCellProps
{
    static bool IsBorderSet(const CCellBorder& border) { return border.color != kNoColor; }
    BorderPreset GetPreset() const;
    // The line with which the dialog's pickers start.
    CCellBorder GetSampleLine() const;
    // Copies the attributes that are to be applied from one of the six borders, provided it is among the chosen ones.
    void ApplyBorder(CellEdge side, CCellBorder& target) const;

    // What the cells have.
    bool singleCell = false;
    bool severalColumns = false;
    bool severalRows = false;
    bool diagonalsPresent = false;
    PerCellEdge<BorderState> states{};

    PerCellEdge<CCellBorder> borders;
    CRect margins; // twips inside each cell
    CCellDiagonals diagonals;
    CObjectProps fill;

    // What is to be applied.
    Flags<CellEdge> whichBorders;
    Flags<BorderAttribute> attributes;
    bool marginsSet = false;
    bool diagonalsSet = false;
    bool diagonalColors = false; // a new colour reaches the diagonals too
    bool fillSet = false;
};

// Properties that apply the whole format.
CCellProps InitCellPropsFromFormat(const CTableFormat& format);

// Applies the chosen borders to a whole table part.
void ApplyTableBorders(CTable& table, const CCellProps& props);
