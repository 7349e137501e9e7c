#include "EngineFixture.h"
#include "document/EditorOptions.h"
#include "editsvc/lists/ListDef.h"
#include "editsvc/lists/ListDefArray.h"
#include "resources/ids/CommandIds.h"

using ListTest = CEngineTest;
using HostedListTest = CHostedEngineTest;

TEST_F(HostedListTest, NumberingASelectionNumbersEachParagraphAndEnterRenumbers)
{
    editor.Type(L"a\nb\nc");
    editor.Press('A', Modifier::Ctrl);
    editor.Command(ID_NUMBERING_TOGGLE);
    EXPECT_EQ(Text(), L"1. a\n2. b\n3. c\n");

    // A new numbered paragraph after the first renumbers the rest.
    Place(0, Line(0).GetCellCount() - 1);
    editor.Command(ID_NUMBERING_TOGGLE);
    EXPECT_EQ(Text(), L"a\n1. b\n2. c\n");
    editor.Command(ID_NUMBERING_TOGGLE);
    EXPECT_EQ(Text(), L"1. a\n2. b\n3. c\n");
    editor.Type(L"\nx");
    EXPECT_EQ(Text(), L"1. a\n2. x\n3. b\n4. c\n");
}

TEST_F(HostedListTest, RemovingTheMiddleNumberRenumbersTheRestAndUndoBringsItBack)
{
    editor.Type(L"a\nb\nc");
    editor.Press('A', Modifier::Ctrl);
    editor.Command(ID_NUMBERING_TOGGLE);
    Place(1, 4);
    editor.Command(ID_NUMBERING_TOGGLE);
    EXPECT_EQ(Text(), L"1. a\nb\n2. c\n");
    EXPECT_EQ(caret.GetPosition(), At(1, 1));
    EXPECT_TRUE(editor.GetDocument().IsModified());

    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), L"1. a\n2. b\n3. c\n");
}

TEST_F(ListTest, TheNumberHangsAndTheCaretStaysOnItsCharacter)
{
    Put(L"abc\n");
    Place(0, 1);
    engine.ApplyNumbering();
    EXPECT_EQ(Marked(), L"1. a|bc\n\n");
    EXPECT_TRUE(engine.IsNumberedParagraph());
    EXPECT_FALSE(engine.IsBulletParagraph());
    // The following lines start where the text behind the number does.
    const CParaFormat& format = ParagraphAt(0);
    EXPECT_EQ(format.leftIndent - format.firstIndent, GetCharXInLine(doc, Line(0), 3));
    EXPECT_EQ(engine.GetParagraphListDef().level, 0);

    engine.RemoveNumbering();
    EXPECT_EQ(Marked(), L"a|bc\n\n");
    EXPECT_EQ(ParagraphAt(0).firstIndent, 0);
    EXPECT_EQ(engine.GetParagraphListDef().definition, nullptr);
}

TEST_F(ListTest, BulletsSkipEmptyParagraphsAndAnUnknownBulletIsTheFirst)
{
    Put(L"a\n\nb");
    Select(At(0, 0), At(2, 1));
    engine.ApplyUserBullet(9);
    EXPECT_TRUE(Line(0).GetCells()[0].IsListNumber());
    EXPECT_FALSE(Line(1).GetCells()[0].IsListNumber());
    EXPECT_TRUE(Line(2).GetCells()[0].IsListNumber());
    EXPECT_EQ(Line(0).GetCellCount(), 4); // bullet, space, letter, paragraph end
    Place(0, 3);
    EXPECT_TRUE(engine.IsBulletParagraph());

    Select(At(0, 0), At(2, 3));
    engine.RemoveBullets();
    EXPECT_EQ(Text(), L"a\n\nb\n");
}

TEST_F(ListTest, LevelsNestNumbersAndAnotherListRestartsThem)
{
    Put(L"a\nb\nc\n");
    Select(At(0, 0), At(2, 1));
    engine.ApplyNumbering();
    Place(1, 3);
    ASSERT_TRUE(engine.IncreaseIndent());
    EXPECT_EQ(Line(1).GetListLevel(), 1);
    EXPECT_EQ(Line(2).GetListItemNumber(), 2);
    EXPECT_EQ(Line(1).GetListItemNumber(), 1);
    EXPECT_TRUE(engine.DecreaseIndent());
    EXPECT_EQ(Text(), L"1. a\n2. b\n3. c\n\n");
}

