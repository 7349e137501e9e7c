#include "EngineFixture.h"
#include "control/TavoXCtrl.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"
#include "resources/ids/DocumentDialogIds.h"
#include "ui/dialogs/DlgHDFTSheet.h"

namespace
{
HeaderFooterRequest Request(bool add, int first, int last)
{
    return {.add = add, .parts = {.header = true}, .scope = PageScope::Range, .firstPage = first, .lastPage = last};
}

// Types a page range into the sheet's first page and closes the sheet with the given button.
void ChooseRange(CWindow sheet, int first, int last, int button)
{
    CWindow page;
    for (CWindow child = sheet.GetWindow(GW_CHILD); child && !page; child = child.GetWindow(GW_HWNDNEXT))
    {
        if (child.GetDlgItem(IDC_HDFT_FROM))
            page = child;
    }
    ASSERT_TRUE(page);
    page.CheckRadioButton(IDC_HDFT_CURRENT_PAGE, IDC_HDFT_PAGE_RANGE, IDC_HDFT_PAGE_RANGE);
    page.SetDlgItemInt(IDC_HDFT_FROM, first);
    page.SetDlgItemInt(IDC_HDFT_TO, last);
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                      reinterpret_cast<LPARAM>(HWND(sheet.GetDlgItem(button))));
}
// The text of its first line, or "none" without the frame.
CString FirstLineText(const CFrame* frame)
{
    if (!frame)
        return L"none";
    CString text;
    for (const CCharCell& cell : frame->GetFirstLine()->GetCells())
    {
        if (cell.IsText() && cell.code >= L' ')
            text += cell.code;
    }
    return text;
}
} // namespace

class HostedHeaderFooterTest : public CHostedEngineTest
{
protected:
    void MakePages(int count)
    {
        while (doc.GetActivePages().GetCount() < count)
            PutParagraphs(20);
        ASSERT_GE(doc.GetActivePages().GetCount(), count);
    }
    std::vector<CString> HeaderTexts() const
    {
        std::vector<CString> found;
        const CPageArray& pages = doc.GetActivePages();
        for (int number = 1; number <= pages.GetCount(); ++number)
            found.push_back(FirstLineText(pages.GetPage(number)->GetHeaderFrame()));
        return found;
    }
    void WriteHeader(int page, std::wstring_view text)
    {
        engine.GoToPage(page);
        ASSERT_TRUE(engine.SetHeaderFooter(Request(true, page, page)));
        engine.InsertText(text);
    }
    std::vector<bool> Headers() const
    {
        std::vector<bool> found;
        const CPageArray& pages = doc.GetActivePages();
        for (int number = 1; number <= pages.GetCount(); ++number)
            found.push_back(pages.GetPage(number)->GetHeaderFrame() != nullptr);
        return found;
    }
};

TEST_F(HostedHeaderFooterTest, TheHostsCallGivesEveryChosenPageTheCurrentPagesDistances)
{
    MakePages(3);
    CPageArray& pages = doc.GetActivePages();
    pages.GetPage(3)->GetHeaderOptions().edgeDistance = 1234;
    pages.GetPage(3)->GetFooterOptions().edgeDistance = 567;
    engine.GoToPage(3);
    ASSERT_EQ(engine.GetCurrentPage()->GetNumber(), 3);

    editor.GetControl().SetHeaderFooter(true, true, true, 1, 0, 0);
    for (int number = 1; number <= pages.GetCount(); ++number)
    {
        SCOPED_TRACE(number);
        ASSERT_NE(pages.GetPage(number)->GetHeaderFrame(), nullptr);
        EXPECT_EQ(pages.GetPage(number)->GetHeaderOptions().edgeDistance, 1234);
        EXPECT_EQ(pages.GetPage(number)->GetFooterOptions().edgeDistance, 567);
    }
}

TEST_F(HostedHeaderFooterTest, AddingGivesEveryPageOfTheRangeAHeaderTheCaretTypesInto)
{
    MakePages(4);
    const int count = doc.GetActivePages().GetCount();
    const CString body = Text();
    editor.GetControl().SetHeaderFooter(true, true, false, 2, 3, 99);
    std::vector<bool> expected(count, true);
    expected[0] = expected[1] = false;
    EXPECT_EQ(Headers(), expected);

    CFrame* header = doc.GetActivePages().GetPage(3)->GetHeaderFrame();
    ASSERT_EQ(caret.GetFrame(), header);
    engine.InsertText(L"Title");
    EXPECT_EQ(header->GetFirstLine()->GetCellCount(), 6);
    EXPECT_EQ(Text(), body);
    EXPECT_EQ(doc.GetActivePages().GetPage(1)->GetHeaderFrame(), nullptr);
}

