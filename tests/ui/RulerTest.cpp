#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "model/frame/Frame.h"
#include "resources/ids/CommandIds.h"
#include "support/HostedEditor.h"
#include "support/Screenshot.h"
#include "ui/bars/RulerBar.h"

namespace
{

// A pixel is ten twips, and the text reaches from 1000 to 9000.
constexpr RulerScale kScale{144};
constexpr int kFirstLineY = 2;
constexpr int kTriangleY = 10;
constexpr int kBoxY = 18;

class RulerTest : public CEditorTest
{
protected:
    RulerTest()
    {
        editor.Type(L"abc");
        editor.Command(ID_VIEW_RULER);
    }

    const CRulerBar& GetRuler() const { return *editor.GetView().GetHorzRuler(); }
    CParaFormat GetFormat() const { return *editor.GetDocument().GetCaret().GetCaretParaFormat(); }

    // The point on the ruler that lies so many twips inside the text area.
    CPoint PointAt(int twips, int y) const
    {
        CTavoView& view = editor.GetView();
        const CFrame& frame = *editor.GetDocument().GetCaret().GetCurrentFrame();
        const CPoint inView = view.DocToDevicePoint(view.GetEngine()->FrameToClientPoint(frame, CPoint(twips, 0)));
        return CPoint(GetRuler().ScreenToClient(view.ClientToScreen(inView)).x, y + 4);
    }
};

} // namespace

TEST(RulerMarkersTest, IndentsStayWithinTheirLimits)
{
    struct Case
    {
        CPoint grabbed;
        int draggedTo;
        std::array<int, 3> expected; // first line, further lines from it, right indent
    };
    // The first line starts at 1500 and the others at 2000.
    const Case cases[] = {
        {{200, kBoxY}, 3000, {1500, 500, 0}},          {{200, kBoxY}, 0, {0, 500, 0}},
        {{200, kBoxY}, 20000, {6900, 500, 0}},         {{200, kTriangleY}, 0, {500, -500, 0}},
        {{150, kFirstLineY}, 20000, {7400, -6400, 0}}, {{900, kTriangleY}, 0, {500, 500, 6400}},
        {{900, kTriangleY}, 20000, {500, 500, 0}},
    };
    for (const Case& drag : cases)
    {
        CRulerMarkers markers({.firstLineStart = 500, .followingLinesOffset = 500}, 1000, 9000);
        markers.TrackPos(markers.HitTest(drag.grabbed, kScale).value(), drag.draggedTo);
        const RulerParaInfo result = markers.ToRulerInfo();
        EXPECT_EQ((std::array{result.firstLineStart, result.followingLinesOffset, result.rightIndent}), drag.expected);
    }
}

TEST(RulerMarkersTest, TabsAreSortedAndThoseOnTheEdgeOrOnAnotherDisappear)
{
    CRulerMarkers markers({}, 1000, 9000);
    for (const int position : {5000, 3000, 200, 5000, 12000, 3000, 3000, 3000, 3000, 3000})
        markers.TrackPos(markers.AddTab(position == 3000 ? TabKind::Center : TabKind::Left).value(), position);
    EXPECT_EQ(markers.AddTab(TabKind::Left), std::nullopt);

    const RulerParaInfo result = markers.ToRulerInfo();
    EXPECT_EQ(result.tabCount, 3);
    EXPECT_EQ(result.tabPositions, (std::array<int, kMaxTabs>{2000, 4000, 8000}));
    EXPECT_EQ(result.tabKinds[0], TabKind::Center);
}

TEST(RulerMarkersTest, ATabLeftOfTheTextAreaOutlivesADrag)
{
    // As a paragraph from another file may have it: a tab 400 twips left of the text area.
    RulerParaInfo paragraph{.firstLineStart = 500, .tabCount = 2};
    paragraph.tabPositions[0] = -400;
    paragraph.tabPositions[1] = 2000;
    CRulerMarkers markers(paragraph, 1000, 9000);
    markers.TrackPos(markers.HitTest({150, kFirstLineY}, kScale).value(), 2000);

    const RulerParaInfo result = markers.ToRulerInfo();
    EXPECT_EQ(result.firstLineStart, 1000);
    ASSERT_EQ(result.tabCount, 2);
    EXPECT_EQ(result.tabPositions[0], -400);
    EXPECT_EQ(result.tabPositions[1], 2000);
}

TEST_F(RulerTest, TheBoxMovesBothIndentsAndUndoRestoresThem)
{
    Drag(GetRuler(), PointAt(0, kFirstLineY), PointAt(600, kFirstLineY));
    const CParaFormat before = GetFormat();
    EXPECT_NEAR(before.firstIndent, 600, 80);

    Drag(GetRuler(), PointAt(0, kBoxY), PointAt(1500, kBoxY));
    EXPECT_NEAR(GetFormat().leftIndent, 1500, 80);
    EXPECT_EQ(GetFormat().firstIndent, before.firstIndent);
    editor.Command(ID_EDIT_UNDO);
    EXPECT_EQ(GetFormat(), before);
}

TEST_F(RulerTest, AClickAddsATabUnlessTheDocumentIsLocked)
{
    Click(GetRuler(), PointAt(3000, kTriangleY));
    EXPECT_NEAR(GetFormat().tabs[0].position, 3000, 80);
    editor.GetDocument().SetFlag(DF_EDIT_LOCKED);
    Click(GetRuler(), PointAt(5000, kTriangleY));
    EXPECT_EQ(GetFormat().GetTabCount(), 1);
}

TEST_F(RulerTest, TheCornerBoxIsASquareSunkIntoTheFace)
{
    const CScreenshot shot(GetRuler());
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    struct Case
    {
        CPoint point;
        COLORREF expected;
    };
    // The shadow's left and right sides, the light inside its left side and below the square, and the face right
    // of it.
    for (const Case& pixel : {Case{{5, 12}, shadow}, Case{{20, 12}, shadow}, Case{{6, 12}, light},
                              Case{{12, 21}, light}, Case{{21, 12}, face}, Case{{23, 12}, face}})
    {
        SCOPED_TRACE(testing::Message() << pixel.point.x << ", " << pixel.point.y);
        EXPECT_EQ(shot.At(pixel.point), pixel.expected);
    }
}