TEST_F(ListTest, IndentsMoveByTheStepAndOutdentingAtLevelZeroTakesItAll)
{
    Put(L"a\n");
    Place(0, 0);
    // The list's first indent, or the tab step where the list has none.
    const int listStep = GetEditorOptions().GetDefaultListDefs().GetCurrentDef()->GetLeftIndent(0);
    const int step = listStep >= 1 ? listStep : ParagraphAt(0).defaultTabStep;
    ASSERT_TRUE(engine.IncreaseIndent());
    EXPECT_EQ(ParagraphAt(0).leftIndent, step);
    EXPECT_EQ(Line(0).GetListLevel(), 1);
    ASSERT_TRUE(engine.IncreaseIndent(IndentStep::TabStep));
    EXPECT_EQ(ParagraphAt(0).leftIndent, step + ParagraphAt(0).defaultTabStep);
    EXPECT_TRUE(doc.IsModified());

    ASSERT_TRUE(engine.DecreaseIndent());
    ASSERT_TRUE(engine.DecreaseIndent());
    EXPECT_EQ(Line(0).GetListLevel(), 0);
    EXPECT_EQ(ParagraphAt(0).leftIndent, 0);
    EXPECT_FALSE(engine.DecreaseIndent());

    // No step takes a paragraph to the frame's width.
    for (int count = 0; count < 40; ++count)
        engine.IncreaseIndent(IndentStep::TabStep);
    EXPECT_LE(Line(0).GetListLevel(), 8);
    EXPECT_LT(ParagraphAt(0).leftIndent, Line(0).GetFrame()->GetWidth());
}

TEST_F(ListTest, RenumberingFollowsNestedLevelsAndEndsWhereNumbersSettle)
{
    Put(L"a\nb\nc\nd\ne\n");
    Select(At(0, 0), At(4, 1));
    engine.ApplyNumbering();
    const auto numbers = [&] {
        std::vector<std::pair<int, int>> levelsAndNumbers;
        for (int row = 0; row < 5; ++row)
            levelsAndNumbers.emplace_back(Line(row).GetListLevel(), Line(row).GetListItemNumber());
        return levelsAndNumbers;
    };
    using Numbers = std::vector<std::pair<int, int>>;
    EXPECT_EQ(numbers(), (Numbers{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}));

    // b and c go one level down: they count from 1 under a, and d continues a's level.
    Select(At(1, 3), At(2, 3));
    ASSERT_TRUE(engine.IncreaseIndent());
    EXPECT_EQ(numbers(), (Numbers{{0, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 3}}));
    Place(1, 3);
    ASSERT_TRUE(engine.DecreaseIndent());
    EXPECT_EQ(numbers(), (Numbers{{0, 1}, {0, 2}, {1, 1}, {0, 3}, {0, 4}}));

    // Taking b out of the list renumbers c under a and what follows; the last paragraph keeps its text.
    Place(1, 3);
    engine.RemoveNumbering();
    EXPECT_EQ(numbers(), (Numbers{{0, 1}, {0, 0}, {1, 1}, {0, 2}, {0, 3}}));
    EXPECT_EQ(Text().Mid(Text().Find(L"e") - 3, 4), L"3. e");
}

TEST_F(ListTest, ASelectedListThatCannotMoveALevelIsRenumberedInPlace)
{
    Put(L"a\nb\nc\n");
    Select(At(0, 0), At(2, 1));
    // A list whose first level stands indented from the margin.
    constexpr int leftIndent = 600;
    CListDef indented = *GetEditorOptions().GetDefaultListDefs().GetCurrentDef();
    ASSERT_NE(indented.GetLevel(0), nullptr);
    indented.GetLevel(0)->leftIndent = leftIndent;
    engine.ApplyNumberingList(indented);
    ASSERT_EQ(ParagraphAt(0).leftIndent, leftIndent);

    // Outdenting the whole list at its first level keeps it where it is, numbers and indents alike.
    Select(At(0, 3), At(2, 3));
    EXPECT_TRUE(engine.DecreaseIndent());
    EXPECT_EQ(Text(), L"1. a\n2. b\n3. c\n\n");
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_EQ(Line(row).GetListLevel(), 0);
        EXPECT_EQ(ParagraphAt(row).leftIndent, leftIndent) << row;
    }
}