TEST_F(HostedHeaderFooterTest, RefusedRangesChangeNothing)
{
    MakePages(2);
    const int count = doc.GetActivePages().GetCount();
    for (const auto& [first, last] : {std::pair{0, 2}, {2, 1}, {count + 1, count + 2}})
    {
        EXPECT_FALSE(engine.SetHeaderFooter(Request(true, first, last))) << first << ' ' << last;
        EXPECT_EQ(Headers(), std::vector<bool>(count, false));
    }
    HeaderFooterRequest neither = Request(true, 1, 1);
    neither.parts.header = false;
    EXPECT_FALSE(engine.SetHeaderFooter(neither));
    EXPECT_EQ(Headers(), std::vector<bool>(count, false));
}

TEST_F(HostedHeaderFooterTest, RemovingTakesThemOffAndUndoBringsThemBack)
{
    MakePages(2);
    const int count = doc.GetActivePages().GetCount();
    HeaderFooterRequest all = Request(true, 1, 1);
    all.scope = PageScope::All;
    ASSERT_TRUE(engine.SetHeaderFooter(all));
    ASSERT_EQ(Headers(), std::vector<bool>(count, true));
    engine.InsertText(L"Top");
    doc.MarkModified(false);

    all.add = false;
    ASSERT_TRUE(engine.SetHeaderFooter(all));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Headers(), std::vector<bool>(count, false));
    EXPECT_FALSE(caret.IsActive());

    ASSERT_TRUE(Undo());
    EXPECT_EQ(Headers(), std::vector<bool>(count, true));
    EXPECT_EQ(doc.GetActivePages().GetPage(1)->GetHeaderFrame()->GetFirstLine()->GetCellCount(), 4);
}

TEST_F(HostedHeaderFooterTest, ANewHeaderOnTheCurrentPageKeepsItsTextAndTheOthersCopyIt)
{
    MakePages(3);
    const int count = doc.GetActivePages().GetCount();
    Place(0, 0);
    ASSERT_TRUE(engine.SetHeaderFooter(Request(true, 1, 1)));
    engine.InsertText(L"Mine");
    CPage& first = *doc.GetActivePages().GetPage(1);
    const int oldTop = first.GetHeaderFrame()->GetRect().top;

    HeaderFooterRequest request = Request(true, 1, count);
    CHDFTOptions options = first.GetHeaderOptions();
    options.edgeDistance += 300;
    request.headerOptions = options;
    ASSERT_TRUE(engine.SetHeaderFooter(request));
    EXPECT_EQ(first.GetHeaderFrame()->GetRect().top, oldTop + 300);
    EXPECT_EQ(first.GetHeaderFrame()->GetFirstLine()->GetCellCount(), 5);
    CFrame* copy = doc.GetActivePages().GetPage(count)->GetHeaderFrame();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, first.GetHeaderFrame());
    EXPECT_EQ(copy->GetFirstLine()->GetCellCount(), 5);
    EXPECT_EQ(copy->GetRect().top, oldTop + 300);
}

TEST_F(HostedHeaderFooterTest, WithOddAndEvenPagesOnlyTheChosenParityChanges)
{
    MakePages(3);
    const int count = doc.GetActivePages().GetCount();
    HeaderFooterRequest request = Request(true, 1, count);
    ASSERT_TRUE(engine.SetHeaderFooter(request));
    doc.GetPageNumbering().SetBookbinding(Bookbinding::FacingPages);

    request.add = false;
    request.parity = ParityFilter::Odd;
    ASSERT_TRUE(engine.SetHeaderFooter(request));
    std::vector<bool> expected;
    for (int number = 1; number <= count; ++number)
        expected.push_back(number % 2 == 0);
    EXPECT_EQ(Headers(), expected);
}

