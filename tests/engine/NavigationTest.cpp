#include "layout/flow/Navigation.h"
#include "EngineFixture.h"
#include "engine/EditState.h"
#include "framework/core/ScopeGuard.h"
#include "layout/measure/LineGeometry.h"
#include "model/frame/FrameList.h"
#include "tables/TableEditor.h"

using NavigationTest = CEngineTest;
using HostedNavigationTest = CHostedEngineTest;

TEST_F(NavigationTest, KeysMoveTheCaret)
{
    struct Move
    {
        int row;
        int offset;
        UINT key;
        Modifiers modifiers;
        const wchar_t* result;
    };
    const Move moves[] = {
        {0, 0, VK_LEFT, {}, L"|one two\nx, y\n"},
        {0, 7, VK_RIGHT, {}, L"one two\n|x, y\n"},
        {1, 0, VK_LEFT, {}, L"one two|\nx, y\n"},
        {1, 4, VK_RIGHT, {}, L"one two\nx, y|\n"},
        {0, 2, VK_END, {}, L"one two|\nx, y\n"},
        {1, 2, VK_HOME, {}, L"one two\n|x, y\n"},
        {0, 2, VK_UP, {}, L"|one two\nx, y\n"},
        {1, 1, VK_DOWN, {}, L"one two\nx, y|\n"},
        {0, 1, VK_RIGHT, Modifier::Ctrl, L"one |two\nx, y\n"},
        {0, 3, VK_RIGHT, Modifier::Ctrl, L"one |two\nx, y\n"},
        {0, 4, VK_RIGHT, Modifier::Ctrl, L"one two|\nx, y\n"},
        {0, 7, VK_RIGHT, Modifier::Ctrl, L"one two\n|x, y\n"},
        {1, 3, VK_LEFT, Modifier::Ctrl, L"one two\n|x, y\n"},
        {1, 0, VK_LEFT, Modifier::Ctrl, L"one |two\nx, y\n"},
        {1, 0, VK_UP, Modifier::Ctrl, L"|one two\nx, y\n"},
        {0, 2, VK_DOWN, Modifier::Ctrl, L"one two\n|x, y\n"},
        {1, 1, VK_DOWN, Modifier::Ctrl, L"one two\nx, y|\n"},
        {0, 2, VK_END, Modifier::Ctrl, L"one two\nx, y|\n"},
    };
    Put(L"one two\nx, y");
    for (const Move& move : moves)
    {
        Place(move.row, move.offset);
        Press(move.key, move.modifiers);
        EXPECT_EQ(Marked(), move.result) << "key " << move.key << " from " << move.row << "," << move.offset;
    }
}

TEST_F(HostedNavigationTest, CtrlLeftStopsAtTheLineStartBeforeALeadingBlank)
{
    Put(L" ab cd");
    Place(0, 6);
    editor.Press(VK_LEFT, Modifier::Ctrl);
    EXPECT_EQ(caret.GetPosition(), At(0, 4));
    editor.Press(VK_LEFT, Modifier::Ctrl);
    EXPECT_EQ(caret.GetPosition(), At(0, 0));
}

TEST_F(NavigationTest, UpAndDownKeepTheColumnThroughAShortLine)
{
    Put(L"가나다라\n마\n바사아자");
    Place(0, 3);
    Press(VK_DOWN);
    EXPECT_EQ(caret.GetPosition(), At(1, 1));
    Press(VK_DOWN);
    EXPECT_EQ(caret.GetPosition(), At(2, 3));

    Press(VK_UP);
    Press(VK_LEFT);
    Press(VK_UP);
    EXPECT_EQ(caret.GetPosition(), At(0, 0));
}

// Insert answers the new overwrite state, Delete whether it deleted; a move answers the mode it leaves.
TEST_F(NavigationTest, APlainKeyAnswersTheOverwriteStateOrTheMode)
{
    Put(L"one two");
    const CScopedValue overwrite(g_bOverwrite, false);
    EXPECT_EQ(caret.OnNavKey(VK_INSERT), 1);
    EXPECT_EQ(caret.OnNavKey(VK_INSERT), 0);
    Select(At(0, 0), At(0, 3));
    EXPECT_EQ(caret.OnNavKey(VK_RIGHT), static_cast<int>(CaretMode::Caret));
    EXPECT_EQ(Marked(), L"one| two\n");

    // Delete answers whether it deleted: not at the end of the text, nor in a locked document.
    EXPECT_EQ(caret.OnNavKey(VK_DELETE), 1);
    EXPECT_EQ(Marked(), L"one|two\n");
    doc.SetFlag(DF_EDIT_LOCKED);
    EXPECT_EQ(caret.OnNavKey(VK_DELETE), 0);
    doc.SetFlag(DF_EDIT_LOCKED, false);
    Place(0, 6);
    EXPECT_EQ(caret.OnNavKey(VK_DELETE), 0);
    EXPECT_EQ(Text(), L"onetwo\n");
}

