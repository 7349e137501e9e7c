#include "ModelTesting.h"

#include "model/frame/FramePtrList.h"

namespace
{
using Frames = CBareDocumentTest;

std::vector<int> GetIds(const CFrameList& frames)
{
    std::vector<int> ids;
    for (const CFrame& frame : frames)
        ids.push_back(frame.GetId());
    return ids;
}
} // namespace

TEST(FrameList, OrdersByZOrder)
{
    CFrameList frames;
    for (const auto& [id, zOrder] : {std::pair{1, 5}, {2, 3}, {3, 5}, {4, kNoZOrder}, {5, 4}})
        frames.AddByZOrder(MakeFrame(CFrameType::TextBox, id), zOrder);
    EXPECT_EQ(GetIds(frames), (std::vector{2, 5, 1, 3, 4}));
}

// The import order is 10, 20, 30, 40, 50; the new frame is id 9.
TEST(FrameList, AnImportedFrameGoesBesideTheFramesOfItsNeighboursInTheImportOrder)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, int>> listed; // id and import key, in list order
        int key;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"an empty list", {}, 30, {9}},
        {"after the object before it", {{1, 20}, {2, 50}}, 30, {1, 9, 2}},
        {"before the object after it", {{1, 10}, {2, 40}}, 30, {1, 9, 2}},
        {"the first neighbour in the list decides", {{1, 40}, {2, 20}}, 30, {9, 1, 2}},
        {"after the first earlier object that is listed", {{1, 20}, {2, 10}, {3, 0}}, 40, {1, 2, 9, 3}},
        {"before the first later object that is listed", {{1, 0}, {2, 50}, {3, 40}}, 20, {1, 2, 9, 3}},
        {"a key outside the order goes before the first listed object", {{1, 0}, {2, 30}}, 99, {1, 9, 2}},
        {"no listed object: the tail", {{1, 0}, {2, 77}}, 30, {1, 2, 9}},
    };
    const CImportOrder order({10, 20, 30, 40, 50});
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CFrameList frames;
        for (const auto& [id, key] : test.listed)
            frames.AddTail(MakeFrame(CFrameType::TextBox, id))->SetImportKey(key);
        std::unique_ptr<CFrame> frame = MakeFrame(CFrameType::TextBox, 9);
        frame->SetImportKey(test.key);
        frames.InsertByImportOrder(std::move(frame), order);
        EXPECT_EQ(GetIds(frames), test.ids);
    }
}

// Frames that come in the order of their anchors end in the order of the drawing, also beside a frame whose
// object the drawing does not name.
TEST(FrameList, FramesImportedOneByOneTakeTheImportOrder)
{
    const CImportOrder order({10, 20, 30, 40});
    CFrameList frames;
    for (const int key : {30, 99, 10, 40, 20})
    {
        std::unique_ptr<CFrame> frame = MakeFrame(CFrameType::TextBox, key);
        frame->SetImportKey(key);
        frames.InsertByImportOrder(std::move(frame), order);
    }
    EXPECT_EQ(GetIds(frames), (std::vector{99, 10, 20, 30, 40}));
}

// A drawing read once for each page, as that of the headers is, keeps its order on every page: the copies of the
// neighbours on other pages do not count.
TEST(FrameList, EachPagesCopiesOfADrawingTakeItsOrder)
{
    const CImportOrder order({10, 20, 30});
    CPage pages[3];
    CFrameList frames;
    int id = 0;
    for (CPage& page : pages)
    {
        for (const int key : {10, 20, 30})
        {
            std::unique_ptr<CFrame> frame = MakeFrame(CFrameType::TextBox, ++id);
            frame->SetImportKey(key);
            frame->SetOwner(&page, Propagate::None);
            frames.InsertByImportOrder(std::move(frame), order);
        }
    }
    for (const CPage& page : pages)
    {
        std::vector<int> keys;
        for (const CFrame& frame : frames)
        {
            if (frame.GetPage() == &page)
                keys.push_back(frame.GetImportKey());
        }
        EXPECT_EQ(keys, (std::vector{10, 20, 30}));
    }
}

TEST(FrameList, FindsFramesByTheIdsOfAnchorsWhereverTheyMove)
{
    CFrameList frames, others;
    CFrame* group = frames.AddTail(MakeFrame(CFrameType::Group, 1));
    CFrame* member = group->GetMembers()->AddTail(MakeFrame(CFrameType::TextBox, 0x2345));
    others.AddTail(MakeFrame(CFrameType::TextBox, 0x2345));
    EXPECT_EQ(frames.FindByIdDeep(0x12345), member);
    EXPECT_EQ(frames.FindById(0x2345), nullptr);
    EXPECT_EQ(GetNextFrameId(0x12344, frames, others), 0x12346);
    EXPECT_EQ(GetNextFrameId(0xFFFF, frames, others), 0x10002);

    CFrame* twin = frames.AddTail(MakeFrame(CFrameType::TextBox, 0x22345));
    EXPECT_EQ(frames.FindByIdDeep(0x2345), member);
    member->SetId(9);
    EXPECT_EQ(frames.FindByIdDeep(0x2345), twin);
    others.AddTail(group->Unlink());
    EXPECT_EQ(frames.FindByIdDeep(9), nullptr);
    EXPECT_EQ(others.FindByIdDeep(9), member);
}

