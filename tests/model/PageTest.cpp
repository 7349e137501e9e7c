#include "ModelTesting.h"

#include "framework/gdi/DC.h"
#include "model/page/PageNumbering.h"

using Pages = CBareDocumentTest;

TEST(Page, IsA4WithOneColumn)
{
    CPage page;
    EXPECT_EQ(page.GetPaperSize(), GetPaperSize(PaperKind::A4));
    EXPECT_EQ(GetPaperSize(PaperKind::Print132), CSize(20183, 15817));
    EXPECT_EQ(GetPaperSize(PaperKind::Custom), CSize());
    EXPECT_EQ(page.CreateBodyFrames()->GetRect(), CRect(1701, 1134, 10205, 15988));
    EXPECT_EQ(page.GetHeaderOptions().edgeDistance, 567);
    EXPECT_EQ(page.GetFooterOptions().edgeDistance, 283);
}

TEST_F(Pages, HeaderAndNotesTakeRoomFromTheBody)
{
    CPage page;
    CFrame& body = *page.CreateBodyFrames();
    page.GetPageFrames().AddTail(MakeFrame(CFrameType::Header, 1, {1701, 567, 10205, 2000}))->SetMargins({0, 0, 0, 30});
    CFrame* notes = page.GetPageFrames().AddTail(MakeFrame(CFrameType::NoteArea, 2, {1701, 15000, 10205, 15988}));
    page.GetHeaderOptions().bodyDistance = 100;
    EXPECT_EQ(page.GetBodyRect().top, 2030);
    EXPECT_EQ(page.GetFrameTextArea(body, true), CRect(1701, 2100, 10205, 15000));

    FillLines(body.EnsureLines(), L"\n");
    EXPECT_TRUE(page.IsEmpty(EmptyPageTest::NoText));
    EXPECT_FALSE(page.IsEmpty(EmptyPageTest::NoLines));
    FillLines(*notes->GetLines(), L"\n");
    EXPECT_FALSE(page.IsEmpty(EmptyPageTest::NoText));
}

TEST(Page, NumbersFollowInsertionAndRemoval)
{
    CPageArray pages;
    const CPage* original = pages.GetPage(1);
    for (int count = 0; count < 4; ++count)
        pages.InsertPageAt(1, std::make_unique<CPage>());
    EXPECT_EQ(original->GetNumber(), 5);
    pages.RemovePages(2, 2);
    EXPECT_EQ(original->GetNumber(), 3);
    pages.RemovePages(3, 100);
    EXPECT_EQ(pages.GetCount(), 2);
    EXPECT_FALSE(CPage::IsLive(original));
}

TEST(ColumnSet, DividesTheTextArea)
{
    CColumnSet set;
    set.columnCounts = {3, 1};
    set.Distribute(kA4Size, 854, 567);
    EXPECT_EQ(set.GetColumnRects(kA4Size.cx)[0][1], CRect(4725, 1134, 7182, 8134));
    EXPECT_EQ(set.columnWidths[0][2], 2456);
    EXPECT_EQ(set.GetBandSeparator(0, kA4Size)->end, CPoint(10205, 8561));
    EXPECT_EQ(set.GetColumnSeparator(0, 0, kA4Size)->start, CPoint(4441, 1134));
    EXPECT_FALSE(set.GetColumnSeparator(1, 1, kA4Size));

    CColumnSet merged = set;
    merged.MergeBands();
    EXPECT_EQ(std::tuple(merged.GetBandCount(), merged.GetColumnCount(0), merged.bandSizes[0]),
              std::tuple(1, 1, 14854));

    set.direction = TextDirection::Vertical;
    set.Distribute(kA4Size);
    EXPECT_EQ(set.GetColumnRects(kA4Size.cx)[0][0], CRect(6380, 1134, 10205, 5708));
    EXPECT_EQ(set.GetColumnSeparator(0, 0, kA4Size)->start, CPoint(6380, 5991));
}

