#include "TableFixture.h"
#include "support/Input.h"
#include "tables/paging/TableParts.h"

namespace
{
constexpr int kSmallRows = 100;
constexpr int kLargeRows = 1000;
constexpr double kMostRatio = 13.0;
constexpr int kSmallRuns = 5;
constexpr int kLargeRuns = 3;

class TableCostTest : public CEditorHostTest
{
protected:
    // Inserting, filling every first cell, laying out and painting a table of that many rows, in seconds.
    static double Measure(int rows)
    {
        CHostedEditor editor;
        CTableEditor& tables = editor.GetDocument().GetTableEditor();
        const auto start = std::chrono::steady_clock::now();
        NewTableSettings& settings = tables.GetNewTableSettings();
        settings.size = {rows, 2};
        settings.tableId = tables.NewTableId();
        tables.OnInsertTable();
        CTable* table = tables.GetCurrentTable();
        EXPECT_NE(table, nullptr);
        const std::vector<CTableRow*> all =
            table ? GetAllTableRows(editor.GetDocument(), *table) : std::vector<CTableRow*>();
        EXPECT_EQ(std::ssize(all), rows);
        for (CTableRow* row : all)
        {
            EXPECT_TRUE(tables.MoveCaretIntoCell(*row->GetFirstCell()));
            editor.Type(L"1");
        }
        ::InvalidateRect(editor.GetViewWindow(), nullptr, FALSE);
        PumpMessages();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    static double BestOf(int rows, int runs)
    {
        double best = std::numeric_limits<double>::infinity();
        for (int run = 0; run < runs; ++run)
            best = std::min(best, Measure(rows));
        return best;
    }
};

// A keystroke in a cell costs the same however long the table is. The machine may be busy, so each size takes the
// best of a few runs.
TEST_F(TableCostTest, ATenTimesLongerTableCostsAtMostThirteenTimesAsMuch)
{
    const double small = BestOf(kSmallRows, kSmallRuns);
    const double large = BestOf(kLargeRows, kLargeRuns);
    EXPECT_LE(large, kMostRatio * small) << small << " s for " << kSmallRows << " rows, " << large << " s for "
                                         << kLargeRows;
}
} // namespace
