#include "EngineFixture.h"
#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "framework/core/ScopeGuard.h"
#include "layout/measure/LineGeometry.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/page/PageNumbering.h"
#include "model/record/RecordArchive.h"

namespace
{

using ViewStateTest = CEngineTest;
using HostedViewStateTest = CHostedEngineTest;

// A record stream of 32-bit words.
class CWordArchive : public CRecordArchive
{
public:
    CWordArchive() = default;
    explicit CWordArchive(std::vector<int> stored) : words(std::move(stored)), m_storing(false) {}

    bool IsStoring() const override { return m_storing; }
    void Write(const void* bytes, size_t count) override
    {
        words.resize(words.size() + count / sizeof(int));
        std::memcpy(&*words.end() - count / sizeof(int), bytes, count);
    }
    size_t Read(void* bytes, size_t count) override
    {
        count = std::min(count, words.size() * sizeof(int) - m_position);
        std::memcpy(bytes, reinterpret_cast<const char*>(words.data()) + m_position, count);
        m_position += count;
        return count;
    }
    void WriteRaw(const void* bytes, size_t count) override { Write(bytes, count); }
    size_t ReadRaw(void* bytes, size_t count) override { return Read(bytes, count); }

    std::vector<int> words;

private:
    bool m_storing = true;
    size_t m_position = 0;
};

void Load(CCmdEngine& engine, std::vector<int> words)
{
    CWordArchive archive(std::move(words));
    engine.Serialize(archive);
}

} // namespace

TEST(EngineRecordTest, KeepsAllButTheResolution)
{
    CCmdEngine engine;
    engine.SetDpi(96, 96);
    Load(engine, {4, 40, 120, 120, 0x30, 150, 1, 2, -7, 900, 12000, 34000, 24, 4, 2, 40, 40, 40, 16958});
    CWordArchive stored;
    engine.Serialize(stored);
    EXPECT_EQ(stored.words,
              (std::vector{4, 40, 96, 96, 0x30, 150, 1, 2, -7, 900, 12000, 34000, 24, 4, 2, 40, 40, 40, 16958}));
}

TEST(EngineRecordTest, AShortRecordKeepsTheRestAndNonsenseIsRepaired)
{
    CCmdEngine engine;
    engine.SetOrigin({5, 6});
    Load(engine, {4, 24, 96, 96, 0, 0, -3, 700, 24, 4, 0});
    EXPECT_EQ(engine.GetOrigin(), CPoint(5, 6));
    EXPECT_EQ(engine.GetZoom(), 100);

    CPageArray pages;
    pages.AddPage(std::make_unique<CPage>());
    engine.FitViewStateToPages(pages);
    EXPECT_EQ(engine.GetFirstVisiblePage(), 1);
    EXPECT_EQ(engine.GetLastVisiblePage(), 2);
    EXPECT_EQ(engine.GetPagePos(2), CPoint(40, 16958));
}

TEST(EngineRecordTest, ImpossibleLengthsAndCountsFailTheLoad)
{
    CCmdEngine engine;
    std::vector<int> oversized(3000);
    oversized[0] = 4;
    oversized[1] = 9000;
    EXPECT_ANY_THROW(Load(engine, oversized));
    EXPECT_ANY_THROW(Load(engine, {4, 8, 96, 96, 24, 4, 0x7FFFFFFF, 1, 2}));
}

TEST(EngineViewTest, TheConfiguredZoomCountsOnlyWithinLimitsAndWithoutAFitMode)
{
    const std::tuple<int, int, int> cases[] = {{3, 50, 50}, {1, 50, 100}, {3, 5, 100}, {3, 450, 100}};
    for (const auto& [viewSize, factor, zoom] : cases)
    {
        const CScopedValue size(GetEditorOptions().view.viewSize, viewSize);
        const CScopedValue configured(GetEditorOptions().view.zoomFactor, factor);
        EXPECT_EQ(CCmdEngine().GetZoom(), zoom);
    }
}

TEST(EngineViewTest, TwipsAndPixelsMeetAtThePageCorner)
{
    CCmdEngine engine;
    engine.SetDpi(96, 96);
    const CPage page;
    EXPECT_EQ(engine.PageToClientPoint(page, {}), CPoint(3, 3));
    EXPECT_EQ(engine.ClampPointToPage(page, {-50, 5000}), CPoint(3, 1125));
    EXPECT_EQ(engine.ClampOffsetToPage(page, {-30, 20}, CRect(10, 10, 20, 20)), CSize(-7, 20));

    engine.SetZoom(200);
    engine.SetPaintOrigin({40, 1480});
    EXPECT_EQ(engine.PageToClientPoint(page, {1440, 0}), CPoint(192, -192));
    EXPECT_EQ(engine.ClientToPagePoint(page, {192, -192}), CPoint(1440, 0));
}

TEST_F(ViewStateTest, ASpreadIsAsHighAsItsTallerPage)
{
    CPageArray pages;
    pages.AddPage(std::make_unique<CPage>())->GetSetup().paperHeight = 20000;
    pages.AddPage(std::make_unique<CPage>());
    doc.GetPageNumbering().SetBookbinding(Bookbinding::FacingPages);
    engine.LayoutPagePositions(pages);
    EXPECT_EQ(engine.GetPagePos(2), CPoint(11986, 40));
    EXPECT_EQ(engine.GetPagePos(3), CPoint(40, 20120));
}

