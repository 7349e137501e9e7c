#include "html/tables/ColumnWidthSolver.h"
#include "html/tables/HtmlTable.h"

#include <gtest/gtest.h>

namespace
{
// A table element whose rows hold cells of the given spans (column span, row span).
struct TableBuilder
{
    CHtmlTableRow& AddRow()
    {
        std::unique_ptr<CHtmlElement> row = std::make_unique<CHtmlTableRow>();
        auto* added = static_cast<CHtmlTableRow*>(row.get());
        EXPECT_TRUE(table.AddChild(row));
        return *added;
    }

    CHtmlTableCell& AddCell(CHtmlTableRow& row, int colspan = 1, int rowspan = 1, int width = kHtmlLengthUnset)
    {
        std::unique_ptr<CHtmlElement> cell = std::make_unique<CHtmlTableCell>(colspan, rowspan, nullptr);
        auto* added = static_cast<CHtmlTableCell*>(cell.get());
        added->width = width;
        EXPECT_TRUE(row.AddChild(cell));
        return *added;
    }

    CHtmlTable table;
};

void ExpectPlace(const CHtmlTableCell& cell, int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    ASSERT_NE(cell.gridCell, nullptr);
    EXPECT_EQ(cell.gridCell->firstColumn, firstColumn);
    EXPECT_EQ(cell.gridCell->firstRow, firstRow);
    EXPECT_EQ(cell.gridCell->lastColumn, lastColumn);
    EXPECT_EQ(cell.gridCell->lastRow, lastRow);
}

int CountFillers(const CHtmlTableGrid& grid)
{
    int fillers = 0;
    grid.ForEachCell([&](const CHtmlGridCell& cell) { fillers += cell.IsFiller(); });
    return fillers;
}
} // namespace

TEST(TableGrid, PlacesRowSpansAndFollowingRows)
{
    TableBuilder t;
    CHtmlTableRow& first = t.AddRow();
    CHtmlTableCell& tall = t.AddCell(first, 1, 2);
    CHtmlTableCell& right = t.AddCell(first);
    CHtmlTableCell& below = t.AddCell(t.AddRow());
    CHtmlTableGrid& grid = t.table.grid;
    ASSERT_TRUE(grid.Build(&t.table));
    EXPECT_EQ(grid.GetColumnCount(), 2);
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.rows.size(), 2u);
    ExpectPlace(tall, 0, 0, 0, 1);
    ExpectPlace(right, 1, 0, 1, 0);
    ExpectPlace(below, 1, 1, 1, 1);
    EXPECT_EQ(CountFillers(grid), 0);
}

TEST(TableGrid, FillsTheHolesOfShortRows)
{
    TableBuilder t;
    CHtmlTableRow& first = t.AddRow();
    for (int i = 0; i < 3; ++i)
        t.AddCell(first);
    t.AddCell(t.AddRow());
    CHtmlTableRow& third = t.AddRow();
    t.AddCell(third);
    t.AddCell(third);
    CHtmlTableGrid& grid = t.table.grid;
    grid.Build(&t.table);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    EXPECT_EQ(CountFillers(grid), 2);
    const CHtmlGridCell* rowOneFiller = grid.slots.GetCellAt(1, 1);
    ASSERT_NE(rowOneFiller, nullptr);
    EXPECT_TRUE(rowOneFiller->IsFiller());
    EXPECT_EQ(rowOneFiller->lastColumn, 2);
    EXPECT_EQ(rowOneFiller->lastRow, 1);
    EXPECT_EQ(grid.slots.GetCellAt(2, 1), rowOneFiller);
    const CHtmlGridCell* rowTwoFiller = grid.slots.GetCellAt(2, 2);
    ASSERT_NE(rowTwoFiller, nullptr);
    EXPECT_TRUE(rowTwoFiller->IsFiller());
    EXPECT_NE(rowTwoFiller, rowOneFiller);
}

TEST(TableGrid, MakesNothingOfRowsWithoutCellsAndLeavesHiddenRowsOut)
{
    TableBuilder empty;
    empty.AddRow();
    empty.table.grid.Build(&empty.table);
    EXPECT_TRUE(empty.table.grid.rows.empty());
    EXPECT_EQ(empty.table.grid.GetColumnCount(), 0);

    TableBuilder spacer;
    CHtmlTableCell& shown = spacer.AddCell(spacer.AddRow());
    CHtmlTableRow& hidden = spacer.AddRow();
    hidden.hidden = 1;
    spacer.AddCell(hidden);
    spacer.table.grid.Build(&spacer.table);
    EXPECT_EQ(spacer.table.grid.GetRowCount(), 1);
    ExpectPlace(shown, 0, 0, 0, 0);
}

TEST(TableGrid, BoundsSpansByTheCapAndTheRowsLeft)
{
    TableBuilder t;
    CHtmlTableCell& wide = t.AddCell(t.AddRow(), 2000000000, 2000000000);
    t.AddCell(t.AddRow());
    CHtmlTableGrid& grid = t.table.grid;
    grid.Build(&t.table);
    EXPECT_EQ(grid.GetColumnCount(), CHtmlTableGrid::kMaxColumnSpan);
    ExpectPlace(wide, 0, 0, CHtmlTableGrid::kMaxColumnSpan - 1, 1);
    // The second row lies below the span, and a filler makes the rest of it.
    EXPECT_EQ(grid.GetRowCount(), 3);
}

