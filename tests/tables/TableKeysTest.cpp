#include "TableFixture.h"
#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "model/page/Page.h"
#include "resources/ids/CommandIds.h"
#include "support/Input.h"
#include "tables/TableFrames.h"

namespace
{
class TableKeysTest : public CTableTest
{
protected:
    std::vector<CTableCell*> Selected() const { return tables.GetSelectedCells(); }

    CPoint MiddleOf(const CTableCell& cell) const
    {
        const CRect rect = cell.GetRect();
        return engine.PageToClientPoint(*cell.GetFrame().GetPage(), rect.CenterPoint());
    }

    std::vector<CString> Texts() const
    {
        std::vector<CString> texts;
        for (const CTableRow& row : Table().Rows())
        {
            for (const CTableCell& cell : row.Cells())
                texts.push_back(CellText(cell, doc));
        }
        return texts;
    }
};

TEST_F(TableKeysTest, ArrowsMoveAOneCellSelectionAndStopAtTheEnd)
{
    InsertTable(2, 2);
    tables.SelectOneCell(&Cell(0, 0));
    const struct
    {
        UINT key;
        CCellPos to;
    } moves[] = {{VK_RIGHT, {0, 1}}, {VK_DOWN, {1, 1}}, {VK_RIGHT, {1, 1}}, {VK_LEFT, {1, 0}}, {VK_UP, {0, 0}}};
    for (const auto& [key, to] : moves)
    {
        editor.Press(key);
        ASSERT_TRUE(tables.IsCellSelectionMode()) << key;
        ASSERT_EQ(Selected().size(), 1U) << key;
        EXPECT_EQ(Selected()[0], &Cell(to.row, to.column)) << key << " to " << to.row << "," << to.column;
    }
}

TEST_F(TableKeysTest, KeysAtTheEdgeOfACellGoToTheNeighbourCell)
{
    CTable& table = InsertTable(3, 2);
    const auto cell = [&](CCellPos at) { return table.GetRowAt(at.row)->GetCellAt(at.column); };
    const struct
    {
        CCellPos from;
        UINT key;
        CCellPos to;
    } moves[] = {
        {{0, 1}, VK_NEXT, {2, 1}}, {{2, 1}, VK_PRIOR, {0, 1}}, {{2, 1}, VK_HOME, {2, 0}},
        {{2, 0}, VK_END, {2, 1}},  {{1, 0}, VK_DOWN, {2, 0}},  {{1, 0}, VK_UP, {0, 0}},
    };
    for (const auto& [from, key, to] : moves)
    {
        ASSERT_TRUE(tables.MoveCaretIntoCell(*cell(from)));
        editor.Press(key);
        EXPECT_EQ(tables.GetCaretCell(), cell(to)) << key << " from " << from.row << "," << from.column;
        EXPECT_EQ(caret.GetPosition().offset, 0) << key;
    }
}

// Home and End go on to the row's first or last cell only from the start or the end of the caret's line, in a cell
// whose text wraps too; with Shift they select along the line and stay in the cell.
TEST_F(TableKeysTest, HomeAndEndInACellOfSeveralLines)
{
    InsertTable(1, 3);
    editor.Press(VK_TAB);
    for (int word = 0; word < 40; ++word)
        editor.Type(L"word ");
    CTableCell& middle = Cell(0, 1);
    ASSERT_GE(middle.GetLines().GetCount(), 3);
    CLine* first = middle.GetLines().GetHead();
    CLine* second = first->GetNext();
    const int firstEnd = first->GetCellCount();
    const int secondEnd = second->GetCellCount();
    ASSERT_NE(first->GetLastCell()->code, L'\n');
    const CTextPos rowStart(Cell(0, 0).GetLines().GetHead(), 0);
    const CTextPos rowEnd(Cell(0, 2).GetLines().GetHead(), 0);
    // A selection runs from start to end in the text's order; a caret has both there.
    const struct
    {
        CTextPos from;
        UINT key;
        Modifiers modifiers;
        CTextPos start;
        CTextPos end;
    } moves[] = {
        {{second, 3}, VK_HOME, {}, {second, 0}, {second, 0}},
        {{second, 0}, VK_HOME, {}, rowStart, rowStart},
        {{first, 3}, VK_END, {}, {first, firstEnd}, {first, firstEnd}},
        {{first, firstEnd}, VK_END, {}, rowEnd, rowEnd},
        {{second, 0}, VK_HOME, Modifier::Shift, {second, 0}, {second, 0}},
        {{second, 3}, VK_HOME, Modifier::Shift, {second, 0}, {second, 3}},
        {{second, 3}, VK_END, Modifier::Shift, {second, 3}, {second, secondEnd}},
        {{second, secondEnd}, VK_END, Modifier::Shift, {second, secondEnd}, {second, secondEnd}},
    };
    for (int index = 0; const auto& [from, key, modifiers, start, end] : moves)
    {
        caret.MoveTo(from);
        editor.Press(key, modifiers);
        EXPECT_EQ(caret.GetSelectionStart(), start) << "move " << index;
        EXPECT_EQ(caret.GetPosition(), end) << "move " << index;
        ++index;
    }
}

TEST_F(TableKeysTest, AMoveThatFindsNoCellEndsAOneCellSelection)
{
    editor.GetControl().GetOptions().IsMoveToEmptyCell = true;
    InsertTable(1, 2);
    editor.Type(L"a\tfull");
    tables.SelectOneCell(&Cell(0, 0));
    editor.Press(VK_RIGHT);
    EXPECT_FALSE(tables.IsCellSelectionMode());
    EXPECT_EQ(tables.GetCaretCell(), &Cell(0, 0));
    EXPECT_EQ(caret.GetPosition().offset, 1);
}

TEST_F(TableKeysTest, TypingInCellSelectionModeGoesToTheEndOfTheActiveCell)
{
    InsertTable(1, 2);
    editor.Type(L"\tab");
    tables.SelectOneCell(&Cell(0, 1));
    editor.Press('Z');
    EXPECT_FALSE(tables.IsCellSelectionMode());
    EXPECT_EQ(CellText(0, 1), L"abz\n");
    EXPECT_EQ(tables.GetCaretCell(), &Cell(0, 1));
}

TEST_F(TableKeysTest, TabOverATextSelectionInACellIsIgnored)
{
    InsertTable(1, 2);
    editor.Type(L"abc");
    CLine* line = Cell(0, 0).GetLines().GetHead();
    caret.SelectRange(CTextPos(line, 0), CTextPos(line, 2));
    editor.Press(VK_TAB);
    EXPECT_EQ(CellText(0, 0), L"abc\n");
    EXPECT_EQ(tables.GetCaretCellAnyState(), &Cell(0, 0));
    EXPECT_EQ(caret.GetMode(), CaretMode::Selection);
}

TEST_F(TableKeysTest, TabPassesOverFilledCellsWhenAskedTo)
{
    editor.GetControl().GetOptions().IsMoveToEmptyCell = true;
    InsertTable(2, 2);
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 1)));
    editor.Type(L"full");
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 0)));
    editor.Press(VK_TAB);
    EXPECT_EQ(tables.GetCaretCell(), &Cell(1, 0));
}