TEST_F(ListTest, ListAndIndentCommandsLeaveALockedDocumentAndAProtectedFrameAlone)
{
    Put(L"a\nb\n");
    Place(0, 0);
    const auto tryEverything = [&] {
        engine.ApplyNumbering();
        engine.ApplyUserBullet(1);
        engine.IncreaseIndent();
        engine.IncreaseIndent(IndentStep::TabStep);
        return std::pair(Text(), ParagraphAt(0).leftIndent);
    };
    doc.SetFlag(DF_EDIT_LOCKED);
    EXPECT_EQ(tryEverything(), std::pair(CString(L"a\nb\n\n"), 0));
    EXPECT_FALSE(engine.DecreaseIndent());
    doc.SetFlag(DF_EDIT_LOCKED, false);
    Line(0).GetFrame()->SetFlag(FrameFlag::Protected);
    EXPECT_EQ(tryEverything(), std::pair(CString(L"a\nb\n\n"), 0));

    Line(0).GetFrame()->SetFlag(FrameFlag::Protected, false);
    engine.ApplyNumbering();
    doc.SetFlag(DF_EDIT_LOCKED);
    engine.RemoveNumbering();
    EXPECT_TRUE(engine.IsNumberedParagraph());
}

// In front of an item's bullet or number (where Home puts the caret) as behind it, Backspace takes the paragraph out
// of its list and keeps its text; the next Backspace joins it to the item before. No key leaves a selection that
// typing would replace.
TEST_F(HostedListTest, BackspaceAtAnItemsStartTakesItsBulletAwayAndTheNextJoinsIt)
{
    const struct
    {
        UINT list;
        const wchar_t* typed;
        int offset; // where the caret stands in the second item, or -1 for Home
        const wchar_t* taken;
        const wchar_t* joined;
    } cases[] = {
        {ID_BULLET_TOGGLE, L"l one\nl two\n", -1, L"l one\n|two\n", L"l one|two\n"},
        {ID_BULLET_TOGGLE, L"l one\nl two\n", 2, L"l one\n|two\n", L"l one|two\n"},
        {ID_NUMBERING_TOGGLE, L"1. one\n2. two\n3. six\n", -1, L"1. one\n|two\n2. six\n", L"1. one|two\n2. six\n"},
    };
    for (const auto& [list, typed, offset, taken, joined] : cases)
    {
        doc.MarkModified(false);
        editor.Call<bool>(L"NewDocument");
        editor.Command(list);
        editor.Type(list == ID_BULLET_TOGGLE ? L"one\ntwo" : L"one\ntwo\nsix");
        ASSERT_EQ(Text(), typed);
        if (offset < 0)
        {
            Place(1, Line(1).GetCellCount() - 1);
            editor.Press(VK_HOME);
        }
        else
        {
            Place(1, offset);
        }
        editor.Press(VK_BACK);
        EXPECT_EQ(Marked(), taken) << typed << offset;
        EXPECT_FALSE(engine.IsBulletParagraph() || engine.IsNumberedParagraph()) << typed << offset;
        editor.Press(VK_BACK);
        EXPECT_EQ(Marked(), joined) << typed << offset;
        editor.Type(L"Q");
        EXPECT_TRUE(caret.IsInsertionPoint());
        CString typedQ = joined;
        typedQ.Replace(L"|", L"Q|");
        EXPECT_EQ(Marked(), typedQ) << typed << offset;

        // Undo takes back the letter, the join and the bullet's removal, each in one step.
        for (const wchar_t* before : {joined, taken, typed})
        {
            editor.Press('Z', Modifier::Ctrl);
            CString expected = before;
            expected.Remove(L'|');
            EXPECT_EQ(Text(), expected) << typed << offset;
        }
    }
}

// Delete at the end of an item joins the next one to it at once, its bullet going with the paragraph end.
TEST_F(HostedListTest, DeleteAtAnItemsEndJoinsTheNextItemAtOnce)
{
    editor.Command(ID_BULLET_TOGGLE);
    editor.Type(L"one\ntwo");
    Place(0, Line(0).GetCellCount() - 1);
    editor.Press(VK_DELETE);
    EXPECT_EQ(Marked(), L"l one|two\n");
    editor.Type(L"Q");
    EXPECT_EQ(Marked(), L"l oneQ|two\n");
    editor.Press('Z', Modifier::Ctrl);
    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(Text(), L"l one\nl two\n");
}

// A letter typed where Home puts the caret, in front of the bullet, goes behind it in the text's face, not the
// bullet's symbol face.
TEST_F(HostedListTest, TextTypedInFrontOfABulletTakesTheFormatOfTheTextBehindIt)
{
    editor.Command(ID_BULLET_TOGGLE);
    editor.Type(L"one\ntwo");
    ASSERT_NE(FormatAt(1, 0), FormatAt(1, 2));
    editor.Press(VK_HOME);
    editor.Type(L"Q");
    EXPECT_EQ(Marked(), L"l one\nl Q|two\n");
    EXPECT_EQ(FormatAt(1, 2), FormatAt(1, 3));
}
