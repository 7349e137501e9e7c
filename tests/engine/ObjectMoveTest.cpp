#include "EngineFixture.h"
#include "control/view/TavoView.h"
#include "drawing/figure/DrawLine.h"
#include "engine/geometry/ScopedViewDC.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "resources/ids/CommandIds.h"
#include "support/Input.h"
#include "ui/bars/RulerBar.h"
#include "ui/tracker/ObjectTracker.h"

#include <gtest/gtest.h>

namespace
{
class ObjectMoveTest : public CHostedEngineTest
{
protected:
    ObjectMoveTest() { caret.Deactivate(); }
    ~ObjectMoveTest() override { DropQueuedMouseInput(); }

    CPage& Page() const { return *doc.GetBodyPages().GetPage(1); }

    CFrame& Draw(CPoint from, CPoint to)
    {
        engine.SetToolMode(ToolMode::Rectangle);
        CObjectTracker tracker;
        tracker.page = &Page();
        tracker.points = {from, to};
        CFrame* frame = engine.CreateObjectForTool(tracker);
        engine.SetToolMode(ToolMode::SelectObjects);
        EXPECT_NE(frame, nullptr);
        return *frame;
    }

    void SelectOnly(CFrame& frame)
    {
        engine.GetSelFrames().RemoveAll();
        engine.GetSelFrames().AddTail(&frame);
    }

    // The drag loops read the moves and the release that are already waiting.
    void QueueDrag(std::initializer_list<CPoint> moves) const
    {
        const CWindow view = editor.GetViewWindow();
        CPoint last;
        for (const CPoint& point : moves)
        {
            view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, point.y));
            last = point;
        }
        view.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(last.x, last.y));
    }

    // What a refused drag left unread.
    void DropQueuedMouseInput() const
    {
        MSG message;
        while (PeekMessageW(&message, editor.GetViewWindow(), WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
        {
        }
    }

    // The press as the view passes it on, with keys held that the loop reads from the keyboard state.
    bool PressHolding(CObjectTracker& tracker, std::optional<BYTE> key, std::optional<BYTE> other = std::nullopt)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        BYTE held[256];
        std::copy(std::begin(keys), std::end(keys), held);
        for (const std::optional<BYTE> down : {key, other})
        {
            if (down)
                held[*down] = 0x80;
        }
        SetKeyboardState(held);
        const bool pressed = engine.ObjectModePress(tracker);
        SetKeyboardState(keys);
        return pressed;
    }

    // Drags a handle of the selection to the client point, without the grid.
    void Resize(CFrame& frame, FrameHandle handle, CPoint to, std::optional<BYTE> key = std::nullopt)
    {
        const CRect client = engine.PageToClientRect(Page(), frame.GetRect());
        const CPoint grip = engine.GetHandlePoint(client, handle);
        CObjectTracker tracker = PressAt(grip);
        ASSERT_EQ(tracker.zone, static_cast<HitZone>(handle));
        QueueDrag({to - CSize(1, 1), to});
        ASSERT_TRUE(PressHolding(tracker, VK_MENU, key));
    }

    CObjectTracker PressAt(CPoint client)
    {
        CObjectTracker tracker;
        tracker.docPoint = client;
        engine.HitTest(tracker);
        tracker.page = &Page();
        return tracker;
    }
};
} // namespace

