#include "EngineFixture.h"
#include "control/view/TavoView.h"
#include "drawing/figure/DrawPoly.h"
#include "engine/objects/ObjectDragState.h"
#include "framework/gdi/DC.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "resources/ids/CommandIds.h"
#include "support/Input.h"
#include "support/Screenshot.h"
#include "ui/tracker/ObjectTracker.h"

#include <gtest/gtest.h>

namespace
{
// A white picture of the view's size, whose pixels can be compared.
class CCanvas
{
public:
    CCanvas()
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = kSize.cx;
        info.bmiHeader.biHeight = -kSize.cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<const std::uint32_t*>(bits);
        CWindowDC screen(nullptr);
        m_dc.CreateCompatibleDC(screen);
        m_old = ::SelectObject(m_dc, m_bitmap);
        m_dc.FillSolidRect(CRect(CPoint(), kSize), RGB(255, 255, 255));
    }
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;
    ~CCanvas()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
    }

    CDC& GetDC() { return m_dc; }
    std::vector<std::uint32_t> GetPixels() const
    {
        ::GdiFlush();
        return {m_bits, m_bits + kSize.cx * kSize.cy};
    }

private:
    static constexpr CSize kSize{800, 600};
    CDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    const std::uint32_t* m_bits = nullptr;
};

class ObjectOutlineTest : public CHostedEngineTest
{
protected:
    ObjectOutlineTest() { caret.Deactivate(); }

    CPage& Page() const { return *doc.GetBodyPages().GetPage(1); }

    CFrame* Draw(ToolMode tool, CPoint from, CPoint to)
    {
        engine.SetToolMode(tool);
        CObjectTracker tracker;
        tracker.page = &Page();
        tracker.points = {from, to};
        CFrame* frame = engine.CreateObjectForTool(tracker);
        engine.SetToolMode(ToolMode::SelectObjects);
        return frame;
    }

    // Draws the outline at the point, checks that it shows, erases it and checks that nothing is left.
    void ExpectMoveOutlineLeavesNothing(const CFrame& frame, CSize by)
    {
        CCanvas canvas;
        const std::vector<std::uint32_t> clean = canvas.GetPixels();
        engine.ComputeSelectionBounds(engine.GetSelFrames(), &frame);
        g_ptLastPress = g_objectDrag.frameRect.CenterPoint();
        engine.DrawMoveOutline(canvas.GetDC(), g_ptLastPress + by, frame);
        EXPECT_NE(canvas.GetPixels(), clean);
        engine.EraseMoveOutline(canvas.GetDC(), frame);
        EXPECT_EQ(canvas.GetPixels(), clean);
    }
};
} // namespace

TEST_F(ObjectOutlineTest, EveryKindOfMoveOutlineIsGoneWhenItIsDrawnAgain)
{
    CFrame* rectangle = Draw(ToolMode::Rectangle, {1500, 1500}, {3000, 2500});
    CFrame* line = Draw(ToolMode::Line, {1500, 3000}, {3000, 4000});
    CFrame* flat = Draw(ToolMode::Line, {1500, 4500}, {3000, 4500});
    CFrame* box = engine.CreateTextBox(Page(), CRect(4000, 1500, 5500, 2500), {});
    ASSERT_TRUE(rectangle && line && flat && box);

    for (CFrame* frame : {rectangle, line, flat, box})
    {
        SCOPED_TRACE(static_cast<int>(frame->GetType()));
        engine.GetSelFrames().RemoveAll();
        engine.GetSelFrames().AddTail(frame);
        ExpectMoveOutlineLeavesNothing(*frame, {40, 25});
    }

    // With two frames the box around both is drawn as well.
    engine.GetSelFrames().RemoveAll();
    engine.GetSelFrames().AddTail(rectangle);
    engine.GetSelFrames().AddTail(box);
    ExpectMoveOutlineLeavesNothing(*box, {-30, 50});
}