TEST(ColumnSet, AStoredColumnCountAboveTheLimitIsLimitedOnLoad)
{
    CColumnSet stored;
    stored.columnCounts = {20, 3};
    stored.columnWidths[0].fill(500);
    stored.columnWidths[1][2] = 777;
    CColumnSet loaded;
    ASSERT_NO_THROW(Load(loaded, Store(stored)));
    EXPECT_EQ(std::tuple(loaded.GetBandCount(), loaded.GetColumnCount(0), loaded.GetColumnCount(1)),
              std::tuple(2, CColumnSet::kMaxColumns, 3));
    EXPECT_EQ(loaded.columnCounts[0], CColumnSet::kMaxColumns);
    EXPECT_EQ(loaded.columnWidths[0][CColumnSet::kMaxColumns - 1], 500);
    EXPECT_EQ(loaded.columnWidths[1][2], 777);
}

TEST_F(Pages, TextFlowsInTheOrderOfTheColumnsAndOnIntoTheNextPage)
{
    SetText(L"first\n");
    CPage& page = *document.GetActivePages().AddPage(std::make_unique<CPage>());
    CColumnSet& set = page.GetColumns();
    set.columnCounts = {2, 3};
    set.columnDirection = ColumnDirection::FromRight;
    set.Distribute(kA4Size, 0, 0);
    set.NumberColumns();
    for (CFrame* frame = page.CreateBodyFrames(); frame; frame = frame->GetNext())
        FillLines(frame->EnsureLines(), L"a");
    FillLines(document.GetActivePages().AddPage(std::make_unique<CPage>())->CreateBodyFrames()->EnsureLines(), L"\n");

    const CColumnSet::PerColumn<CRect> rects = set.GetColumnRects(kA4Size.cx);
    const CLine* line = At(0, 0).line;
    for (const CRect& rect : {rects[0][1], rects[0][0], rects[1][2], rects[1][1], rects[1][0]})
    {
        line = CLineList::GetNextLine(line);
        EXPECT_EQ(line->GetFrame()->GetRect(), rect);
    }
    EXPECT_EQ(CLineList::GetNextLine(line)->GetPage()->GetNumber(), 3);
    EXPECT_EQ(line->GetFlowStart(), At(0, 0).line);
}

TEST_F(Pages, RendersBackgroundAndColumnRules)
{
    constexpr COLORREF kPaper = RGB(250, 240, 200), kRule = RGB(200, 0, 0);
    CPage& page = *GetBody().GetPage();
    page.GetColumns() = {};
    page.GetColumns().SetColumns(kA4Size, {}, 2, 600);
    page.GetColumns().columnRule = {LineType::Solid, 90, kRule};
    document.SetBackgroundColor(kPaper);

    CClientDC screen;
    const int dpi = screen.GetDeviceCaps(LOGPIXELSX);
    CBitmapDC dc(screen, CSize(9 * dpi, 3 * dpi));
    page.RenderToDC(document, dc);
    const int middle = TwipsToPixels(kA4Size.cx / 2, dpi);
    EXPECT_EQ(dc.GetPixel(middle, 2 * dpi), kRule);
    EXPECT_EQ(dc.GetPixel(middle, dpi / 2), kPaper);
}

TEST(PaperPreview, ShowsTheGutterOnBothSidesOfTheFold)
{
    CClientDC screen;
    CBitmapDC dc(screen, CSize(250, 200));
    CPageSetup paper;
    paper.gutter = 1000;
    DrawPaperPreview(dc, {250, 200}, paper, Bookbinding::FacingPages, {}, {});
    EXPECT_EQ(dc.GetPixel(120, 100), RGB(255, 255, 0));
    EXPECT_EQ(dc.GetPixel(130, 100), RGB(255, 255, 0));
    EXPECT_EQ(dc.GetPixel(10, 100), kWhite);
    EXPECT_TRUE(dc.GetPixel(190, 100) == kGray || dc.GetPixel(190, 101) == kGray);
}
