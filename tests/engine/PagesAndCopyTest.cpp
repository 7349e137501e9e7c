#include "EngineFixture.h"
#include "control/view/TavoView.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "engine/pages/PageSetupValues.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"

using PagesAndCopyTest = CEngineTest;
using HostedPagesAndCopyTest = CHostedEngineTest;

namespace
{
int CountLines(const CPage& page)
{
    int count = 0;
    for (CLine* line = page.GetFirstLine(); line && line->GetPage() == &page; line = line->GetNextInFlow())
        ++count;
    return count;
}
} // namespace

TEST_F(HostedPagesAndCopyTest, ChangingColumnsKeepsTheTextAndTheFirstFramesId)
{
    PutParagraphs(5);
    CPage& page = *doc.GetBodyPages().GetPage(1);
    const int firstId = page.GetBodyFrames().GetHead()->GetId();
    PageSetupValues values = engine.GetPageSetup();
    EXPECT_EQ(values.pageNumber, 1);
    EXPECT_EQ(values.matchingColumns.GetMargins(), values.otherColumns.GetMargins());
    EXPECT_TRUE(values.otherColumns.otherParity);

    values.otherColumns.SetColumns(page.GetPaperSize(), 0, 2, 400);
    engine.ApplyPageSetup(values, PageSetupScope::CurrentPage);
    ASSERT_EQ(page.GetBodyFrames().GetCount(), 2);
    EXPECT_EQ(page.GetBodyFrames().GetHead()->GetId(), firstId);
    EXPECT_NE(page.GetBodyFrames().GetTail()->GetId(), firstId);
    EXPECT_EQ(Text(), L"1\n2\n3\n4\n5\n\n");
    EXPECT_TRUE(doc.IsModified());

    values.otherColumns.SetColumns(page.GetPaperSize(), 0, 1, 0);
    values.otherColumns.leftMargin = 3000;
    engine.ApplyPageSetup(values, PageSetupScope::AllPages);
    ASSERT_EQ(page.GetBodyFrames().GetCount(), 1);
    EXPECT_EQ(page.GetBodyFrames().GetHead()->GetId(), firstId);
    EXPECT_EQ(page.GetColumns().leftMargin, 3000);
    EXPECT_EQ(page.GetBodyFrames().GetHead()->GetRect().left, 3000);
    EXPECT_EQ(CountLines(page), 6);
}

// An object at a paragraph counts its place from the paragraph's column. Over the right of the first column, it stays
// on the paper when a larger font carries its paragraph into the second, and comes back to where it was drawn when
// the paragraph does.
TEST_F(HostedPagesAndCopyTest, AnObjectWhoseParagraphMovesToTheNextColumnStaysOnThePage)
{
    CPage& page = *doc.GetBodyPages().GetPage(1);
    PageSetupValues values = engine.GetPageSetup();
    for (CColumnSet* columns : {&values.matchingColumns, &values.otherColumns})
        columns->SetColumns(page.GetPaperSize(), 0, 2, 400);
    engine.ApplyPageSetup(values, PageSetupScope::AllPages);
    for (int line = 0; line < 60; ++line)
        editor.Type(L"The first column goes on here.\n");
    const CFrame& first = *page.GetBodyFrames().GetHead();
    CLine* anchor = first.GetLastLine();
    ASSERT_NE(anchor, nullptr);
    const CRect column = first.GetRect();
    const CRect box(column.right - 500, column.bottom - 1500, column.right + 2500, column.bottom - 500);
    CFrame& placed =
        engine.AnchorFrameAtLineEnd(*anchor, engine.CreateRectangleFrame(page, box, doc.GetDrawDefaults(), false),
                                    FramePlacement::Floating, PositionBase::Paragraph);
    ASSERT_EQ(placed.GetRect(), box);

    editor.Press('A', Modifier::Ctrl);
    engine.SetFontSize(400);
    const CLine* moved = placed.GetAnchorLine();
    ASSERT_TRUE(moved && moved->GetFrame() && moved->GetFrame()->GetRect().left > column.right)
        << "the paragraph did not move to a later column";
    EXPECT_LE(placed.GetRect().right, placed.GetPage()->GetPaperWidth());
    EXPECT_EQ(placed.GetRect().Size(), box.Size());

    ASSERT_TRUE(Undo());
    EXPECT_EQ(placed.GetRect(), box);
}