TEST_F(HostedViewStateTest, GoingToAPageScrollsThereAndTakesTheCaretAlong)
{
    PutParagraphs(200);
    engine.GoToPage(3);
    EXPECT_EQ(engine.GetOrigin().y, engine.GetPageY(3) - 40);
    EXPECT_EQ(caret.GetLine(), doc.GetActivePages().GetPage(3)->GetFirstLine());
    EXPECT_EQ(engine.GetFirstVisiblePage(), 3);

    const CPage& page = *caret.GetCaretPage();
    EXPECT_EQ(engine.PageFromPoint(engine.PageToClientPoint(page, {100, 100}), true), &page);
    EXPECT_EQ(engine.PageFromPoint(engine.PageToClientPoint(page, {100, -30}), false), nullptr);

    engine.GoToPage(-5);
    EXPECT_EQ(caret.GetPosition(), At(0, 0));
    EXPECT_EQ(engine.GetBackPositions().back().y, engine.GetPageY(3) - 40);
}

TEST_F(HostedViewStateTest, WebLayoutFollowsTheWindowAndLeavesThePagesAsTheyWere)
{
    PutParagraphs(120);
    Put(CString(L'가', 100));
    editor.Press(VK_HOME, Modifier::Ctrl);
    doc.SetModifiedFlag(false);
    const CString text = Marked();
    const int pageCount = doc.GetBodyPages().GetCount();
    const CPoint origin = engine.GetOrigin();

    engine.SetWebMode(true);
    const CPage& web = *doc.GetWebPages().GetPage(1);
    EXPECT_EQ(web.GetPaperWidth(), editor.GetView().GetClientRect().Width() * 15 - 80);
    const auto countLines = [&web] { return web.GetBodyFrames().GetHead()->GetLines()->GetCount(); };
    const int lineCount = countLines();
    editor.Resize({400, 600});
    EXPECT_GT(countLines(), lineCount);
    editor.Resize({800, 600});

    engine.SetWebMode(false);
    EXPECT_EQ(Marked(), text);
    EXPECT_EQ(doc.GetBodyPages().GetCount(), pageCount);
    EXPECT_EQ(engine.GetOrigin(), origin);
    EXPECT_FALSE(doc.IsModified());
}

// A page narrower than the window is centred, but not in web layout; a wider one shows its text, or its left margin
// when the zoom follows the text width.
TEST_F(HostedViewStateTest, TheOriginCentresWhatFitsAndOtherwiseShowsTheText)
{
    const CColumnSet& columns = doc.GetBodyPages().GetPage(1)->GetColumns();
    const auto clampFromZero = [&] {
        engine.SetOrigin({});
        engine.ClampOrigin();
        return engine.GetOrigin().x;
    };
    const int extent = engine.GetExtent().cx;

    editor.Resize({1100, 600});
    const int wide = engine.GetClientSizeInTwips().cx;
    ASSERT_GT(wide, extent);
    EXPECT_EQ(clampFromZero(), -((wide - extent) / 2));
    doc.SetFlag(DF_WEB_LAYOUT);
    EXPECT_EQ(clampFromZero(), 0);
    doc.SetFlag(DF_WEB_LAYOUT, false);

    editor.Resize({760, 600});
    const int narrow = engine.GetClientSizeInTwips().cx;
    ASSERT_LT(narrow, extent);
    ASSERT_LE(extent - columns.leftMargin - columns.rightMargin, narrow);
    EXPECT_EQ(clampFromZero(), (extent - narrow) / 2);
    const CScopedValue fit(engine.GetViewOptions(), engine.GetViewOptions());
    engine.GetViewOptions().SetZoomFit(ZoomFitMode::TextWidth);
    EXPECT_EQ(clampFromZero(), columns.leftMargin);
}

// A jump to a line far from the view puts it where the key that moved the caret looks.
TEST_F(HostedViewStateTest, AFarJumpPlacesTheLineByTheKey)
{
    PutParagraphs(500);
    ASSERT_GE(doc.GetActivePages().GetCount(), 6);
    CLine& line = *doc.GetActivePages().GetPage(4)->GetFirstLine()->GetNextInFlow();
    const CFrame& frame = *line.GetFrame();
    const int top = engine.GetPageY(4) + frame.GetRect().top + line.GetY() - line.GetAscent();
    const int bottom = engine.GetPageY(4) + frame.GetRect().top + line.GetY() + GetLineSpacingBelow(doc, line);

    const struct
    {
        ScrollPlacement placement;
        int originY;
    } cases[] = {
        {ScrollPlacement::Top, top},
        {ScrollPlacement::PageUp, top},
        {ScrollPlacement::Default, top - 1134},
        {ScrollPlacement::Bottom, bottom - engine.GetClientSizeInTwips().cy},
    };
    for (const auto& [placement, originY] : cases)
    {
        engine.SetOrigin({engine.GetOrigin().x, 0});
        engine.UpdateVisiblePageRange();
        ASSERT_EQ(engine.GetLastVisiblePage(), 1);
        caret.MoveTo(&line, 0);
        engine.ScrollToPosition(&line, 0, placement);
        EXPECT_EQ(engine.GetOrigin().y, originY) << static_cast<int>(placement);
    }

    // Near the view, a line that shows entirely moves nothing.
    engine.SetOrigin({engine.GetOrigin().x, 0});
    engine.UpdateVisiblePageRange();
    caret.MoveTo(&Line(3), 0);
    engine.ScrollToPosition(&Line(3), 0, ScrollPlacement::Bottom);
    EXPECT_EQ(engine.GetOrigin().y, 0);
}
