#pragma once

#include "html/tables/HtmlTable.h"
#include "tables/paging/TableParts.h"

class CTable;
class CTavoWordDoc;

// A table as the export writes it: the parts that page breaks have cut become one table again, and a cut cell one
// cell, with rectangles in twips as if the table stood whole with its top-left corner at (0, 0).
class CStackedTable
{
public:
    // The cells that start at one height, in the order of the parts' rows.
    struct Row
    {
        std::vector<const StackedCell*> cells;
    };

    CStackedTable(CTavoWordDoc& doc, CTable& part);

    // The first piece of every cell, in order.
    std::vector<const CTableCell*> Cells() const;
    std::vector<Row> Rows() const;
    // The distinct right and bottom edges of the cells.
    std::set<int> ColumnEdges() const;
    std::set<int> RowEdges() const;
    HtmlCellPlacement Place(const StackedCell& cell) const;

private:
    // Cells that share an edge, ordered along it; cells of one table do not overlap, so both of their ends are in
    // order.
    using EdgeMap = std::map<int, std::vector<const StackedCell*>>;

    std::vector<StackedCell> m_cells;
    EdgeMap m_byRight;  // ordered by top
    EdgeMap m_byBottom; // ordered by left
};