TEST_F(ObjectMoveTest, ALockedDocumentKeepsItsObjectsWhereAndAsTheyAre)
{
    CFrame& frame = Draw({1500, 1500}, {3000, 2500});
    const CRect before = frame.GetRect();
    const CRect client = engine.PageToClientRect(Page(), before);
    doc.SetFlag(DF_EDIT_LOCKED);

    SelectOnly(frame);
    engine.NudgeObjects(VK_RIGHT);
    EXPECT_EQ(frame.GetRect(), before);

    CObjectTracker handle;
    handle.page = &Page();
    handle.frame = &frame;
    handle.handle = static_cast<int>(FrameHandle::BottomRight);
    handle.docPoint = client.BottomRight();
    QueueDrag({client.BottomRight() + CSize(40, 40)});
    EXPECT_FALSE(engine.ResizeObject(*CScopedViewDC(engine), handle));
    DropQueuedMouseInput();
    EXPECT_EQ(frame.GetRect(), before);

    // A rectangle around the object selects nothing either; unlocked, the same one does.
    const CPoint outside = client.TopLeft() - CSize(20, 20);
    const CPoint beyond = client.BottomRight() + CSize(20, 20);
    for (const bool locked : {true, false})
    {
        SCOPED_TRACE(locked);
        doc.SetFlag(DF_EDIT_LOCKED, locked);
        engine.GetSelFrames().RemoveAll();
        CObjectTracker press = PressAt(outside);
        QueueDrag({outside + CSize(30, 30), beyond});
        engine.ObjectModePress(press);
        DropQueuedMouseInput();
        EXPECT_EQ(engine.GetSelFrames().GetCount(), locked ? 0 : 1);
    }
    EXPECT_EQ(frame.GetRect(), before);
}