TEST_F(NavigationTest, ShiftMovesOneEndWhileTheOtherStays)
{
    Put(L"one two\nthree");
    Place(0, 4);
    Press(VK_END, Modifier::Shift);
    EXPECT_EQ(caret.GetSelectedText(), L"two");
    Press(VK_HOME, Modifier::Shift);
    EXPECT_EQ(caret.GetSelectedText(), L"one ");
    Press(VK_RIGHT, Modifier::Shift);
    EXPECT_EQ(caret.GetSelectedText(), L"ne ");
    Press(VK_END, Modifier::Shift | Modifier::Ctrl);
    EXPECT_EQ(caret.GetSelectedText(), L"two\r\nthree");

    Press(VK_LEFT);
    EXPECT_EQ(Marked(), L"one |two\nthree\n");
}

// Lines count from 1, offsets in the line from 0; a move that leaves the caret where it was is not reported.
TEST_F(HostedNavigationTest, TheHostHearsWhereEachKeyClickOrMemberLeavesTheCaret)
{
    Put(L"abcdef\nsecond");
    Place(0, 5);
    editor.TakeEvents();
    editor.Press(VK_LEFT);
    editor.Press(VK_HOME);
    editor.Press(VK_HOME);
    editor.Type(L"xy");
    editor.Press(VK_RETURN);
    editor.Press(VK_BACK);
    Click(editor.GetViewWindow(), PointAt(1, 3));
    editor.Call(L"MoveCaret", true);
    EXPECT_EQ(editor.TakeEvents(L"OnCaretPositionChange"),
              (std::vector<CString>{L"OnCaretPositionChange(1, 4)", L"OnCaretPositionChange(1, 0)",
                                    L"OnCaretPositionChange(1, 1)", L"OnCaretPositionChange(1, 2)",
                                    L"OnCaretPositionChange(2, 0)", L"OnCaretPositionChange(1, 2)",
                                    L"OnCaretPositionChange(2, 3)", L"OnCaretPositionChange(1, 0)"}));
}

TEST_F(HostedNavigationTest, TheViewFollowsTheCaretNearAndFar)
{
    PutParagraphs(300);
    const auto caretShows = [&] { return engine.GetClientArea().Contains(caret.GetCaretRect()); };
    editor.Press(VK_HOME, Modifier::Ctrl);
    EXPECT_TRUE(caretShows());

    const CPoint top = engine.GetOrigin();
    editor.Press(VK_DOWN);
    EXPECT_EQ(engine.GetOrigin(), top);
    for (int count = 0; count < 60; ++count)
    {
        editor.Press(VK_DOWN);
        ASSERT_TRUE(caretShows()) << count;
    }

    editor.Press(VK_END, Modifier::Ctrl);
    EXPECT_TRUE(caretShows());
    EXPECT_EQ(engine.GetLastVisiblePage(), engine.GetPagePosCount());
}

TEST_F(HostedNavigationTest, PageKeysEndAtTheEndsOfTheText)
{
    PutParagraphs(60);
    editor.Press(VK_HOME, Modifier::Ctrl);
    const int top = engine.GetOrigin().y;
    editor.Press(VK_NEXT);
    EXPECT_NEAR(engine.GetOrigin().y - top, engine.GetClientSizeInTwips().cy / 2, engine.PixelsToTwipsY(8));

    for (int count = 0; count < 20; ++count)
        editor.Press(VK_NEXT);
    EXPECT_EQ(caret.GetPosition(), At(60, 0));
    for (int count = 0; count < 20; ++count)
        editor.Press(VK_PRIOR);
    EXPECT_EQ(caret.GetPosition(), At(0, 0));
}

TEST_F(NavigationTest, ArrowsGoThroughATableInTheText)
{
    InsertTableFromGrid(doc, {1, 2});
    const CTable& table = *doc.GetFloatingFrames().GetHead()->GetTable();
    const CTextPos anchor = FindTableFrameAnchor(doc, table.GetFrame());
    Select(anchor, anchor);

    Press(VK_RIGHT);
    EXPECT_EQ(caret.GetFrame(), &table.GetFirstCell()->GetFrame());
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    EXPECT_EQ(caret.GetPosition(), CTextPos(anchor.line, anchor.offset + 1));
    EXPECT_EQ(doc.GetTableEditor().GetCurrentTable(), nullptr);
    Press(VK_LEFT);
    EXPECT_EQ(caret.GetFrame(), &table.GetLastCell()->GetFrame());
}

