#include "LayoutTest.h"

#include "layout/edit/CellEdit.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/AutoSize.h"
#include "layout/frames/Containment.h"
#include "layout/frames/FrameAnchors.h"
#include "layout/frames/FrameMoves.h"
#include "support/PageSpread.h"

namespace
{
class ObjectLayoutTest : public CLayoutTest
{
protected:
    ObjectLayoutTest() { doc.SetText(L""); }

    CFrame& AddTextBox(const CRect& rect, std::wstring_view text)
    {
        CFrame& box = doc.AddObject(CFrameType::TextBox, rect, {&doc.Line(0), 0});
        doc.SetText(box, text);
        return box;
    }
};
} // namespace

TEST_F(ObjectLayoutTest, TextRunsOnBothSidesOfAFloatingFrameOrBelowIt)
{
    doc.SetText(Syllables(200));
    CFrame& frame = doc.AddObject(CFrameType::RoundRect, {4801, kBodyTop, 6801, kBodyTop + 550}, {&doc.Line(0), 0});
    frame.SetWrapMode(WrapMode::Around);
    doc.LayOut();
    EXPECT_EQ(doc.GetCellCounts(), (std::vector{33, 32, 42, 42, 42, 11}));
    EXPECT_EQ(doc.Line(1).GetCellPosition(14), 2800);
    EXPECT_EQ(doc.Line(1).GetCellPosition(15), 5100);

    frame.SetWrapMode(WrapMode::TopAndBottom);
    doc.LayOut();
    EXPECT_EQ(doc.Line(0).GetY(), 800);
    EXPECT_EQ(doc.Line(0).GetCellCount(), 43);

    DeleteRange(doc, doc.Line(0), doc.Line(0), 0, 1);
    doc.LayOut();
    EXPECT_EQ(doc.Line(0).GetY(), 200);
    EXPECT_TRUE(doc.Page(1).GetWrapList().IsEmpty());
}

// Text that parts around an object in the middle of the column never breaks a word across it; the blank between
// two words stays on the near side.
TEST_F(ObjectLayoutTest, AWordIsNeverBrokenAcrossAnObject)
{
    doc.SetText(Repeat(L"Lorem ipsum dolor sit amet consectetur adipiscing ", 12));
    doc.AddObject(CFrameType::RoundRect, {3801, kBodyTop, 5801, kBodyTop + 1450}, {&doc.Line(0), 0})
        .SetWrapMode(WrapMode::Around);
    doc.LayOut();
    constexpr int kObjectWidth = 2000;
    int parted = 0;
    for (int index = 0; index < static_cast<int>(doc.GetCellCounts().size()); ++index)
    {
        const CLine& line = doc.Line(index);
        const CCharCellArray& cells = line.GetCells();
        for (int cell = 1; cell < cells.GetCount(); ++cell)
        {
            if (line.GetCellPosition(cell) - line.GetCellPosition(cell - 1) < kObjectWidth)
                continue;
            ++parted;
            EXPECT_EQ(cells[cell - 1].code, kSpaceCode) << index;
            EXPECT_NE(cells[cell].code, kSpaceCode) << index;
        }
    }
    EXPECT_GE(parted, 4);
}

TEST_F(ObjectLayoutTest, AFrameOnThePageAlsoPartsTheTextBeforeItsAnchor)
{
    doc.SetText(Syllables(100) + L"\n가");
    doc.AddObject(CFrameType::RoundRect, {4801, kBodyTop, 6801, kBodyTop + 250}, {&doc.Line(1), 0})
        .SetWrapMode(WrapMode::Around);
    RebuildPageWrapList(doc.Page(1));
    doc.LayOut();
    EXPECT_EQ(doc.Line(0).GetCellCount(), 32);
}

