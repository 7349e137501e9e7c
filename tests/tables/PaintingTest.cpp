#include "TableFixture.h"
#include "control/view/TavoView.h"
#include "document/EditorOptions.h"
#include "drawing/DrawingTesting.h"
#include "framework/core/ScopeGuard.h"
#include "layout/measure/FlowAxes.h"
#include "layout/print/PrintJob.h"
#include "model/page/Page.h"
#include "support/Input.h"
#include "tables/paint/TablePainter.h"

namespace
{
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kWideBorder = 30; // twips: a few pixels at any zoom that the view starts with

class TablePaintingTest : public CTableTest
{
protected:
    CScreenshot Paint()
    {
        ::InvalidateRect(editor.GetViewWindow(), nullptr, FALSE);
        PumpMessages();
        return editor.CaptureView();
    }

    // The client pixels around a vertical line of the page, over the cell's height.
    CRect AroundColumnLine(const CTableCell& cell, int x) const
    {
        const CRect rect = cell.GetRect();
        const CRect line(x - 2 * kWideBorder, rect.top + rect.Height() / 4, x + 2 * kWideBorder,
                         rect.bottom - rect.Height() / 4);
        return engine.PageToClientRect(*cell.GetFrame().GetPage(), line);
    }
};

TEST_F(TablePaintingTest, OfEqualFacingBordersTheColouredOneIsDrawn)
{
    InsertTable(1, 2);
    Cell(0, 0).GetBorders().right = CCellBorder(kBlack, LineType::Solid, kWideBorder);
    Cell(0, 1).GetBorders().left = CCellBorder(kRed, LineType::Solid, kWideBorder);
    tables.PutCaretAway();
    const CScreenshot screen = Paint();
    const CRect line = AroundColumnLine(Cell(0, 0), Cell(0, 0).GetRight());
    EXPECT_GT(screen.Count(kRed, line), line.Height());
    EXPECT_EQ(screen.Count(kBlack, line), 0);
}

TEST_F(TablePaintingTest, AnErasedOuterBorderLeavesNoPixel)
{
    InsertTable(1, 2);
    tables.PutCaretAway();
    const CRect line = AroundColumnLine(Cell(0, 0), Cell(0, 0).GetLeft());
    EXPECT_GT(Paint().CountDark(line), 0);

    Cell(0, 0).GetBorders().left = CCellBorder(kBlack, LineType::Solid, 0);
    EXPECT_EQ(Paint().CountDark(line), 0);
}
TEST_F(TablePaintingTest, ABorderWithoutColourIsAGreyGuideOnlyWhenTransparentLinesShow)
{
    constexpr COLORREF kGuideGrey = RGB(192, 192, 192);
    InsertTable(1, 2);
    Cell(0, 0).GetBorders().right = CCellBorder(kNoColor, LineType::Solid, kWideBorder);
    Cell(0, 1).GetBorders().left = CCellBorder(kNoColor, LineType::Solid, kWideBorder);
    tables.PutCaretAway();
    const CRect line = AroundColumnLine(Cell(0, 0), Cell(0, 0).GetRight());
    for (const bool shown : {true, false})
    {
        const CScopedValue option(GetEditorOptions().view.showTransparentLines, shown);
        const CScreenshot screen = Paint();
        EXPECT_EQ(screen.CountDark(line), 0) << shown;
        const int grey = screen.Count(kGuideGrey, line);
        if (shown)
        {
            // Dotted: about every other pixel along the line.
            EXPECT_GT(grey, line.Height() / 3);
            EXPECT_LT(grey, line.Height());
        }
        else
        {
            EXPECT_EQ(grey, 0);
        }
    }
}

TEST_F(TablePaintingTest, APrintedPageHasNoGuideLines)
{
    constexpr COLORREF kGuideGrey = RGB(192, 192, 192);
    InsertTable(1, 2);
    Cell(0, 0).GetBorders().right = CCellBorder(kNoColor, LineType::Solid, kWideBorder);
    Cell(0, 1).GetBorders().left = CCellBorder(kNoColor, LineType::Solid, kWideBorder);
    tables.PutCaretAway();
    const CScopedValue option(GetEditorOptions().view.showTransparentLines, true);
    CTavoView& view = *doc.GetView();
    const auto countGuidePixels = [&](bool printing) {
        const CSize size(800, 1130); // an A4 page at the screen's resolution
        CBitmapDC dc(nullptr, size);
        dc.PatBlt(0, 0, size.cx, size.cy, WHITENESS);
        dc.SetPrinting(printing);
        view.SetPrinting(printing);
        const CScopeGuard endPrinting([&view] { view.SetPrinting(false); });
        PrintPage(dc, doc, 1);
        int count = 0;
        for (int y = 0; y < size.cy; ++y)
        {
            for (int x = 0; x < size.cx; ++x)
                count += dc.GetPixel(x, y) == kGuideGrey;
        }
        return count;
    };
    // The same drawing on a context that is not a printer shows the guide, so the page is really drawn.
    EXPECT_GT(countGuidePixels(false), 0);
    EXPECT_EQ(countGuidePixels(true), 0);
}

TEST_F(TablePaintingTest, AFilledCellShowsItsFillAndBothDiagonals)
{
    InsertTable(1, 2);
    tables.PutCaretAway();
    tables.SetSelectedCells({&Cell(0, 0)});
    ASSERT_TRUE(tables.SetFillColor(kRed));
    ASSERT_TRUE(tables.SetDiagonals(Flags<Diagonal>(Diagonal::Up) | Diagonal::Down));
    tables.ClearCellSelection();
    const CPage& page = *Cell(0, 0).GetFrame().GetPage();
    const CRect cell = engine.PageToClientRect(page, Cell(0, 0).GetRect()).Inflated(-4, -4);
    const CRect other = engine.PageToClientRect(page, Cell(0, 1).GetRect()).Inflated(-4, -4);
    const CScreenshot screen = Paint();
    EXPECT_GT(screen.Count(kRed, cell), cell.Width() * cell.Height() / 2);
    EXPECT_EQ(screen.Count(kRed, other), 0);
    // A flat line has one pixel in each column: more than that takes both diagonals.
    EXPECT_GT(screen.CountDark(cell), cell.Width());
    EXPECT_EQ(screen.CountDark(other), 0);
}

// A diagonal wide enough to be drawn as a band is clipped to its cell, and the caller's own clip stays as it was.
TEST(TableDiagonalPainting, AWideDiagonalKeepsToItsCellAndLeavesTheCallersClip)
{
    CCanvas canvas;
    CDC& dc = canvas;
    const CRect callersClip(0, 0, 120, 200);
    dc.IntersectClipRect(callersClip);
    CCellDiagonals diagonals;
    diagonals.down = CCellBorder(kRed, LineType::Solid, 8 * kTwipsPerPixel);
    diagonals.shown = Diagonal::Down;
    const CRect cell(50, 50, 150, 150);
    DrawCellDiagonals(dc, &canvas.GetContext(), diagonals, CCanvas::ToTwips(cell));

    EXPECT_EQ(dc.GetClipBox(), callersClip);
    EXPECT_EQ(canvas.At(100, 100), kRed);
    EXPECT_TRUE(CRect(cell.left, cell.top, callersClip.right, cell.bottom).Contains(canvas.GetInkBounds()));
}
} // namespace

