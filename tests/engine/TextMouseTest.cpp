#include "EngineFixture.h"
#include "control/view/TavoView.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"
#include "tables/TableRow.h"

namespace
{

using PointToTextTest = CEngineTest;

class TextMouseTest : public CHostedEngineTest
{
protected:
    CPoint Mouse(int row, int offset, int shift = 0) const
    {
        return editor.GetView().DocToDevicePoint(PointAt(row, offset) + CSize(shift, 0));
    }

    // What differs from the picture, leaving out a caret.
    bool LooksLike(const CScreenshot& picture)
    {
        caret.Hide();
        return editor.CaptureView().GetDifference(picture).IsRectEmpty();
    }

    CScreenshot CaptureWithoutCaret()
    {
        caret.Hide();
        return editor.CaptureView();
    }

    CWindow view = editor.GetViewWindow();
};

// Text above and below a table of three columns that fills the width of the text.
class TableEdgeMouseTest : public TextMouseTest
{
protected:
    void InsertTable(int rows)
    {
        editor.Type(L"above\n");
        CTableEditor& tables = doc.GetTableEditor();
        NewTableSettings& settings = tables.GetNewTableSettings();
        settings.size = {rows, 3};
        settings.tableId = tables.NewTableId();
        tables.OnInsertTable();
        editor.Press(VK_END, Modifier::Ctrl);
        editor.Type(L"below");
    }

    // The table's middle row, in the middle of a cell.
    CPoint MouseInCell(int column)
    {
        const CFrame* table = GetAnchoredFrame(doc, Line(1).GetCellAt(0));
        const CFrame& cell = table->GetTable()->GetRowAt(1)->GetCellAt(column)->GetFrame();
        return editor.GetView().DocToDevicePoint(
            engine.FrameToClientPoint(cell, {cell.GetWidth() / 2, cell.GetHeight() / 2}));
    }
};

} // namespace

TEST_F(PointToTextTest, APointGivesTheNearestPlaceBeforeTheParagraphEnd)
{
    Put(L"가나다\n라");
    CFrame& frame = *Line(0).GetFrame();
    EXPECT_EQ(engine.PositionFromPoint(frame, PointAt(0, 1) + CSize(5, 0)), At(0, 1));
    EXPECT_EQ(engine.PositionFromPoint(frame, PointAt(0, 1) + CSize(9, 0)), At(0, 2));
    EXPECT_EQ(engine.PositionFromPoint(frame, PointAt(0, 3) + CSize(200, 0)), At(0, 3));
    EXPECT_EQ(engine.PositionFromPoint(frame, PointAt(0, 0) + CSize(0, 300)), At(1, 0));
}

TEST_F(TextMouseTest, ADoubleClickInvertsAWordAndAClickRestoresIt)
{
    editor.Type(L"alpha beta gamma");
    const CScreenshot plain = CaptureWithoutCaret();
    DoubleClick(view, Mouse(0, 8));
    EXPECT_EQ(caret.GetSelectedText(), L"beta");
    const CRect inverted = editor.CaptureView().GetDifference(plain);
    EXPECT_EQ(inverted.left, Mouse(0, 6).x);
    EXPECT_EQ(inverted.right, Mouse(0, 10).x);

    Click(view, Mouse(0, 2));
    EXPECT_EQ(Marked(), L"al|pha beta gamma\n");
    EXPECT_TRUE(LooksLike(plain));
}