// A reader puts an object that floats on a page on the page that it estimated for the object's anchor. Wherever that
// was, the object ends on the page of its anchor, the text of that page runs around it before the anchor as after it,
// and the pages are those of the same text laid in one go.
TEST_F(ObjectLayoutTest, AnObjectOnThePageGoesToThePageOfItsAnchorWhateverPageItStartsOn)
{
    doc.SetText(Repeat(Syllables(100) + L"\n", 40));
    CFrame& frame =
        doc.AddObject(CFrameType::RoundRect, {4801, kBodyTop + 1000, 6801, kBodyTop + 2500}, {&doc.Line(24), 0});
    frame.SetWrapMode(WrapMode::Around);
    const auto startOn = [&](int number) {
        frame.SetOwner(&doc.Page(std::min(number, doc.GetPageCount())));
        for (int page = 1; page <= doc.GetPageCount(); ++page)
            RebuildPageWrapList(doc.Page(page));
    };
    // The lines of each page that run on both sides of an object.
    const auto countParted = [&] {
        std::vector<int> parted;
        for (int page = 1; page <= doc.GetPageCount(); ++page)
        {
            parted.push_back(0);
            for (const CLine* line = doc.Page(page).GetFirstLine(); line; line = line->GetNext())
            {
                const std::vector<int>& x = line->GetCellPositions();
                parted.back() +=
                    std::adjacent_find(x.begin(), x.end(), [](int a, int b) { return b - a > 1000; }) != x.end();
            }
        }
        return parted;
    };

    startOn(1);
    doc.LayOut();
    ASSERT_EQ(frame.GetAnchorLine()->GetPage(), &doc.Page(2));
    EXPECT_EQ(frame.GetPage(), &doc.Page(2));
    EXPECT_NE(frame.GetAnchorLine(), doc.Page(2).GetFirstLine());
    EXPECT_EQ(countParted(), (std::vector{0, 5, 0}));

    const std::vector<std::string> expected = doc.DescribeLayout();
    for (const int estimate : {6, 3, 2, 1})
    {
        for (const int page : {1, 2, 3, 6})
        {
            SpreadBodyLines(doc, estimate);
            startOn(page);
            doc.LayOut();
            EXPECT_EQ(frame.GetPage(), frame.GetAnchorLine()->GetPage());
            const std::vector<std::string> actual = doc.DescribeLayout();
            const auto [ours, theirs] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
            EXPECT_TRUE(ours == actual.end() && theirs == expected.end())
                << "from " << estimate << " pages, the object on page " << page << ", line " << ours - actual.begin()
                << ": " << (ours == actual.end() ? "none" : *ours);
        }
    }

    // An edit above sends the anchor on to the next page, and the object goes with it.
    for (int count = 0; count < kLinesPerPage; ++count)
        InsertCell(doc, doc.Line(0), 0, doc.MakeCell(kParagraphEndCode, CellKind::Character), false);
    RelayoutEditedLines(doc, &doc.Line(0), &doc.Line(0));
    ASSERT_EQ(frame.GetAnchorLine()->GetPage(), &doc.Page(3));
    EXPECT_EQ(frame.GetPage(), &doc.Page(3));
    EXPECT_EQ(countParted(), (std::vector{0, 0, 5, 0}));
}

TEST_F(ObjectLayoutTest, AFrameAtAParagraphMovesWithItAndPartsLaterOnes)
{
    for (const bool web : {false, true})
    {
        doc.SetFlag(DF_WEB_LAYOUT, web);
        doc.SetText(Repeat(L"가\n", 9));
        CFrame& frame = doc.AddObject(CFrameType::RoundRect, {0, 0, 1000, 850}, {&doc.Line(1), 0});
        frame.SetPositionBase(PositionBase::Paragraph);
        frame.SetWrapMode(WrapMode::Around);
        doc.LayOut();

        InsertCell(doc, doc.Line(0), 0, {0, kParagraphEndCode}, false);
        RelayoutEditedLines(doc, &doc.Line(0), &doc.Line(0));
        EXPECT_EQ(frame.GetRect().top, doc.Line(0).GetFrame()->GetRect().top + 600);
        for (int line = 1; line <= 5; ++line)
            EXPECT_EQ(doc.Line(line).GetCellPosition(0), line >= 2 && line <= 4 ? 1000 : 0) << line;
    }
}