TEST_F(ObjectMoveTest, ARectangleOverAPageWithoutObjectsIsDrawnAndSelectsNothing)
{
    ASSERT_TRUE(doc.GetFloatingFrames().IsEmpty());
    engine.SetToolMode(ToolMode::SelectObjects);
    const CPoint from = engine.PageToClientRect(Page(), CRect(1500, 1500, 1600, 1600)).TopLeft();
    CObjectTracker press = PressAt(from);
    QueueDrag({from + CSize(30, 30), from + CSize(60, 50)});
    EXPECT_FALSE(engine.ObjectModePress(press));
    // The drag was followed to its release: the two corners are left, and no input is.
    EXPECT_EQ(press.points.size(), 2u);
    MSG left;
    EXPECT_FALSE(PeekMessageW(&left, editor.GetViewWindow(), WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
    EXPECT_TRUE(engine.GetSelFrames().IsEmpty());
}

TEST_F(ObjectMoveTest, NudgesOfAnotherSelectionAreAnUndoStepOfTheirOwn)
{
    CFrame& first = Draw({1500, 1500}, {3000, 2500});
    CFrame& second = Draw({1500, 4000}, {3000, 5000});
    const CRect firstBefore = first.GetRect();
    const CRect secondBefore = second.GetRect();

    SelectOnly(first);
    engine.NudgeObjects(VK_RIGHT);
    engine.NudgeObjects(VK_RIGHT);
    SelectOnly(second);
    engine.NudgeObjects(VK_DOWN);
    EXPECT_EQ(first.GetRect(), firstBefore + CPoint(30, 0));
    EXPECT_EQ(second.GetRect(), secondBefore + CPoint(0, 15));

    ASSERT_TRUE(Undo());
    EXPECT_EQ(second.GetRect(), secondBefore);
    EXPECT_EQ(first.GetRect(), firstBefore + CPoint(30, 0));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(first.GetRect(), firstBefore);
    EXPECT_EQ(second.GetRect(), secondBefore);
}

TEST_F(ObjectMoveTest, ADraggedFrameLandsOnTheGridUnlessAltIsHeld)
{
    CFrame& frame = Draw({1500, 1500}, {3000, 2500});
    const int twipsPerPixel = engine.PixelsToTwipsX(1);
    ASSERT_EQ(twipsPerPixel, 15);

    // With a 2 mm grid of 113 twips, a left edge that would stand at 170 to 184 snaps to 226, one at 155 to 113.
    struct Case
    {
        int wouldBe;
        int endsAt;
        bool alt;
    };
    for (const Case test : {Case{170, 226, false}, Case{155, 113, false}, Case{170, 0, true}})
    {
        SCOPED_TRACE(test.wouldBe);
        const CRect start = frame.GetRect();
        const int pixels = -((start.left - test.wouldBe) / twipsPerPixel);
        const int unsnapped = start.left + pixels * twipsPerPixel;
        SelectOnly(frame);
        const CPoint press = engine.PageToClientRect(Page(), start).CenterPoint();
        QueueDrag({press + CSize(pixels / 2, 0), press + CSize(pixels, 0)});
        CObjectTracker tracker = PressAt(press);
        ASSERT_EQ(tracker.frame, &frame);
        ASSERT_TRUE(PressHolding(tracker, test.alt ? std::optional<BYTE>(VK_MENU) : std::nullopt));
        EXPECT_EQ(frame.GetRect().left, test.alt ? unsnapped : test.endsAt);
        EXPECT_EQ(frame.GetRect().Size(), start.Size());
        ASSERT_TRUE(Undo());
        EXPECT_EQ(frame.GetRect(), start);
    }

    // Shift keeps the move to the longer axis.
    const CRect start = frame.GetRect();
    const CPoint press = engine.PageToClientRect(Page(), start).CenterPoint();
    QueueDrag({press + CSize(30, 4), press + CSize(60, 9)});
    CObjectTracker tracker = PressAt(press);
    ASSERT_TRUE(PressHolding(tracker, VK_SHIFT));
    EXPECT_EQ(frame.GetRect().top, start.top);
    EXPECT_GT(frame.GetRect().left, start.left + 50 * twipsPerPixel);

    // Ctrl leaves the frame and puts the selected copy on the grid.
    const CRect original = frame.GetRect();
    const int pixels = -((original.left - 170) / twipsPerPixel);
    const CPoint from = engine.PageToClientRect(Page(), original).CenterPoint();
    QueueDrag({from + CSize(pixels, 0)});
    CObjectTracker copying = PressAt(from);
    ASSERT_TRUE(PressHolding(copying, VK_CONTROL));
    EXPECT_EQ(frame.GetRect(), original);
    ASSERT_EQ(engine.GetSelFrames().GetCount(), 1);
    const CFrame& copy = *engine.GetSelFrames().GetHeadFrame();
    EXPECT_NE(&copy, &frame);
    EXPECT_EQ(copy.GetRect().left, 226);
}

TEST_F(ObjectMoveTest, ATextBoxIsDraggedByItsBorder)
{
    CFrame* box = engine.CreateTextBox(Page(), CRect(2000, 3000, 4400, 4200), {});
    ASSERT_NE(box, nullptr);
    const CRect before = box->GetRect();
    const CRect client = engine.PageToClientRect(Page(), before);
    const CPoint border(client.left + 40, client.top);
    CObjectTracker tracker = PressAt(border);
    EXPECT_EQ(tracker.frame, box);
    EXPECT_EQ(tracker.zone, HitZone::FloatingObject);
    // The view goes over to object mode for an object zone.
    engine.SetToolMode(ToolMode::SelectObjects);
    QueueDrag({border + CSize(25, 20), border + CSize(50, 40)});
    ASSERT_TRUE(PressHolding(tracker, VK_MENU));
    EXPECT_EQ(box->GetRect(), before + CPoint(50 * 15, 40 * 15));
}

TEST_F(ObjectMoveTest, AFrameDraggedToTheWindowsEdgeScrollsTheView)
{
    CFrame& frame = Draw({1500, 1500}, {3000, 2500});
    const CPoint press = engine.PageToClientRect(Page(), frame.GetRect()).CenterPoint();
    const CRect area = engine.GetClientArea();
    const int top = engine.GetOrigin().y;
    // Inside the window, a few pixels above its bottom edge.
    const CPoint nearEdge(press.x, area.bottom - 3);
    QueueDrag({press + CSize(0, 20), nearEdge, nearEdge + CSize(1, 0)});
    CObjectTracker tracker = PressAt(press);
    ASSERT_TRUE(PressHolding(tracker, std::nullopt));
    EXPECT_GT(engine.GetOrigin().y, top);
    EXPECT_GT(frame.GetRect().top, 2500);
}

TEST_F(ObjectMoveTest, APointerHeldAtTheEdgeGoesOnScrolling)
{
    CFrame& frame = Draw({1500, 1500}, {3000, 2500});
    const CRect area = engine.GetClientArea();
    // How far the view scrolls while the pointer rests near the bottom edge for one message or for three.
    const auto scrolledBy = [&](int messages) {
        const CPoint press = engine.PageToClientRect(Page(), frame.GetRect()).CenterPoint();
        const CPoint nearEdge(press.x, area.bottom - 3);
        std::vector<CPoint> moves(static_cast<size_t>(messages), nearEdge);
        moves.insert(moves.begin(), press + CSize(0, 20));
        const CWindow view = editor.GetViewWindow();
        for (const CPoint& point : moves)
            view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        view.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(nearEdge.x, nearEdge.y));
        const int top = engine.GetOrigin().y;
        CObjectTracker tracker = PressAt(press);
        EXPECT_TRUE(PressHolding(tracker, std::nullopt));
        const int scrolled = engine.GetOrigin().y - top;
        EXPECT_TRUE(Undo());
        engine.ScrollBy({0, -engine.TwipsToPixelsY(scrolled)});
        EXPECT_EQ(engine.GetOrigin().y, top);
        return scrolled;
    };
    const int once = scrolledBy(1);
    ASSERT_GT(once, 0);
    EXPECT_GE(scrolledBy(3), 2 * once);
}

TEST_F(ObjectMoveTest, AnObjectInTheTextIsDraggedToAnotherPlaceOfTheText)
{
    Put(L"abcd");
    Place(0, 1);
    auto ellipse = std::make_unique<CFrame>(CFrameType::Ellipse, doc.NewFrameId());
    ellipse->SetRect({0, 0, 300, 300});
    ellipse->CreateContent();
    CFrame* frame = engine.InsertFrame(std::move(ellipse));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->IsInline());
    ASSERT_EQ(Text(), L"a#bcd\n");

    const CPoint press = engine.PageToClientRect(*frame->GetPage(), frame->GetRect()).CenterPoint();
    CObjectTracker tracker = PressAt(press);
    ASSERT_EQ(tracker.frame, frame);
    ASSERT_EQ(tracker.zone, HitZone::InlineObject);
    engine.SetToolMode(ToolMode::SelectObjects);
    const CPoint drop = PointAt(0, 4);
    QueueDrag({press + CSize(5, 0), drop});
    ASSERT_TRUE(PressHolding(tracker, std::nullopt));
    EXPECT_EQ(Text(), L"abc#d\n");
    EXPECT_FALSE(g_bDropMarkerShown);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), L"a#bcd\n");
}

