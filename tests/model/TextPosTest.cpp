#include "ModelTesting.h"

#include "model/text/TextLocation.h"
#include "model/text/TextRange.h"

using TextPos = CBareDocumentTest;

TEST_F(TextPos, StepsOverParagraphEndsAndAlongLines)
{
    SetText(L"a|b\n|c\n");
    CTextPos position = At(0, 0);
    using enum StepResult;
    for (const auto& [result, place] : {std::pair{WithinLine, At(0, 1)},
                                        {OtherLine, At(1, 1)},
                                        {OtherParagraph, At(2, 0)},
                                        {WithinLine, At(2, 1)},
                                        {None, At(2, 1)}})
    {
        EXPECT_EQ(position.StepForward(), result);
        EXPECT_TRUE(position == place);
    }
    position = At(2, 0);
    EXPECT_EQ(position.StepBack(), OtherParagraph);
    EXPECT_TRUE(position == At(1, 1));
    EXPECT_TRUE(At(0, 1).IsSamePlace(At(1, 0)));

    position.line->UnlinkAndDelete();
    EXPECT_FALSE(position.IsValid());
    EXPECT_EQ(position.StepBack(), None);
}

TEST_F(TextPos, FindEntersObjectsAndEndsWhenTheyAnchorEachOther)
{
    SetText(L"\n@z\n");
    At(0, 0).GetCell()->SetKindAndFlags(CellKind::NoteMark, CellFlag::FootnoteRef);
    CFrame& outer = AnchorTextBox(At(0, 1), L"x@\n");
    CFrame& inner = AnchorTextBox({outer.GetFirstLine(), 1}, L"y\n");

    CTextPos position = At(0, 0);
    ASSERT_TRUE(position.FindForward({.code = L'\n'}));
    EXPECT_TRUE(position == CTextPos(inner.GetFirstLine(), 1));

    *inner.GetFirstLine()->GetFirstCell() = *At(0, 1).GetCell();
    position = At(0, 0);
    EXPECT_FALSE(position.FindForward({.code = L'?'}));
    EXPECT_LT(CTextRange(At(0, 0), At(0, 3)).GetText(INT_MAX, 0, StepMode::IntoObjects).GetLength(), 9);
}

TEST_F(TextPos, FieldWalksSkipNestedFields)
{
    SetText(L"-[a[b|]c]-\n");
    int nextId = 7;
    for (CLine& line : *GetBody().GetLines())
    {
        for (CCharCell& cell : line.GetCells())
        {
            if (cell.code == L'[')
                cell = MakeCharCell(nextId++, 0, CellKind::Field, CellFlag::FieldStart | CellFlag::FieldCanBreak);
            else if (cell.code == L']')
                cell = MakeCharCell(--nextId, 0, CellKind::Field, CellFlag::FieldEnd | CellFlag::FieldCanBreak);
            else if (IsAsciiLetter(cell.code))
                cell.SetKindAndFlags(CellKind::Field, CellFlag::FieldText);
        }
    }
    EXPECT_EQ(At(1, 0).GetEnclosingFieldId(CellSide::Before), 8);
    EXPECT_EQ(At(1, 2).GetEnclosingFieldId(CellSide::Before), 7);
    EXPECT_EQ(At(0, 2).GetEnclosingFieldId(CellSide::After), 7);
    EXPECT_EQ(At(1, 3).GetEnclosingFieldId(CellSide::Before), 0);

    CTextRange range(At(1, 2));
    ASSERT_TRUE(range.SelectField(FieldEdge::Outside));
    EXPECT_EQ(range.GetText(), L"abc");
    EXPECT_EQ(range.GetText(INT_MAX, L'#'), L"#a#b#c#");
}

TEST_F(TextPos, LocationSurvivesASplitAndAMoveToAnotherPage)
{
    SetText(L"aB1\n|cd\n");
    CTextLocation location;
    ASSERT_TRUE(location.Set(document, At(1, 1)));
    EXPECT_EQ(std::pair(location.paragraph, location.offset), std::pair(1, 1));

    SetText(L"aB|1\n|c");
    CLineList& next = document.GetActivePages().AddPage(std::make_unique<CPage>())->CreateBodyFrames()->EnsureLines();
    next.AddTail(MakeLine(L"d\n"));
    EXPECT_TRUE(location.Resolve(document) == CTextPos(next.GetHead(), 0));
    CTextLocation again;
    ASSERT_TRUE(again.Set(document, {next.GetHead(), 0}));
    EXPECT_EQ(std::pair(again.paragraph, again.offset), std::pair(1, 1));

    location.paragraph = 2;
    EXPECT_FALSE(location.Resolve(document));
    EXPECT_TRUE(location.Resolve(document, PastEnd::Clamp) == CTextPos(next.GetHead(), 2));
}

TEST(TextLocation, RelatesToARunOfTyping)
{
    using enum MergeRelation;
    for (const auto& [offset, length, relation] :
         {std::tuple{10, 3, AtStart}, {13, 3, AtEnd}, {11, 3, Inside}, {7, 3, Before}, {8, 3, None}, {10, 30000, None}})
        EXPECT_EQ(CTextLocation{.offset = offset}.CompareForMerge({.offset = 10}, length), relation);
}

// The counts kept across pages for a location follow every change of the lists before it.
TEST_F(TextPos, LocationCountsFollowChangesOnEarlierPages)
{
    SetText(L"a\n|b\n");
    CPageArray& pages = document.GetActivePages();
    CLineList& second = pages.AddPage(std::make_unique<CPage>())->CreateBodyFrames()->EnsureLines();
    second.AddTail(MakeLine(L"c\n"));
    CLine& target = *second.AddTail(MakeLine(L"d\n"));
    const auto paragraphOf = [&] {
        CTextLocation location;
        EXPECT_TRUE(location.Set(document, {&target, 0}));
        return location.paragraph;
    };
    EXPECT_EQ(paragraphOf(), 3);
    EXPECT_EQ(paragraphOf(), 3);

    CLine& first = *GetBody().GetLines()->GetHead();
    first.ClearFlag(LineFlag::ParagraphEnd);
    EXPECT_EQ(paragraphOf(), 2);
    GetBody().GetLines()->AddTail(MakeLine(L"e\n"));
    EXPECT_EQ(paragraphOf(), 3);
    GetBody().GetLines()->AddTail(second.GetHead()->Unlink());
    EXPECT_EQ(paragraphOf(), 3);

    CPage& between = *pages.InsertPageAt(2, std::make_unique<CPage>());
    between.CreateBodyFrames()->EnsureLines().AddTail(MakeLine(L"f\n"));
    EXPECT_EQ(paragraphOf(), 4);
    pages.RemovePages(2);
    EXPECT_EQ(paragraphOf(), 3);
}
