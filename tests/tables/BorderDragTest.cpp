#include "TableFixture.h"
#include "engine/geometry/ScopedViewDC.h"
#include "model/page/Page.h"
#include "support/Input.h"
#include "tables/TableFrames.h"
#include "ui/tracker/ObjectTracker.h"

namespace
{
constexpr int kDistance = 300; // twips

class BorderDragTest : public CTableTest
{
protected:
    // Drags the border between the first two cells of the first row about kDistance to the right; the distance that
    // the mouse really went on the page.
    int DragInnerBorder(Modifiers modifiers)
    {
        tables.PutCaretAway();
        PumpMessages();
        const CPage& page = *Cell(0, 0).GetFrame().GetPage();
        const int border = Cell(0, 0).GetRight();
        const int y = (Cell(0, 0).GetTop() + Cell(0, 0).GetBottom()) / 2;
        const CPoint from = engine.PageToClientPoint(page, CPoint(border, y));
        const CPoint to = engine.PageToClientPoint(page, CPoint(border + kDistance, y));
        Drag(editor.GetViewWindow(), from, to, modifiers);
        PumpMessages();
        const int moved = engine.ClientToPagePoint(page, to).x - border;
        EXPECT_NEAR(moved, kDistance, 20);
        return moved;
    }

    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        for (const CTableCell& cell : Table().GetRowAt(0)->Cells())
            widths.push_back(cell.GetWidth());
        return widths;
    }
};

TEST_F(BorderDragTest, APlainShiftedOrControlledDragMovesTheBorderInOneUndoStep)
{
    InsertTable(2, 3, 3 * 1500);
    const std::vector<int> widths = Widths();
    const int right = Table().GetFrameRect().right;
    const struct
    {
        const char* what;
        Modifiers modifiers;
    } drags[] = {{"plain", {}},
                 {"shift", Modifier::Shift},
                 {"control", Modifier::Ctrl},
                 // Both keys keep what the last drag did.
                 {"shift and control", Modifier::Shift | Modifier::Ctrl}};
    for (const auto& [what, modifiers] : drags)
    {
        const int moved = DragInnerBorder(modifiers);
        const std::vector<int> now = Widths();
        ASSERT_EQ(now.size(), 3U) << what;
        EXPECT_EQ(now[0], widths[0] + moved) << what;
        if (modifiers == Modifier::Shift)
        {
            EXPECT_EQ(now[1], widths[1]) << what;
            EXPECT_EQ(Table().GetFrameRect().right, right + moved) << what;
        }
        else
        {
            EXPECT_EQ(Table().GetFrameRect().right, right) << what;
            EXPECT_EQ(now[1] + now[2], widths[1] + widths[2] - moved) << what;
        }
        if (modifiers.IsEmpty())
        {
            EXPECT_EQ(now[2], widths[2]) << what;
        }
        if (modifiers.Has(Modifier::Ctrl))
        {
            EXPECT_LT(now[2], widths[2]) << what;
        }
        ExpectCellsTileThePart(Table());

        editor.Press('Z', Modifier::Ctrl);
        EXPECT_EQ(Widths(), widths) << what;
        EXPECT_EQ(Table().GetFrameRect().right, right) << what;
    }
}
// With the left Alt key only the two cells beside the border change, and the neighbour gives all its free width.
TEST_F(BorderDragTest, APairMoveTakesTheNeighboursWholeFreeWidth)
{
    InsertTable(2, 3, 3 * 1500);
    const std::vector<int> widths = Widths();
    const int free = tables.GetCellFreeWidth(Cell(0, 1));
    ASSERT_GT(free, 100);
    tables.PutCaretAway();
    PumpMessages();
    const CPage& page = *Cell(0, 0).GetFrame().GetPage();
    const int y = Cell(0, 0).GetRect().CenterPoint().y;
    Drag(editor.GetViewWindow(), engine.PageToClientPoint(page, {Cell(0, 0).GetRight(), y}),
         engine.PageToClientPoint(page, {Cell(0, 1).GetRight() + 600, y}), Modifier::Alt);
    PumpMessages();
    const std::vector<int> now = Widths();
    ASSERT_EQ(now.size(), 3U);
    EXPECT_EQ(now[0], widths[0] + std::min(free, widths[1] - 100));
    EXPECT_EQ(now[0] + now[1], widths[0] + widths[1]);
    EXPECT_EQ(now[2], widths[2]);
    EXPECT_EQ(Table().GetRowAt(1)->GetCellAt(0)->GetWidth(), widths[0]);
    ExpectCellsTileThePart(Table());
}