TEST_F(ObjectMoveTest, AResizeScalesEachFrameByItsKindsRules)
{
    CFrame& wide = Draw({1500, 1500}, {3000, 2250}); // 1500 x 750: 2 to 1
    SelectOnly(wide);
    const CRect client = engine.PageToClientRect(Page(), wide.GetRect());

    // Shift keeps the proportions; the smaller of the two stretches wins.
    Resize(wide, FrameHandle::BottomRight, client.TopLeft() + CSize(2 * client.Width(), 3 * client.Height()), VK_SHIFT);
    EXPECT_NEAR(wide.GetRect().Width(), 3000, 30);
    EXPECT_NEAR(wide.GetRect().Height(), 1500, 30);

    // A figure refuses to become narrower than 10 twips.
    const CRect big = wide.GetRect();
    const CRect bigClient = engine.PageToClientRect(Page(), big);
    Resize(wide, FrameHandle::Right, CPoint(bigClient.left, bigClient.CenterPoint().y));
    EXPECT_EQ(wide.GetRect(), big);

    // A text box does not: it stands 10 twips wider than the pointer asked.
    CFrame* box = engine.CreateTextBox(Page(), CRect(4000, 1500, 5500, 2500), {});
    ASSERT_NE(box, nullptr);
    engine.SetToolMode(ToolMode::SelectObjects);
    SelectOnly(*box);
    const CRect boxClient = engine.PageToClientRect(Page(), box->GetRect());
    Resize(*box, FrameHandle::Right, CPoint(boxClient.left, boxClient.CenterPoint().y));
    EXPECT_EQ(box->GetRect().Width(), 10);

    // Two frames scale by the same factors, each about its own fixed corner.
    CFrame& other = Draw({1500, 4000}, {2500, 4500});
    const CRect otherBefore = other.GetRect();
    const CRect wideBefore = wide.GetRect();
    engine.GetSelFrames().RemoveAll();
    engine.GetSelFrames().AddTail(&wide);
    engine.GetSelFrames().AddTail(&other);
    const CRect wideClient = engine.PageToClientRect(Page(), wideBefore);
    Resize(wide, FrameHandle::BottomRight,
           wideClient.TopLeft() + CSize(wideClient.Width() / 2, wideClient.Height() / 2));
    EXPECT_EQ(wide.GetRect().TopLeft(), wideBefore.TopLeft());
    EXPECT_EQ(other.GetRect().TopLeft(), otherBefore.TopLeft());
    EXPECT_NEAR(other.GetRect().Width(), otherBefore.Width() / 2, 20);
    EXPECT_NEAR(other.GetRect().Height(), otherBefore.Height() / 2, 20);
}