TEST_F(TextMouseTest, DragsSelectAndLeaveNothingBehind)
{
    editor.Type(L"가나다라\n마바사아\n자차카타");
    const CScreenshot plain = CaptureWithoutCaret();
    const auto drag = [&](CPoint from, CPoint over, CPoint to, Modifiers modifiers = {}) {
        CMouseScript(view, modifiers).Press(from).MoveTo(over).MoveTo(to).Release().Run();
        const CString selected = caret.GetSelectedText();
        engine.DeactivateCaret();
        EXPECT_TRUE(LooksLike(plain));
        return selected;
    };

    EXPECT_EQ(drag(Mouse(1, 2), Mouse(2, 3), Mouse(0, 1)), L"나다라\r\n마바");
    EXPECT_EQ(drag(Mouse(0, 3), Mouse(2, 4), Mouse(1, 1), Modifier::Alt), L"나다\r\n바사\r\n");
    EXPECT_EQ(drag(Mouse(1, 0, -20), Mouse(2, 0, -20), Mouse(0, 0, -20)), L"가나다라\r\n마바사아\r\n");
}

TEST_F(TextMouseTest, ShiftClicksExtendFromTheAnchorAndCtrlSelectsAll)
{
    editor.Type(L"가나다라마");
    Click(view, Mouse(0, 3));
    Click(view, Mouse(0, 1), Modifier::Shift);
    EXPECT_EQ(caret.GetSelectedText(), L"나다");
    Click(view, Mouse(0, 5, 3), Modifier::Shift);
    EXPECT_EQ(caret.GetSelectedText(), L"라마");
    Click(view, Mouse(0, 1), Modifier::Ctrl);
    EXPECT_EQ(caret.GetSelectedText(), L"가나다라마");
}

TEST_F(TextMouseTest, TheSelectionBarSelectsALineAndTwiceItsParagraph)
{
    Put(L"one\vtwo\nthree");
    Click(view, Mouse(1, 0, -20));
    EXPECT_EQ(caret.GetSelectedText(), L"two\r\n");
    DoubleClick(view, Mouse(0, 0, -20));
    EXPECT_EQ(caret.GetSelectedText(), L"one\r\ntwo\r\n");
}

TEST_F(TextMouseTest, AThirdClickSoonAfterADoubleClickSelectsTheParagraph)
{
    Put(L"one\ntwo three\vfour\nfive");
    const auto clicks = [&](CPoint first, CPoint third, DWORD pause = 0) {
        engine.DeactivateCaret();
        CMouseScript(view)
            .Press(first)
            .Release()
            .PressAgain()
            .Release()
            .Then([pause] { Sleep(pause); })
            .Press(third)
            .Release()
            .Run();
        return caret.IsSelection() ? caret.GetSelectedText() : Marked();
    };

    EXPECT_EQ(clicks(Mouse(1, 5), Mouse(1, 5)), L"two three\r\nfour\r\n");
    EXPECT_EQ(clicks(Mouse(2, 1), Mouse(2, 1, 1)), L"two three\r\nfour\r\n");
    // In the selection bar, where two clicks took the paragraph already, the third keeps it.
    EXPECT_EQ(clicks(Mouse(2, 0, -20), Mouse(2, 0, -20)), L"two three\r\nfour\r\n");
    // The flow's last paragraph end stays out, as with a double click in the margin.
    EXPECT_EQ(clicks(Mouse(3, 1), Mouse(3, 1)), L"five");
    // Far from the first two, or late, the third is a click of its own.
    EXPECT_EQ(clicks(Mouse(1, 1), Mouse(3, 2)), L"one\ntwo three\vfour\nfi|ve\n");
    EXPECT_EQ(clicks(Mouse(1, 5), Mouse(1, 5), GetDoubleClickTime() + 100), L"one\ntwo t|hree\vfour\nfive\n");
}

TEST_F(TextMouseTest, ADragIntoAFieldTakesAllOfIt)
{
    editor.Type(L"see www.a.org now");
    Drag(view, Mouse(0, 1), Mouse(0, 8));
    EXPECT_EQ(caret.GetSelectedText(), L"ee www.a.org");
}

