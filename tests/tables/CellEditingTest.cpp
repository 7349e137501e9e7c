#include "TableFixture.h"
#include "editsvc/undo/UndoManager.h"
#include "model/frame/FrameList.h"
#include "support/TempFolder.h"
#include "tables/TableFrames.h"

namespace
{
class CellEditingTest : public CTableTest
{
protected:
    void TypeInto(int row, int column, std::wstring_view text)
    {
        ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(row, column)));
        editor.Type(text);
    }

    void Select(std::initializer_list<CCellPos> positions)
    {
        std::vector<CTableCell*> cells;
        for (const CCellPos& position : positions)
            cells.push_back(&Cell(position.row, position.column));
        tables.PutCaretAway();
        tables.SetSelectedCells(cells);
    }

    void ExpectCellsTileTheTable() const { ExpectCellsTileThePart(Table()); }

    void Undo() { editor.Press('Z', Modifier::Ctrl); }
};

TEST_F(CellEditingTest, MergingABlockKeepsItsTextInOrderAndUndoGivesEachCellItsOwn)
{
    InsertTable(3, 3);
    TypeInto(0, 0, L"a");
    TypeInto(0, 1, L"b");
    TypeInto(1, 0, L"c");
    TypeInto(1, 1, L"d");
    const int width = Cell(0, 0).GetWidth();
    Select({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    ASSERT_TRUE(tables.MergeCells());

    EXPECT_EQ(Cell(0, 0).GetWidth(), 2 * width);
    EXPECT_EQ(CellText(0, 0), L"a\nb\nc\nd\n");
    EXPECT_EQ(Table().GetRowAt(1)->GetCellCount(), 1);
    ExpectCellsTileTheTable();

    Undo();
    EXPECT_EQ(CellText(0, 0), L"a\n");
    EXPECT_EQ(CellText(0, 1), L"b\n");
    EXPECT_EQ(CellText(1, 0), L"c\n");
    EXPECT_EQ(CellText(1, 1), L"d\n");
    EXPECT_EQ(Cell(0, 0).GetWidth(), width);
    ExpectCellsTileTheTable();
}

TEST_F(CellEditingTest, AnEmptyFirstCellGivesUpItsParagraphAndAnLShapeIsNotMerged)
{
    InsertTable(2, 2);
    TypeInto(0, 1, L"b");
    TypeInto(1, 1, L"d");
    Select({{0, 0}, {0, 1}, {1, 1}});
    EXPECT_FALSE(tables.MergeCells());
    EXPECT_EQ(Table().GetRowAt(0)->GetCellCount(), 2);
    EXPECT_EQ(Table().GetRowAt(1)->GetCellCount(), 2);

    Select({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    ASSERT_TRUE(tables.MergeCells());
    EXPECT_EQ(CellText(0, 0), L"b\nd\n");
    EXPECT_EQ(Table().GetRowCount(), 1);
    ExpectCellsTileTheTable();
}

TEST_F(CellEditingTest, DeletingARowShrinksACellMergedOverItAndKeepsItsText)
{
    InsertTable(3, 2);
    TypeInto(0, 0, L"kept");
    Select({{0, 0}, {1, 0}});
    ASSERT_TRUE(tables.MergeCells());
    const int mergedHeight = Cell(0, 0).GetHeight();
    const int rowHeight = Cell(1, 0).GetHeight();
    std::vector<CRect> before;
    for (const CTableCell& cell : Table().Cells())
        before.push_back(cell.GetRect());

    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(1, 0)));
    ASSERT_TRUE(tables.DeleteCells(CellDeletion::Rows));
    EXPECT_EQ(Table().GetRowCount(), 2);
    EXPECT_EQ(CellText(0, 0), L"kept\n");
    EXPECT_EQ(Cell(0, 0).GetHeight(), mergedHeight - rowHeight);
    ExpectCellsTileTheTable();

    Undo();
    EXPECT_EQ(Table().GetRowCount(), 3);
    EXPECT_EQ(Cell(0, 0).GetHeight(), mergedHeight);
    std::vector<CRect> after;
    for (const CTableCell& cell : Table().Cells())
        after.push_back(cell.GetRect());
    EXPECT_EQ(after, before);
    ExpectCellsTileTheTable();
}

TEST_F(CellEditingTest, AWidthBelowOneChangesNothing)
{
    InsertTable(2, 2);
    const CRect before = Cell(0, 0).GetRect();
    for (const int width : {0, -500})
    {
        EXPECT_EQ(tables.SetCellWidth(Cell(0, 0), width), 0) << width;
        EXPECT_EQ(Cell(0, 0).GetRect(), before) << width;
        EXPECT_EQ(Table().GetRowAt(0)->GetCellCount(), 2) << width;
    }
}

TEST_F(CellEditingTest, InsertedColumnsRepeatTheSelectionAndStopAtTheLimit)
{
    InsertTable(1, 120, 120 * 150);
    Select({{0, 0}, {0, 1}, {0, 2}});
    dialogs.Answer(IDOK);
    EXPECT_FALSE(tables.InsertCells(CellInsertion::ColumnsRight, 3));
    ASSERT_EQ(dialogs.GetSeen().size(), 1U);
    EXPECT_EQ(dialogs.GetSeen()[0].text, L"Too much cells.");
    EXPECT_EQ(Table().GetRowAt(0)->GetCellCount(), 120);

    Select({{0, 0}, {0, 1}, {0, 2}});
    ASSERT_TRUE(tables.InsertCells(CellInsertion::ColumnsRight, 2));
    EXPECT_EQ(Table().GetRowAt(0)->GetCellCount(), 126);
    ExpectCellsTileTheTable();
}

TEST_F(CellEditingTest, ARowBelowGrowsANeighbourThatSpansIt)
{
    InsertTable(2, 2);
    Select({{0, 1}, {1, 1}});
    ASSERT_TRUE(tables.MergeCells());
    const int spanHeight = Cell(0, 1).GetHeight();
    const int rowHeight = Cell(0, 0).GetHeight();
    Select({{0, 0}});
    ASSERT_TRUE(tables.InsertCells(CellInsertion::RowsBelow, 1));
    ASSERT_EQ(Table().GetRowCount(), 3);
    EXPECT_EQ(Table().GetRowAt(1)->GetCellCount(), 1);
    EXPECT_EQ(Cell(1, 0).GetHeight(), rowHeight);
    EXPECT_EQ(Cell(0, 1).GetHeight(), spanHeight + rowHeight);
    ExpectCellsTileTheTable();
}

// The new row takes the first cell's height, and a row below goes under the whole of that cell.
TEST_F(CellEditingTest, ARowTakesTheHeightOfTheModelRowsFirstCell)
{
    InsertTable(3, 2);
    Select({{0, 0}, {1, 0}});
    ASSERT_TRUE(tables.MergeCells());
    const CRect merged = Cell(0, 0).GetRect();
    const CRect lowest = Cell(2, 0).GetRect();
    for (const CellInsertion where : {CellInsertion::RowsAbove, CellInsertion::RowsBelow})
    {
        Select({{0, 1}});
        ASSERT_TRUE(tables.InsertCells(where, 1));
        const int row = where == CellInsertion::RowsAbove ? 0 : 2;
        ASSERT_EQ(Table().GetRowCount(), 4);
        ASSERT_EQ(Table().GetRowAt(row)->GetCellCount(), 2);
        EXPECT_EQ(Cell(row, 0).GetHeight(), merged.Height());
        EXPECT_EQ(Cell(row, 0).GetTop(), where == CellInsertion::RowsAbove ? merged.top : merged.bottom);
        EXPECT_EQ(Cell(3, 0).GetTop(), lowest.top + merged.Height());
        ExpectCellsTileTheTable();
        Undo();
        EXPECT_EQ(Table().GetRowCount(), 3);
    }
}

TEST_F(CellEditingTest, DeletingTheWholeTableMarksItsRecordAndUndoBringsItBack)
{
    InsertTable(2, 2);
    TypeInto(1, 1, L"kept");
    const int id = Table().GetId();
    ASSERT_TRUE(tables.SelectAll());
    ASSERT_TRUE(tables.DeleteCells());
    EXPECT_EQ(tables.GetCurrentTable(), nullptr);
    const CUndoRecord* top = doc.GetUndoManager().GetUndoStack().GetTop();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->data, nullptr);
    EXPECT_TRUE(top->data->tableDeletion);

    Undo();
    CFrame* frame = FindTableFrameById(doc, id);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(tables.SetCurrentTable(*frame));
    EXPECT_EQ(CellText(1, 1), L"kept\n");
}

TEST_F(CellEditingTest, ColumnsToTheLeftKeepTheTableWidthAndToTheRightWidenIt)
{
    InsertTable(1, 2);
    const CRect frame = Table().GetFrameRect();
    Select({{0, 0}});
    ASSERT_TRUE(tables.InsertCells(CellInsertion::ColumnsLeft, 1));
    EXPECT_EQ(Table().GetRowAt(0)->GetCellCount(), 3);
    EXPECT_EQ(Table().GetFrameRect(), frame);
    ExpectCellsTileTheTable();

    Select({{0, 2}});
    ASSERT_TRUE(tables.InsertCells(CellInsertion::ColumnsRight, 1));
    EXPECT_EQ(Table().GetRowAt(0)->GetCellCount(), 4);
    EXPECT_GT(Table().GetFrameRect().right, frame.right);
    ExpectCellsTileTheTable();
}

TEST_F(CellEditingTest, DistributingColumnsGivesTheRemainderToTheLast)
{
    InsertTable(1, 3);
    tables.SetCellWidth(Cell(0, 0), 100);
    tables.SetCellWidth(Cell(0, 1), 200);
    tables.SetCellWidth(Cell(0, 2), 301);
    ASSERT_EQ(Cell(0, 0).GetWidth(), 100);
    ASSERT_EQ(Cell(0, 1).GetWidth(), 200);
    ASSERT_EQ(Cell(0, 2).GetWidth(), 301);
    Select({{0, 0}, {0, 1}, {0, 2}});
    ASSERT_TRUE(tables.Distribute(DistributeAxis::Columns));
    EXPECT_EQ(Cell(0, 0).GetWidth(), 200);
    EXPECT_EQ(Cell(0, 1).GetWidth(), 200);
    EXPECT_EQ(Cell(0, 2).GetWidth(), 201);
    ExpectCellsTileTheTable();
}

TEST_F(CellEditingTest, SumsAndAveragesReadWholeNumbersAndCountEveryCell)
{
    InsertTable(1, 4);
    TypeInto(0, 0, L"12");
    TypeInto(0, 1, L"abc");
    TypeInto(0, 2, L"-5");
    Select({{0, 0}, {0, 1}, {0, 2}});
    // A caret that still shows is put away: the result may have replaced the text it stood in.
    doc.GetEngine().GetCaret().SetMode(CaretMode::Caret);
    tables.InsertFormula(FormulaKind::HorizontalSum);
    EXPECT_EQ(CellText(0, 3), L"7\n");
    EXPECT_EQ(doc.GetEngine().GetCaret().GetMode(), CaretMode::None);
    EXPECT_TRUE(doc.IsModified());

    Select({{0, 0}, {0, 1}, {0, 2}});
    tables.InsertFormula(FormulaKind::HorizontalAverage);
    EXPECT_EQ(CellText(0, 3), L"2\n");

    TypeInto(0, 0, L"8"); // "812"
    tables.Recalculate();
    EXPECT_EQ(CellText(0, 3), L"269\n");
}

// Each computation is one step of undo: it takes back the result and the formula, and leaves the typing before it
// to the next step.
TEST_F(CellEditingTest, UndoTakesBackOneComputationAndKeepsTheTypingBeforeIt)
{
    struct Case
    {
        FormulaKind kind;
        CCellPos target;
        const wchar_t* result;
    };
    const Case cases[] = {{FormulaKind::HorizontalSum, {0, 2}, L"42\n"},
                          {FormulaKind::HorizontalAverage, {0, 2}, L"21\n"},
                          {FormulaKind::VerticalSum, {2, 0}, L"14\n"},
                          {FormulaKind::VerticalAverage, {2, 0}, L"7\n"}};
    InsertTable(3, 3);
    TypeInto(0, 0, L"10");
    TypeInto(1, 0, L"4");
    TypeInto(0, 1, L"32");
    for (const Case& each : cases)
    {
        const CCellPos other = each.target.row == 0 ? CCellPos{0, 1} : CCellPos{1, 0};
        Select({{0, 0}, other});
        tables.InsertFormula(each.kind);
        ASSERT_NE(tables.GetCurrentTable(), nullptr);
        ASSERT_EQ(CellText(each.target.row, each.target.column), each.result) << static_cast<int>(each.kind);
        ASSERT_TRUE(Cell(each.target.row, each.target.column).GetFormula());

        Undo();
        EXPECT_EQ(CellText(each.target.row, each.target.column), L"\n") << static_cast<int>(each.kind);
        EXPECT_FALSE(Cell(each.target.row, each.target.column).GetFormula());
        EXPECT_EQ(CellText(0, 1), L"32\n");
        EXPECT_TRUE(doc.GetUndoManager().CanUndo());

        editor.Press('Y', Modifier::Ctrl);
        EXPECT_EQ(CellText(each.target.row, each.target.column), each.result) << static_cast<int>(each.kind);
        EXPECT_TRUE(Cell(each.target.row, each.target.column).GetFormula());
        Undo();
    }
    Undo();
    EXPECT_EQ(CellText(0, 1), L"\n");
}

// A page's empty cell comes in with a paragraph end one point high; the sum written into it must not be as small.
TEST_F(CellEditingTest, ASumInAnEmptyCellOfAPageTakesTheFormatOfTheNumbers)
{
    editor.PutHtml(L"<table border=1 width=300><tr><td>10</td></tr><tr><td>32</td></tr><tr><td></td></tr></table>");
    CFrame* table = nullptr;
    for (CFrame& frame : doc.GetActiveFloatingFrames())
        table = frame.GetTable() && !table ? &frame : table;
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(tables.SetCurrentTable(*table));
    Select({{0, 0}, {1, 0}});
    tables.InsertFormula(FormulaKind::VerticalSum);
    ASSERT_EQ(CellText(2, 0), L"42\n");

    const CCharFormatTable& formats = doc.GetCharFormats();
    const int numberSize = formats.GetAt(Cell(0, 0).GetLines().GetHead()->GetCellAt(0)->formatIndex).wideSize;
    for (const CCharCell& each : Cell(2, 0).GetLines().GetHead()->GetCells())
        EXPECT_EQ(formats.GetAt(each.formatIndex).wideSize, numberSize) << static_cast<int>(each.code);
}

// A row whose selected cells end short of the block, beside a cell that spans rows, still gets its sum in the cell
// that starts at the block's right edge.
TEST_F(CellEditingTest, ASumGoesBesideTheBlockAlsoInARowThatASpanningCellShortens)
{
    InsertTable(2, 4);
    Select({{0, 1}, {1, 1}});
    ASSERT_TRUE(tables.MergeCells());
    ASSERT_EQ(Table().GetRowAt(1)->GetCellCount(), 3);
    TypeInto(0, 0, L"1");
    TypeInto(0, 1, L"2");
    TypeInto(1, 0, L"3");
    Select({{0, 0}, {0, 1}, {1, 0}});
    tables.InsertFormula(FormulaKind::HorizontalSum);
    EXPECT_EQ(CellText(0, 2), L"3\n");
    EXPECT_EQ(CellText(1, 1), L"3\n");
}

TEST_F(CellEditingTest, AFormulaComesBackFromTheFileAndIsComputedAgain)
{
    const int id = InsertTable(1, 4).GetId();
    TypeInto(0, 0, L"12");
    TypeInto(0, 1, L"abc");
    TypeInto(0, 2, L"-5");
    Select({{0, 0}, {0, 1}, {0, 2}});
    tables.InsertFormula(FormulaKind::HorizontalSum);
    const CTempFolder folder;
    const CString path = folder.PathOf(L"sum.tvd");
    ASSERT_TRUE(doc.DoSave(path));
    ASSERT_TRUE(doc.OpenFile(path));

    CFrame* frame = FindTableFrameById(doc, id);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(tables.SetCurrentTable(*frame));
    ASSERT_TRUE(Cell(0, 3).GetFormula());
    EXPECT_EQ(CellText(0, 3), L"7\n");
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 0)));
    editor.Press(VK_DELETE);
    editor.Type(L"2");
    EXPECT_EQ(CellText(0, 0), L"22\n");
    tables.Recalculate();
    EXPECT_EQ(CellText(0, 3), L"17\n");
}