TEST_F(ObjectMoveTest, ALineDraggedPastItsFixedEndTurnsRound)
{
    engine.SetToolMode(ToolMode::Line);
    CObjectTracker drawn;
    drawn.page = &Page();
    drawn.points = {{1500, 1500}, {3000, 2500}};
    CFrame* line = engine.CreateObjectForTool(drawn);
    engine.SetToolMode(ToolMode::SelectObjects);
    ASSERT_NE(line, nullptr);
    const auto* figure = dynamic_cast<const CDrawLine*>(line->GetFigure());
    ASSERT_NE(figure, nullptr);
    ASSERT_EQ(figure->GetStart(), CPoint());
    SelectOnly(*line);

    // The end at the bottom right goes to the left of and above the start, which stays where it was.
    const CPoint start = engine.PageToClientPoint(Page(), line->GetRect().TopLeft());
    const CPoint size = engine.PageToClientPoint(Page(), line->GetRect().BottomRight()) - CSize(start.x, start.y);
    Resize(*line, FrameHandle::BottomRight, start - CSize(size.x, size.y));
    const CRect rect = line->GetRect();
    EXPECT_NEAR(rect.right, 1500, 15);
    EXPECT_NEAR(rect.bottom, 1500, 15);
    EXPECT_EQ(figure->GetStart() + CSize(rect.left, rect.top), rect.BottomRight());
    EXPECT_EQ(figure->GetEnd(), CPoint());
}

// An upright or level line has no extent along one axis, so its handle carries a shift there: whichever way the end is
// dragged, the other end stays and the dragged one comes to the pointer, as the outline showed.
TEST_F(ObjectMoveTest, AnUprightOrLevelLineFollowsItsDraggedEndEitherWay)
{
    struct Case
    {
        CPoint from; // page twips; the line is drawn from here
        CPoint to;
        bool dragStart; // which end is grabbed
        CSize by;       // pixels
    };
    const Case cases[] = {
        {{2000, 1500}, {2000, 3000}, false, {-30, 0}}, {{2000, 1500}, {2000, 3000}, false, {30, 0}},
        {{2000, 1500}, {2000, 3000}, true, {-30, 0}},  {{2000, 1500}, {2000, 3000}, true, {30, 0}},
        {{2000, 3000}, {2000, 1500}, true, {-30, 0}},  {{1500, 2000}, {3000, 2000}, false, {0, -30}},
        {{1500, 2000}, {3000, 2000}, false, {0, 30}},  {{1500, 2000}, {3000, 2000}, true, {0, -30}},
        {{3000, 2000}, {1500, 2000}, true, {0, 30}},   {{2000, 1500}, {2000, 1560}, true, {30, 0}},
        {{2000, 1500}, {2000, 1560}, true, {-30, 0}},  {{1500, 2000}, {1560, 2000}, true, {0, 30}},
        {{1500, 2000}, {1560, 2000}, true, {0, -30}},
    };
    const CWindow view = editor.GetViewWindow();
    constexpr int kPixel = 15; // twips, at most, at this zoom
    CSize apart;               // each line on its own spot
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.from.x << "," << test.from.y << " " << test.dragStart << " "
                                        << test.by.cx << "," << test.by.cy);
        engine.SetToolMode(ToolMode::Line);
        CObjectTracker drawn;
        drawn.page = &Page();
        drawn.points = {test.from + apart, test.to + apart};
        apart += CSize(600, 450);
        CFrame* line = engine.CreateObjectForTool(drawn);
        engine.SetToolMode(ToolMode::SelectObjects);
        ASSERT_NE(line, nullptr);
        const auto* figure = dynamic_cast<const CDrawLine*>(line->GetFigure());
        ASSERT_NE(figure, nullptr);
        SelectOnly(*line);
        const auto ends = [&] {
            const CSize origin(line->GetRect().left, line->GetRect().top);
            return std::pair{figure->GetStart() + origin, figure->GetEnd() + origin};
        };
        const auto [start, end] = ends();
        const CPoint grabbed = test.dragStart ? start : end;
        const CPoint kept = test.dragStart ? end : start;

        const CPoint grip = engine.PageToClientPoint(Page(), grabbed);
        CMouseScript(view, Modifier::Alt)
            .Press(grip)
            .MoveTo(grip + test.by - CSize(1, 1))
            .MoveTo(grip + test.by)
            .Release()
            .Run();
        const auto [startAfter, endAfter] = ends();
        const CPoint keptAfter = test.dragStart ? endAfter : startAfter;
        const CPoint grabbedAfter = test.dragStart ? startAfter : endAfter;
        const CPoint pointer = engine.ClientToPagePoint(Page(), grip + test.by);
        EXPECT_EQ(keptAfter, kept);
        EXPECT_NEAR(grabbedAfter.x, pointer.x, kPixel);
        EXPECT_NEAR(grabbedAfter.y, pointer.y, kPixel);
    }
}

