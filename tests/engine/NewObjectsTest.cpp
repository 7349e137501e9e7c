#include "EngineFixture.h"
#include "control/view/TavoView.h"
#include "drawing/DrawDefaults.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPie.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/util/Charset.h"
#include "resources/ids/CommandIds.h"
#include "ui/bars/RulerBar.h"
#include "ui/tracker/ObjectTracker.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kIsoscelesTriangle = 5;

class NewObjectsTest : public CHostedEngineTest
{
protected:
    NewObjectsTest() { Put(L"alpha beta\ngamma"); }

    CPage& Page() const { return *doc.GetBodyPages().GetPage(1); }

    // Draws with the tool as its input loop would leave the points: page twips, on whole pixels already.
    CFrame* Draw(ToolMode tool, std::vector<CPoint> points, int shape = 0)
    {
        editor.GetView().SelectDrawTool(tool, tool == ToolMode::Autoshape ? std::optional<int>(shape) : std::nullopt);
        engine.SetToolMode(tool);
        if (tool == ToolMode::Autoshape)
            engine.SetToolShape(shape);
        CObjectTracker tracker;
        tracker.page = &Page();
        for (CPoint& point : points)
            point = engine.ClientToPagePoint(Page(), engine.PageToClientPoint(Page(), point));
        tracker.points = std::move(points);
        return engine.CreateObjectForTool(tracker);
    }

    bool IsAnchoredInText(const CFrame& frame) const
    {
        const CLine* line = frame.GetAnchorLine();
        const CCharCell* cell = line ? line->GetCellAt(frame.GetAnchorIndex()) : nullptr;
        return cell && cell->IsAnchor() && cell->code == ToAnchorId(frame.GetId());
    }
};
} // namespace

TEST_F(NewObjectsTest, EachToolMakesItsFrameFloatingOnTopAndAnchoredAtItsParagraph)
{
    struct Case
    {
        ToolMode tool;
        std::vector<CPoint> points;
        CFrameType type;
        CSize size; // of the frame
    };
    const std::vector<Case> cases = {
        {ToolMode::Rectangle, {{1500, 1500}, {2250, 2250}}, CFrameType::RoundRect, {750, 750}},
        // A drag of 20 twips still makes a rectangle of 50.
        {ToolMode::Rectangle, {{3000, 3000}, {3015, 3015}}, CFrameType::RoundRect, {50, 50}},
        {ToolMode::Ellipse, {{1800, 1500}, {1500, 2100}}, CFrameType::Ellipse, {300, 600}},
        {ToolMode::Line, {{3000, 1500}, {1500, 3000}}, CFrameType::Line, {1500, 1500}},
        {ToolMode::Polygon, {{1500, 1500}, {3000, 1500}, {2250, 3000}}, CFrameType::Polygon, {1500, 1500}},
        {ToolMode::Pie, {{3000, 3000}, {3600, 3000}, {3000, 2400}}, CFrameType::Pie, {1200, 1200}},
        {ToolMode::Autoshape, {{1500, 1500}, {3000, 2250}}, CFrameType::TextBox, {1500, 750}},
    };
    int lastId = doc.GetLastFrameId();
    for (const Case& each : cases)
    {
        SCOPED_TRACE(static_cast<int>(each.tool));
        CFrame* frame = Draw(each.tool, each.points, kIsoscelesTriangle);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetType(), each.type);
        EXPECT_EQ(frame->GetRect().Size(), each.size);
        EXPECT_TRUE(frame->IsFloating());
        EXPECT_EQ(frame->GetPositionBase(), PositionBase::Paragraph);
        EXPECT_EQ(doc.GetFloatingFrames().GetTail(), frame);
        EXPECT_TRUE(IsAnchoredInText(*frame));
        EXPECT_GT(frame->GetId(), lastId);
        lastId = frame->GetId();
    }
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(NewObjectsTest, FiguresTakeTheDrawingStyleButShapesAndClosedFiguresNoArrowheads)
{
    doc.GetDrawDefaults().GetLine().SetEndArrow(ArrowType::Triangle);
    doc.GetDrawDefaults().SetRoundRatio(40);

    const CFrame* line = Draw(ToolMode::Line, {{3000, 1500}, {1500, 3000}});
    ASSERT_TRUE(line);
    const auto& drawn = dynamic_cast<const CDrawLine&>(*line->GetFigure());
    EXPECT_EQ(drawn.GetStart(), CPoint(1500, 0));
    EXPECT_EQ(drawn.GetEnd(), CPoint(0, 1500));
    EXPECT_EQ(drawn.GetLine().GetEndArrow(), ArrowType::Triangle);

    const CFrame* rounded = Draw(ToolMode::RoundRect, {{1500, 1500}, {3000, 3000}});
    ASSERT_TRUE(rounded);
    const auto& box = dynamic_cast<const CDrawRoundRect&>(*rounded->GetFigure());
    EXPECT_EQ(box.GetRoundRatio(), 40);
    EXPECT_FALSE(box.GetLine().HasArrows());

    const CFrame* shape = Draw(ToolMode::Autoshape, {{1500, 1500}, {3000, 3000}}, kIsoscelesTriangle);
    ASSERT_TRUE(shape && shape->GetShape());
    EXPECT_EQ(shape->GetShapeType(), kIsoscelesTriangle);
    EXPECT_FALSE(shape->GetShape()->GetLine().HasArrows());
    EXPECT_EQ(shape->GetVerticalAlign(), VerticalAlign::Center);
    EXPECT_FALSE(shape->HasFlag(FrameFlag::AutoHeight));
    ASSERT_TRUE(shape->GetFirstLine());
    EXPECT_EQ(doc.GetParaFormats().GetAt(shape->GetFirstLine()->GetParaFormatIndex()).alignment, ParaAlign::Center);
}

