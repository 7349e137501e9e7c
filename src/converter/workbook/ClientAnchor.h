#pragma once

#include "converter/workbook/ColumnRowInfo.h"
#include "framework/core/Geometry.h"

// A place along the rows or the columns. The offset is in 256ths of a row's height or 1024ths of a column's width.
struct AnchorEdge
{
    int index = 0;
    int offset = 0;
};

// Where a drawing object lies among the cells.
struct CClientAnchor
{
    AnchorEdge left, top, right, bottom;
};

// Converts between anchors and pixels from the sheet's top-left corner.
class CSheetMetrics
{
public:
    CSheetMetrics(const CColumnRowInfo& rows, const CColumnRowInfo& columns);

    CPoint GetCellOrigin(int row, int column) const { return {m_columns.GetStart(column), m_rows.GetStart(row)}; }
    CRect AnchorToSheetRect(const CClientAnchor& anchor) const;
    // No edge lies in a hidden row or column.
    CClientAnchor RectToAnchor(const CRect& rect) const;

private:
    class CAxis
    {
    public:
        CAxis(const CColumnRowInfo& sizes, int offsetUnits);

        int GetStart(int index) const;
        int ToNearEdge(AnchorEdge edge) const { return GetStart(edge.index) + GetOffsetPixels(edge); }
        int ToFarEdge(AnchorEdge edge) const;
        AnchorEdge ToAnchor(int pixels) const;

    private:
        int GetOffsetPixels(AnchorEdge edge) const;

        const CColumnRowInfo& m_sizes;
        int m_offsetUnits;
        std::vector<int64_t> m_starts; // twips
    };

    CAxis m_rows;
    CAxis m_columns;
};
