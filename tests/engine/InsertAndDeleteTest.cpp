#include "EngineFixture.h"
#include "framework/core/CodePage.h"
#include "model/field/FieldList.h"
#include "tables/TableFrames.h"

using InsertionTest = CEngineTest;
using DeletionTest = CEngineTest;

TEST_F(InsertionTest, BothPathsDropCarriageReturnsAndLeaveTheCaretBehindTheText)
{
    for (const bool recordUndo : {false, true})
    {
        caret.SelectFlow();
        Type(L"<>");
        Place(0, 1);
        engine.InsertText(L"a\r\nb", {.recordUndo = recordUndo});
        EXPECT_EQ(Marked(), L"<a\nb|>\n");
    }
}

TEST_F(InsertionTest, LongTextReplacesTheSelectionAndIsUndone)
{
    Put(L"keep this end");
    Select(At(0, 5), At(0, 9));
    const CString text = CString(L'x', 250) + L"\ny";
    engine.InsertText(text, {.recordUndo = true});
    EXPECT_EQ(Marked(), L"keep " + text + L"| end\n");

    ASSERT_TRUE(Undo() && Undo());
    EXPECT_EQ(Text(), L"keep this end\n");
}

TEST_F(InsertionTest, OnlyTheQuickPathKeepsTheHistoryWithoutRecording)
{
    Type(L"a");
    Put(CString(L'x', 1999));
    EXPECT_TRUE(doc.GetUndoManager().CanUndo());
    Put(CString(L'x', 2000));
    EXPECT_FALSE(doc.GetUndoManager().CanUndo());
}

TEST_F(InsertionTest, BytesAreConvertedFromTheSystemCodePageOnBothPaths)
{
    const std::string bytes = EncodeText(L"€", CP_ACP);
    engine.InsertTextA(bytes);
    engine.InsertTextA(bytes, {.recordUndo = true});
    EXPECT_EQ(Marked(), L"€€|\n");
}

TEST_F(InsertionTest, WithoutACaretTheTextGoesWhereItLastWas)
{
    Put(L"ab");
    Place(0, 1);
    engine.ClearSelection();
    engine.SetToolMode(ToolMode::SelectObjects);
    Put(L"x");
    EXPECT_EQ(Marked(), L"ax|b\n");
    EXPECT_TRUE(engine.IsTextMode());
}

TEST_F(DeletionTest, StopsAtBothEndsOfTheText)
{
    Put(L"ab\ncd");
    Place(0, 1);
    engine.DeleteForward(9);
    EXPECT_EQ(Marked(), L"a|\n");
    Press(VK_BACK);
    Press(VK_BACK);
    EXPECT_EQ(Marked(), L"|\n");
}

TEST_F(DeletionTest, BackspaceAtTheTopOfAPageJoinsTheParagraphAbove)
{
    Put(L"one");
    caret.InsertPageBreak();
    Type(L"two");
    Press(VK_HOME);
    Press(VK_BACK);
    EXPECT_EQ(Marked(), L"one|two\n");
    EXPECT_EQ(engine.GetPagePosCount(), 1);
}

TEST_F(DeletionTest, AJoinedParagraphKeepsTheFirstFormatUnlessTheFirstWasEmpty)
{
    Put(L"\nfirst\nsecond");
    Place(1, 0);
    engine.SetParagraphAlign(ParaAlign::Center);
    Place(0, 0);
    Press(VK_DELETE);
    Press(VK_END);
    Press(VK_DELETE);
    EXPECT_EQ(Marked(), L"first|second\n");
    EXPECT_EQ(ParagraphAt(0).alignment, ParaAlign::Center);
}

