#pragma once

#include "drawing/style/LineStyle.h"
#include "tables/CellBorder.h"

class CTable;
class CTableCell;

// One stretch of a border as it is drawn, from its top or left end. Page twips.
struct CBorderSegment
{
    CPoint from;
    CPoint to;
    CCellBorder border;
    StrokeExtensions fromExtensions{};
    StrokeExtensions toExtensions{};
};

// Works out the lines of a table part's borders: which of two facing borders wins, and how lines meet at corners.
class CBorderGeometry
{
public:
    // Corners are left alone where the lines are no wider than one device pixel, given in twips.
    CBorderGeometry(const CTable& table, int pixel);

    // The side is one of the four outer ones. Left and top sides are drawn only at the table's own edges.
    std::vector<CBorderSegment> ComputeBorderGeometry(const CTableCell& cell, CellEdge side) const;

private:
    using CellsByEdge = std::unordered_map<int, std::vector<const CTableCell*>>;
    using Neighbours = std::span<const CTableCell* const>;

    Neighbours GetCellsRightOf(const CTableCell& cell) const;
    Neighbours GetCellsBelow(const CTableCell& cell) const;
    const CTableCell* FindCellAbove(const CTableCell& cell) const;
    bool IsWide(const CCellBorder& border) const { return border.width > m_pixel; }

    CBorderSegment GetLeftSide(const CTableCell& cell) const;
    CBorderSegment GetTopSide(const CTableCell& cell) const;
    std::vector<CBorderSegment> GetRightSide(const CTableCell& cell) const;
    std::vector<CBorderSegment> GetBottomSide(const CTableCell& cell) const;

    CRect m_tableRect;
    int m_pixel;
    CellsByEdge m_byLeft; // each top to bottom
    CellsByEdge m_byTop;  // each left to right
};

// Which of a cell's border and its neighbour's facing one is drawn.
const CCellBorder& ChooseFacingBorder(const CCellBorder& own, const CCellBorder& facing);