// A move by key lands on an edge of another row that lies within a pixel of where the step would put it.
TEST_F(BorderDragTest, AMoveByKeyLandsOnANearbyEdge)
{
    InsertTable(2, 2, 2 * 1500);
    const int x = Cell(0, 0).GetRight();
    const int target = x - 57 - 10; // a key step of a millimetre, and 10 twips more
    ASSERT_TRUE(
        tables.BeginBorderDrag(nullptr, Cell(1, 0), {.kind = BorderKind::Column, .reach = BorderReach::CellPair}));
    tables.TrackBorderDrag(nullptr, target);
    ASSERT_TRUE(tables.EndBorderDrag(nullptr));
    ASSERT_EQ(Cell(1, 0).GetRight(), target);
    ASSERT_EQ(Cell(0, 0).GetRight(), x);

    tables.SelectOneCell(&Cell(0, 0));
    ASSERT_TRUE(tables.IsCellSelectionMode());
    editor.Press(VK_LEFT, Modifier::Ctrl);
    EXPECT_EQ(Cell(0, 0).GetRight(), target);
    ExpectCellsTileThePart(Table());
}

// Without a neighbour that touches the moved cell, a shifting move is bounded by the cell on the line in the next row,
// not by one in a row above.
TEST_F(BorderDragTest, AShiftedMoveTakesItsBoundFromAFollowingRow)
{
    InsertTable(3, 3, 3 * 1500);
    tables.PutCaretAway();
    tables.SetSelectedCells({&Cell(0, 1), &Cell(1, 1)});
    ASSERT_TRUE(tables.MergeCells());
    ASSERT_TRUE(
        tables.BeginBorderDrag(nullptr, Cell(2, 1), {.kind = BorderKind::Column, .reach = BorderReach::CellPair}));
    tables.TrackBorderDrag(nullptr, Cell(2, 1).GetRight() - 600);
    ASSERT_TRUE(tables.EndBorderDrag(nullptr));
    CTableCell& moved = *Table().GetRowAt(1)->GetCellAt(0);
    const int below = Cell(2, 1).GetWidth();
    ASSERT_NE(moved.GetNext()->GetLeft(), moved.GetRight());
    const int width = moved.GetWidth();

    tables.PutCaretAway();
    PumpMessages();
    const CPage& page = *moved.GetFrame().GetPage();
    const int y = moved.GetRect().CenterPoint().y;
    Drag(editor.GetViewWindow(), engine.PageToClientPoint(page, {moved.GetRight(), y}),
         engine.PageToClientPoint(page, {moved.GetRight() + 2500, y}), Modifier::Shift);
    PumpMessages();
    EXPECT_EQ(moved.GetWidth(), width + below - kMinColumnWidth);
    ExpectCellsTileThePart(Table());
}

TEST_F(BorderDragTest, ARowBorderStopsAtTheTextAndAScaledPairMoveIsRefused)
{
    InsertTable(2, 3);
    const int natural = Cell(0, 0).GetHeight();
    tables.SetCellHeight(Cell(0, 0), natural + 600);
    ASSERT_EQ(Cell(0, 0).GetHeight(), natural + 600);
    ASSERT_TRUE(tables.BeginBorderDrag(nullptr, Cell(0, 0), {.kind = BorderKind::Row}));
    tables.TrackBorderDrag(nullptr, Cell(0, 0).GetTop() - 500);
    ASSERT_TRUE(tables.EndBorderDrag(nullptr));
    // The row shrinks no further than its text.
    EXPECT_EQ(Cell(0, 0).GetHeight(), natural);
    ExpectCellsTileThePart(Table());

    const std::vector<int> widths = Widths();
    EXPECT_FALSE(tables.BeginBorderDrag(
        nullptr, Cell(0, 0),
        {.kind = BorderKind::Column, .reach = BorderReach::CellPair, .scope = BorderScope::Scale}));
    tables.TrackBorderDrag(nullptr, Cell(0, 0).GetRight() + 300);
    EXPECT_FALSE(tables.EndBorderDrag(nullptr));
    EXPECT_EQ(Widths(), widths);
}
} // namespace