TEST_F(DeletionTest, ATableIsNeverJoinedWithTheTextAroundIt)
{
    Put(L"\nHello\n");
    InsertTableFromGrid(doc, {2, 2});
    Place(3, 0);
    Put(L"After");
    const CString start = Text();
    ASSERT_EQ(start, L"\nHello\n#\nAfter\n");

    Place(1, 5);
    Press(VK_DELETE);
    Place(3, 0);
    Press(VK_BACK);
    EXPECT_EQ(Text(), start);

    // A selection takes the text and leaves the paragraph ends between it and the table.
    Select(At(1, 3), At(2, 0));
    Press(VK_DELETE);
    EXPECT_EQ(Marked(), L"\nHel|\n#\nAfter\n");
    Select(At(2, 1), At(3, 2));
    Press(VK_DELETE);
    EXPECT_EQ(Text(), L"\nHel\n#\nter\n");

    // An empty paragraph next to the table still goes.
    Place(0, 0);
    Press(VK_DELETE);
    EXPECT_EQ(Text(), L"Hel\n#\nter\n");
    Select(At(0, 0), At(1, 0));
    Press(VK_DELETE);
    EXPECT_EQ(Text(), L"#\nter\n");
}

TEST_F(DeletionTest, AKeySelectsAFieldFirstAndCodeDeletesItAtOnce)
{
    Type(L"www.a.org www.b.org ");
    Press(VK_BACK);
    Press(VK_BACK);
    EXPECT_EQ(caret.GetSelectedText(), L"www.b.org");
    Press(VK_BACK);
    EXPECT_EQ(Marked(), L"[www.a.org] |\n");

    Place(0, 0);
    EXPECT_TRUE(caret.DeleteChar(DeleteDirection::Forward));
    EXPECT_EQ(Marked(), L"| \n");
}

TEST_F(DeletionTest, ASelectionThatCutsAFieldIsRefused)
{
    Type(L"www.a.org x");
    Select(At(0, 4), At(0, 13));
    Press(VK_DELETE);
    Type(L"y");
    EXPECT_EQ(Marked(), L"[www.a.org] x\n");
}

TEST_F(DeletionTest, ABlockLosesItsColumnsOnlyAndIsOneUndoStep)
{
    Put(L"가나다라\n마\n바사아자");
    Select(At(0, 1), At(2, 3));
    caret.SetBlockLeft(GetCharXInLine(doc, Line(0), 1));
    caret.SetBlockRight(GetCharXInLine(doc, Line(0), 3));
    caret.SetBlockSelect(true);
    EXPECT_EQ(caret.GetSelectedText(), L"나다\r\n\r\n사아\r\n");

    Press(VK_DELETE);
    EXPECT_EQ(Marked(), L"가|라\n마\n바자\n");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), L"가나다라\n마\n바사아자\n");
}

TEST_F(DeletionTest, AnEmptiedInputFieldGetsASelectedBlank)
{
    doc.GetFields().CreateField(doc, std::make_unique<CFieldRecord>(L"name", L"your name", InputFieldFlag::Show),
                                At(0, 0), true);
    Place(0, 0);
    Press(VK_RIGHT);
    EXPECT_EQ(caret.GetSelectedText(), L"your name");
    Type(L"a");
    EXPECT_EQ(Marked(), L"[a|]\n");
    Press(VK_BACK);
    EXPECT_EQ(caret.GetSelectedText(), L" ");
    Press(VK_RIGHT);
    EXPECT_EQ(Marked(), L"[ ]|\n");
}

TEST_F(InsertionTest, FindingAFieldPutsTheCaretAtEitherEndOfItsPrompt)
{
    Put(L"x");
    doc.GetFields().CreateField(doc, std::make_unique<CFieldRecord>(L"name", L"ab", InputFieldFlag::Show), At(0, 1),
                                true);
    const struct
    {
        FieldSelection selection;
        const wchar_t* marked;
    } cases[] = {{FieldSelection::CaretAtStart, L"x[|ab]\n"}, {FieldSelection::CaretAtEnd, L"x[ab|]\n"}};
    for (const auto& [selection, marked] : cases)
    {
        EXPECT_GE(doc.FindAndSelectField(L"name", selection), 0);
        EXPECT_EQ(Marked(), marked);
    }
}
