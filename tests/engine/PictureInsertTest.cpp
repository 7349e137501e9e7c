#include "EngineFixture.h"
#include "control/view/TavoView.h"
#include "engine/geometry/ScopedViewDC.h"
#include "framework/gdi/DC.h"
#include "imaging/codecs/Dib.h"
#include "imaging/store/PictureLoading.h"
#include "layout/flow/Navigation.h"
#include "model/frame/FrameList.h"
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

TEST_F(PictureInsertTest, ARectangleDrawnSmallerThanFiftyTwipsGetsFiftyBySoMany)
{
    engine.SetToolMode(ToolMode::Rectangle);
    CPage& page = *doc.GetActivePages().GetPage(1);
    const CPoint from = engine.PageToClientPoint(page, {1130, 1130}); // on the 2 mm grid
    const CWindow view = editor.GetViewWindow();
    // The drag loop reads the moves and the release that are already waiting.
    view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 1, from.y + 1));
    view.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(from.x + 1, from.y + 1));
    CObjectTracker tracker;
    tracker.docPoint = from;
    tracker.page = &page;
    ASSERT_TRUE(engine.DrawingToolPress(tracker));
    ASSERT_FALSE(doc.GetFloatingFrames().IsEmpty());
    const CFrame& drawn = *doc.GetFloatingFrames().GetTail();
    EXPECT_TRUE(drawn.Is(CFrameType::RoundRect));
    EXPECT_EQ(drawn.GetRect().Size(), CSize(50, 50));
    // Objects start on whole pixels.
    EXPECT_EQ(drawn.GetRect().TopLeft(), engine.ClientToPagePoint(page, from));
    EXPECT_EQ(engine.GetSelFrames().GetHeadFrame(), &drawn);
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(doc.GetFloatingFrames().IsEmpty());

    // Escape cancels the drag and draws nothing.
    view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 40, from.y + 40));
    view.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(engine.DrawingToolPress(tracker));
    EXPECT_TRUE(doc.GetFloatingFrames().IsEmpty());
}

TEST_F(PictureInsertTest, DraggingACornerHandleWithAltToTwiceTheDistanceDoublesTheFrame)
{
    caret.Deactivate();
    CFrame* frame = engine.InsertFrame(MakeEllipse(doc));
    ASSERT_NE(frame, nullptr);
    CPage& page = *frame->GetPage();
    const CRect before = frame->GetRect();
    const CRect client = engine.PageToClientRect(page, before);
    const CPoint target = client.TopLeft() + CSize(2 * client.Width(), 2 * client.Height());

    BYTE keys[256] = {};
    ASSERT_TRUE(GetKeyboardState(keys));
    BYTE withAlt[256];
    std::copy(std::begin(keys), std::end(keys), withAlt);
    withAlt[VK_MENU] = 0x80; // no snapping to the grid
    SetKeyboardState(withAlt);
    const CWindow view = editor.GetViewWindow();
    view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(target.x, target.y));
    view.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y));
    CObjectTracker tracker;
    tracker.page = &page;
    tracker.frame = frame;
    tracker.handle = static_cast<int>(FrameHandle::BottomRight);
    tracker.docPoint = client.BottomRight();
    const bool resized = engine.ResizeObject(*CScopedViewDC(engine), tracker);
    SetKeyboardState(keys);
    ASSERT_TRUE(resized);
    EXPECT_EQ(frame->GetRect().TopLeft(), before.TopLeft());
    EXPECT_EQ(frame->GetRect().Size(), CSize(2 * before.Width(), 2 * before.Height()));
    const int id = frame->GetId();
    ASSERT_TRUE(Undo());
    // Undo puts the saved copy of the frame in its place.
    const CFrame* restored = doc.GetFloatingFrames().FindById(id);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetRect(), before);
}