TEST_F(ObjectOutlineTest, AResizeOutlineIsGoneWhenItIsDrawnAgainAlsoWhenTurnedInsideOut)
{
    CFrame* rectangle = Draw(ToolMode::Rectangle, {1500, 1500}, {3000, 2500});
    ASSERT_NE(rectangle, nullptr);
    const CRect client = engine.PageToClientRect(Page(), rectangle->GetRect());

    struct Case
    {
        FrameHandle handle;
        CPoint fixed;
        CPoint pointer;
    };
    const Case cases[] = {
        {FrameHandle::TopLeft, client.TopLeft(), client.BottomRight() + CSize(30, 20)},
        // The left edge dragged past the right one.
        {FrameHandle::Left, CPoint(client.right, client.top), CPoint(client.right + 40, client.top)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(static_cast<int>(test.handle));
        CCanvas canvas;
        const std::vector<std::uint32_t> clean = canvas.GetPixels();
        g_ptLastPress = test.fixed;
        g_objectDrag.handle = test.handle;
        const int oldRop = ::SetROP2(canvas.GetDC(), R2_XORPEN);
        engine.DrawResizeOutline(canvas.GetDC(), test.pointer, *rectangle);
        EXPECT_NE(canvas.GetPixels(), clean);
        engine.EraseResizeOutline(canvas.GetDC(), *rectangle);
        EXPECT_EQ(canvas.GetPixels(), clean);
        ::SetROP2(canvas.GetDC(), oldRop);
    }
}

TEST_F(ObjectOutlineTest, ClickedPointsThatAreCancelledOrClosedLeaveNoSegmentBehind)
{
    const CWindow view = editor.GetViewWindow();
    const CPoint a = engine.PageToClientPoint(Page(), {2000, 2000});
    const CPoint b = a + CSize(120, 0);
    const CPoint c = a + CSize(80, 90);
    editor.Command(ID_DRAW_POLYGON);
    ASSERT_EQ(engine.GetToolMode(), ToolMode::Polygon);
    const CScreenshot plain = editor.CaptureView();

    // Escape while the third segment follows the pointer: nothing is made and nothing stays.
    CMouseScript(view).Press(a).MoveTo(b).Release().MoveTo(c).MoveTo(c + CSize(5, 5)).Key(VK_ESCAPE).Run();
    EXPECT_TRUE(doc.GetFloatingFrames().IsEmpty());
    EXPECT_TRUE(editor.CaptureView().GetDifference(plain).IsRectEmpty());

    // Closed by a click beside the first point: the screen is what a repaint shows, the polygon without a fourth point.
    const CPoint beside = a + CSize(2, 1);
    editor.Command(ID_DRAW_POLYGON);
    CMouseScript(view)
        .Press(a)
        .MoveTo(b)
        .Release()
        .MoveTo(c)
        .Press(c)
        .Release()
        .MoveTo(beside)
        .Press(beside)
        .Release()
        .Run();
    ASSERT_EQ(doc.GetFloatingFrames().GetCount(), 1);
    caret.Hide();
    const CScreenshot drawn = editor.CaptureView();
    editor.GetView().RedrawWindow();
    caret.Hide();
    EXPECT_TRUE(editor.CaptureView().GetDifference(drawn).IsRectEmpty());
    const auto* polygon = dynamic_cast<const CDrawPoly*>(doc.GetFloatingFrames().GetHead()->GetFigure());
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->MapVertices(doc.GetFloatingFrames().GetHead()->GetRect()).size(), 3u);
}

// A click whose pointer slips by a pixel or two makes no tiny line: the line runs to the next click. Alt keeps the
// points off the grid, which would hide the slip.
TEST_F(ObjectOutlineTest, AClickThatSlipsBesideItsStartWaitsForTheLinesEnd)
{
    const CWindow view = editor.GetViewWindow();
    const CPoint a = engine.PageToClientPoint(Page(), {2000, 2000});
    const CPoint b = a + CSize(120, 40);
    editor.Command(ID_DRAW_LINE);
    ASSERT_EQ(engine.GetToolMode(), ToolMode::Line);
    CMouseScript(view, Modifier::Alt).Press(a).MoveTo(a + CSize(3, 2)).Release().MoveTo(b).Press(b).Release().Run();
    ASSERT_EQ(doc.GetFloatingFrames().GetCount(), 1);
    const CRect rect = doc.GetFloatingFrames().GetHead()->GetRect();
    const CPoint from = engine.ClientToPagePoint(Page(), a), to = engine.ClientToPagePoint(Page(), b);
    EXPECT_NEAR(rect.Width(), to.x - from.x, 30);
    EXPECT_NEAR(rect.Height(), to.y - from.y, 30);
}

TEST_F(ObjectOutlineTest, ClickedPointsLeaveNoSegmentBehindWhenThePointerScrollsTheView)
{
    const CWindow view = editor.GetViewWindow();
    const int bottom = view.GetClientRect().bottom;
    const CPoint a(200, bottom - 150);
    const CPoint b(320, bottom - 5);
    const CPoint above(b.x, -10);
    const CPoint below(b.x, bottom + 10);
    editor.GetView().OnScrollBy({0, 200}); // room to scroll back
    const int topBefore = editor.GetView().GetScrollPos(SB_VERT);
    editor.Command(ID_DRAW_POLYGON);

    // A fixed segment reaches the bottom edge. The pointer above the window scrolls it partly out of sight, below the
    // window back in; Escape then gives the polygon up.
    CMouseScript(view)
        .Press(a)
        .MoveTo(b)
        .Release()
        .MoveTo(above)
        .Then([&] { EXPECT_LT(editor.GetView().GetScrollPos(SB_VERT), topBefore); })
        .MoveTo(below)
        .Then([&] { EXPECT_EQ(editor.GetView().GetScrollPos(SB_VERT), topBefore); })
        .Key(VK_ESCAPE)
        .Run();
    EXPECT_TRUE(doc.GetFloatingFrames().IsEmpty());
    caret.Hide();
    const CScreenshot left = editor.CaptureView();
    editor.GetView().RedrawWindow();
    caret.Hide();
    EXPECT_TRUE(editor.CaptureView().GetDifference(left).IsRectEmpty());
}