// A table a little wider than the column puts its right border, and the mark at the end of its line, just past the
// column's edge. When text above pushes it down, and when a selection that holds it is deleted, the screen shows what
// a full repaint shows: no old border or mark stays behind, nor after Undo and Redo of the deletion.
TEST_F(TablePaintingTest, ATableWiderThanTheColumnLeavesNothingBehindWhenItMovesOrGoes)
{
    const int column = GetFlowWidth(*doc.GetFirstLine()->GetFrame());
    InsertTable(3, 3, column + 150);
    tables.PutCaretAway();
    caret.MoveTo(doc.GetFirstLine(), 0);
    Paint();
    const auto expectAsFullRepaint = [this](const char* step) {
        PumpMessages();
        caret.Hide();
        const CScreenshot shown = editor.CaptureView();
        const CScreenshot repainted = Paint();
        EXPECT_EQ(repainted.GetDifference(shown), CRect()) << step;
        caret.Show();
    };
    editor.Type(L"Hello ");
    expectAsFullRepaint("text typed above the table");

    editor.Press(VK_HOME, Modifier::Ctrl);
    for (int line = 0; line < 8; ++line)
        editor.Press(VK_DOWN, Modifier::Shift);
    editor.Press(VK_DELETE);
    ASSERT_EQ(tables.GetCurrentTable(), nullptr);
    expectAsFullRepaint("the table deleted in a selection");
    editor.Press('Z', Modifier::Ctrl);
    expectAsFullRepaint("the deletion undone");
    editor.Press('Y', Modifier::Ctrl);
    expectAsFullRepaint("the deletion done again");
}