// The lower object is made first, so that the order of making is not the page's.
TEST_F(PictureInsertTest, GoingToObjectsFollowsThePageOrder)
{
    caret.Deactivate();
    CFrame* lower = engine.InsertFrame(MakeEllipse(doc), {.point = CPoint(2000, 6000)});
    caret.Deactivate();
    CFrame* upper = engine.InsertFrame(MakeEllipse(doc), {.point = CPoint(2000, 2000)});
    ASSERT_TRUE(upper && lower);
    ASSERT_LT(upper->GetRect().top, lower->GetRect().top);
    EXPECT_EQ(engine.FindObjectFrame(ObjectKind::Drawing, 1, 0, SearchDirection::Forward), upper);
    EXPECT_EQ(engine.FindObjectFrame(ObjectKind::Drawing, 9, 0, SearchDirection::Forward), lower);
    engine.SelectFrameAndShow(*upper);
    EXPECT_EQ(engine.GetSelFrames().GetHeadFrame(), upper);
    EXPECT_EQ(engine.FindObjectFrame(ObjectKind::Drawing, 0, 0, SearchDirection::Forward), lower);
    engine.SelectFrameAndShow(*lower);
    EXPECT_EQ(engine.FindObjectFrame(ObjectKind::Drawing, 0, 0, SearchDirection::Backward), upper);
}

TEST_F(PictureInsertTest, IdsAfterTheLastFreshOneSkipThoseOfFramesThatUndoKeeps)
{
    Put(L"abc");
    Select(At(0, 1), At(0, 2));
    CFrame* placed = engine.InsertFrame(MakeEllipse(doc));
    ASSERT_NE(placed, nullptr);
    const int id = placed->GetId();
    Select(At(0, 1), At(0, 2));
    ASSERT_TRUE(caret.DeleteSelection(true));
    EXPECT_EQ(Text(), L"ac\n");

    // Once the counter has gone round, an id that repeats the removed frame's in an anchor cell is passed over.
    for (int last = id; last <= UINT16_MAX;)
        last = doc.NewFrameId();
    for (int next = doc.NewFrameId(); ToAnchorId(next) <= ToAnchorId(id); next = doc.NewFrameId())
        EXPECT_NE(ToAnchorId(next), ToAnchorId(id));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Line(0).GetCells()[1].GetObjectFrame(doc)->GetId(), id);
}

TEST_F(PictureInsertTest, AFloatingPictureTakesItsOwnResolutionWhenPicturesAreResized)
{
    constexpr LONG kPixelsPerMetreAt192Dpi = 7559;
    caret.Deactivate();
    for (const bool resize : {false, true})
    {
        SCOPED_TRACE(resize);
        editor.Set(L"IsResizeImage", resize);
        CDib dib({96, 48}, 24);
        dib.GetHeader().biXPelsPerMeter = dib.GetHeader().biYPelsPerMeter = kPixelsPerMetreAt192Dpi;
        CPictureRequest request;
        std::unique_ptr<CPictureFrame> picture = doc.CreatePictureFrame(dib.Detach(), request);
        CFrame* placed = engine.InsertFrame(std::move(picture));
        ASSERT_NE(placed, nullptr);
        EXPECT_TRUE(placed->IsFloating());
        // 96 pixels are an inch on the screen, and half an inch at the picture's own 192 dots an inch.
        EXPECT_EQ(placed->GetRect().Size(), resize ? CSize(720, 360) : CSize(1440, 720));
    }
}

TEST_F(PictureInsertTest, AResizedPictureAtTheCaretFitsBothTheColumnAndTheSizeAskedFor)
{
    editor.Set(L"IsResizeImage", true);
    CFrame& body = *Line(0).GetFrame();
    CRect column = body.GetRect();
    column.DeflateRect(body.GetMargins());
    struct Case
    {
        int askedWidth;
        int expectedWidth;
    };
    // A picture three columns wide, half as tall as it is wide.
    const int pictureWidth = 3 * column.Width();
    for (const Case& test : {Case{2 * pictureWidth, column.Width()}, Case{column.Width() / 2, column.Width() / 2}})
    {
        SCOPED_TRACE(test.askedWidth);
        CDib dib({3 * column.Width() * 96 / 1440, 3 * column.Width() * 96 / 2880}, 24);
        CPictureRequest request;
        std::unique_ptr<CPictureFrame> picture = doc.CreatePictureFrame(dib.Detach(), request);
        InsertFrameOptions options;
        options.size = CRect(0, 0, test.askedWidth, test.askedWidth);
        CFrame* placed = engine.InsertFrame(std::move(picture), options);
        ASSERT_NE(placed, nullptr);
        EXPECT_TRUE(placed->IsInline());
        EXPECT_NEAR(placed->GetRect().Width(), test.expectedWidth, 20);
        EXPECT_NEAR(placed->GetRect().Height(), test.expectedWidth / 2, 20);
    }
}