TEST_F(ObjectLayoutTest, AnInlineObjectStandsOnTheBaseLineOrHangsFromTheText)
{
    doc.SetText(L"가가\n" + Repeat(L"가\n", 4));
    CFrame& object = doc.AddInlineObject({600, 700}, {&doc.Line(0), 1});
    doc.LayOut();
    EXPECT_EQ(doc.Line(0).GetY(), 700);
    EXPECT_EQ(doc.Line(0).GetCellPosition(2), 800);
    EXPECT_EQ(object.GetRect().TopLeft(), CPoint(kBodyLeft + 200, kBodyTop + 50));

    object.SetWrapSide(WrapSide::Right);
    RelayoutAnchorOfFrame(doc, object);
    EXPECT_EQ(doc.Line(0).GetY(), 200);
    EXPECT_EQ(doc.Line(0).GetDescent(), 500);
    EXPECT_EQ(doc.Line(1).GetY(), 500);
    EXPECT_EQ(doc.Line(2).GetCellPosition(0), 800);
    EXPECT_EQ(doc.Line(3).GetCellPosition(0), 0);
}

TEST(TextWrapTest, ExclusionsAreCutOutAndNarrowGapsDropped)
{
    const WrapExclusions exclusions = {{1000, 1000, 2000, 2000}, {-50, -50, 100, 100}, {2380, 2380, 3000, 3000}};
    EXPECT_EQ(SubtractExclusionsH(exclusions, 0, 5000), (LineSegments{{100, 1000}, {3000, 5000}}));
    EXPECT_EQ(SubtractExclusionsV(exclusions, 0, 2500), (LineSegments{{100, 1000}, {2000, 2380}}));
    EXPECT_TRUE(SubtractExclusionsH(exclusions, 1000, 2000).empty());
}

TEST_F(ObjectLayoutTest, ABoxHidesWhatDoesNotFitUnlessItSizesItself)
{
    CFrame& box = AddTextBox({2000, 2000, 3000, 2550}, Syllables(18));
    box.SetInsets({0, 0, 0, 40});
    RelayoutFrame(doc, box);
    EXPECT_EQ(FindFirstOverflowLine(box), box.GetLines()->GetLineByNumber(2));
    EXPECT_FALSE(box.GetLastLine()->IsPlaced());

    box.SetFlag(FrameFlag::AutoHeight);
    RelayoutFrame(doc, box);
    EXPECT_EQ(box.GetLines()->GetCount(), 4);
    EXPECT_EQ(box.GetRect().bottom, 2000 + 1200 + 40);

    DeleteCellsWithUndo(doc, *box.GetFirstLine(), 0, 10, DeleteDirection::Forward, false);
    RelayoutEditedLines(doc, box.GetFirstLine(), box.GetFirstLine());
    EXPECT_EQ(box.GetRect().bottom, 2000 + 600 + 40);
}

TEST_F(ObjectLayoutTest, VerticalAlignmentShiftsLinesWithTheirObjects)
{
    CFrame& box = AddTextBox({2000, 2000, 4000, 3001}, L"가");
    const CFrame& object = doc.AddInlineObject({200, 200}, {box.GetFirstLine(), 1});
    box.SetVerticalAlign(VerticalAlign::Center);
    RelayoutFrame(doc, box);
    EXPECT_EQ(box.GetFirstLine()->GetY(), 550);
    EXPECT_EQ(object.GetRect().top, 2400);

    // Text that no longer fits below the shifted lines is given the room above them.
    box.SetVerticalAlign(VerticalAlign::Bottom);
    RelayoutFrame(doc, box);
    InsertCellsIntoLine(doc, *box.GetFirstLine(), 0, doc.MakeCells(L"\n"), false);
    RelayoutFrame(doc, box);
    InsertCellsIntoLine(doc, *box.GetLastLine(), 0, doc.MakeCells(L"\n"), false);
    RelayoutFromLine(doc, box.GetLastLine());
    EXPECT_EQ(box.GetFirstLine()->GetY(), 301);
    EXPECT_EQ(box.GetLastLine()->GetY(), 901);

    MoveFrame(doc, doc.Page(1), box, 10, 20);
    EXPECT_EQ(object.GetRect().TopLeft(), CPoint(2210, 2771));
}