TEST_F(TableKeysTest, ShiftTabInTheFirstCellOfTheDocumentGoesInFrontOfTheTable)
{
    InsertTable(2, 2);
    const CTextPos anchor = FindTableFrameAnchor(doc, Table().GetFrame());
    editor.Press(VK_TAB, Modifier::Shift);
    EXPECT_EQ(tables.GetCaretCellAnyState(), nullptr);
    EXPECT_EQ(caret.GetPosition().line, anchor.line);
    EXPECT_EQ(caret.GetPosition().offset, anchor.offset);
}

TEST_F(TableKeysTest, LeftLeavesACellOnlyFromItsStart)
{
    InsertTable(1, 2);
    editor.Type(L"\tabcd");
    CLine* line = Cell(0, 1).GetLines().GetHead();
    caret.MoveTo(CTextPos(line, 3));
    editor.Press(VK_LEFT);
    EXPECT_EQ(tables.GetCaretCell(), &Cell(0, 1));
    EXPECT_EQ(caret.GetPosition().offset, 2);
    caret.MoveTo(CTextPos(line, 0));
    editor.Press(VK_LEFT);
    EXPECT_EQ(tables.GetCaretCell(), &Cell(0, 0));
}

// Vertical text starts at the right and its lines follow one another to the left: Tab enters a vertical cell by
// its last line, Shift+Tab by its first.
TEST_F(TableKeysTest, TabEntersAVerticalCellWhereItsTextBegins)
{
    InsertTable(1, 3);
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 1)));
    editor.Command(ID_FORMAT_VERTICAL_TEXT);
    ASSERT_TRUE(Cell(0, 1).GetFrame().IsVertical());
    editor.Type(L"ab\ncd");
    CLine* first = Cell(0, 1).GetLines().GetHead();
    CLine* last = Cell(0, 1).GetLines().GetTail();
    ASSERT_NE(first, last);

    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 0)));
    editor.Press(VK_TAB);
    EXPECT_EQ(caret.GetPosition(), CTextPos(last, 0));
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 2)));
    editor.Press(VK_TAB, Modifier::Shift);
    EXPECT_EQ(caret.GetPosition(), CTextPos(first, 0));
}