TEST_F(HostedPagesAndCopyTest, VerticalTextTurnsTheWholePageBodyOrOnlyTheDefault)
{
    Put(L"abc");
    Place(0, 1);
    engine.SetTextDirection(TextDirection::Vertical);
    CPage& page = *doc.GetBodyPages().GetPage(1);
    EXPECT_TRUE(page.GetColumns().IsVertical());
    EXPECT_TRUE(page.GetBodyFrames().GetHead()->IsVertical());
    EXPECT_EQ(engine.GetTextDirection(), TextDirection::Vertical);
    EXPECT_EQ(Text(), L"abc\n");

    caret.Deactivate();
    engine.SetTextDirection(TextDirection::Vertical);
    EXPECT_EQ(doc.GetFlags().GetField(DF_TEXT_DIRECTION), static_cast<int>(TextDirection::Vertical));
}

TEST_F(PagesAndCopyTest, CopyingTakesTheSelectedTextAndNothingWithoutASelection)
{
    Put(L"abc\ndef");
    Place(0, 1);
    EXPECT_EQ(engine.CopySelection(), nullptr);

    Select(At(0, 1), At(1, 2));
    const std::unique_ptr<CClipboardData> fragment = engine.CopySelection();
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(fragment->kind, FragmentKind::Text);
    EXPECT_EQ(fragment->sourceStamp, doc.GetSerialNumber());
    EXPECT_EQ(fragment->GetPlainText(), L"bc\r\nde");
    EXPECT_TRUE(fragment->HasTables());
    EXPECT_EQ(fragment->footnotes, nullptr);

    const std::unique_ptr<CClipboardData> drag = engine.BuildDragFragment();
    ASSERT_NE(drag, nullptr);
    EXPECT_TRUE(drag->isMove);
    EXPECT_FALSE(drag->HasTables());
}

TEST_F(HostedPagesAndCopyTest, APaperTypeSetsEveryPagesPaperAndWebLayoutToggles)
{
    PutParagraphs(3);
    editor.GetView().ApplyPaperType(static_cast<int>(PaperKind::A3));
    EXPECT_EQ(doc.GetBodyPages().GetPage(1)->GetPaperSize(), CSize(16838, 23811));
    editor.GetView().ApplyPaperType(11); // a custom size has no paper to take
    EXPECT_EQ(doc.GetBodyPages().GetPage(1)->GetPaperSize(), CSize(16838, 23811));

    editor.GetView().ToggleWebLayout();
    EXPECT_TRUE(doc.IsWebLayout());
    editor.GetView().ToggleWebLayout();
    EXPECT_FALSE(doc.IsWebLayout());
}

// A page whose stored column set has no column keeps its text in one column over the text area.
TEST_F(HostedPagesAndCopyTest, PageSetupOnAPageWithoutColumnsKeepsItsText)
{
    PutParagraphs(3);
    CPage& page = *doc.GetBodyPages().GetPage(1);
    const CRect textArea = page.GetBodyFrames().GetHead()->GetRect();
    page.GetColumns().ClearBandsFrom(0);
    engine.ApplyPageSetup(engine.GetPageSetup(), PageSetupScope::CurrentPage);
    ASSERT_EQ(page.GetBodyFrames().GetCount(), 1);
    EXPECT_EQ(page.GetBodyFrames().GetHead()->GetRect(), textArea);
    EXPECT_EQ(Text(), L"1\n2\n3\n\n");
    EXPECT_EQ(page.GetColumns().GetBandCount(), 1);
}

TEST_F(HostedPagesAndCopyTest, PageSetupForAllPagesReachesTheSecondMasterPageWithOddAndEvenOff)
{
    PutParagraphs(2);
    PageSetupValues values = engine.GetPageSetup();
    values.numbering.SetBookbinding(Bookbinding::FacingPages);
    engine.ApplyPageSetup(values, PageSetupScope::AllPages);
    ASSERT_EQ(doc.GetMasterPages().GetCount(), 2);

    // Back to one kind of page, on other paper with other margins: both master pages follow.
    values.numbering.SetBookbinding(Bookbinding::OnePage);
    values.setup.paperWidth = 16838;
    values.setup.paperHeight = 23811;
    values.otherColumns.SetColumns(values.setup.GetSize(), 0, 1, 0);
    values.otherColumns.leftMargin = 3000;
    engine.ApplyPageSetup(values, PageSetupScope::AllPages);
    for (int number = 1; number <= doc.GetMasterPages().GetCount(); ++number)
    {
        const CPage& master = *doc.GetMasterPages().GetPage(number);
        EXPECT_EQ(master.GetPaperSize(), CSize(16838, 23811)) << number;
        EXPECT_EQ(master.GetColumns().leftMargin, 3000) << number;
    }
    EXPECT_EQ(Text(), L"1\n2\n\n");
}
