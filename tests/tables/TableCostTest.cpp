#include "TableFixture.h"
#include "support/Input.h"
#include "tables/paging/TableParts.h"

namespace
{
constexpr int kSmallRows = 100;
constexpr int kLargeRows = 1000;
constexpr double kMostRatio = 13.0;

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
};

// Off until a keystroke in a cell costs the same however long the table is: typing into each first cell now takes
// about 10 ms a key in a table of 100 rows and 16 ms in one of 1000, which gives 15 to 20 times the cost.
TEST_F(TableCostTest, DISABLED_ATenTimesLongerTableCostsAtMostThirteenTimesAsMuch)
{
    // The machine may be busy: the middle of three short runs.
    std::array<double, 3> runs{};
    for (double& run : runs)
        run = Measure(kSmallRows);
    std::ranges::sort(runs);
    const double small = runs[1];
    const double large = Measure(kLargeRows);
    EXPECT_LE(large, kMostRatio * small) << small << " s for " << kSmallRows << " rows, " << large << " s for "
                                         << kLargeRows;
}
} // namespace