TEST(TableGrid, ALaterCellTakesASharedSlotAndTheEarlierOneIsCutBack)
{
    TableBuilder t;
    CHtmlTableRow& first = t.AddRow();
    t.AddCell(first);
    CHtmlTableCell& tall = t.AddCell(first, 1, 3);
    CHtmlTableRow& second = t.AddRow();
    t.AddCell(second, 3);
    t.AddRow();
    CHtmlTableRow& third = t.AddRow();
    t.AddCell(third);
    CHtmlTableGrid& grid = t.table.grid;
    grid.Build(&t.table);
    // The colspan-3 cell of row 1 overwrote column 1 of row 1: the tall cell keeps only the rows it owns whole.
    EXPECT_EQ(tall.gridCell->lastRow, 0);
    EXPECT_EQ(tall.gridCell->rowspan, 1);
}

namespace
{
// One cell per column in one row, with its content widths.
struct SolverCase
{
    explicit SolverCase(std::initializer_list<std::pair<int, int>> contents, int tableWidth = kHtmlLengthUnset,
                        int available = 9000)
    {
        CHtmlTableRow& row = t.AddRow();
        for (size_t i = 0; i < contents.size(); ++i)
            cells.push_back(&t.AddCell(row));
        t.table.width = tableWidth;
        t.table.availableWidth = available;
        Build(contents);
    }

    void Build(std::initializer_list<std::pair<int, int>> contents)
    {
        t.table.grid.Build(&t.table);
        t.table.grid.ComputeColumnTargets();
        auto content = contents.begin();
        for (CHtmlTableCell* cell : cells)
        {
            if (content == contents.end())
                break;
            cell->gridCell->minWidth = content->first;
            cell->gridCell->maxWidth = content->second;
            ++content;
        }
    }

    std::vector<int> Solve()
    {
        CColumnWidthSolver solver(t.table.grid, t.table.grid.GetColumnCount());
        solver.Solve();
        return solver.GetEdges();
    }

    TableBuilder t;
    std::vector<CHtmlTableCell*> cells;
};
} // namespace

TEST(ColumnWidthSolver, GivesAutoColumnsTheirContentWhenItFits)
{
    SolverCase wide({{300, 600}, {200, 400}, {100, 500}});
    EXPECT_EQ(wide.Solve(), (std::vector<int>{600, 1000, 1500}));

    // Narrower than the maximums: each column gets its minimum and a share of the rest by maximum - minimum.
    SolverCase narrow({{300, 600}, {200, 400}, {100, 500}}, kHtmlLengthUnset, 1200);
    const std::vector<int> edges = narrow.Solve();
    EXPECT_EQ(edges.back(), 1200);
    EXPECT_EQ(edges[0], 300 + MulDiv(600, 300, 900));
    EXPECT_EQ(edges[1] - edges[0], 200 + MulDiv(600, 200, 900));
}

TEST(ColumnWidthSolver, SharesAFixedTableByPercentAndAuto)
{
    SolverCase table({{100, 100}, {100, 100}}, 400);
    table.cells[0]->gridCell->widthAttribute = -25;
    table.t.table.grid.ComputeColumnTargets();
    EXPECT_EQ(table.Solve(), (std::vector<int>{1500, 6000}));
}

TEST(ColumnWidthSolver, SplitsASpanOverColumnsWithoutCellsOfTheirOwnEqually)
{
    TableBuilder t;
    t.AddCell(t.AddRow(), 2);
    t.AddCell(t.AddRow(), 2);
    t.table.width = 301;
    t.table.grid.Build(&t.table);
    t.table.grid.ComputeColumnTargets();
    CColumnWidthSolver solver(t.table.grid, 2);
    solver.Solve();
    EXPECT_EQ(solver.GetEdges(), (std::vector<int>{2257, 4515}));
}

TEST(ColumnWidthSolver, GrowsTheTableRatherThanCutACellBelowItsMinimum)
{
    SolverCase fixed({{3000, 3000}, {100, 100}}, 100);
    const std::vector<int> edges = fixed.Solve();
    EXPECT_GE(edges[0], 3000);
    EXPECT_GE(edges[1] - edges[0], 100);
    // A table of width 0 is laid out at its minimum.
    SolverCase zero({{500, 900}, {400, 800}}, 0);
    EXPECT_EQ(zero.Solve(), (std::vector<int>{500, 900}));
}

TEST(TableGrid, PushesRowTargetsByRowAndCellHeights)
{
    TableBuilder t;
    CHtmlTableRow& first = t.AddRow();
    first.height = 20;
    t.AddCell(first);
    CHtmlTableRow& second = t.AddRow();
    t.AddCell(second).height = 30;
    t.AddRow();
    t.AddCell(t.AddRow());
    t.table.height = 200;
    t.table.grid.Build(&t.table);
    t.table.grid.ComputeRowTargets();
    const CHtmlSlotMatrix& slots = t.table.grid.slots;
    ASSERT_EQ(slots.rowHeights.size(), 3u);
    EXPECT_EQ(slots.rowHeights[0], 300u);
    EXPECT_EQ(slots.rowHeightKinds[0], 1u);
    EXPECT_EQ(slots.rowHeights[1], 450u);
    EXPECT_EQ(slots.rowHeightKinds[2], 0u);
}
