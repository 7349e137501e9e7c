#include "EngineFixture.h"
#include "model/field/FieldList.h"

using CaretTest = CEngineTest;

TEST_F(CaretTest, AMoveThatKeepsTheModeMovesOnlyTheEndAndALineOutsideAnyFrameResets)
{
    Put(L"one\ntwo");
    Select(At(0, 1), At(0, 2));
    caret.MoveTo(At(1, 2), kKeepCaretMode);
    EXPECT_TRUE(caret.IsSelection());
    EXPECT_EQ(caret.GetAnchor(), At(0, 1));
    EXPECT_EQ(caret.GetSelectedText(), L"ne\r\ntw");

    CLine loose;
    caret.MoveTo(&loose, 0);
    EXPECT_EQ(caret.GetMode(), CaretMode::None);
    EXPECT_EQ(caret.GetLine(), nullptr);
}

TEST_F(CaretTest, TheSavedPositionHasOneSlot)
{
    Put(L"one\ntwo");
    Place(0, 1);
    caret.SavePosition();
    Select(At(1, 0), At(1, 2));
    caret.SavePosition();
    Place(0, 3);
    caret.RestorePosition();
    EXPECT_EQ(caret.GetSelectedText(), L"tw");
}

TEST_F(CaretTest, AProtectedInputFieldIsReadOnlyForTheUser)
{
    Put(L"x");
    doc.GetFields().CreateField(doc, std::make_unique<CFieldRecord>(L"name", L"ab", InputFieldFlag::Protect), At(0, 1),
                                true);
    Place(0, 3);
    ASSERT_NE(caret.GetFieldIdAtCaret(), 0);
    EXPECT_TRUE(caret.IsReadOnlyAtCaret());
    Type(L"z");
    EXPECT_EQ(Text(), L"x[ab]\n");

    Place(0, 0);
    EXPECT_FALSE(caret.IsReadOnlyAtCaret());
}

TEST_F(CaretTest, ASelectionGivenEndFirstIsPutInOrderAndTypingReplacesIt)
{
    Put(L"one\ntwo");
    Select(At(1, 2), At(0, 1));
    EXPECT_EQ(caret.GetAnchor(), At(0, 1));
    EXPECT_EQ(caret.GetPosition(), At(1, 2));
    EXPECT_TRUE(g_bSelectionReversed);
    EXPECT_EQ(caret.GetSelectedText(), L"ne\r\ntw");

    Type(L"x");
    EXPECT_EQ(Marked(), L"ox|o\n");
}