TEST_F(HostedHeaderFooterTest, TheSheetsRangeBeyondTheDocumentOrReversedChangesNothing)
{
    MakePages(2);
    const int count = doc.GetActivePages().GetCount();
    HeaderFooterRequest all = Request(true, 1, 1);
    all.scope = PageScope::All;
    ASSERT_TRUE(engine.SetHeaderFooter(all));
    const struct
    {
        int first, last, button;
    } cases[] = {
        {count + 1, count + 2, CDlgHDFTSheet::kResultDelete},
        {count + 1, count + 2, IDOK},
        {2, 1, CDlgHDFTSheet::kResultDelete},
    };
    for (const auto& [first, last, button] : cases)
    {
        doc.MarkModified(false);
        dialogs.Expect([&](CWindow sheet) { ChooseRange(sheet, first, last, button); });
        EXPECT_FALSE(engine.HeaderFooterCommand()) << first << ' ' << last << ' ' << button;
        EXPECT_EQ(Headers(), std::vector<bool>(count, true));
        EXPECT_FALSE(doc.IsModified());
    }
    // A range that runs past the end applies to the pages that are there.
    dialogs.Expect([&](CWindow sheet) { ChooseRange(sheet, 2, count + 5, CDlgHDFTSheet::kResultDelete); });
    EXPECT_TRUE(engine.HeaderFooterCommand());
    std::vector<bool> expected(count, false);
    expected[0] = true;
    EXPECT_EQ(Headers(), expected);
}

TEST_F(HostedHeaderFooterTest, PagesThatHaveAHeaderKeepItsTextAndTheOthersCopyOne)
{
    MakePages(4);
    ASSERT_EQ(doc.GetActivePages().GetCount(), 4);
    WriteHeader(1, L"First");
    WriteHeader(3, L"Third");
    engine.GoToPage(2);
    HeaderFooterRequest all = Request(true, 1, 4);
    all.scope = PageScope::All;
    ASSERT_TRUE(engine.SetHeaderFooter(all));
    EXPECT_EQ(HeaderTexts(), (std::vector<CString>{L"First", L"First", L"Third", L"First"}));
    EXPECT_EQ(caret.GetFrame(), doc.GetActivePages().GetPage(1)->GetHeaderFrame());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(HeaderTexts(), (std::vector<CString>{L"First", L"none", L"Third", L"none"}));

    // A range whose first page has none takes the current page's.
    engine.GoToPage(3);
    ASSERT_TRUE(engine.SetHeaderFooter(Request(true, 2, 4)));
    EXPECT_EQ(HeaderTexts(), (std::vector<CString>{L"First", L"Third", L"Third", L"Third"}));
    EXPECT_EQ(caret.GetFrame(), doc.GetActivePages().GetPage(2)->GetHeaderFrame());
}

TEST_F(HostedHeaderFooterTest, AFooterAddedBesideAHeaderTakesTheCaret)
{
    WriteHeader(1, L"Title");
    Place(0, 0);
    HeaderFooterRequest both = Request(true, 1, 1);
    both.scope = PageScope::Current;
    both.parts.footer = true;
    ASSERT_TRUE(engine.SetHeaderFooter(both));
    const CPage& page = *doc.GetActivePages().GetPage(1);
    EXPECT_EQ(FirstLineText(page.GetHeaderFrame()), L"Title");
    ASSERT_NE(page.GetFooterFrame(), nullptr);
    EXPECT_EQ(caret.GetFrame(), page.GetFooterFrame());
}

TEST_F(HostedHeaderFooterTest, EscapeLeavesAHeaderForTheTopOfItsPagesBodyAndTheNextKeysTypeThere)
{
    MakePages(2);
    WriteHeader(2, L"Title");
    const CPage& page = *doc.GetActivePages().GetPage(2);
    ASSERT_EQ(caret.GetFrame(), page.GetHeaderFrame());

    editor.Press(VK_ESCAPE);
    EXPECT_EQ(caret.GetFrame(), page.GetBodyFrames().GetHead());
    EXPECT_EQ(caret.GetLine(), page.GetBodyFrames().GetHead()->GetFirstLine());
    EXPECT_EQ(caret.GetOffset(), 0);
    editor.Type(L"Q");
    EXPECT_EQ(FirstLineText(page.GetHeaderFrame()), CString(L"Title"));
    EXPECT_EQ(page.GetFirstLine()->GetCellAt(0)->code, L'Q');

    // Where the caret is in the body, Escape leaves it there.
    editor.Press(VK_ESCAPE);
    EXPECT_EQ(caret.GetLine(), page.GetBodyFrames().GetHead()->GetFirstLine());
    EXPECT_EQ(caret.GetOffset(), 1);
}
