#include "ViewFixture.h"
#include "framework/core/ScopeGuard.h"
#include "model/page/PageArray.h"
#include "resources/ids/CommandIds.h"

namespace
{
constexpr int kTwipsPerPixel = 15;

class ScrollingTest : public CViewTest
{
protected:
    void MakeThreePages()
    {
        for (const wchar_t* text : {L"one", L"two"})
        {
            editor.Type(text);
            editor.Command(ID_INSERT_PAGE_BREAK);
        }
        editor.Type(L"three");
        ASSERT_EQ(editor.GetDocument().GetActivePages().GetCount(), 3);
        view.OnScrollBy({0, -100000});
    }
};

TEST_F(ScrollingTest, ANarrowPageIsCentredOnTheDeskAndAWebPageFillsTheView)
{
    editor.Command(ID_ZOOM_50);
    const CScreenshot empty = editor.CaptureView();
    const CRect bounds = empty.GetBounds();
    const CPoint leftEdge(1, bounds.CenterPoint().y);
    EXPECT_EQ(empty.At(leftEdge), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(empty.At({bounds.right - 2, leftEdge.y}), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(empty.At(bounds.CenterPoint()), kWhite);

    editor.Type(L"Hello 한글 WWWWWWWW");
    EXPECT_GT(editor.CaptureView().GetDifference(empty).Width(), 50);

    editor.Command(ID_VIEW_WEB_LAYOUT);
    EXPECT_EQ(editor.CaptureView().At(leftEdge), kWhite);
}

TEST_F(ScrollingTest, APaintDuringABulkOperationIsMadeUpForAfterwards)
{
    PumpMessages();
    {
        const CScopedValue suspended(g_bRedrawSuspended, true);
        view.RedrawWindow();
        EXPECT_FALSE(GetUpdateRect(view, nullptr, FALSE));
    }
    bool painted = false;
    for (const DWORD start = GetTickCount(); !painted && GetTickCount() - start < 5000; Sleep(10))
    {
        PumpMessages([&](MSG& message) {
            painted = painted || (message.message == WM_PAINT && message.hwnd == view.GetSafeHwnd());
            return false;
        });
    }
    EXPECT_TRUE(painted);
}

TEST_F(ScrollingTest, ScrollsSnapToTheGridAndAreReportedToTheHost)
{
    MakeThreePages();
    editor.TakeEvents();
    CMouseScript(view).Wheel(-1).Run();
    EXPECT_EQ(editor.GetEvents(L"ChangeDocPos").back().IntAt(1), 1800);

    for (const auto& [asked, moved] : {std::pair{3, 8}, {-3, -8}, {10, 8}, {-10, -16}, {16, 16}})
    {
        const int before = engine.GetOrigin().y;
        view.OnScrollBy({0, asked});
        EXPECT_EQ(engine.GetOrigin().y - before, moved * kTwipsPerPixel) << asked;
    }
}

TEST_F(ScrollingTest, MovedPixelsAgreeWithARepaintUpToBothEnds)
{
    MakeThreePages();
    for (const int pixels : {40, 400, 500, 200, 100000, -300, -100000})
    {
        view.OnScrollBy({0, pixels});
        const CScreenshot scrolled = editor.CaptureView();
        view.RedrawWindow();
        EXPECT_LE(editor.CaptureView().GetDifference(scrolled).Width(), 2) << pixels; // the caret blinks
        const int shownTop = engine.GetPaintOrigin().y + engine.PixelsToTwipsY(view.DeviceToDocPoint({}).y);
        EXPECT_NEAR(shownTop, view.GetScrollPos(SB_VERT), kTwipsPerPixel) << pixels;
    }
    EXPECT_EQ(engine.GetOrigin().y, 0);
}

TEST_F(ScrollingTest, AThumbReleasedFarAwayLandsOnTheTopOfItsPage)
{
    MakeThreePages();
    view.SetScrollPos(SB_VERT, engine.GetPageY(2) + 3000);
    view.SendMessage(WM_VSCROLL, SB_THUMBTRACK);
    EXPECT_EQ(engine.GetOrigin().y, 0);
    view.SendMessage(WM_VSCROLL, SB_THUMBPOSITION);
    EXPECT_EQ(engine.GetOrigin().y, engine.GetPageY(2) - kPageBorder);
    EXPECT_EQ(engine.GetBackPositions().back().y, 0);
}

// The tip is drawn straight onto the window, at the pointer's height, left of the vertical bar.
TEST_F(ScrollingTest, DraggingTheThumbNamesThePageUnderItUntilReleased)
{
    const CPoint pointer = view.GetClientRect().CenterPoint();
    SetCursorPos(view.ClientToScreen(pointer).x, view.ClientToScreen(pointer).y);
    const auto trackChanges = [&] {
        const CScreenshot before = editor.CaptureView();
        view.SendMessage(WM_VSCROLL, SB_THUMBTRACK);
        return editor.CaptureView().GetDifference(before);
    };

    editor.Type(L"one");
    EXPECT_LE(trackChanges().Width(), 2) << "one page"; // the caret blinks

    MakeThreePages();
    view.SetScrollPos(SB_VERT, engine.GetPageY(3) + 3000);
    const CRect tip = trackChanges();
    EXPECT_GT(tip.Width(), 20);
    const int windowRight = view.ScreenToClient(view.GetWindowRect()).right;
    EXPECT_NEAR(tip.right, windowRight - 2 * GetSystemMetrics(SM_CXVSCROLL), 4);
    EXPECT_NEAR(tip.top, pointer.y, 4);

    view.SendMessage(WM_VSCROLL, SB_THUMBPOSITION);
    EXPECT_EQ(engine.GetOrigin().y, engine.GetPageY(3) - kPageBorder);
    const CScreenshot released = editor.CaptureView();
    view.RedrawWindow();
    EXPECT_LE(editor.CaptureView().GetDifference(released).Width(), 2);
}

// A press on an arrow goes through the system's own tracking of the bar, as a user's does.
TEST_F(ScrollingTest, AnArrowOfEitherBarScrollsALine)
{
    MakeThreePages();
    editor.Command(ID_ZOOM_200);
    for (const auto& [bar, object, step] :
         {std::tuple{SB_VERT, OBJID_VSCROLL, 96 * 15 / 2}, {SB_HORZ, OBJID_HSCROLL, 48 * 15 / 2}})
    {
        SCROLLBARINFO info{sizeof info};
        ASSERT_TRUE(GetScrollBarInfo(view, object, &info));
        const CRect area = info.rcScrollBar;
        const int end = GetSystemMetrics(bar == SB_VERT ? SM_CYVSCROLL : SM_CXHSCROLL) / 2;
        const CPoint arrow = bar == SB_VERT ? CPoint(area.CenterPoint().x, area.bottom - end)
                                            : CPoint(area.right - end, area.CenterPoint().y);
        const CPoint inClient = view.ScreenToClient(arrow);
        const int before = view.GetScrollPos(bar);
        view.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(inClient.x, inClient.y));
        view.SendMessage(WM_NCLBUTTONDOWN, bar == SB_VERT ? HTVSCROLL : HTHSCROLL, MAKELPARAM(arrow.x, arrow.y));
        const int after = view.GetScrollPos(bar);
        EXPECT_EQ(after - before, step) << bar;
        EXPECT_EQ(bar == SB_VERT ? engine.GetOrigin().y : engine.GetOrigin().x, after) << bar;
    }
}

TEST_F(ScrollingTest, TheWheelZoomsToTheNextStep)
{
    for (const auto& [from, notches, to] : {std::tuple{110, 1, 120}, {110, -1, 100}, {200, 1, 200}, {50, -1, 50}})
    {
        view.SetZoomPercent(from);
        CMouseScript(view, Modifier::Ctrl).Wheel(notches).Run();
        EXPECT_EQ(engine.GetZoom(), to) << from;
    }
}

TEST_F(ScrollingTest, AFitModeFollowsTheWindowUntilAPercentageIsChosen)
{
    editor.Command(ID_ZOOM_PAGE_WIDTH);
    editor.Resize({500, 600});
    const int width = engine.GetExtent().cx;
    EXPECT_LE(width, engine.GetClientSizeInTwips().cx);
    EXPECT_GT(MulDiv(width, view.GetZoom() + 1, view.GetZoom()), engine.GetClientSizeInTwips().cx);

    editor.Command(ID_ZOOM_WHOLE_PAGE);
    EXPECT_NEAR(engine.TwipsToPixelsY(engine.GetExtent().cy), view.GetClientRect().Height(), 7);

    editor.Command(ID_ZOOM_150);
    editor.Resize({800, 600});
    EXPECT_EQ(view.GetZoom(), 150);
}

// The fit is the largest percentage at which the page and the desk around it are within the window: one more would
// need a scroll bar.
TEST_F(ScrollingTest, PageWidthFitsThePageWithinTheWindowWithoutAScrollBar)
{
    for (const CSize window : {CSize(1000, 700), CSize(997, 700), CSize(613, 800), CSize(801, 600)})
    {
        editor.Resize(window);
        editor.Command(ID_ZOOM_PAGE_WIDTH);
        const int zoom = view.GetZoom();
        EXPECT_LE(engine.GetExtent().cx, engine.GetClientSizeInTwips().cx) << window.cx;
        EXPECT_GT(MulDiv(engine.GetExtent().cx, zoom + 1, zoom), engine.GetClientSizeInTwips().cx) << window.cx;
        const SCROLLINFO bar = view.GetScrollInfo(SB_HORZ);
        EXPECT_LE(bar.nMax - bar.nMin + 1, static_cast<int>(bar.nPage)) << window.cx;
    }
}

TEST_F(ScrollingTest, ManyPagesStandInRowsOfAStorableLength)
{
    MakeThreePages();
    view.ShowManyPages(2);
    EXPECT_EQ(engine.GetPagePos(2), CPoint(120 + 11906 + 240, 120));
    EXPECT_EQ(engine.GetPagePos(3), CPoint(120, 120 + 16838 + 240));

    view.ShowManyPages(16);
    EXPECT_EQ(engine.GetViewOptions().GetOptionBit(ViewOption::PagesAcross), 15);
    EXPECT_EQ(view.GetZoom(), 10);

    editor.Command(ID_ZOOM_100);
    EXPECT_EQ(engine.GetPageX(2), kPageBorder);
}

TEST_F(ScrollingTest, OnlyAWebPageReportsItsHeight)
{
    editor.Type(L"\n\n");
    EXPECT_TRUE(editor.TakeEvents(L"ScrollMaxHeightChanged").empty());
    editor.Command(ID_VIEW_WEB_LAYOUT);
    const int height = editor.GetEvents(L"ScrollMaxHeightChanged").back().IntAt(0);
    editor.Type(L"\n\n");
    EXPECT_GT(editor.GetEvents(L"ScrollMaxHeightChanged").back().IntAt(0), height);
}

// A small scroll in a long document leaves the drawn thumb where it was, until the scrolls add up to a pixel of it.
TEST_F(ScrollingTest, TheScrollBarShowsThePositionAfterManySmallScrolls)
{
    CString text;
    for (int paragraph = 0; paragraph < 600; ++paragraph)
        text += L"line\n";
    engine.InsertText(text);
    view.OnScrollBy({0, -1000000});
    const CScreenshot top = editor.CaptureControl();
    for (int step = 0; step < 40; ++step)
    {
        view.OnScrollBy({0, 16});
        PumpMessages();
    }
    const CScreenshot scrolled = editor.CaptureControl();
    EXPECT_FALSE(scrolled.GetDifference(top).IsRectEmpty());

    view.RedrawWindow(RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(editor.CaptureControl().GetDifference(scrolled).IsRectEmpty());
}

using WebPageHeightTest = CEditorHostTest;

// A page sizes its frame by the reported height: what a member puts in is reported at once, as typing is.
TEST_F(WebPageHeightTest, MembersThatPutContentInReportTheNewHeightAtOnce)
{
    CString paragraphs;
    CString lines;
    for (int paragraph = 0; paragraph < 60; ++paragraph)
    {
        paragraphs += L"<p>paragraph</p>";
        lines += L"line\n";
    }
    const CString message = L"MIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<html><body>" +
                            paragraphs + L"</body></html>\r\n";
    const std::pair<const wchar_t*, std::function<void(CHostedEditor&)>> members[] = {
        {L"PutHtmlSrc", [&](CHostedEditor& editor) { editor.Call(L"PutHtmlSrc", paragraphs); }},
        {L"AddMimeValue", [&](CHostedEditor& editor) { editor.Call<bool>(L"AddMimeValue", message, true); }},
        {L"InsertHtml", [&](CHostedEditor& editor) { editor.Call<bool>(L"InsertHtml", paragraphs); }},
        {L"PutString", [&](CHostedEditor& editor) { editor.Call<bool>(L"PutString", lines); }},
    };
    for (const auto& [name, put] : members)
    {
        CHostedEditor editor;
        editor.Set(L"IsWebMode", true);
        const int empty = editor.Call<int>(L"GetScrollMaxHeight");
        editor.TakeEvents();
        put(editor);

        const int height = editor.Call<int>(L"GetScrollMaxHeight");
        EXPECT_GT(height, empty + 60 * 15) << name;
        const std::vector<RecordedEvent> reports = editor.GetEvents(L"ScrollMaxHeightChanged");
        ASSERT_FALSE(reports.empty()) << name;
        EXPECT_EQ(reports.back().IntAt(0), height) << name;
        const SCROLLINFO bar = editor.GetView().GetScrollInfo(SB_VERT);
        EXPECT_GT(bar.nMax - bar.nMin + 1, static_cast<int>(bar.nPage)) << name << ": the bar has a thumb";
        editor.Type(L"x");
        EXPECT_EQ(editor.Call<int>(L"GetScrollMaxHeight"), height) << name;
    }
}
} // namespace