TEST_F(TextMouseTest, TheDropMarkerShowsWhileTheSelectionIsDragged)
{
    // Clear of the window's edge, where a drag scrolls.
    editor.Type(L"\nalpha beta gamma");
    Select(At(1, 6), At(1, 10));
    const CScreenshot selected = editor.CaptureView();
    CRect marker;
    CMouseScript(view)
        .Press(Mouse(1, 8))
        .MoveTo(Mouse(1, 2))
        .MoveTo(Mouse(1, 16))
        .Then([&] { marker = editor.CaptureView().GetDifference(selected); })
        .Release()
        .Run();
    EXPECT_NEAR(marker.left, Mouse(1, 16).x, 2);
    EXPECT_EQ(marker.Width(), 3);
    EXPECT_FALSE(g_bDropMarkerShown);
}

TEST_F(TextMouseTest, AWordDraggedToTheLeftGoesBackWithUndo)
{
    editor.Type(L"\nalpha beta gamma");
    Select(At(1, 11), At(1, 16));
    CMouseScript(view).Press(Mouse(1, 13)).MoveTo(Mouse(1, 8)).MoveTo(Mouse(1, 6)).Release().Run();
    ASSERT_EQ(Text(), L"\nalpha gammabeta \n");
    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(Text(), L"\nalpha beta gamma\n");
}

TEST_F(TextMouseTest, ADraggedSelectionScrollsNearTheWindowsEdgeButNotBeyondIt)
{
    editor.Type(L"\nalpha beta gamma");
    PutParagraphs(200);
    editor.Press(VK_HOME, Modifier::Ctrl);
    Select(At(1, 6), At(1, 10));
    const CRect client = editor.GetView().GetClientRect();
    const CPoint nearBottom(client.CenterPoint().x, client.bottom - 4);
    const CPoint belowWindow(client.CenterPoint().x, client.bottom + 40);
    int top = 0;
    int scrolledNearEdge = 0;
    int scrolledBeyond = 0;
    CMouseScript(view)
        .Press(Mouse(1, 8))
        .MoveTo(Mouse(1, 2))
        .Then([&] { top = engine.GetOrigin().y; })
        .MoveTo(nearBottom)
        .Then([&] { scrolledNearEdge = engine.GetOrigin().y - top; })
        .MoveTo(belowWindow)
        .MoveTo(belowWindow + CSize(0, 10))
        .Then([&] { scrolledBeyond = engine.GetOrigin().y - top - scrolledNearEdge; })
        .Release()
        .Run();
    EXPECT_GT(scrolledNearEdge, 0);
    EXPECT_EQ(scrolledBeyond, 0);
}

TEST_F(TextMouseTest, AClickOnTheSelectionWithoutMovingLeavesACaretThere)
{
    editor.Type(L"alpha beta gamma");
    Select(At(0, 6), At(0, 10));
    Click(view, Mouse(0, 8));
    EXPECT_EQ(Marked(), L"alpha be|ta gamma\n");
    EXPECT_FALSE(g_bDropMarkerShown);
}

TEST_F(TextMouseTest, ADoubleClickOnANoteReferenceGoesToItsText)
{
    editor.Type(L"abcd");
    Place(0, 2);
    ASSERT_NE(engine.InsertFootnote(), 0);
    editor.Type(L"note");
    ASSERT_TRUE(engine.GoToNoteFromCaret());
    ASSERT_EQ(caret.GetPosition(), At(0, 2));

    // The reference is the cell after the caret.
    DoubleClick(view, Mouse(0, 2, 2));
    EXPECT_TRUE(engine.IsCaretInNoteText());
    EXPECT_EQ(caret.GetLine()->GetNoteNumber(), 1);
}

