#include "EngineFixture.h"
#include "engine/objects/HitZone.h"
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