TEST_F(NavigationTest, LineNumbersSelectInEitherOrderAndNeverTheLastParagraphEnd)
{
    Put(L"one\ntwo");
    ASSERT_TRUE(engine.SelectByLineNumbers(9, 99, 0, 1));
    EXPECT_EQ(caret.GetSelectedText(), L"ne\r\ntwo");
    EXPECT_TRUE(g_bSelectionReversed);

    ASSERT_TRUE(engine.SelectByLineNumbers(0, 99, 0, 99));
    EXPECT_EQ(Marked(), L"one|\ntwo\n");
}

// The line that anchors a table lies under the table, where the caret cannot be seen.
TEST_F(NavigationTest, UpAndDownOverATablesLineGoIntoTheCellUnderTheCaret)
{
    const std::wstring_view wide = L"A line long enough to reach the table's second column";
    Put(CString(wide) + L"\n");
    InsertTableFromGrid(doc, {2, 2});
    Place(2, 0);
    Put(wide);
    const CTable& table = *doc.GetFloatingFrames().GetHead()->GetTable();
    const auto cell = [&](int row, int column) { return &table.GetRowAt(row)->GetCellAt(column)->GetFrame(); };
    const int last = static_cast<int>(wide.size());
    const struct
    {
        int row, offset;
        UINT key;
        int cellRow, cellColumn;
    } moves[] = {
        {0, 0, VK_DOWN, 0, 0},
        {0, last, VK_DOWN, 0, 1},
        {2, 0, VK_UP, 1, 0},
        {2, last, VK_UP, 1, 1},
    };
    for (const auto& [row, offset, key, cellRow, cellColumn] : moves)
    {
        g_nStickyX.reset();
        Place(row, offset);
        Press(key);
        EXPECT_EQ(caret.GetFrame(), cell(cellRow, cellColumn)) << key << " from " << row << "," << offset;
    }

    // Within the table the caret keeps to its column, and leaves the table under it.
    g_nStickyX.reset();
    Place(0, last);
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(caret.GetFrame(), cell(1, 1));
    Press(VK_DOWN);
    EXPECT_EQ(caret.GetPosition().line, &Line(2));
}

// Leaving a table up or down is a step of the same run of Up or Down: the next step goes on in the column started from.
TEST_F(NavigationTest, UpAndDownOutOfATableKeepTheColumnThroughAShortLine)
{
    const std::wstring_view wide = L"A line long enough to reach past the table's second column";
    Put(CString(wide) + L"\nab\n");
    InsertTableFromGrid(doc, {2, 2});
    Place(3, 0);
    Put(CString(L"ab\n") + CString(wide));
    const CTable& table = *doc.GetFloatingFrames().GetHead()->GetTable();
    const auto absoluteX = [&](const CTextPos& at) {
        return GetCharXInLine(doc, *at.line, at.offset) + at.line->GetFrame()->GetRect().left;
    };
    const struct
    {
        int cellRow;
        UINT key;
        int shortRow, wideRow;
    } runs[] = {{0, VK_UP, 1, 0}, {1, VK_DOWN, 3, 4}};
    for (const auto& [cellRow, key, shortRow, wideRow] : runs)
    {
        CFrame& cell = table.GetRowAt(cellRow)->GetCellAt(1)->GetFrame();
        caret.MoveTo(CTextPos(cell.GetFirstLine(), 0));
        Type(L"xyz");
        g_nStickyX.reset();
        const int startX = absoluteX(caret.GetPosition());
        Press(key);
        EXPECT_EQ(caret.GetPosition(), At(shortRow, 2)) << key;
        Press(key);
        CLine& line = Line(wideRow);
        const CTextPos column(&line, caret.OffsetFromX(&line, startX - line.GetFrame()->GetRect().left));
        ASSERT_GT(column.offset, 2);
        EXPECT_EQ(caret.GetPosition(), column) << key;
        EXPECT_NEAR(absoluteX(caret.GetPosition()), startX, 300) << key;
    }
}

// Two tables one right below the other, as an import or a table inserted after a table makes them.
TEST_F(NavigationTest, UpAndDownGoFromATableIntoTheTableRightBelowOrAboveIt)
{
    Put(L"Top\n");
    InsertTableFromGrid(doc, {2, 2});
    const CTable& upper = *caret.GetFrame()->GetTableCell()->GetTable();
    Place(2, 0);
    InsertTableFromGrid(doc, {2, 2});
    const CTable& lower = *caret.GetFrame()->GetTableCell()->GetTable();
    ASSERT_NE(&upper, &lower);
    const auto cell = [](const CTable& table, int row, int column) {
        return &table.GetRowAt(row)->GetCellAt(column)->GetFrame();
    };

    for (const int column : {0, 1})
    {
        g_nStickyX.reset();
        caret.MoveTo(CTextPos(cell(upper, 1, column)->GetFirstLine(), 0));
        Press(VK_DOWN);
        EXPECT_EQ(caret.GetFrame(), cell(lower, 0, column)) << "down from column " << column;
        Press(VK_UP);
        EXPECT_EQ(caret.GetFrame(), cell(upper, 1, column)) << "back up in column " << column;
    }
}