TEST_F(TextMouseTest, PageKeysWithoutACaretScrollByHalfTheWindowUpToTheEnds)
{
    PutParagraphs(120);
    editor.Press(VK_HOME, Modifier::Ctrl);
    engine.DeactivateCaret();
    for (int count = 0; count < 5; ++count)
        editor.Press(VK_PRIOR);
    const int top = engine.GetOrigin().y;
    EXPECT_EQ(editor.GetView().GetScrollPos(SB_VERT), 0);
    editor.Press(VK_PRIOR);
    EXPECT_EQ(engine.GetOrigin().y, top);

    const int half = editor.GetView().GetClientRect().Height() / 2;
    editor.Press(VK_NEXT);
    EXPECT_NEAR(engine.GetOrigin().y - top, engine.PixelsToTwipsY(half), engine.PixelsToTwipsY(8));
    for (int count = 0; count < 200; ++count)
        editor.Press(VK_NEXT);
    const int bottom = engine.GetOrigin().y;
    EXPECT_GT(bottom, top);
    editor.Press(VK_NEXT);
    EXPECT_EQ(engine.GetOrigin().y, bottom);
    EXPECT_FALSE(caret.IsActive());
}

TEST_F(TableEdgeMouseTest, ADragAcrossATablesEdgeSelectsTheWholeTableWhicheverWayItGoes)
{
    InsertTable(3);
    const CString whole = Text();
    ASSERT_EQ(whole, L"above\n#\nbelow\n");
    const struct
    {
        const char* what;
        CPoint from;
        CPoint to;
        const wchar_t* deleted; // what Delete leaves of the text
    } drags[] = {
        {"from the text above into the table's left half", Mouse(0, 2), MouseInCell(0), L"ab\nbelow\n"},
        {"from the text above into the table's right half", Mouse(0, 2), MouseInCell(2), L"ab\nbelow\n"},
        {"from the text below into the table's left half", Mouse(2, 3), MouseInCell(0), L"above\now\n"},
        {"from the text below into the table's right half", Mouse(2, 3), MouseInCell(2), L"above\now\n"},
        {"from the table's left half to the text below", MouseInCell(0), Mouse(2, 3), L"above\now\n"},
        {"from the table's right half to the text below", MouseInCell(2), Mouse(2, 3), L"above\now\n"},
        {"from the table's left half to the text above", MouseInCell(0), Mouse(0, 2), L"ab\nbelow\n"},
        {"from the table's right half to the text above", MouseInCell(2), Mouse(0, 2), L"ab\nbelow\n"},
    };
    for (const auto& [what, from, to, deleted] : drags)
    {
        CMouseScript(view).Press(from).MoveTo(from + CSize(4, 0)).MoveTo(to).Release().Run();
        const CTextPos start = caret.GetSelectionStart();
        const CTextPos end = caret.GetPosition();
        ASSERT_TRUE(caret.IsSelection()) << what;
        EXPECT_TRUE(IsPositionInOrder(start.line, start.offset, &Line(1), 0)) << what;
        EXPECT_TRUE(IsPositionInOrder(&Line(1), 1, end.line, end.offset)) << what;

        editor.Press(VK_DELETE);
        EXPECT_EQ(Text(), CString(deleted)) << what;
        editor.Press('Z', Modifier::Ctrl);
        ASSERT_EQ(Text(), whole) << what;
        ASSERT_NE(GetAnchoredFrame(doc, Line(1).GetCellAt(0)), nullptr) << what;
        engine.DeactivateCaret();
    }
}

TEST_F(TableEdgeMouseTest, ADragIntoATableThatRunsOverPagesSelectsAllItsParts)
{
    InsertTable(60);
    const CString whole = Text();
    ASSERT_EQ(whole, L"above\n##\nbelow\n"); // the anchors of the table's two parts
    editor.Press(VK_HOME, Modifier::Ctrl);
    CMouseScript(view).Press(Mouse(0, 2)).MoveTo(Mouse(0, 3)).MoveTo(MouseInCell(1)).Release().Run();
    EXPECT_EQ(caret.GetSelectionStart(), At(0, 2));
    EXPECT_EQ(caret.GetPosition(), At(2, 1));

    editor.Press(VK_DELETE);
    EXPECT_EQ(Text(), L"ab\nbelow\n");
    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(Text(), whole);
}