namespace
{
using CellDragTest = CTableTest;

TEST_F(CellDragTest, DraggingOverABlockInvertsItAndDraggingBackRestoresTheScreen)
{
    InsertTable(3, 3);
    editor.Type(L"a");
    PumpMessages();
    const CWindow view = editor.GetViewWindow();
    const auto centre = [&](int row, int column) {
        const CTableCell& cell = Cell(row, column);
        return engine.PageToClientPoint(*cell.GetFrame().GetPage(), cell.GetRect().CenterPoint());
    };
    const auto blockOnScreen = [&] {
        const CPage& page = *Cell(0, 0).GetFrame().GetPage();
        return engine.PageToClientRect(page, CRect(Cell(0, 0).GetRect().TopLeft(), Cell(2, 1).GetRect().BottomRight()));
    };
    caret.Deactivate();
    PumpMessages();
    const CScreenshot before = editor.CaptureView();
    std::optional<CScreenshot> during;
    std::vector<CTableCell*> selected;
    CMouseScript(view)
        .Press(centre(0, 0))
        .MoveTo(centre(1, 0))
        .MoveTo(centre(2, 1))
        .Then([&] {
            during = editor.CaptureView();
            selected = tables.GetSelectedCells();
        })
        .MoveTo(centre(1, 0))
        .MoveTo(centre(0, 0))
        .Then([&] { EXPECT_EQ(editor.CaptureView().GetDifference(before), CRect()); })
        .Release()
        .Run();
    ASSERT_TRUE(during);
    EXPECT_EQ(selected.size(), 6U);
    const CRect block = blockOnScreen();
    const CRect changed = during->GetDifference(before);
    EXPECT_TRUE(block.Inflated(2, 2).Contains(changed));
    EXPECT_GT(changed.Width(), block.Width() - 4);
    EXPECT_GT(changed.Height(), block.Height() - 4);
}

TEST_F(CellDragTest, ADragFromACellsSelectZoneBackToThatCellSelectsNothing)
{
    InsertTable(3, 3);
    editor.Type(L"a");
    PumpMessages();
    const CTableCell& start = Cell(0, 0);
    const CPage& page = *start.GetFrame().GetPage();
    const CPoint zone = engine.PageToClientPoint(page, {start.GetLeft() + 100, start.GetRect().CenterPoint().y});
    const CPoint inside = engine.PageToClientPoint(page, start.GetRect().CenterPoint());
    const CPoint other = engine.PageToClientPoint(page, Cell(1, 1).GetRect().CenterPoint());
    size_t away = 0;
    CMouseScript(editor.GetViewWindow())
        .Press(zone)
        .Then([&] { EXPECT_EQ(tables.GetSelectedCells().size(), 1U); })
        .MoveTo(other)
        .Then([&] { away = tables.GetSelectedCells().size(); })
        .MoveTo(inside)
        .Then([&] { EXPECT_FALSE(tables.IsCellSelectionMode()); })
        .Release()
        .Run();
    EXPECT_EQ(away, 4U);
    EXPECT_FALSE(tables.IsCellSelectionMode());
    EXPECT_TRUE(tables.GetSelectedCells().empty());
    EXPECT_EQ(caret.GetMode(), CaretMode::Caret);
    EXPECT_EQ(tables.GetCaretCell(), &Cell(0, 0));
}

TEST_F(CellDragTest, TheCellWhereTheButtonComesUpEndsTheSelection)
{
    InsertTable(3, 3);
    PumpMessages();
    const CTableCell& start = Cell(0, 0);
    const CPage& page = *start.GetFrame().GetPage();
    const CPoint zone = engine.PageToClientPoint(page, {start.GetLeft() + 100, start.GetRect().CenterPoint().y});
    const CPoint last = engine.PageToClientPoint(page, Cell(2, 2).GetRect().CenterPoint());
    CMouseScript(editor.GetViewWindow())
        .Press(zone)
        .MoveTo(engine.PageToClientPoint(page, Cell(1, 1).GetRect().CenterPoint()))
        .Then([&] {
            ASSERT_EQ(tables.GetSelectedCells().size(), 4U);
            // The button comes up over a cell that no move reached.
            const CScopedViewDC dc(engine);
            ASSERT_TRUE(dc);
            tables.OnTableMouse(*dc, TableMouseEvent::ButtonUp, last, 0);
        })
        .Release()
        .Run();
    EXPECT_TRUE(tables.IsCellSelectionMode());
    EXPECT_EQ(tables.GetSelectedCells().size(), 9U);
}

// In a cell narrower than the select zone and the border's inner reach together, the zone comes first.
TEST_F(CellDragTest, ANarrowCellKeepsItsSelectZone)
{
    InsertTable(1, 3, 3 * 150);
    PumpMessages();
    const CTableCell& narrow = Cell(0, 1);
    ASSERT_LT(narrow.GetWidth(), 180);
    const CPage& page = *narrow.GetFrame().GetPage();
    const int y = narrow.GetRect().CenterPoint().y;
    EXPECT_EQ(tables.HitTest(page, {narrow.GetLeft() + 100, y}).zone, TableHitZone::CellStrip);
    EXPECT_EQ(tables.HitTest(page, {narrow.GetRight() + 10, y}).zone, TableHitZone::ColumnBorder);
    EXPECT_EQ(tables.HitTest(page, {narrow.GetRight() + 10, y}).cell, &narrow);

    std::vector<CTableCell*> chosen;
    CMouseScript(editor.GetViewWindow())
        .Press(engine.PageToClientPoint(page, {narrow.GetLeft() + 100, y}))
        .Then([&] { chosen = tables.GetSelectedCells(); })
        .Release()
        .Run();
    EXPECT_EQ(chosen, std::vector<CTableCell*>{&Cell(0, 1)});
}
} // namespace

