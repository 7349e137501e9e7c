#include "EngineFixture.h"
#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "engine/objects/HitZone.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{
struct HitResult
{
    bool found;
    HitZone zone;
    CFrame* frame;
};
} // namespace

class HostedHitTest : public CHostedEngineTest
{
protected:
    HitResult HitAt(CPoint client, UINT keys = 0)
    {
        CObjectTracker tracker;
        tracker.docPoint = client;
        tracker.keyFlags = keys;
        const bool found = engine.HitTest(tracker);
        return {found, tracker.zone, tracker.frame};
    }

    CFrame& Body() const { return *doc.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead(); }
};

TEST_F(HostedHitTest, TextTheSelectionAndTheSelectionBarAreTold)
{
    Put(L"alpha beta gamma");
    Place(0, 0);
    const HitResult text = HitAt(PointAt(0, 2));
    EXPECT_TRUE(text.found);
    EXPECT_EQ(text.zone, HitZone::Text);
    EXPECT_EQ(text.frame, &Body());
    EXPECT_EQ(GetHandlePixels(), 5); // 68 twips at 96 dots per inch

    const CPoint left = engine.PageToClientPoint(*Body().GetPage(), {Body().GetRect().left - 200, 300});
    EXPECT_EQ(HitAt(left).zone, HitZone::SelectionBar);
    EXPECT_TRUE(engine.IsInSelectionBar(Body(), {Body().GetRect().left - 1, Body().GetRect().top + 1}));
    EXPECT_FALSE(engine.IsInSelectionBar(Body(), Body().GetRect().CenterPoint()));

    Select(At(0, 6), At(0, 10));
    EXPECT_EQ(HitAt(PointAt(0, 8)).zone, HitZone::TextSelection);
    EXPECT_EQ(HitAt(PointAt(0, 2)).zone, HitZone::Text);

    // Below the page nothing is hit.
    EXPECT_FALSE(HitAt({5, 100000}).found);
}

TEST_F(HostedHitTest, TheFrameUnderAPointIsTheBodyAndAHandleSitsOnItsEdge)
{
    Put(L"abc");
    EXPECT_EQ(engine.FrameUnderClientPoint(PointAt(0, 1)), &Body());
    const CRect rect(100, 200, 300, 500);
    EXPECT_EQ(CCmdEngine::GetHandlePoint(rect, FrameHandle::Left), CPoint(100, 350));
    EXPECT_EQ(CCmdEngine::GetHandlePoint(rect, FrameHandle::Bottom), CPoint(200, 500));
    EXPECT_EQ(CCmdEngine::GetHandlePoint(rect, FrameHandle::TopRight), CPoint(300, 200));
}