TEST_F(ObjectMoveTest, AGroupDraggedPastItsFixedSideMirrorsWhereItsMembersStandAndItsLines)
{
    CFrame& left = Draw({6000, 1500}, {7000, 2500});
    CFrame& right = Draw({8000, 1500}, {9000, 2000});
    engine.SetToolMode(ToolMode::Line);
    CObjectTracker drawn;
    drawn.page = &Page();
    drawn.points = {{6000, 3000}, {9000, 3600}};
    CFrame* line = engine.CreateObjectForTool(drawn);
    engine.SetToolMode(ToolMode::SelectObjects);
    ASSERT_NE(line, nullptr);
    const auto* figure = dynamic_cast<const CDrawLine*>(line->GetFigure());
    ASSERT_NE(figure, nullptr);
    ASSERT_EQ(figure->GetStart(), CPoint());

    CFramePtrList& selection = engine.GetSelFrames();
    selection.RemoveAll();
    for (CFrame* member : {&left, &right, line})
        selection.AddTail(member);
    ASSERT_TRUE(selection.GroupFrames(doc));
    CFrame& group = *selection.GetHeadFrame();
    ASSERT_TRUE(group.IsGroup());
    const CRect before = group.GetRect();
    const CRect leftBefore = left.GetRect();
    const CRect rightBefore = right.GetRect();
    const CRect lineBefore = line->GetRect();

    // The right side goes as far to the left of the fixed left side as it stood to the right of it.
    const CRect client = engine.PageToClientRect(Page(), before);
    Resize(group, FrameHandle::Right, {2 * client.left - client.right, client.CenterPoint().y});
    const int fixed = before.left;
    const auto mirrored = [fixed](const CRect& rect) {
        return CRect(2 * fixed - rect.right, rect.top, 2 * fixed - rect.left, rect.bottom);
    };
    constexpr int kPixel = 15;
    for (const auto& [now, expected] :
         {std::pair{group.GetRect(), mirrored(before)}, std::pair{left.GetRect(), mirrored(leftBefore)},
          std::pair{right.GetRect(), mirrored(rightBefore)}, std::pair{line->GetRect(), mirrored(lineBefore)}})
    {
        EXPECT_NEAR(now.left, expected.left, kPixel);
        EXPECT_NEAR(now.right, expected.right, kPixel);
        EXPECT_EQ(now.top, expected.top);
        EXPECT_EQ(now.bottom, expected.bottom);
    }
    // The line's start stays at the fixed side; its end went over to the other.
    EXPECT_EQ(figure->GetStart(), CPoint(line->GetRect().Width(), 0));
    EXPECT_EQ(figure->GetEnd(), CPoint(0, line->GetRect().Height()));
}

