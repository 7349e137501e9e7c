#include "EngineFixture.h"
#include "drawing/DrawDefaults.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "tables/Table.h"
#include "tables/TableEditor.h"
#include "tables/TableFrames.h"

#include <gtest/gtest.h>

namespace
{
class DeleteObjectsTest : public CEngineTest
{
protected:
    DeleteObjectsTest() { Put(L"alpha beta\ngamma"); }

    CFrame& AddEllipse(int top, FramePlacement placement)
    {
        CPage& page = *doc.GetBodyPages().GetPage(1);
        return engine.AnchorFrameAtLineEnd(
            Line(0), engine.CreateEllipseFrame(page, {1500, top, 3000, top + 1500}, doc.GetDrawDefaults()), placement,
            PositionBase::Paragraph);
    }

    void SelectObjects(std::initializer_list<CFrame*> frames)
    {
        engine.SetToolMode(ToolMode::SelectObjects);
        caret.SetMode(CaretMode::Object);
        for (CFrame* frame : frames)
            engine.GetSelFrames().AddTail(frame);
    }

    bool IsInDocument(const CFrame& frame) const
    {
        const CFrameList& frames = doc.GetFloatingFrames();
        return std::any_of(frames.begin(), frames.end(), [&](const CFrame& each) { return &each == &frame; });
    }
};
} // namespace

// Whatever its place in the selection, a protected frame stays; the others go, and come back as one step.
TEST_F(DeleteObjectsTest, ProtectedFramesStayWhereverTheyStandInTheSelection)
{
    for (const bool firstProtected : {false, true})
    {
        CFrame& first = AddEllipse(1500, FramePlacement::Floating);
        CFrame& second = AddEllipse(3500, FramePlacement::Floating);
        CFrame& kept = firstProtected ? first : second;
        CFrame& doomed = firstProtected ? second : first;
        kept.SetFlag(FrameFlag::Protected);
        SelectObjects({&first, &second});

        engine.DeleteForward(1);
        EXPECT_TRUE(IsInDocument(kept)) << firstProtected;
        EXPECT_FALSE(IsInDocument(doomed)) << firstProtected;
        EXPECT_TRUE(engine.GetSelFrames().IsEmpty());

        ASSERT_TRUE(Undo());
        EXPECT_EQ(doc.GetFloatingFrames().GetCount(), 2);
        engine.GetSelFrames().RemoveAll();
        for (CFrame& frame : doc.GetFloatingFrames())
        {
            frame.SetFlag(FrameFlag::Protected, false);
            engine.GetSelFrames().AddTail(&frame);
        }
        engine.DeleteSelectedObjects(false);
        ASSERT_EQ(doc.GetFloatingFrames().GetCount(), 0);
    }
}

// An object in the text whose anchor cell cannot be found is left whole, with the frames anchored in it.
TEST_F(DeleteObjectsTest, AnObjectInTheTextWithoutItsAnchorIsLeftWhole)
{
    CFrame& box = *engine.InsertTextBoxAt(Line(1), 0, 3000, 1500, FramePlacement::Inline, {0, 0});
    CLine& inside = *box.GetFirstLine();
    CFrame& inner = engine.AnchorFrameAtLineEnd(
        inside, engine.CreateEllipseFrame(*box.GetPage(), {0, 0, 600, 600}, doc.GetDrawDefaults()),
        FramePlacement::Inline, PositionBase::Paragraph);
    box.GetAnchorLine()->GetCells().RemoveAt(box.GetAnchorIndex());
    const CString text = Text();

    SelectObjects({&box});
    engine.DeleteForward(1);
    EXPECT_TRUE(IsInDocument(box));
    EXPECT_TRUE(IsInDocument(inner));
    EXPECT_EQ(inner.GetAnchorLine(), &inside);
    EXPECT_EQ(Text(), text);
}

// Selected cells lose their text, as one step; with the caret in a cell, Delete takes one character.
TEST_F(DeleteObjectsTest, SelectedCellsAreClearedAsOneStep)
{
    InsertTableFromGrid(doc, {1, 2});
    const CTable& table = *doc.GetFloatingFrames().GetHead()->GetTable();
    const auto cellTexts = [&] {
        CString texts;
        for (const CTableCell& cell : table.Cells())
        {
            for (const CLine* line = cell.GetFrame().GetFirstLine(); line; line = line->GetNext())
                for (const CCharCell& character : line->GetCells())
                    texts += character.code == kParagraphEndCode ? L'/' : character.code;
        }
        return texts;
    };
    for (CTableCell& cell : table.Cells())
    {
        caret.MoveTo(cell.GetFrame().GetFirstLine(), 0);
        Put(L"ab");
    }
    ASSERT_EQ(cellTexts(), L"ab/ab/");

    caret.MoveTo(table.Cells().begin()->GetFrame().GetFirstLine(), 0);
    engine.DeleteForward(1);
    EXPECT_EQ(cellTexts(), L"b/ab/");

    ASSERT_TRUE(doc.GetTableEditor().SelectAll());
    ASSERT_FALSE(caret.IsActive());
    doc.SetModifiedFlag(false);
    engine.DeleteForward(1);
    EXPECT_EQ(cellTexts(), L"//");
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(cellTexts(), L"b/ab/");
}