TEST_F(NewObjectsTest, CurvesRunThroughTheirPointsAndAPieNeedsThree)
{
    const CFrame* curve = Draw(ToolMode::Curve, {{1500, 1500}, {2250, 3000}, {3000, 1500}, {3750, 3000}});
    ASSERT_TRUE(curve);
    const auto& poly = dynamic_cast<const CDrawPoly&>(*curve->GetFigure());
    EXPECT_TRUE(poly.IsSmoothed());
    // Three points for each segment after the first point, and every given point among them.
    ASSERT_EQ(poly.GetVertices().size(), 10u);
    const CPoint corner = curve->GetRect().TopLeft();
    const CPoint start = poly.GetVertices()[0] + corner;
    for (const size_t index : {3u, 6u, 9u})
    {
        const CPoint vertex = poly.GetVertices()[index] + corner;
        EXPECT_EQ(vertex.x - start.x, 750 * static_cast<int>(index / 3)) << index;
        EXPECT_EQ(vertex.y - start.y, index % 2 ? 1500 : 0) << index;
    }

    const CPoint two[] = {{1500, 1500}, {3000, 3000}};
    EXPECT_FALSE(engine.CreatePieFrame(Page(), two, doc.GetDrawDefaults()));
    const CFrame* pie = Draw(ToolMode::Pie, {{3000, 3000}, {3600, 3000}, {3000, 2400}});
    ASSERT_TRUE(pie);
    const auto& sector = dynamic_cast<const CDrawPie&>(*pie->GetFigure());
    EXPECT_NEAR(sector.GetStartAngle(), 90, 0.5);
    EXPECT_NEAR(sector.GetEndAngle(), 0, 0.5);
}

TEST_F(NewObjectsTest, ADrawnTextBoxGetsItsInsetsAndTheCaret)
{
    CFrame* box = Draw(ToolMode::TextBox, {{1500, 4500}, {4500, 6000}});
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->IsTextBox());
    EXPECT_EQ(box->GetInsets(), CRect(144, 72, 144, 72));
    EXPECT_TRUE(box->HasFlag(FrameFlag::AutoHeight));
    EXPECT_EQ(doc.GetFloatingFrames().GetTail(), box);
    EXPECT_TRUE(IsAnchoredInText(*box));
    EXPECT_TRUE(caret.IsInsertionPoint());
    EXPECT_EQ(caret.GetLine(), box->GetFirstLine());
    EXPECT_TRUE(engine.IsTextMode());
}