// A table that opens the text with a second one right below it: no line stands above, below or between them.
TEST_F(NavigationTest, ArrowsAtTheOuterEdgesOfStackedTablesThatOpenTheText)
{
    InsertTableFromGrid(doc, {2, 2});
    const CTable& upper = *caret.GetFrame()->GetTableCell()->GetTable();
    Type(L"ab");
    Place(1, 0);
    InsertTableFromGrid(doc, {2, 2});
    const CTable& lower = *caret.GetFrame()->GetTableCell()->GetTable();
    ASSERT_EQ(&Line(1), FindTableFrameAnchor(doc, lower.GetFrame()).line);
    const auto line = [](const CTable& table, int row, int column) {
        return table.GetRowAt(row)->GetCellAt(column)->GetFrame().GetFirstLine();
    };
    CLine* upperFirst = line(upper, 0, 0);
    CLine* upperLast = line(upper, 1, 1);
    CLine* lowerFirst = line(lower, 0, 0);
    caret.MoveTo(CTextPos(upperLast, 0));
    Type(L"cd");
    const struct
    {
        CTextPos from;
        UINT key;
        CTextPos to;
    } moves[] = {
        // Left goes on into the table above, at the end of its last cell, as it does from behind that table.
        {{lowerFirst, 0}, VK_LEFT, {upperLast, 2}},
        // Up finds nothing above and keeps to the cell's line, as Up on the first line of the text does.
        {{upperFirst, 2}, VK_UP, {upperFirst, 0}},
        {{upperFirst, 0}, VK_UP, {upperFirst, 0}},
        {{line(upper, 0, 1), 0}, VK_UP, {line(upper, 0, 1), 0}},
        // Left there still goes in front of the table, and Right from the last cell behind it.
        {{upperFirst, 0}, VK_LEFT, {&Line(0), 0}},
        {{upperLast, 2}, VK_RIGHT, {&Line(0), 1}},
    };
    for (int index = 0; const auto& [from, key, to] : moves)
    {
        g_nStickyX.reset();
        caret.MoveTo(from);
        Press(key);
        EXPECT_EQ(caret.GetPosition(), to) << "move " << index++;
    }
}

// Up from the top row of a table that opens a cell keeps to the row's line, as it does for a table that opens the
// text: the place in front of the table is under it.
TEST_F(NavigationTest, UpFromATableThatOpensACellKeepsToItsTopRow)
{
    InsertTableFromGrid(doc, {2, 2});
    CFrame* outerCell = caret.GetFrame();
    ASSERT_TRUE(outerCell && outerCell->GetTableCell());
    InsertTableFromGrid(doc, {2, 2});
    const CTableCell* nested = caret.GetFrame()->GetTableCell();
    ASSERT_TRUE(nested && caret.GetFrame() != outerCell);
    ASSERT_EQ(FindTableFrameAnchor(doc, nested->GetTable()->GetFrame()).line->GetFrame(), outerCell);
    Type(L"ab");
    CLine* top = caret.GetPosition().line;
    for (const int offset : {2, 0})
    {
        g_nStickyX.reset();
        caret.MoveTo(CTextPos(top, offset));
        Press(VK_UP);
        EXPECT_EQ(caret.GetPosition(), CTextPos(top, 0)) << offset;
    }
}

// Only a table ending the line above is entered from the table below it: Left stops behind a text box there.
TEST_F(NavigationTest, LeftFromATableBelowALineEndingWithATextBoxStopsBehindTheBox)
{
    Put(L"Top\n");
    InsertTableFromGrid(doc, {2, 2});
    const CTable& table = *caret.GetFrame()->GetTableCell()->GetTable();
    CLine& above = Line(0);
    ASSERT_EQ(PrevNonEmptyLine(*FindTableFrameAnchor(doc, table.GetFrame()).line), &above);
    CFrame* box = engine.InsertTextBoxAt(above, 3, 1500, 600, FramePlacement::Inline, {0, 0});
    ASSERT_TRUE(box && box->GetFirstLine());
    caret.MoveTo(CTextPos(box->GetFirstLine(), 0));
    Type(L"in");
    ASSERT_EQ(box->GetAnchorLine(), &above);
    ASSERT_EQ(box->GetAnchorIndex(), above.GetCellCount() - 2);

    g_nStickyX.reset();
    caret.MoveTo(CTextPos(table.GetFirstCell()->GetFrame().GetFirstLine(), 0));
    Press(VK_LEFT);
    EXPECT_EQ(caret.GetPosition(), CTextPos(&above, above.GetCellCount() - 1));
}