namespace
{
using RowDragTest = CTableTest;

TEST_F(RowDragTest, ACtrlClickOnSelectedRowsKeepsThem)
{
    InsertTable(3, 3);
    PumpMessages();
    tables.SelectRows(Cell(0, 0), &Cell(1, 0));
    ASSERT_EQ(tables.GetSelectionType(), TableSelectionType::Rows);
    const CTableCell& pressed = Cell(1, 1);
    Click(editor.GetViewWindow(),
          engine.PageToClientPoint(*pressed.GetFrame().GetPage(), pressed.GetRect().CenterPoint()), Modifier::Ctrl);
    EXPECT_TRUE(tables.IsCellSelectionMode());
    EXPECT_EQ(tables.GetSelectionType(), TableSelectionType::Rows);
    EXPECT_EQ(tables.GetSelectedCells().size(), 6U);
}

TEST_F(RowDragTest, ADragInACellNotYetLaidOutPutsTheCaretInThatCell)
{
    InsertTable(2, 2);
    PumpMessages();
    const CTableCell& pressed = Cell(1, 1);
    CLine& first = *pressed.GetFrame().GetFirstLine();
    ASSERT_NE(caret.GetLine(), &first);
    first.SetY(kNotPlaced);
    const CPoint centre = engine.PageToClientPoint(*pressed.GetFrame().GetPage(), pressed.GetRect().CenterPoint());
    CMouseScript(editor.GetViewWindow())
        .Press(centre)
        .MoveTo(centre + CSize(4, 0))
        .Then([&] {
            EXPECT_EQ(caret.GetLine(), &first);
            EXPECT_EQ(caret.GetOffset(), 0);
        })
        .Release()
        .Run();
}

TEST_F(RowDragTest, AMoveWithoutTheButtonIsTheTableEditorsToo)
{
    InsertTable(2, 3, 3 * 1500);
    PumpMessages();
    const CTableCell& cell = Cell(0, 0);
    const CPage& page = *cell.GetFrame().GetPage();
    const int border = cell.GetRight();
    const CPoint over = engine.PageToClientPoint(page, {border + 300, cell.GetRect().CenterPoint().y});
    const CScopedViewDC dc(engine);
    ASSERT_TRUE(dc);
    ASSERT_TRUE(tables.BeginBorderDrag(dc.Get(), Cell(0, 0), {.kind = BorderKind::Column}));
    engine.OnTextMouse(*dc, ClickState::Idle, over, 0);
    ASSERT_TRUE(tables.EndBorderDrag(dc.Get()));
    EXPECT_NEAR(Cell(0, 0).GetRight(), engine.ClientToPagePoint(page, over).x, 20);
}
} // namespace