TEST_F(NewObjectsTest, AnEditionThatKeepsObjectsInTheTextPutsThemInLine)
{
    doc.SetCustomerCode(L"Edition13");
    const CFrame* frame = Draw(ToolMode::Ellipse, {{1500, 1500}, {3000, 3000}});
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->IsInline());
    EXPECT_TRUE(IsAnchoredInText(*frame));
}

TEST_F(NewObjectsTest, AnchorAndUnanchorSwitchesOneFrameBetweenFloatingAndInLine)
{
    CFrame* frame = Draw(ToolMode::Rectangle, {{1500, 1500}, {3000, 3000}});
    ASSERT_TRUE(frame);
    const int cellsBefore = doc.GetFirstLine()->GetCellCount();
    engine.GetSelFrames().AddTail(frame);
    engine.ToggleAnchor();
    EXPECT_TRUE(frame->IsInline());
    EXPECT_TRUE(IsAnchoredInText(*frame));
    EXPECT_EQ(caret.GetMode(), CaretMode::Object);
    EXPECT_EQ(caret.GetOffset(), frame->GetAnchorIndex());

    engine.ToggleAnchor();
    EXPECT_TRUE(frame->IsFloating());
    EXPECT_TRUE(IsAnchoredInText(*frame));
    // One anchor cell, never two.
    int anchors = 0;
    for (CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
        for (const CCharCell& cell : line->GetCells())
            anchors += cell.IsAnchor() && cell.code == ToAnchorId(frame->GetId());
    EXPECT_EQ(anchors, 1);
    EXPECT_LE(doc.GetFirstLine()->GetCellCount(), cellsBefore + 1);

    // Two frames selected: nothing changes.
    CFrame* other = Draw(ToolMode::Ellipse, {{1500, 4500}, {3000, 6000}});
    ASSERT_TRUE(other);
    engine.GetSelFrames().RemoveAll();
    engine.GetSelFrames().AddTail(frame);
    engine.GetSelFrames().AddTail(other);
    engine.ToggleAnchor();
    EXPECT_TRUE(frame->IsFloating());
    EXPECT_TRUE(other->IsFloating());
}

TEST_F(NewObjectsTest, AFrameAnchoredAtALineEndStandsBeforeTheParagraphEndAndMovesLaterAnchors)
{
    CLine& line = Line(0);
    CFrame& first = engine.AnchorFrameAtLineEnd(
        line, engine.CreateEllipseFrame(Page(), {1500, 1500, 3000, 3000}, doc.GetDrawDefaults()),
        FramePlacement::Inline, PositionBase::Paragraph);
    const int count = line.GetCellCount();
    EXPECT_EQ(first.GetAnchorLine(), &line) << WideToUtf8(Marked());
    EXPECT_EQ(first.GetAnchorIndex(), count - 2);
    EXPECT_EQ(line.GetLastCell()->code, kParagraphEndCode);

    // A box put in front of the first anchor moves it one cell on.
    CFrame* box = engine.InsertTextBoxAt(line, first.GetAnchorIndex(), 600, 300, FramePlacement::Inline, {0, 0});
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetAnchorIndex(), count - 2);
    EXPECT_EQ(first.GetAnchorIndex(), count - 1);
    EXPECT_TRUE(IsAnchoredInText(first));
    EXPECT_TRUE(IsAnchoredInText(*box));
    EXPECT_FALSE(box->HasFlag(FrameFlag::AutoHeight));

    // Without a width it is as wide as its column, and without a height it grows with its text.
    CFrame* wide = engine.InsertTextBoxAt(Line(1), 0, std::nullopt, std::nullopt, FramePlacement::Floating, {0, 0});
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->GetWidth(), std::min(line.GetFrame()->GetWidth(), 23812));
    EXPECT_TRUE(wide->HasFlag(FrameFlag::AutoHeight));
    EXPECT_TRUE(IsAnchoredInText(*wide));

    // Anchored anew at a floating place: the start of its paragraph.
    engine.ReanchorFrame(line, first, FramePlacement::Floating, PositionBase::Paragraph);
    EXPECT_EQ(first.GetAnchorLine(), line.GetParagraphStartInList());
    EXPECT_EQ(first.GetAnchorIndex(), 0);
    EXPECT_TRUE(IsAnchoredInText(first));
    EXPECT_TRUE(IsAnchoredInText(*box));
}

