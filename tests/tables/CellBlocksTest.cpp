#include "TableFixture.h"
#include "tables/CellProps.h"

namespace
{
class CellBlocksTest : public CTableTest
{
protected:
    void SelectBlock(CCellPos from, CCellPos to)
    {
        std::vector<CTableCell*> cells;
        for (int row = from.row; row <= to.row; ++row)
        {
            for (int column = from.column; column <= to.column; ++column)
                cells.push_back(&Cell(row, column));
        }
        tables.PutCaretAway();
        tables.SetSelectedCells(cells);
    }

    CString RowText(int row) const
    {
        CString text;
        for (const CTableCell& cell : Table().GetRowAt(row)->Cells())
            text += CellText(cell, doc);
        return text;
    }
};

TEST_F(CellBlocksTest, APastedBlockRepeatsOverTheSelectionAndUndoRestoresTheCells)
{
    InsertTable(4, 4);
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 0)));
    editor.Type(L"x\ty\t");
    editor.Type(L"old");
    SelectBlock({0, 0}, {0, 1});
    editor.Press('C', Modifier::Ctrl);

    SelectBlock({1, 0}, {3, 3});
    editor.Press('V', Modifier::Ctrl);
    for (int row = 1; row < 4; ++row)
        EXPECT_EQ(RowText(row), L"x\ny\nx\ny\n") << row;
    EXPECT_EQ(RowText(0), L"x\ny\nold\n\n");

    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(RowText(1), L"\n\n\n\n");
    EXPECT_EQ(RowText(0), L"x\ny\nold\n\n");
}

TEST_F(CellBlocksTest, ABorderOfTheSelectionIsSetOnTheFacingCellsTooAndUndoneInOneStep)
{
    InsertTable(3, 2);
    const CCellBorder old = Cell(0, 0).GetBorders().bottom;
    SelectBlock({1, 0}, {1, 1});
    CCellProps props;
    props.borders[CellEdge::Top] = CCellBorder(RGB(255, 0, 0), LineType::Solid, 20);
    props.whichBorders = CellEdge::Top;
    props.attributes = kAllBorderAttributes;
    ASSERT_TRUE(tables.ApplyCellPropsWithUndo(props));
    for (int column = 0; column < 2; ++column)
    {
        EXPECT_EQ(Cell(1, column).GetBorders().top.color, RGB(255, 0, 0)) << column;
        EXPECT_EQ(Cell(0, column).GetBorders().bottom.color, RGB(255, 0, 0)) << column;
        EXPECT_EQ(Cell(2, column).GetBorders().top, old) << column;
    }
    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(Cell(0, 0).GetBorders().bottom, old);
    EXPECT_EQ(Cell(1, 0).GetBorders().top, old);
}
} // namespace