TEST_F(CellEditingTest, AFormulaWhoseStartIsNotBeforeItsCellWritesNothing)
{
    InsertTable(1, 3);
    TypeInto(0, 0, L"4");
    TypeInto(0, 2, L"kept");
    for (const int first : {2, 5, -1})
    {
        Cell(0, 2).SetFormula(CCellFormula{.kind = FormulaKind::HorizontalSum, .first = {-1, first}});
        tables.Recalculate();
        EXPECT_EQ(CellText(0, 2), L"kept\n") << first;
    }
}

TEST_F(CellEditingTest, SplittingACellMakesColumnsOfTheMinimumWidth)
{
    InsertTable(1, 2);
    tables.SetCellWidth(Cell(0, 0), 300);
    const int tableWidth = Table().GetFrameRect().Width();
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 0)));
    ASSERT_TRUE(tables.SplitCells({1, 3}));
    ASSERT_EQ(Table().GetRowAt(0)->GetCellCount(), 4);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(Cell(0, column).GetWidth(), 120) << column;
    EXPECT_EQ(Table().GetFrameRect().Width(), tableWidth + 60);
    ExpectCellsTileTheTable();
}

TEST_F(CellEditingTest, ChangedCellsThatLeftTheirTableArePassedOver)
{
    InsertTable(1, 3);
    const int height = Cell(0, 0).GetHeight();
    {
        CTableCell loose;
        tables.AddChangedCell(loose);
        std::unique_ptr<CTableCell> removed = Table().GetRowAt(0)->UnlinkCell(Cell(0, 2));
        tables.AddChangedCell(*removed);
    }
    Cell(0, 0).SetBottom(Cell(0, 0).GetBottom() + 3000);
    tables.AddChangedCell(Cell(0, 0));
    tables.UpdateChangedCells();
    EXPECT_EQ(Cell(0, 0).GetHeight(), height);
}

