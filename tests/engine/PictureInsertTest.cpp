#include "EngineFixture.h"
#include "control/view/TavoView.h"
#include "framework/gdi/DC.h"
#include "model/frame/FramePtrList.h"
#include "model/frame/PictureFrame.h"
#include "model/page/PageArray.h"
#include "ui/tracker/ObjectTracker.h"

using PictureInsertTest = CHostedEngineTest;

namespace
{
std::unique_ptr<CFrame> MakeEllipse(CTavoWordDoc& doc)
{
    auto frame = std::make_unique<CFrame>(CFrameType::Ellipse, doc.NewFrameId());
    frame->SetRect({0, 0, 600, 300});
    frame->CreateContent();
    return frame;
}
} // namespace

TEST_F(PictureInsertTest, AnObjectReplacesTheSelectionAsACharacterOrFloatsWithoutACaret)
{
    Put(L"abcd");
    Select(At(0, 1), At(0, 3));
    CFrame* placed = engine.InsertFrame(MakeEllipse(doc));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(Marked(), L"a#|d\n");
    EXPECT_EQ(Line(0).GetCells()[1].GetObjectFrame(doc), placed);
    EXPECT_TRUE(placed->IsInline());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Text(), L"abcd\n"); // one step: the object and the selection it replaced

    caret.Deactivate();
    CFrame* floating = engine.InsertFrame(MakeEllipse(doc));
    ASSERT_NE(floating, nullptr);
    ASSERT_EQ(engine.GetSelFrames().GetCount(), 1);
    EXPECT_EQ(engine.GetSelFrames().GetHeadFrame(), floating);
    EXPECT_TRUE(floating->IsFloating());
    EXPECT_EQ(floating->GetRect().Size(), CSize(600, 300));
    EXPECT_EQ(floating->GetPage(), doc.GetActivePages().GetPage(1));

    // The floating one is now under the pointer.
    CObjectTracker tracker;
    tracker.docPoint = engine.PageToClientPoint(*floating->GetPage(), floating->GetRect().CenterPoint());
    ASSERT_TRUE(engine.HitTest(tracker));
    EXPECT_EQ(tracker.frame, floating);
}

TEST_F(PictureInsertTest, HandlesDrawnTwiceLeaveTheScreenAsItWas)
{
    caret.Deactivate();
    CFrame* floating = engine.InsertFrame(MakeEllipse(doc));
    ASSERT_NE(floating, nullptr);
    CWindowDC screen(nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(screen, 800, 600));
    const CScopedSelect selected(dc, bitmap);
    dc.FillSolidRect(CRect(0, 0, 800, 600), RGB(255, 255, 255));
    const auto pixelAtHandle = [&] {
        const CRect rect = engine.PageToClientRect(*floating->GetPage(), floating->GetRect());
        return dc.GetPixel(rect.left, rect.top);
    };
    engine.DrawObjectTracker(dc, engine.GetSelFrames(), AnchorMarkers::Draw);
    EXPECT_NE(pixelAtHandle(), RGB(255, 255, 255));
    engine.DrawObjectTracker(dc, engine.GetSelFrames(), AnchorMarkers::Draw);
    EXPECT_EQ(pixelAtHandle(), RGB(255, 255, 255));
    EXPECT_EQ(CCmdEngine::LineCornerCode({0, 10}, {0, 0, 10, 10}), FrameHandle::BottomLeft);
}

TEST_F(PictureInsertTest, ArrowsNudgeByAPixelAsOneUndoStepAndTheGridSnapsEdges)
{
    caret.Deactivate();
    CFrame* floating = engine.InsertFrame(MakeEllipse(doc));
    ASSERT_NE(floating, nullptr);
    const CRect before = floating->GetRect();
    for (int press = 0; press < 3; ++press)
        engine.NudgeObjects(VK_RIGHT);
    EXPECT_EQ(floating->GetRect(), before + CPoint(45, 0));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(floating->GetRect(), before);

    // A 2 mm grid is 113 twips; ties go down.
    const CPage& page = *floating->GetPage();
    EXPECT_EQ(engine.SnapToGrid(page, {170, 169}), CPoint(226, 113));
    EXPECT_EQ(engine.SnapToGrid(page, {-5, 0}), CPoint(-5, 0));
}
