#include "EngineFixture.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "tables/Table.h"
#include "tables/TableEditor.h"
#include "tables/TableFrames.h"

using TextUnderPointTest = CEngineTest;

// Inside a paragraph's number the caret cannot stand: a point there gives the place behind it, or the one before it.
TEST_F(TextUnderPointTest, APointOnANumberGivesThePlaceBehindIt)
{
    Put(L"abc\n");
    Place(0, 1);
    engine.ApplyNumbering();
    ASSERT_EQ(Text(), L"1. abc\n\n");
    CFrame& frame = *Line(0).GetFrame();
    for (const int offset : {1, 2})
        EXPECT_EQ(engine.PositionFromPoint(frame, PointAt(0, offset) + CSize(2, 0)), At(0, 3)) << offset;
    EXPECT_EQ(engine.PositionFromPoint(frame, PointAt(0, 0) + CSize(2, 0)), At(0, 0));
    EXPECT_EQ(engine.PositionFromPoint(frame, PointAt(0, 4) + CSize(2, 0)), At(0, 4));
}

// The innermost frame that holds text wins: a text box in a cell before the cell, the cell before its table's page.
TEST_F(TextUnderPointTest, TheInnermostTextFrameUnderAPointAnswers)
{
    InsertTableFromGrid(doc, {1, 2});
    CFrame& tableFrame = *doc.GetFloatingFrames().GetHead();
    CTableCell& cell = *tableFrame.GetTable()->Cells().begin();
    CFrame& cellFrame = cell.GetFrame();
    CFrame* box = engine.InsertTextBoxAt(*cellFrame.GetFirstLine(), 0, 400, 200, FramePlacement::Inline, {0, 0});
    ASSERT_TRUE(box);
    CPage& page = *tableFrame.GetPage();
    CFrame& body = *page.GetBodyFrames().GetHead();
    const CFrame& other = std::next(tableFrame.GetTable()->Cells().begin())->GetFrame();

    EXPECT_EQ(engine.TextFrameAtPagePoint(page, other, box->GetRect().CenterPoint(), false), box);
    EXPECT_EQ(engine.TextFrameAtPagePoint(page, *box, box->GetRect().CenterPoint(), false), &cellFrame);
    const CPoint inCellOnly(cellFrame.GetRect().right - 30, cellFrame.GetRect().bottom - 30);
    ASSERT_FALSE(box->GetRect().PtInRect(inCellOnly));
    EXPECT_EQ(engine.TextFrameAtPagePoint(page, other, inCellOnly, false), &cellFrame);
    // With the cell left out, or tables off, the column under the table answers.
    EXPECT_EQ(engine.TextFrameAtPagePoint(page, cellFrame, inCellOnly, false), &body);
    EXPECT_EQ(engine.TextFrameAtPagePoint(page, other, inCellOnly, true), &body);
}

// The table answers for the objects in its cells: the innermost one under the point, and none that lies behind the
// text (the hit test reaches that only where no text covers it).
TEST_F(TextUnderPointTest, AnObjectInACellIsFoundThroughItsTableUnlessItLiesBehindTheText)
{
    InsertTableFromGrid(doc, {1, 2});
    CFrame& tableFrame = *doc.GetFloatingFrames().GetHead();
    CFrame& cellFrame = tableFrame.GetTable()->Cells().begin()->GetFrame();
    CFrame* box = engine.InsertTextBoxAt(*cellFrame.GetFirstLine(), 0, 400, 200, FramePlacement::Inline, {0, 0});
    ASSERT_TRUE(box);
    CFrame& ellipse = engine.AnchorFrameAtLineEnd(
        *box->GetFirstLine(), engine.CreateEllipseFrame(*box->GetPage(), box->GetRect(), doc.GetDrawDefaults()),
        FramePlacement::Inline, PositionBase::Paragraph);
    CPage& page = *tableFrame.GetPage();
    CTableEditor& tables = engine.GetTableEditor();
    const CPoint onEllipse = ellipse.GetRect().CenterPoint();
    ASSERT_TRUE(box->GetRect().PtInRect(onEllipse));

    EXPECT_EQ(tables.FindObjectInCell(cellFrame, onEllipse), &ellipse);
    EXPECT_EQ(engine.FrameUnderPagePoint(page, onEllipse, false), &ellipse);
    const CPoint inCellOnly(cellFrame.GetRect().right - 30, cellFrame.GetRect().bottom - 30);
    EXPECT_EQ(tables.FindObjectInCell(cellFrame, inCellOnly), nullptr);
    EXPECT_EQ(engine.FrameUnderPagePoint(page, inCellOnly, false), &tableFrame);

    box->SetPlacement(FramePlacement::Floating);
    box->SetFlag(FrameFlag::BehindText);
    EXPECT_EQ(tables.FindObjectInCell(cellFrame, onEllipse), nullptr);
}

// Vertical lines follow one another leftwards, and their text runs downwards.
TEST_F(TextUnderPointTest, InVerticalTextAPointFurtherLeftIsInALaterLine)
{
    Put(L"가나다\n라마바\n사아자\n차카타");
    Place(0, 1);
    engine.SetTextDirection(TextDirection::Vertical);
    CFrame& frame = *Line(0).GetFrame();
    ASSERT_TRUE(frame.IsVertical());
    const auto pointAt = [&](int row, int offset) {
        CLine& line = Line(row);
        return engine.FrameToClientPoint(frame, CPoint(frame.GetWidth() - (line.GetY() - line.GetAscent() / 2),
                                                       GetCharXInLine(doc, line, offset) + 30));
    };
    EXPECT_EQ(engine.PositionFromPoint(frame, pointAt(0, 2)), At(0, 2));
    EXPECT_EQ(engine.PositionFromPoint(frame, pointAt(3, 0)), At(3, 0));
    EXPECT_LT(pointAt(3, 0).x, pointAt(0, 0).x);
}