TEST_F(CellEditingTest, ARowWithoutCellsIsPassedOver)
{
    InsertTable(2, 2);
    const int secondTop = Cell(1, 0).GetTop();
    CTableRow& empty = Table().InsertRow(std::make_unique<CTableRow>(), Table().GetRowAt(1));
    EXPECT_EQ(empty.GetTop(), 0);
    EXPECT_EQ(empty.GetMinCellHeight(), 0);
    EXPECT_EQ(Table().FindRowByTop(secondTop), Table().GetRowAt(2));
    EXPECT_EQ(Table().FindRowByTop(Cell(0, 0).GetTop()), Table().GetRowAt(0));

    // Typing in the row below it moves the rows as ever.
    ASSERT_TRUE(tables.MoveCaretIntoCell(*Table().GetRowAt(2)->GetFirstCell()));
    editor.Press(VK_RETURN);
    EXPECT_EQ(Table().GetRowAt(2)->GetFirstCell()->GetTop(), secondTop);
    EXPECT_GT(Table().GetRowAt(2)->GetFirstCell()->GetHeight(), Cell(0, 0).GetHeight());
    ExpectCellsTileTheTable();
}
} // namespace

// New rows keep the caret's column and new columns its row, so that typing goes on beside where it was.
TEST_F(CellEditingTest, TypingAfterNewCellsGoesOnInTheCaretsColumnOrRow)
{
    InsertTable(2, 2);
    const struct
    {
        CCellPos from;
        CellInsertion where;
        CCellPos typed;
    } cases[] = {
        {{0, 0}, CellInsertion::RowsBelow, {1, 0}},
        {{1, 0}, CellInsertion::ColumnsRight, {1, 1}},
        {{2, 2}, CellInsertion::RowsAbove, {2, 2}},
    };
    for (const auto& [from, where, typed] : cases)
    {
        ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(from.row, from.column)));
        ASSERT_TRUE(tables.InsertCells(where, 1));
        editor.Press('Z');
        EXPECT_EQ(CellText(typed.row, typed.column), L"z\n") << from.row << "," << from.column;
    }
}