// A cell selected by key far down a long table comes into view with an eighth of the view beyond it.
TEST_F(TableKeysTest, AKeyThatSelectsACellOutOfSightScrollsByAnEighthMore)
{
    InsertTable(60, 2);
    PumpMessages();
    const CRect client = engine.GetClientArea();
    tables.SelectOneCell(&Cell(0, 0));
    const auto bottomOf = [&](const CTableCell& cell) {
        return engine.PageToClientRect(*cell.GetFrame().GetPage(), cell.GetRect()).bottom;
    };
    int row = 0;
    while (row < 59 && bottomOf(Cell(row + 1, 0)) <= client.bottom)
    {
        editor.Press(VK_DOWN);
        ++row;
    }
    ASSERT_LT(row, 59);
    const int bottom = bottomOf(Cell(row + 1, 0));
    const int origin = engine.GetOrigin().y;
    editor.Press(VK_DOWN);
    ASSERT_EQ(Selected(), std::vector<CTableCell*>{&Cell(row + 1, 0)});
    const int scrolled = engine.TwipsToPixelsY(engine.GetOrigin().y - origin);
    const int beyond = client.bottom - (bottom - scrolled);
    EXPECT_GE(beyond, client.Height() / 8 - 1);
    EXPECT_LT(beyond, client.Height() / 8 + 16); // whole steps of the scroll grid
    EXPECT_LT(beyond, client.Height() / 8 + 16);
}

TEST_F(TableKeysTest, TheHitZonesLieInFixedTwipsAroundTheCells)
{
    InsertTable(2, 2);
    const CPage& page = *Cell(0, 0).GetFrame().GetPage();
    const CRect first = Cell(0, 0).GetRect();
    const CRect second = Cell(1, 1).GetRect();
    const int middle = (first.top + first.bottom) / 2;
    const struct
    {
        CPoint point;
        TableHitZone zone;
        CTableCell* cell;
    } cases[] = {
        {{first.left + 100, middle}, TableHitZone::CellStrip, &Cell(0, 0)},
        {{first.right - 20, middle}, TableHitZone::ColumnBorder, &Cell(0, 0)},
        {{first.left + first.Width() / 2, first.bottom - 20}, TableHitZone::RowBorder, &Cell(0, 0)},
        {{first.left + first.Width() / 2, first.top - 20}, TableHitZone::ColumnStrip, &Cell(0, 0)},
        {{first.left - 20, middle}, TableHitZone::RowStrip, &Cell(0, 0)},
        {{first.left + first.Width() / 2, middle}, TableHitZone::Inside, &Cell(0, 0)},
        {{second.left + second.Width() / 2, (second.top + second.bottom) / 2}, TableHitZone::Inside, &Cell(1, 1)},
        {{second.right + 200, second.bottom + 200}, TableHitZone::None, nullptr},
    };
    for (const auto& [point, zone, cell] : cases)
    {
        const TableHit hit = tables.HitTest(page, point);
        EXPECT_EQ(hit.zone, zone) << point.x - first.left << "," << point.y - first.top;
        if (cell)
        {
            EXPECT_EQ(hit.cell, cell) << point.x - first.left << "," << point.y - first.top;
        }
    }
}

TEST_F(TableKeysTest, SelectOneCellTwiceMakesTheArrowsExtendTheSelection)
{
    InsertTable(2, 3);
    editor.Command(ID_TABLE_SELECT_CELL);
    ASSERT_TRUE(tables.IsCellSelectionMode());
    editor.Press(VK_RIGHT);
    EXPECT_EQ(Selected(), std::vector<CTableCell*>{&Cell(0, 1)});

    editor.Command(ID_TABLE_SELECT_CELL);
    EXPECT_TRUE(tables.IsExtendMode());
    editor.Press(VK_RIGHT);
    editor.Press(VK_DOWN);
    EXPECT_EQ(Selected(), (std::vector<CTableCell*>{&Cell(0, 1), &Cell(0, 2), &Cell(1, 1), &Cell(1, 2)}));
}

// Backspace over selected cells clears them as Delete does, whether the mouse or F4 chose them, and leaves the text
// of the cell where the drag ended alone.
TEST_F(TableKeysTest, BackspaceOverSelectedCellsClearsThemAsDeleteDoes)
{
    InsertTable(3, 3);
    editor.Type(L"a1\tb1\tc1\ta2\tb2\tc2\ta3\tb3\tc3");
    const std::vector<CString> typed = Texts();
    ASSERT_EQ(typed.front(), L"a1\n");
    const auto dragOver = [&] {
        PumpMessages();
        Drag(editor.GetViewWindow(), MiddleOf(Cell(1, 1)), MiddleOf(Cell(2, 2)));
        PumpMessages();
    };
    const auto pressF4 = [&] {
        ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(1, 1)));
        editor.Press(VK_F4);
    };
    const struct
    {
        const char* how;
        std::function<void()> select;
        std::vector<int> cleared;
    } selections[] = {{"dragged", dragOver, {4, 5, 7, 8}}, {"by F4", pressF4, {4}}};
    for (const auto& [how, select, cleared] : selections)
    {
        for (const UINT key : {VK_DELETE, VK_BACK})
        {
            select();
            ASSERT_TRUE(tables.IsCellSelectionMode()) << how;
            ASSERT_EQ(Selected().size(), cleared.size()) << how;
            editor.Press(key);
            std::vector<CString> expected = typed;
            for (const int index : cleared)
                expected[index] = L"\n";
            EXPECT_EQ(Texts(), expected) << how << " key " << key;
            editor.Press('Z', Modifier::Ctrl);
            EXPECT_EQ(Texts(), typed) << how << " key " << key;
        }
    }
}
} // namespace
