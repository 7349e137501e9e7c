#include "TableFixture.h"
#include "editsvc/undo/UndoManager.h"
#include "tables/CellProps.h"

#include <set>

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

    // The frames anchored in a cell's lines.
    std::vector<CFrame*> ObjectsIn(int row, int column) const
    {
        std::vector<CFrame*> frames;
        for (const CLine& line : Cell(row, column).GetLines())
        {
            for (const CCharCell& each : line.GetCells())
            {
                if (CFrame* frame = each.GetObjectFrame(doc))
                    frames.push_back(frame);
            }
        }
        return frames;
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
    auto ellipse = std::make_unique<CFrame>(CFrameType::Ellipse, doc.NewFrameId());
    ellipse->SetRect({0, 0, 300, 200});
    ellipse->CreateContent();
    const CFrame* original = engine.InsertFrame(std::move(ellipse));
    ASSERT_NE(original, nullptr);
    editor.Type(L"x\ty\t");
    editor.Type(L"old");
    SelectBlock({0, 0}, {0, 1});
    editor.Press('C', Modifier::Ctrl);

    SelectBlock({1, 0}, {3, 3});
    editor.Press('V', Modifier::Ctrl);
    std::set<int> ids{original->GetId()};
    for (int row = 1; row < 4; ++row)
    {
        EXPECT_EQ(RowText(row), L"x\ny\nx\ny\n") << row;
        for (const int column : {0, 2})
        {
            const std::vector<CFrame*> objects = ObjectsIn(row, column);
            ASSERT_EQ(objects.size(), 1U) << row << "," << column;
            ids.insert(objects[0]->GetId());
            EXPECT_EQ(objects[0]->GetPage(), Cell(row, column).GetFrame().GetPage());
        }
        EXPECT_TRUE(ObjectsIn(row, 1).empty());
    }
    EXPECT_EQ(ids.size(), 7U);
    EXPECT_EQ(RowText(0), L"x\ny\nold\n\n");

    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(RowText(1), L"\n\n\n\n");
    EXPECT_TRUE(ObjectsIn(1, 0).empty());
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

TEST_F(CellBlocksTest, InsideLinesStayInsideAndAWidthAloneKeepsColoursAndTypes)
{
    constexpr COLORREF kBlue = RGB(0, 0, 255);
    InsertTable(3, 2);
    const CCellBorder outerBottom = Cell(2, 0).GetBorders().bottom;
    SelectBlock({1, 0}, {2, 1});
    CCellProps inside;
    inside.borders[CellEdge::InsideHorizontal] = CCellBorder(kBlue, LineType::Dash, 15);
    inside.whichBorders = CellEdge::InsideHorizontal;
    inside.attributes = kAllBorderAttributes;
    ASSERT_TRUE(tables.ApplyCellPropsWithUndo(inside));
    for (int column = 0; column < 2; ++column)
    {
        EXPECT_EQ(Cell(1, column).GetBorders().bottom.color, kBlue) << column;
        EXPECT_EQ(Cell(2, column).GetBorders().top.color, kBlue) << column;
        EXPECT_EQ(Cell(2, column).GetBorders().bottom, outerBottom) << column;
        EXPECT_NE(Cell(1, column).GetBorders().top.color, kBlue) << column;
    }

    SelectBlock({0, 0}, {2, 1});
    CCellProps width;
    for (const CellEdge edge : kCellEdges)
        width.borders[edge] = CCellBorder(RGB(255, 0, 0), LineType::Dot, 40);
    width.whichBorders = kAllEdges;
    width.attributes = BorderAttribute::Width;
    ASSERT_TRUE(tables.ApplyCellPropsWithUndo(width));
    EXPECT_EQ(Cell(1, 0).GetBorders().bottom, CCellBorder(kBlue, LineType::Dash, 40));
    EXPECT_EQ(Cell(0, 0).GetBorders().left, CCellBorder(outerBottom.color, outerBottom.type, 40));
}

TEST_F(CellBlocksTest, AnObjectWiderThanItsCellWidensTheCellAndMovesTheColumnsRight)
{
    InsertTable(1, 2, 4000);
    tables.SetCellWidth(Cell(0, 0), 2000);
    CRect insets = Cell(0, 0).GetFrame().GetInsets();
    insets.left = insets.right = 100;
    Cell(0, 0).GetFrame().SetInsets(insets);
    const int secondWidth = Cell(0, 1).GetWidth();
    tables.WidenCellForObject(Cell(0, 0), 1800);
    EXPECT_EQ(Cell(0, 0).GetWidth(), 2000);
    tables.WidenCellForObject(Cell(0, 0), 3000);
    EXPECT_EQ(Cell(0, 0).GetWidth(), 3200);
    EXPECT_EQ(Cell(0, 1).GetLeft(), Cell(0, 0).GetRight());
    EXPECT_EQ(Cell(0, 1).GetWidth(), secondWidth);
    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(Cell(0, 0).GetWidth(), 2000);
}

TEST_F(CellBlocksTest, AnObjectInsertedIntoACellOfAWebPageWidensItInTheSameUndoStep)
{
    editor.Set(L"IsWebMode", true);
    ASSERT_TRUE(doc.IsWebLayout());
    InsertTable(1, 2, 4000);
    tables.SetCellWidth(Cell(0, 0), 2000);
    const int before = Cell(0, 0).GetWidth();
    caret.SetToFrame(&Cell(0, 0).GetFrame());
    auto object = std::make_unique<CFrame>(CFrameType::Ellipse, doc.NewFrameId());
    object->SetRect({0, 0, 3000, 600});
    object->CreateContent();
    ASSERT_NE(engine.InsertFrame(std::move(object)), nullptr);
    ASSERT_EQ(ObjectsIn(0, 0).size(), 1U);
    const CRect& insets = Cell(0, 0).GetFrame().GetInsets();
    EXPECT_EQ(Cell(0, 0).GetWidth(), 3000 + insets.left + insets.right);

    editor.Press('Z', Modifier::Ctrl);
    EXPECT_TRUE(ObjectsIn(0, 0).empty());
    EXPECT_EQ(Cell(0, 0).GetWidth(), before);
}
} // namespace

// Copied cells have no place at a plain caret in a cell: the paste leaves the document and its history alone, so that
// Undo then takes back what was done before it.
TEST_F(CellBlocksTest, CopiedCellsPastedAtAPlainCaretInACellChangeNothingAndLeaveNoStep)
{
    InsertTable(2, 2);
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 0)));
    editor.Type(L"x\ty");
    SelectBlock({0, 0}, {0, 1});
    editor.Press('C', Modifier::Ctrl);
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(1, 0)));
    editor.Type(L"b");
    CUndoManager& undo = doc.GetUndoManager();
    const int steps = undo.GetUndoStack().GetCount();

    editor.Press('V', Modifier::Ctrl);
    EXPECT_EQ(RowText(0), L"x\ny\n");
    EXPECT_EQ(RowText(1), L"b\n\n");
    EXPECT_EQ(undo.GetUndoStack().GetCount(), steps);
    EXPECT_FALSE(undo.IsGroupMode());

    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(RowText(1), L"\n\n");
    EXPECT_EQ(RowText(0), L"x\ny\n");
    editor.Press('Y', Modifier::Ctrl);
    EXPECT_EQ(RowText(1), L"b\n\n");
}
