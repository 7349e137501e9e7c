#include "EngineFixture.h"
#include "engine/geometry/ScopedViewDC.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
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
