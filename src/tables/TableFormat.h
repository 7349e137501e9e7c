#pragma once

#include "drawing/ObjectProps.h"
#include "tables/CellBorder.h"

// What new tables look like.
struct CTableFormat
{
    static constexpr int kDefaultMargin = 60;
    static constexpr int kDefaultLineWidth = 5;

    void SetLineWidth(int width)
    {
        for (CCellBorder& border : borders.values)
            border.width = width;
    }

    static constexpr CCellBorder kDefaultLine{RGB(0, 0, 0), LineType::Solid, kDefaultLineWidth};

    CRect margins{kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin}; // twips inside each cell
    // Initialised in full, because a default border asks the options, of which this record is a part.
    PerCellEdge<CCellBorder> borders{
        {kDefaultLine, kDefaultLine, kDefaultLine, kDefaultLine, kDefaultLine, kDefaultLine}};
    std::optional<CObjectProps> fill;
    bool centerVertically = false;
};
