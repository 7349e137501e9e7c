#include "ui/tracker/ObjectTracker.h"
#include "framework/window/WinApp.h"
#include "framework/window/Wnd.h"
#include "model/frame/Frame.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

TEST(ObjectTrackerTest, OnePixelOfMovementMakesADrag)
{
    using enum ClickState;
    struct Sample
    {
        bool down;
        int x;
        ClickState expected;
    };
    const Sample samples[] = {
        {true, 5, Pressed},    {false, 5, Clicked}, {true, 5, Pressed},  {true, 5, Held},
        {false, 5, Clicked},   {true, 7, Pressed},  {true, 8, Dragging}, {true, 7, Dragging},
        {false, 7, DragEnded}, {false, 7, Idle},    {true, 7, Pressed},  {false, 7, Clicked},
    };
    CObjectTracker tracker;
    tracker.TrackButton(false);
    for (const Sample& sample : samples)
    {
        tracker.clientPoint.x = sample.x;
        EXPECT_EQ(tracker.TrackButton(sample.down), sample.expected) << &sample - samples;
    }
}

TEST(ObjectTrackerTest, ADragLoopGetsSignedPointsItsKeysAndTheEndOfTheThread)
{
    CWnd window;
    window.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(), nullptr);
    window.PostMessage(WM_KEYDOWN, VK_SHIFT);
    window.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-3, -40));
    window.PostMessage(WM_KEYDOWN, VK_RETURN);
    PostQuitMessage(4);

    CObjectTracker tracker;
    ASSERT_TRUE(tracker.GetNextInput());
    EXPECT_EQ(tracker.clientPoint, CPoint(-3, -40));
    ASSERT_TRUE(tracker.GetNextInput());
    EXPECT_EQ(tracker.key, TrackerKey::Return);
    EXPECT_FALSE(tracker.GetNextInput());

    MSG quit{};
    EXPECT_EQ(GetMessageW(&quit, nullptr, 0, 0), 0);
    EXPECT_EQ(quit.wParam, 4u);
}

TEST(ObjectTrackerTest, EveryCursorExistsAndALineHasHandlesOnlyAtItsEnds)
{
    std::map<HCURSOR, EditorCursor> cursors;
    for (int number = 0; number <= ToNumber(EditorCursor::DrawAutoshape); ++number)
    {
        CObjectTracker::SetCursor(static_cast<EditorCursor>(number));
        EXPECT_TRUE(GetCursor() && cursors.emplace(GetCursor(), static_cast<EditorCursor>(number)).second) << number;
    }

    CFrame line(CFrameType::Line);
    const auto cursorAt = [&](HitZone zone, CFrame* frame, ToolMode tool = ToolMode::SelectObjects) {
        CObjectTracker tracker;
        tracker.zone = zone;
        tracker.frame = frame;
        tracker.UpdateCursor(ObjectSubMode::None, tool);
        return cursors.at(GetCursor());
    };
    EXPECT_EQ(cursorAt(HitZone::TopLeftHandle, nullptr), EditorCursor::SizeNWSE);
    EXPECT_EQ(cursorAt(HitZone::TopLeftHandle, &line), EditorCursor::Cross);
    EXPECT_EQ(cursorAt(HitZone::LeftHandle, &line), EditorCursor::Arrow);
    EXPECT_EQ(cursorAt(HitZone::None, nullptr, ToolMode::Pie), EditorCursor::DrawPie);
}