TEST_F(NewObjectsTest, CtrlCentresADrawnLineOnThePressAndTheRulersFollowThePointer)
{
    editor.Command(ID_VIEW_RULER);
    const CRulerBar& ruler = *editor.GetView().GetHorzRuler();
    const auto drawLine = [&](bool ctrl) {
        editor.GetView().SelectDrawTool(ToolMode::Line);
        engine.SetToolMode(ToolMode::Line);
        std::array<BYTE, 256> keys{};
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        keys[VK_LBUTTON] = 0x80;
        ::SetKeyboardState(keys.data());
        const CPoint at = engine.PageToClientPoint(Page(), {3600, 3300});
        editor.GetViewWindow().PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        editor.GetViewWindow().PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));

        CObjectTracker tracker;
        tracker.page = &Page();
        tracker.docPoint = engine.PageToClientPoint(Page(), {3000, 3000});
        EXPECT_TRUE(engine.DrawingToolPress(tracker)) << ctrl;
        ::SetKeyboardState(std::array<BYTE, 256>{}.data());
        const CFrame& frame = *doc.GetFloatingFrames().GetTail();
        const auto& figure = dynamic_cast<const CDrawLine&>(*frame.GetFigure());
        return std::pair(frame.GetRect().TopLeft() + figure.GetStart(), frame.GetRect().TopLeft() + figure.GetEnd());
    };
    constexpr int kPixel = 30; // twips, at most, at this zoom

    const auto [press, pointer] = drawLine(false);
    ASSERT_TRUE(ruler.GetTrackingMark());
    EXPECT_NEAR(*ruler.GetTrackingMark(), pointer.x, kPixel);

    // With Ctrl the press point is the centre, and the mirrored end comes first.
    const auto [first, last] = drawLine(true);
    EXPECT_EQ(last, pointer);
    EXPECT_NEAR(first.x + last.x, 2 * press.x, kPixel);
    EXPECT_NEAR(first.y + last.y, 2 * press.y, kPixel);
}

// The frames that a page draws are found by their page, also for a frame that has moved to another page since it was
// last drawn, or before it was first drawn.
TEST_F(NewObjectsTest, AFrameMovedToAnotherPageIsDrawnOnThePageThatHoldsIt)
{
    for (int paragraph = 0; paragraph < 200 && doc.GetBodyPages().GetCount() < 2; ++paragraph)
        Put(L"\n");
    ASSERT_GE(doc.GetBodyPages().GetCount(), 2);
    const auto shown = [this] {
        editor.GetView().RedrawWindow();
        caret.Hide();
        return editor.CaptureView();
    };
    const CScreenshot plain = shown();
    CFrame* frame = Draw(ToolMode::Rectangle, {{1500, 1500}, {3000, 3000}});
    ASSERT_TRUE(frame);
    engine.SetToolMode(ToolMode::Text);
    Place(0, 0);
    frame->SetOwner(doc.GetBodyPages().GetPage(2));
    EXPECT_TRUE(shown().GetDifference(plain).IsRectEmpty());
    frame->SetOwner(&Page());
    EXPECT_FALSE(shown().GetDifference(plain).IsRectEmpty());
    frame->SetOwner(doc.GetBodyPages().GetPage(2));
    EXPECT_TRUE(shown().GetDifference(plain).IsRectEmpty());
}