TEST_F(ObjectMoveTest, TheRulersFollowThePointerWhileAnObjectIsMovedOrResized)
{
    editor.Command(ID_VIEW_RULER);
    const CRulerBar& ruler = *editor.GetView().GetHorzRuler();
    constexpr int kPixel = 30; // twips, at most, at this zoom
    const auto markAfter = [&](CObjectTracker tracker, CPoint to) {
        QueueDrag({to - CSize(3, 2), to});
        EXPECT_TRUE(PressHolding(tracker, VK_MENU));
        return ruler.GetTrackingMark().value_or(-1);
    };

    CFrame& frame = Draw({1500, 1500}, {3000, 2500});
    SelectOnly(frame);
    const CRect client = engine.PageToClientRect(Page(), frame.GetRect());
    const CPoint moveTo = client.CenterPoint() + CSize(40, 10);
    EXPECT_NEAR(markAfter(PressAt(client.CenterPoint()), moveTo), engine.ClientToPagePoint(Page(), moveTo).x, kPixel);

    const CRect moved = engine.PageToClientRect(Page(), frame.GetRect());
    const CPoint resizeTo = moved.BottomRight() + CSize(30, 20);
    const CObjectTracker grip = PressAt(engine.GetHandlePoint(moved, FrameHandle::BottomRight));
    ASSERT_EQ(grip.zone, static_cast<HitZone>(FrameHandle::BottomRight));
    EXPECT_NEAR(markAfter(grip, resizeTo), engine.ClientToPagePoint(Page(), resizeTo).x, kPixel);

    // An object in the text is dragged as text is.
    Put(L"abcd");
    Place(0, 1);
    auto ellipse = std::make_unique<CFrame>(CFrameType::Ellipse, doc.NewFrameId());
    ellipse->SetRect({0, 0, 300, 300});
    ellipse->CreateContent();
    CFrame* inlined = engine.InsertFrame(std::move(ellipse));
    ASSERT_TRUE(inlined && inlined->IsInline());
    engine.SetToolMode(ToolMode::SelectObjects);
    const CObjectTracker inText = PressAt(engine.PageToClientRect(Page(), inlined->GetRect()).CenterPoint());
    ASSERT_EQ(inText.zone, HitZone::InlineObject);
    const CPoint dropAt = PointAt(0, 4);
    EXPECT_NEAR(markAfter(inText, dropAt), engine.ClientToPagePoint(Page(), dropAt).x, kPixel);
}

TEST_F(ObjectMoveTest, WithNothingSelectedTheArrowsScrollAnInchOrTurnThePage)
{
    PutParagraphs(150);
    ASSERT_GE(doc.GetBodyPages().GetCount(), 3);
    editor.GetView().EnterObjectMode();
    engine.GetSelFrames().RemoveAll();
    engine.GoToPage(1);
    const CTavoView& view = editor.GetView();
    const int across = view.GetScrollLimit(SB_HORZ);
    ASSERT_GT(across, 0);
    ASSERT_LT(across, engine.PixelsToTwipsX(engine.GetDpiX()));

    // The page is a little wider than the window: the first press reaches the end of the bar, the next turns the page.
    editor.Press(VK_RIGHT);
    EXPECT_EQ(view.GetScrollPos(SB_HORZ), across);
    EXPECT_EQ(engine.ChooseCurrentPage(false), 1);
    editor.Press(VK_RIGHT);
    EXPECT_EQ(engine.ChooseCurrentPage(false), 2);

    const int top = engine.GetOrigin().y;
    editor.Press(VK_DOWN);
    EXPECT_NEAR(engine.GetOrigin().y - top, engine.PixelsToTwipsY(engine.GetDpiY()), engine.PixelsToTwipsY(8));
    editor.Press(VK_UP);
    EXPECT_EQ(engine.GetOrigin().y, top);

    for (int press = 0; press < 3 && view.GetScrollPos(SB_HORZ) > 0; ++press)
        editor.Press(VK_LEFT);
    ASSERT_EQ(view.GetScrollPos(SB_HORZ), 0);
    EXPECT_EQ(engine.ChooseCurrentPage(false), 2);
    editor.Press(VK_LEFT);
    EXPECT_EQ(engine.ChooseCurrentPage(false), 1);
}