TEST_F(HostedHitTest, HandlesObjectsBehindTheTextLocksAndToolsAreTold)
{
    Put(L"alpha beta");
    CPage& page = *doc.GetBodyPages().GetPage(1);
    engine.SetToolMode(ToolMode::Rectangle);
    CObjectTracker drawn;
    drawn.page = &page;
    // Behind the first line, reaching far to the right of its end.
    const CRect under(Body().GetRect().left, Body().GetRect().top, Body().GetRect().left + 6000,
                      Body().GetRect().top + 600);
    drawn.points = {under.TopLeft(), under.BottomRight()};
    CFrame* frame = engine.CreateObjectForTool(drawn);
    ASSERT_NE(frame, nullptr);
    frame->SetFlag(FrameFlag::BehindText);
    // And one in the left margin, beside the first line.
    const CRect margin(Body().GetRect().left - 1000, Body().GetRect().top, Body().GetRect().left - 200,
                       Body().GetRect().top + 600);
    drawn.points = {margin.TopLeft(), margin.BottomRight()};
    CFrame* inMargin = engine.CreateObjectForTool(drawn);
    ASSERT_NE(inMargin, nullptr);
    inMargin->SetFlag(FrameFlag::BehindText);
    engine.SetToolMode(ToolMode::Text);
    caret.Deactivate();

    // With a drawing tool the press draws.
    engine.SetToolMode(ToolMode::Ellipse);
    EXPECT_FALSE(HitAt(PointAt(0, 2)).found);
    engine.SetToolMode(ToolMode::SelectObjects);

    // Over a word the text wins; right of the line's end the object does.
    EXPECT_EQ(HitAt(PointAt(0, 2)).zone, HitZone::Text);
    const CPoint beyond = engine.PageToClientPoint(page, {under.right - 300, under.top + 150});
    const HitResult object = HitAt(beyond);
    EXPECT_EQ(object.zone, HitZone::FloatingObject);
    EXPECT_EQ(object.frame, frame);
    const CPoint besideLine(engine.PageToClientPoint(page, margin.CenterPoint()).x, PointAt(0, 2).y);
    EXPECT_EQ(HitAt(besideLine).zone, HitZone::FloatingObject);
    Click(editor.GetViewWindow(), editor.GetView().DocToDevicePoint(besideLine));
    ASSERT_EQ(engine.GetSelFrames().GetCount(), 1);
    EXPECT_EQ(engine.GetSelFrames().GetHeadFrame(), inMargin);
    engine.GetSelFrames().RemoveAll();

    // A selected frame's corner handle takes points up to 3 pixels outside it.
    const CPoint corner = engine.PageToClientPoint(page, frame->GetRect().BottomRight());
    EXPECT_NE(HitAt(corner + CSize(3, 3)).zone, HitZone::BottomRightHandle);
    engine.GetSelFrames().AddTail(frame);
    EXPECT_EQ(HitAt(corner + CSize(3, 3)).zone, HitZone::BottomRightHandle);
    EXPECT_NE(HitAt(corner + CSize(5, 5)).zone, HitZone::BottomRightHandle);
    engine.GetSelFrames().RemoveAll();

    // Locked, the object is out of reach, unless Ctrl follows its link.
    doc.SetFlag(DF_EDIT_LOCKED);
    EXPECT_EQ(HitAt(beyond).zone, HitZone::None);
    frame->SetFlag(FrameFlag::Hyperlink);
    engine.SetToolMode(ToolMode::Text);
    EXPECT_EQ(HitAt(beyond, MK_CONTROL).zone, HitZone::Hyperlink);
    doc.SetFlag(DF_EDIT_LOCKED, false);
}

TEST_F(HostedHitTest, AClickInsideATextBoxEntersItsTextUnlessTheOptionTakesTheBox)
{
    Put(L"alpha");
    CPage& page = *doc.GetBodyPages().GetPage(1);
    CFrame* box = engine.CreateTextBox(page, CRect(4000, 3000, 6000, 4500), {});
    ASSERT_NE(box, nullptr);
    engine.SetToolMode(ToolMode::SelectObjects);
    caret.Deactivate();
    engine.GetSelFrames().RemoveAll();
    const CPoint inside = engine.PageToClientPoint(page, box->GetRect().CenterPoint());
    EXPECT_EQ(HitAt(inside).zone, HitZone::Text);

    using TextBoxClick = EditorSettings::Edit::TextBoxClick;
    TextBoxClick& option = GetEditorOptions().edit.textBoxClick;
    const struct Restore
    {
        TextBoxClick& option;
        ~Restore() { option = TextBoxClick::EntersText; }
    } restore{option};
    option = TextBoxClick::SelectsBox;
    const HitResult taken = HitAt(inside);
    EXPECT_EQ(taken.zone, HitZone::FloatingObject);
    EXPECT_EQ(taken.frame, box);
    Click(editor.GetViewWindow(), editor.GetView().DocToDevicePoint(inside));
    ASSERT_EQ(engine.GetSelFrames().GetCount(), 1);
    EXPECT_EQ(engine.GetSelFrames().GetHeadFrame(), box);
}
