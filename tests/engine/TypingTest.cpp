#include "EngineFixture.h"
#include "control/view/TavoView.h"
#include "model/field/FieldList.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "resources/ids/CommandIds.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableFrames.h"
#include "ui/tracker/ObjectTracker.h"

using TypingTest = CEngineTest;
using HostedTypingTest = CHostedEngineTest;

TEST_F(TypingTest, TypesSelectsDeletesAndUndoes)
{
    Type(L"one two\nthree");
    EXPECT_EQ(Text(), L"one two\nthree\n");
    EXPECT_TRUE(doc.IsModified());

    Press(VK_HOME, Modifier::Ctrl);
    Press(VK_END, Modifier::Shift);
    EXPECT_EQ(caret.GetSelectedText(), L"one two");
    Press(VK_DELETE);
    EXPECT_EQ(Marked(), L"|\nthree\n");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), L"one two\nthree\n");
}

TEST_F(TypingTest, ReplacingASelectionIsOneUndoStep)
{
    Put(L"one\ntwo");
    Select(At(0, 1), At(1, 2));
    Type(L"X");
    EXPECT_EQ(Marked(), L"oX|o\n");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), L"one\ntwo\n");
}

TEST_F(TypingTest, LongTextWrapsAndComesBackWhenDeleted)
{
    CString words;
    for (int count = 0; count < 30; ++count)
        words += L"word ";
    Type(words);
    EXPECT_EQ(Marked(), words + L"|\n");
    EXPECT_NE(caret.GetLine(), doc.GetFirstLine());

    for (int count = 4; count < words.GetLength(); ++count)
        Press(VK_BACK);
    EXPECT_EQ(Marked(), L"word|\n");
    EXPECT_EQ(doc.GetFirstLine()->GetNextInFlow(), nullptr);
}

TEST_F(TypingTest, OverwritingTakesTwoLatinLettersForAWideOneButNoParagraphEnd)
{
    Put(L"abcd\ne");
    Place(0, 0);
    Press(VK_INSERT);
    Type(L"한X");
    EXPECT_EQ(Marked(), L"한X|d\ne\n");
    Type(L"글Y");
    EXPECT_EQ(Marked(), L"한X글Y|\ne\n");
}

TEST_F(HostedTypingTest, ShiftEnterBreaksTheLineAndCtrlEnterThePage)
{
    editor.Type(L"a");
    editor.Press(VK_RETURN, Modifier::Shift);
    editor.Type(L"b");
    EXPECT_EQ(Marked(), L"a\vb|\n");
    ASSERT_TRUE(caret.InsertPageBreak());
    EXPECT_EQ(engine.GetCurrentPageIndex(), 2);
}

TEST_F(TypingTest, AddressesBecomeLinks)
{
    const std::pair<CString, CString> cases[] = {
        {L"WWW.a.org", L"http://WWW.a.org"},
        {L"me@a.org", L"mailto:me@a.org"},
        {L"https://host/@name", L"https://host/@name"},
        {L"ftp://", L""},
        {L"@name", L""},
    };
    for (const auto& [word, address] : cases)
    {
        caret.SelectFlow();
        Type(L"x " + word + L" y");
        EXPECT_EQ(Marked(), address.IsEmpty() ? L"x " + word + L" y|\n" : L"x [" + word + L"] y|\n");
        if (const CFieldHyper* link = doc.GetFields().FindHyperlink(Line(0).GetCells()[2].code))
        {
            EXPECT_EQ(link->GetLink(), address);
        }
    }
}

TEST_F(TypingTest, TextTypedInsideALinkJoinsIt)
{
    Type(L"www.a.org ");
    Place(0, 8);
    Type(L" x");
    EXPECT_EQ(Marked(), L"[www.a.o x|rg] \n");
    EXPECT_EQ(FormatAt(0, 9).kind, CellKind::Field);
}

TEST_F(HostedTypingTest, CompositionChangesOneCharacterInPlace)
{
    CComposition ime(editor.GetViewWindow());
    ime.Compose(L"ㅎ");
    ime.Compose(L"하");
    EXPECT_GT(caret.GetCaretRect().Width(), 2);
    ime.Commit(L"한", L"ㄱ");
    ime.Commit(L"글");
    EXPECT_EQ(Marked(), L"한글|\n");
    EXPECT_EQ(caret.GetCaretRect().Width(), 2);
}

TEST_F(HostedTypingTest, HangulComposesAlikeInBodyTextTableCellsAndTextBoxes)
{
    CFrame& body = *doc.GetFirstLine()->GetFrame();
    InsertTableFromGrid(doc, {1, 1});
    CFrame& cell = doc.GetFloatingFrames().GetHead()->GetTable()->GetFirstCell()->GetFrame();
    CObjectTracker tracker;
    tracker.page = doc.GetBodyPages().GetPage(1);
    tracker.points = {{1500, 6000}, {4500, 7500}};
    editor.GetView().SelectDrawTool(ToolMode::TextBox);
    engine.SetToolMode(ToolMode::TextBox);
    CFrame* box = engine.CreateObjectForTool(tracker);
    ASSERT_TRUE(box && box->IsTextBox());

    for (CFrame* frame : {&body, &cell, box})
    {
        caret.SetToFrame(frame);
        caret.Show();
        CComposition ime(editor.GetViewWindow());
        ime.Compose(L"ㄷ");
        ime.Compose(L"다");
        ime.Compose(L"닭");
        ime.Commit(L"달", L"기");
        ime.Commit(L"기");
        CString text;
        for (const CCharCell& each : frame->GetFirstLine()->GetCells())
            text += each.IsText() ? each.code : L'#';
        EXPECT_TRUE(text.Find(L"달기") == 0) << int(frame->GetType());
        EXPECT_EQ(caret.GetPosition(), CTextPos(frame->GetFirstLine(), 2));
    }
}

TEST_F(TypingTest, ACompositionThatIsTakenBackLeavesNoUndoRecord)
{
    Put(L"ab");
    engine.InsertImeString(L"か", {.recordUndo = true, .keepUndo = true});
    caret.DeleteBack(1);
    engine.InsertImeString(L"漢字", {.recordUndo = true, .keepUndo = true});
    EXPECT_EQ(Marked(), L"ab漢字|\n");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), L"ab\n");
    EXPECT_FALSE(doc.GetUndoManager().CanUndo());
}

TEST_F(TypingTest, NothingEditsALockedDocumentOrAProtectedFrame)
{
    Put(L"가나다");
    Place(0, 2);
    const auto tryEverything = [&] {
        Type(L"x");
        Press(VK_DELETE);
        Press(VK_BACK);
        caret.ReplaceChar(L'한', ReplaceMode::Compose);
        caret.DeleteBack(1);
        engine.InsertImeString(L"x");
        return Marked();
    };

    doc.SetFlag(DF_EDIT_LOCKED);
    EXPECT_EQ(tryEverything(), L"가나|다\n");
    doc.SetFlag(DF_EDIT_LOCKED, false);
    Line(0).GetFrame()->SetFlag(FrameFlag::Protected);
    EXPECT_EQ(tryEverything(), L"가나|다\n");
}

TEST_F(HostedTypingTest, OverwritingANumberedParagraphFromItsStartReplacesItsText)
{
    editor.Type(L"alpha");
    editor.Command(ID_NUMBERING_TOGGLE);
    ASSERT_EQ(Text(), L"1. alpha\n");
    editor.Press(VK_HOME, Modifier::Ctrl);
    editor.Press(VK_INSERT);
    editor.Type(L"XYZ");
    EXPECT_EQ(Marked(), L"1. XYZ|ha\n");
}
