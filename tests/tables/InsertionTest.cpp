#include "TableFixture.h"

namespace
{
using TableInsertionTest = CTableTest;

TEST_F(TableInsertionTest, TabInTheLastCellAddsARowAndUndoTakesItAway)
{
    CTable& table = InsertTable(2, 2, 2834 * 2);
    EXPECT_EQ(Cell(0, 0).GetWidth(), 2834);
    editor.Type(L"a\tb\tc\td\t");
    ASSERT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(CellText(0, 0), L"a\n");
    EXPECT_EQ(CellText(1, 1), L"d\n");
    EXPECT_EQ(tables.GetCaretCell(), &Cell(2, 0));
    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(Table().GetRowCount(), 2);
}
} // namespace