TEST_F(ObjectLayoutTest, ABoxThatAnchorsItselfDoesNoHarm)
{
    CFrame& box = AddTextBox({2000, 2000, 4000, 3000}, L"가");
    box.SetPlacement(FramePlacement::Inline);
    box.GetFirstLine()->GetCells().InsertAt(0, doc.Line(0).GetCells()[0], 2);
    RelayoutEditedLines(doc, box.GetFirstLine(), nullptr);
    MoveFrame(doc, doc.Page(1), box, 10, 10);
    EXPECT_TRUE(IsLineInPage(doc, doc.Page(1), *box.GetFirstLine()));
    EXPECT_FALSE(IsLineInPage(doc, doc.Page(1), CLine()));
}

TEST_F(ObjectLayoutTest, AGroupScalesItsMembersAndOnlyMovesThemAlongAnAxisWithoutExtent)
{
    CFrame& group = doc.AddObject(CFrameType::Group, {100, 500, 401, 500}, {&doc.Line(0), 0});
    group.CreateContent();
    CFrame& member = *group.GetMembers()->AddTail(std::make_unique<CFrame>(CFrameType::Ellipse, 7));
    member.SetRect({200, 500, 401, 500});

    SetFrameRect(doc, doc.Page(1), group, {1000, 900, 1602, 950});
    EXPECT_EQ(member.GetRect(), CRect(1200, 900, 1602, 900));
}

TEST_F(ObjectLayoutTest, AnAnchorFoundInOneDocumentIsNeverGivenToAnother)
{
    CLayoutDoc other;
    other.SetText(L"가\n가");
    CFrame& here = doc.AddObject(CFrameType::RoundRect, {2000, 2000, 3000, 3000}, {&doc.Line(0), 0});
    CFrame& there = other.AddObject(CFrameType::RoundRect, {2000, 2000, 3000, 3000}, {&other.Line(1), 0});
    ASSERT_EQ(here.GetId(), there.GetId());
    // Only the searches remember where these anchors are.
    here.SetAnchor(nullptr);
    there.SetAnchor(nullptr);

    for (int round = 0; round < 2; ++round)
    {
        const std::optional<CTextPos> inDoc = FindAnchorCellOfFrame(doc, doc.Page(1), here.GetId());
        const std::optional<CTextPos> inOther = FindAnchorCellOfFrame(other, other.Page(1), there.GetId());
        ASSERT_TRUE(inDoc && inOther);
        EXPECT_EQ(inDoc->line, &doc.Line(0));
        EXPECT_EQ(inOther->line, &other.Line(1));
    }
}

// A frame taken off its page and put back on one that is gone stays with the caller, and goes onto a page that is
// there.
TEST_F(ObjectLayoutTest, AFramePutBackOnAPageThatIsGoneIsKept)
{
    const int id = doc.AddObject(CFrameType::RoundRect, {2000, 2000, 3000, 3000}, {&doc.Line(0), 0}).GetId();
    std::unique_ptr<CFrame> frame = DeleteAnchoredFrameAt(doc, doc.Line(0), 0);
    ASSERT_TRUE(frame);
    EXPECT_EQ(PlaceFrameOnPage(doc, 99, 0, std::move(frame)), nullptr);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetId(), id);
    const CFrame* placed = PlaceFrameOnPage(doc, 1, 0, std::move(frame));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->GetId(), id);
    EXPECT_FALSE(frame);
}

TEST_F(ObjectLayoutTest, ATabStopPastTheTextEdgeOfABoxEndsAtThatEdge)
{
    // The stops are counted from the inner edge, so one at 1700 lies beyond the 1600 twips between the insets.
    CFrame& box = AddTextBox({2000, 2000, 4000, 3000}, L"");
    box.SetInsets({200, 0, 200, 0});
    CParaFormat format;
    format.AddTab(1700, 0, TabKind::Left);
    doc.SetText(box, L"가\t가", format);
    RelayoutFrame(doc, box);
    const CLine& first = *box.GetFirstLine();
    EXPECT_EQ(first.GetCellCount(), 2);
    EXPECT_EQ(first.GetCellPosition(2), 1800);
}