TEST(Frame, HandlesAndOuterRectangle)
{
    const std::unique_ptr<CFrame> box = MakeFrame(CFrameType::TextBox, 1, {1000, 1000, 3000, 2000});
    using enum FrameHandle;
    for (const auto& [point, handle] : {std::pair{CPoint(940, 1060), TopLeft},
                                        {CPoint(939, 1000), None},
                                        {CPoint(2000, 2000), Bottom},
                                        {CPoint(3000, 1500), Right},
                                        {CPoint(2000, 1500), None}})
        EXPECT_EQ(box->HitTestHandle(point, 0), handle);
    box->SetMargins({10, 0, 0, 0});
    EXPECT_EQ(box->GetOuterRect(OuterRectMode::Redraw), CRect(538, 548, 3453, 2453));
}

TEST(Frame, GroupMovesAndMirrorsItsMembers)
{
    const std::unique_ptr<CFrame> group = MakeFrame(CFrameType::Group, 1, {0, 0, 1000, 500});
    const CFrame* member = group->GetMembers()->AddTail(MakeFrame(CFrameType::Ellipse, 2, {100, 0, 300, 100}));
    group->MoveTo({10, 20, 1010, 520});
    EXPECT_TRUE(group->FlipHorizontal());
    EXPECT_TRUE(group->FlipVertical());
    EXPECT_EQ(member->GetRect(), CRect(710, 420, 910, 520));
}

TEST_F(Frames, ReplacementTakesPlaceTextAnchorAndSelection)
{
    SetText(L"a@\n");
    CFrame& box = AnchorTextBox(At(0, 1), L"text\n");
    box.SetAnchor(At(0, 1).line, 1);
    CFramePtrList selection;
    selection.AddTail(&box);
    ReplaceFrame(box, box.Duplicate(), &selection);

    EXPECT_FALSE(CFrame::IsLive(&box));
    CFrame* successor = At(0, 1).GetCell()->GetObjectFrame(document);
    ASSERT_EQ(successor, selection.GetHeadFrame());
    EXPECT_EQ(successor->GetFirstLine()->GetFrame(), successor);
    EXPECT_EQ(successor->GetAnchorLine(), At(0, 1).line);
}

TEST_F(Frames, ReplacementWithoutAPlaceChangesNothing)
{
    SetText(L"a\n");
    CFrame loose(CFrameType::TextBox);
    loose.SetLines(std::make_unique<CLineList>());
    CLineList* lines = loose.GetLines();

    EXPECT_EQ(ReplaceFrame(loose, std::make_unique<CFrame>(CFrameType::TextBox)), nullptr);
    EXPECT_EQ(loose.GetLines(), lines);
    EXPECT_EQ(lines->GetFrame(), &loose);

    CFrame& box = AnchorTextBox(At(0, 0), L"text\n");
    EXPECT_EQ(ReplaceFrame(box, nullptr), nullptr);
    EXPECT_TRUE(CFrame::IsLive(&box));
    EXPECT_EQ(box.GetFirstLine()->GetFrame(), &box);
}

TEST_F(Frames, AnchoredFramesFollowTheirTextToAnotherPageEvenInACircle)
{
    SetText(L"@\n");
    CFrame& outer = AnchorTextBox(At(0, 0), L"@\n");
    CFrame& inner = AnchorTextBox({outer.GetFirstLine(), 0}, L"@\n");
    *inner.GetFirstLine()->GetFirstCell() = *At(0, 0).GetCell();
    CPage* second = document.GetActivePages().AddPage(std::make_unique<CPage>());
    outer.SetOwner(second);
    EXPECT_EQ(inner.GetPage(), second);
}

TEST_F(Frames, GroupTakesTheListedFramesOfOneListAndGivesThemBack)
{
    CFrameList& floating = document.GetFloatingFrames();
    CFrameList elsewhere;
    CFramePtrList selection;
    selection.AddTail(elsewhere.AddTail(MakeFrame(CFrameType::TextBox, 90)));
    for (const int id : {91, 92, 93, 94})
        floating.AddTail(MakeFrame(CFrameType::TextBox, id, {id, id, 2 * id, 2 * id}))->SetOwner(GetBody().GetPage());
    selection.AddTail(floating.FindById(93));
    selection.AddTail(floating.FindById(91));

    CFrame* group = selection.BuildGroup(document);
    EXPECT_EQ(GetIds(floating), (std::vector{group->GetId(), 92, 94}));
    EXPECT_EQ(GetIds(*group->GetMembers()), (std::vector{91, 93}));
    EXPECT_EQ(group->GetRect(), CRect(91, 91, 186, 186));

    selection.RemoveAll();
    selection.AddTail(group);
    EXPECT_EQ(selection.UngroupFrames(), UngroupResult::Done);
    EXPECT_EQ(GetIds(floating), (std::vector{91, 93, 92, 94}));
    EXPECT_EQ(selection.GetFrames(), (std::vector{floating.FindById(91), floating.FindById(93)}));

    for (const auto& [asked, given] : {std::pair{-1, kNoZOrder}, {7, 7}})
    {
        EXPECT_EQ(selection.BuildGroup(document, asked)->GetZOrder(), given) << asked;
        selection.UngroupFrames();
    }
}
