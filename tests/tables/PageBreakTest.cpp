#include "TableFixture.h"
#include "drawing/DrawingTesting.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Relayout.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/LineGeometry.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "resources/ids/CommandIds.h"
#include "support/TempFolder.h"
#include "tables/TableFrames.h"
#include "tables/TablePenStroke.h"
#include "tables/paging/TableBreaking.h"
#include "tables/paging/TableParts.h"
#include "tables/paint/TablePainter.h"

namespace
{
constexpr int kLines = 130; // more than two pages of one-letter lines

class PageBreakTest : public CTableTest
{
protected:
    std::vector<CTableCell*> Pieces(CTableCell& cell) const { return GetCellPieces(doc, cell); }
    std::vector<CTable*> Parts() const { return GetTableParts(doc, Table()); }

    CString PiecesText(CTableCell& cell) const
    {
        CString text;
        for (const CTableCell* piece : Pieces(cell))
            text += CellText(*piece, doc);
        return text;
    }

    // A table of three rows whose last row has a cell over three pages; its first piece.
    CTableCell& BreakOverThreePages()
    {
        InsertTable(3, 2);
        CTableCell& first = Cell(2, 0);
        EXPECT_TRUE(tables.MoveCaretIntoCell(first));
        editor.Type(Lines(kLines).c_str());
        EXPECT_EQ(Pieces(first).size(), 3U);
        return first;
    }

    static CString Lines(int count)
    {
        CString text;
        for (int line = 0; line < count; ++line)
        {
            text += static_cast<wchar_t>(L'a' + line % 26);
            text += L'\n';
        }
        return text;
    }
};

TEST_F(PageBreakTest, ACellOverThreePagesIsCutIntoPiecesAndJoinedWhenItsTextGoes)
{
    InsertTable(3, 2);
    Table().SetHeaderRowCount(2);
    // A cut cell is named by its first piece, which lives as long as the cell.
    CTableCell& first = Cell(2, 0);
    ASSERT_TRUE(tables.MoveCaretIntoCell(first));
    const CString text = Lines(kLines);
    editor.Type(text.c_str());

    const std::vector<CTableCell*> pieces = Pieces(first);
    ASSERT_EQ(pieces.size(), 3U);
    EXPECT_EQ(pieces[0]->GetSplitState(), SplitState::First);
    EXPECT_EQ(pieces[1]->GetSplitState(), SplitState::Middle);
    EXPECT_EQ(pieces[2]->GetSplitState(), SplitState::Last);
    for (const CTableCell* piece : pieces)
        EXPECT_EQ(piece->GetPieceKey(), first.GetPieceKey());
    // The key is the first piece's own frame id; every later piece has a frame id of its own.
    EXPECT_EQ(first.GetPieceKey(), first.GetFrame().GetId());
    EXPECT_NE(pieces[1]->GetFrame().GetId(), first.GetFrame().GetId());
    EXPECT_NE(pieces[2]->GetFrame().GetId(), pieces[1]->GetFrame().GetId());
    EXPECT_NE(pieces[2]->GetFrame().GetId(), first.GetFrame().GetId());
    EXPECT_EQ(PiecesText(first), text + L"\n");
    ASSERT_EQ(Parts().size(), 3U);
    EXPECT_EQ(doc.GetActivePages().GetCount(), 3);
    // Later parts keep room for the header rows above their own.
    const std::vector<CTable*> parts = Parts();
    for (const CTable* part : std::span(parts).subspan(1))
        EXPECT_GT(part->GetHeaderSpace(), 0);

    ASSERT_TRUE(tables.SelectAll());
    EXPECT_EQ(tables.GetSelectionType(), TableSelectionType::WholeTable);
    tables.ClearCellSelection();

    ASSERT_TRUE(tables.MoveCaretIntoCell(*pieces[2]));
    CLine* last = pieces[2]->GetLines().GetTail();
    caret.MoveTo(CTextPos(last, last->GetCellCount() - 1));
    for (int press = 0; press < 2 * kLines; ++press)
        editor.Press(VK_BACK);
    ASSERT_EQ(tables.GetCaretCell(), &first);
    ASSERT_NE(tables.GetCurrentTable(), nullptr);
    EXPECT_EQ(Parts().size(), 1U);
    for (const CTableCell& cell : Table().Cells())
        EXPECT_EQ(cell.GetSplitState(), SplitState::Whole);
    EXPECT_EQ(doc.GetActivePages().GetCount(), 1);
    EXPECT_EQ(CellText(first, doc), L"\n");
}

TEST_F(PageBreakTest, DeleteAtTheEndOfAPieceGoesOnInTheSameCell)
{
    CTableCell& first = BreakOverThreePages();
    const std::vector<CTableCell*> pieces = Pieces(first);
    CLine* last = pieces[0]->GetLines().GetTail();
    caret.MoveTo(CTextPos(last, last->GetCellCount() - 1));
    const CString before = PiecesText(first);
    const CString right = CellText(0, 1);
    editor.Press(VK_DELETE);
    EXPECT_EQ(tables.GetCaretCellAnyState()->GetPieceKey(), first.GetPieceKey());
    EXPECT_EQ(PiecesText(first).GetLength(), before.GetLength() - 1);
    EXPECT_EQ(CellText(0, 1), right);
}

// Measuring or realigning a cut cell lays its piece in place: a paragraph that holds only a column break and begins
// the next piece stays there, rather than come into a piece whose cut has no room for it and be left unplaced.
TEST_F(PageBreakTest, ACellPieceLaidInPlaceTakesNoBreakFromItsNextPiece)
{
    CTableCell& first = BreakOverThreePages();
    const std::vector<CTableCell*> pieces = Pieces(first);
    CLine& bareBreak = *pieces[1]->GetLines().GetHead();
    bareBreak.GetCells().RemoveAt(0);
    bareBreak.GetCells()[0].SetKindAndFlags(doc.GetCharFormats(), CellKind::Character, CellFlag::ColumnBreak);
    RelayoutRange(doc, &bareBreak);
    ASSERT_EQ(pieces[1]->GetLines().GetHead(), &bareBreak);
    const int lines = pieces[0]->GetLines().GetCount();

    ReflowFrameLines(doc, pieces[0]->GetFrame());
    EXPECT_EQ(pieces[1]->GetLines().GetHead(), &bareBreak);
    EXPECT_EQ(pieces[0]->GetLines().GetCount(), lines);
    EXPECT_TRUE(pieces[0]->GetLines().GetTail()->IsPlaced());
}

// The quiet join lays the joined cell again but keeps the height that its pieces had together, for the next
// pagination to cut again.
TEST_F(PageBreakTest, TheQuietJoinKeepsTheHeightThatThePiecesHadTogether)
{
    CTableCell& first = BreakOverThreePages();
    int together = 0;
    for (const CTableCell* piece : Pieces(first))
        together += piece->GetHeight();
    const std::optional<int> needed = MeasureCellHeight(doc, first);
    ASSERT_TRUE(needed);
    ASSERT_NE(*needed, together);
    ASSERT_TRUE(JoinTablePartsQuiet(doc, *Parts().front()));
    ASSERT_EQ(Parts().size(), 1U);
    EXPECT_EQ(first.GetHeight(), together);
    ExpectCellsTileThePart(Table());
}

// Joining lays out a cell of the first row that was never laid out.
TEST_F(PageBreakTest, JoiningLaysOutACellOfTheFirstRowThatWasNeverLaidOut)
{
    BreakOverThreePages();
    CTableRow& firstRow = *Parts().front()->GetFirstRow();
    CTableCell& neverLaid = *firstRow.GetCellAt(0);
    CLine& last = *neverLaid.GetLines().GetTail();
    const int laidAt = last.GetY();
    last.SetY(-1);
    ASSERT_TRUE(JoinTablePartsQuiet(doc, *Parts().front()));
    ASSERT_EQ(Parts().size(), 1U);
    EXPECT_EQ(neverLaid.GetLines().GetTail()->GetY(), laidAt);
}

// So does a table nested in a cut cell, whose rows the quiet join does not fit to their text either.
TEST_F(PageBreakTest, TheQuietJoinKeepsTheHeightOfANestedTablesPieces)
{
    CTable& outer = InsertTable(3, 2);
    const int outerId = outer.GetId();
    ASSERT_TRUE(tables.MoveCaretIntoCell(*outer.GetRowAt(2)->GetFirstCell()));
    const int nestedId = InsertTable(1, 1).GetId();
    editor.Type(Lines(kLines).c_str());
    const auto partsOf = [&](int id) { return GetTableParts(doc, *FindTableFrameById(doc, id)->GetTable()); };
    ASSERT_GE(partsOf(nestedId).size(), 3U);
    CTableCell& nestedFirst = *partsOf(nestedId).front()->GetFirstCell();
    int together = 0;
    for (const CTableCell* piece : GetCellPieces(doc, nestedFirst))
        together += piece->GetHeight();
    const std::optional<int> needed = MeasureCellHeight(doc, nestedFirst);
    ASSERT_TRUE(needed);
    ASSERT_NE(*needed, together);
    const CaretMode mode = caret.GetMode();

    ASSERT_TRUE(JoinTablePartsQuiet(doc, *partsOf(outerId).front()));
    ASSERT_EQ(partsOf(outerId).size(), 1U);
    ASSERT_EQ(partsOf(nestedId).size(), 1U);
    EXPECT_EQ(nestedFirst.GetHeight(), together);
    EXPECT_EQ(caret.GetMode(), mode);
}

TEST_F(PageBreakTest, TheEditorsJoinKeepsTheCaretModeAndDropsCellsWithoutWidth)
{
    CTableCell& first = BreakOverThreePages();
    CTable& last = *Parts().back();
    CTableCell& lastPiece = *last.GetFirstCell();
    ASSERT_TRUE(tables.MoveCaretIntoCell(lastPiece));
    const CaretMode mode = caret.GetMode();
    // A cell without width, as a file may bring, beside the last piece.
    CTableCell& empty = last.GetFirstRow()->AppendCell(std::make_unique<CTableCell>());
    empty.CopyFrom(doc, *last.GetFirstRow()->GetCellAt(1));
    empty.SetRect(
        CRect(last.GetFrameRect().right, lastPiece.GetTop(), last.GetFrameRect().right, lastPiece.GetBottom()));

    ASSERT_TRUE(tables.JoinTableParts(*Parts().front()));
    ASSERT_EQ(Parts().size(), 1U);
    EXPECT_EQ(caret.GetMode(), mode);
    EXPECT_EQ(first.GetSplitState(), SplitState::Whole);
    int widthless = 0;
    for (const CTableCell& cell : Table().Cells())
        widthless += cell.GetWidth() == 0;
    EXPECT_EQ(widthless, 0);
    EXPECT_EQ(std::ssize(GetAllTableCells(doc, Table())), 3 * 2);
}

TEST_F(PageBreakTest, TableToTextRemovesEveryPart)
{
    CTableCell& first = BreakOverThreePages();
    const CString text = PiecesText(first);
    const int id = Table().GetId();
    ASSERT_TRUE(tables.TableToText(TableSeparator::Tabs));
    EXPECT_EQ(FindTableFrameById(doc, id), nullptr);
    EXPECT_EQ(doc.GetActivePages().GetCount(), 3);
    int letters = 0;
    for (const CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        for (const CCharCell& cell : line->GetCells())
            letters += cell.IsText(doc.GetCharFormats()) && cell.code >= L'a' && cell.code <= L'z';
    }
    EXPECT_EQ(letters, kLines);
}

TEST_F(PageBreakTest, APenStrokeOnTheMiddlePieceKeepsTheCellsTextInOrder)
{
    CTableCell& first = BreakOverThreePages();
    const CString text = PiecesText(first);
    CTableCell& middle = *Pieces(first)[1];
    const CRect rect = middle.GetRect();
    CTablePenStroke stroke;
    stroke.mode = StrokeMode::Pen;
    stroke.start = CPoint(rect.left + 70, rect.top + 10);
    stroke.end = CPoint(rect.left + 70, rect.bottom - 10);
    stroke.startCell = &middle;
    CTable& part = *middle.GetTable();
    ASSERT_TRUE(part.SnapStroke(stroke));
    part.ApplyStroke(doc, stroke);

    CTableRow* row = Parts().front()->GetRowAt(2);
    ASSERT_NE(row, nullptr);
    CTableCell& left = *row->GetFirstCell();
    EXPECT_EQ(left.GetRight(), rect.left + 70);
    EXPECT_EQ(PiecesText(left), text);
    EXPECT_EQ(Pieces(left).size(), 3U);
    for (const CTable* each : Parts())
        ExpectCellsTileThePart(*each);
}

// A stroke that narrows a cut cell makes its text longer and the table reach a further page; Undo gives back the parts
// on the pages where they stood.
TEST_F(PageBreakTest, UndoingAStrokeLeavesTheTableOnItsPagesAsBefore)
{
    editor.Type(Lines(30).c_str());
    InsertTable(1, 1);
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 0)));
    CString words;
    for (int word = 0; word < 1000; ++word)
        words += L"word ";
    editor.Type(words.c_str());
    const auto pagesOfParts = [&] {
        std::vector<int> pages;
        for (const CTable* part : Parts())
            pages.push_back(part->GetPage() ? part->GetPage()->GetNumber() : -1);
        return pages;
    };
    const std::vector<int> before = pagesOfParts();
    ASSERT_GE(before.size(), 2U);
    ASSERT_EQ(before.front(), 1);

    CTableCell& cell = *Parts().front()->GetFirstCell();
    const CRect rect = cell.GetRect();
    CTablePenStroke stroke;
    stroke.mode = StrokeMode::Pen;
    stroke.start = CPoint(rect.CenterPoint().x, rect.top + 10);
    stroke.end = CPoint(rect.CenterPoint().x, rect.bottom - 10);
    stroke.startCell = &cell;
    CTable& part = *cell.GetTable();
    ASSERT_TRUE(part.SnapStroke(stroke));
    part.ApplyStroke(doc, stroke);
    const std::vector<int> drawn = pagesOfParts();
    ASSERT_GT(drawn.size(), before.size());

    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(pagesOfParts(), before);
    editor.Press('Y', Modifier::Ctrl);
    EXPECT_EQ(pagesOfParts(), drawn);
    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(pagesOfParts(), before);
    for (const CTable* each : Parts())
        ExpectCellsTileThePart(*each);
}

// Each later part shows the first part's header rows, text and all, in the room above its own rows.
TEST_F(PageBreakTest, LaterPartsShowTheHeaderRows)
{
    InsertTable(3, 2);
    Table().SetHeaderRowCount(2);
    editor.Type(L"H\tI\tJ\tK\t");
    CTableCell& first = Cell(2, 0);
    editor.Type(Lines(kLines).c_str());
    ASSERT_EQ(Pieces(first).size(), 3U);
    const CTable& firstPart = *Parts().front();
    const int headerHeight = firstPart.GetRowAt(2)->GetTop() - firstPart.GetRowAt(0)->GetTop();

    const std::vector<CTable*> parts = Parts();
    for (CTable* part : std::span(parts).subspan(1))
    {
        const CRect frame = part->GetFrameRect();
        EXPECT_EQ(part->GetFirstRow()->GetTop() - frame.top, headerHeight);
        CCanvas canvas({frame.right / kTwipsPerPixel + 10, frame.bottom / kTwipsPerPixel + 10});
        DrawTableBorders(canvas, canvas.GetContext(), part->GetFrame());
        const CRect header(frame.left / kTwipsPerPixel, frame.top / kTwipsPerPixel, frame.right / kTwipsPerPixel,
                           (frame.top + headerHeight) / kTwipsPerPixel);
        const CRect ink = canvas.GetInkBounds();
        EXPECT_LE(ink.top, header.top + 1);
        // The row line between the two header rows, and their letters.
        int darkRows = 0;
        for (int y = header.top + 2; y < header.bottom - 2; ++y)
            darkRows += canvas.At((header.left + header.right) / 2, y) != kWhite;
        EXPECT_GE(darkRows, 1);
        int letters = 0;
        for (int y = header.top + 2; y < header.bottom - 2; ++y)
        {
            for (int x = header.left + 3; x < header.left + 30; ++x)
                letters += canvas.At(x, y) != kWhite;
        }
        EXPECT_GT(letters, 10);
    }
}

// Header rows that leave no room for the first row of a later page are not repeated there.
TEST_F(PageBreakTest, HeaderRowsTooHighForALaterPageReserveNoRoom)
{
    InsertTable(3, 2);
    Table().SetHeaderRowCount(2);
    editor.Type(Lines(50).c_str());
    CTableCell& first = Cell(2, 0);
    ASSERT_TRUE(tables.MoveCaretIntoCell(first));
    const CString text = Lines(kLines);
    editor.Type(text.c_str());
    ASSERT_GE(Parts().size(), 3U);
    EXPECT_EQ(PiecesText(first), text + L"\n");

    const std::vector<CTable*> parts = Parts();
    for (const CTable* part : std::span(parts).subspan(1))
    {
        EXPECT_EQ(part->GetHeaderSpace(), 0);
        EXPECT_EQ(part->GetFirstRow()->GetTop(), part->GetFrameRect().top);
        ExpectCellsTileThePart(*part);
    }
}

TEST_F(PageBreakTest, ANewColumnBesideACutCellIsCutInAChainOfItsOwn)
{
    CTableCell& first = BreakOverThreePages();
    ASSERT_TRUE(tables.MoveCaretIntoCell(first));
    ASSERT_TRUE(tables.InsertCells(CellInsertion::ColumnsRight, 1));
    CTableCell* added = first.GetNext();
    ASSERT_NE(added, nullptr);
    const std::vector<CTableCell*> pieces = Pieces(*added);
    ASSERT_EQ(pieces.size(), 3U);
    EXPECT_NE(added->GetPieceKey(), first.GetPieceKey());
    const SplitState states[] = {SplitState::First, SplitState::Middle, SplitState::Last};
    for (size_t index = 0; index < pieces.size(); ++index)
    {
        EXPECT_EQ(pieces[index]->GetSplitState(), states[index]) << index;
        EXPECT_EQ(pieces[index]->GetPieceKey(), added->GetPieceKey()) << index;
    }
    EXPECT_EQ(Pieces(first).size(), 3U);
    for (const CTable* part : Parts())
        ExpectCellsTileThePart(*part);

    // A row made like the cut one is whole.
    ASSERT_TRUE(tables.MoveCaretIntoCell(first));
    ASSERT_TRUE(tables.InsertCells(CellInsertion::RowsAbove, 1));
    CTableRow* row = Parts().front()->GetRowAt(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetCellCount(), 3);
    for (const CTableCell& cell : row->Cells())
        EXPECT_EQ(cell.GetSplitState(), SplitState::Whole);
    EXPECT_EQ(Pieces(first).size(), 3U);
    for (const CTable* part : Parts())
        ExpectCellsTileThePart(*part);
}

TEST_F(PageBreakTest, AVerticalAverageCountsACutCellOnce)
{
    // The long text beside it cuts the number's cell over three pages.
    InsertTable(3, 2);
    editor.Type(L"2");
    CTableCell& above = Cell(0, 0);
    CTableCell& cut = Cell(1, 0);
    CTableCell& beside = Cell(1, 1);
    ASSERT_TRUE(tables.MoveCaretIntoCell(cut));
    editor.Type(L"10");
    ASSERT_TRUE(tables.MoveCaretIntoCell(beside));
    editor.Type(Lines(kLines).c_str());
    ASSERT_EQ(Pieces(cut).size(), 3U);
    tables.PutCaretAway();
    tables.SetSelectedCells({&above, &cut});
    tables.InsertFormula(FormulaKind::VerticalAverage);
    CTableCell& result = *Parts().back()->GetLastRow()->GetFirstCell();
    EXPECT_EQ(CellText(result, doc), L"6\n");
}

TEST_F(PageBreakTest, SelectingAColumnTakesThePiecesOnEveryPage)
{
    CTableCell& first = BreakOverThreePages();
    tables.PutCaretAway();
    tables.SelectColumns(first);
    EXPECT_EQ(tables.GetSelectionType(), TableSelectionType::Columns);
    const std::vector<CTableCell*> selected = tables.GetSelectedCells();
    for (CTableCell* piece : Pieces(first))
        EXPECT_NE(std::ranges::find(selected, piece), selected.end());
    EXPECT_EQ(selected.size(), 5U); // two whole cells above, and three pieces
    for (size_t index = 1; index < selected.size(); ++index)
    {
        const int page = selected[index]->GetFrame().GetPage()->GetNumber();
        EXPECT_GE(page, selected[index - 1]->GetFrame().GetPage()->GetNumber());
    }
}

TEST_F(PageBreakTest, ABreakBetweenRowsMovesWholeRowsAndANeverBrokenTableStaysWhole)
{
    constexpr int kRows = 90; // more than a page of empty rows
    InsertTable(kRows, 2);
    const std::vector<CTable*> parts = Parts();
    ASSERT_GE(parts.size(), 2U);
    int rows = 0;
    for (const CTable* part : parts)
    {
        rows += part->GetRowCount();
        for (const CTableCell& cell : part->Cells())
            EXPECT_EQ(cell.GetSplitState(), SplitState::Whole);
        ExpectCellsTileThePart(*part);
    }
    EXPECT_EQ(rows, kRows);

    editor.Press('Z', Modifier::Ctrl);
    InsertTable(1, 2);
    Table().SetNeverBroken(true);
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 0)));
    editor.Type(Lines(kLines).c_str());
    EXPECT_EQ(Parts().size(), 1U);
    for (const CTableCell& cell : Table().Cells())
        EXPECT_EQ(cell.GetSplitState(), SplitState::Whole);
}

// A table of many pages, cut ahead into parts of less than a page, still fills every page as the first one: each
// part on the page after the one before, as many rows on each between the first and the last, the header's room on
// each after the first, and no row lost or doubled.
TEST_F(PageBreakTest, ALongTableFillsEveryPageAndKeepsEachRowOnce)
{
    constexpr int kRows = 600; // about ten pages of empty rows
    for (const int headerRows : {0, 1})
    {
        SCOPED_TRACE(headerRows);
        InsertTable(kRows, 2);
        if (headerRows > 0)
        {
            // The parts are joined, and broken again with the header.
            Table().SetHeaderRowCount(headerRows);
            tables.JoinTableParts(Table());
            tables.RelayoutCurrentTable();
        }
        const std::vector<CTable*> parts = Parts();
        ASSERT_GE(parts.size(), 6U);
        std::set<const CTableRow*> rows;
        for (size_t index = 0; index < parts.size(); ++index)
        {
            const CTable& part = *parts[index];
            for (const CTableRow& row : part.Rows())
                EXPECT_TRUE(rows.insert(&row).second);
            if (index > 0 && index + 1 < parts.size())
            {
                EXPECT_EQ(part.GetRowCount(), parts[1]->GetRowCount()) << index;
                EXPECT_EQ(part.GetHeaderSpace(), parts[1]->GetHeaderSpace()) << index;
            }
            ASSERT_NE(part.GetPage(), nullptr);
            EXPECT_EQ(part.GetPage()->GetNumber(), parts.front()->GetPage()->GetNumber() + static_cast<int>(index));
            ExpectCellsTileThePart(part);
        }
        EXPECT_EQ(parts[1]->GetRowCount(), parts.front()->GetRowCount() - headerRows);
        EXPECT_EQ(parts[1]->GetHeaderSpace() > 0, headerRows > 0);
        EXPECT_EQ(rows.size(), size_t{kRows});
        EXPECT_EQ(doc.GetActivePages().GetCount(), static_cast<int>(parts.size()));
        editor.Press('Z', Modifier::Ctrl);
    }
}

TEST_F(PageBreakTest, RowsAreCountedAndWalkedOverAllPartsAndTheKeysCrossThem)
{
    constexpr int kRows = 200; // over three pages of empty rows
    InsertTable(kRows, 2);
    CTable& first = *Parts().front();
    ASSERT_GE(Parts().size(), 3U);
    ASSERT_EQ(tables.GetRowCount(*Parts().back()), kRows);

    std::vector<CTableRow*> rows;
    for (const CTable* part : Parts())
    {
        for (CTableRow& row : part->Rows())
            rows.push_back(&row);
    }
    ASSERT_EQ(rows.size(), size_t{kRows});
    for (int index = 0; index < kRows; ++index)
    {
        CTableRow& row = *rows[index];
        ASSERT_EQ(tables.GetRow(first, index), &row) << index;
        EXPECT_EQ(tables.GetRowIndex(row), index);
        EXPECT_EQ(tables.GetNextRow(row), index + 1 < kRows ? rows[index + 1] : nullptr) << index;
        EXPECT_EQ(tables.GetPrevRow(row), index > 0 ? rows[index - 1] : nullptr) << index;
        EXPECT_EQ(tables.GetCell({index, 1}), row.GetCellAt(1)) << index;
        EXPECT_EQ(tables.GetCellPosition(*row.GetCellAt(1)), (CCellPos{index, 1})) << index;
    }
    EXPECT_EQ(tables.GetCell({kRows, 0}), nullptr);
    EXPECT_EQ(tables.GetCell({-1, 0}), nullptr);
    EXPECT_EQ(tables.GetCell({0, -1}), nullptr);

    CTableCell& lastOnFirstPage = *first.GetLastRow()->GetFirstCell();
    CTableCell& firstOnSecondPage = *Parts()[1]->GetFirstCell();
    const struct
    {
        CTableCell* from;
        UINT key;
        CTableCell* to;
    } moves[] = {
        {&lastOnFirstPage, VK_DOWN, &firstOnSecondPage},
        {&firstOnSecondPage, VK_UP, &lastOnFirstPage},
        {rows.front()->GetCellAt(1), VK_NEXT, rows.back()->GetCellAt(1)},
        {rows.back()->GetCellAt(1), VK_PRIOR, rows.front()->GetCellAt(1)},
    };
    for (const auto& [from, key, to] : moves)
    {
        ASSERT_TRUE(tables.MoveCaretIntoCell(*from));
        editor.Press(key);
        EXPECT_EQ(tables.GetCaretCell(), to) << key;
    }
}

TEST_F(PageBreakTest, ABrokenTableComesBackFromItsFileWithTheSamePagesAndText)
{
    CTableCell& first = BreakOverThreePages();
    const CString text = PiecesText(first);
    const int id = Table().GetId();
    const CTempFolder folder;
    const CString path = folder.PathOf(L"broken.tvd");
    ASSERT_TRUE(doc.DoSave(path));
    ASSERT_TRUE(doc.OpenFile(path));

    EXPECT_EQ(doc.GetActivePages().GetCount(), 3);
    CFrame* frame = FindTableFrameById(doc, id);
    ASSERT_NE(frame, nullptr);
    const std::vector<CTable*> parts = GetTableParts(doc, *frame->GetTable());
    ASSERT_EQ(parts.size(), 3U);
    CTableCell& reloaded = *parts.front()->GetRowAt(2)->GetFirstCell();
    const std::vector<CTableCell*> pieces = GetCellPieces(doc, reloaded);
    ASSERT_EQ(pieces.size(), 3U);
    CString reloadedText;
    for (const CTableCell* piece : pieces)
        reloadedText += CellText(*piece, doc);
    EXPECT_EQ(reloadedText, text);
    for (const CTable* part : parts)
        ExpectCellsTileThePart(*part);
}

TEST_F(PageBreakTest, MergingACutCellWithItsNeighbourKeepsItsTextAndUndoCutsItAgain)
{
    CTableCell& first = BreakOverThreePages();
    const CString text = PiecesText(first);
    CTableCell& neighbour = *first.GetNext();
    tables.PutCaretAway();
    tables.SetSelectedCells({&first, &neighbour});
    ASSERT_TRUE(tables.MergeCells());
    // The merged cell is as high as the block, more than a page: it is still cut where it stands.
    ASSERT_EQ(Parts().size(), 3U);
    ASSERT_NE(Parts().front()->GetRowAt(2), nullptr);
    CTableCell& merged = *Parts().front()->GetRowAt(2)->GetFirstCell();
    EXPECT_EQ(merged.GetRight(), Parts().front()->GetFrameRect().right);
    EXPECT_EQ(PiecesText(merged), text);
    for (const CTable* part : Parts())
        ExpectCellsTileThePart(*part);

    editor.Press('Z', Modifier::Ctrl);
    CTableCell& restored = *Parts().front()->GetRowAt(2)->GetFirstCell();
    EXPECT_EQ(Pieces(restored).size(), 3U);
    EXPECT_EQ(PiecesText(restored), text);
    EXPECT_EQ(Parts().front()->GetRowAt(2)->GetCellCount(), 2);
    for (const CTable* part : Parts())
        ExpectCellsTileThePart(*part);
}

TEST_F(PageBreakTest, ATableNestedInACutCellIsCutWithItAndJoinedWhenItsTextGoes)
{
    CTable& outer = InsertTable(3, 2);
    const int outerId = outer.GetId();
    ASSERT_TRUE(tables.MoveCaretIntoCell(*outer.GetRowAt(2)->GetFirstCell()));
    CTable& nested = InsertTable(1, 1);
    const int nestedId = nested.GetId();
    ASSERT_NE(nestedId, outerId);
    const CString text = Lines(kLines);
    editor.Type(text.c_str());

    const auto partsOf = [&](int id) {
        CFrame* frame = FindTableFrameById(doc, id);
        return frame ? GetTableParts(doc, *frame->GetTable()) : std::vector<CTable*>();
    };
    EXPECT_GE(partsOf(outerId).size(), 3U);
    const std::vector<CTable*> nestedParts = partsOf(nestedId);
    ASSERT_GE(nestedParts.size(), 3U);
    CString nestedText;
    for (const CTableCell* piece : GetCellPieces(doc, *nestedParts.front()->GetFirstCell()))
        nestedText += CellText(*piece, doc);
    EXPECT_EQ(nestedText, text + L"\n");
    for (const CTable* part : partsOf(outerId))
        ExpectCellsTileThePart(*part);
    for (const CTable* part : nestedParts)
        ExpectCellsTileThePart(*part);

    CTableCell& last = *nestedParts.back()->GetFirstCell();
    ASSERT_TRUE(tables.MoveCaretIntoCell(last));
    CLine* tail = last.GetLines().GetTail();
    caret.MoveTo(CTextPos(tail, tail->GetCellCount() - 1));
    for (int press = 0; press < 2 * kLines; ++press)
        editor.Press(VK_BACK);
    EXPECT_EQ(partsOf(outerId).size(), 1U);
    EXPECT_EQ(partsOf(nestedId).size(), 1U);
    EXPECT_EQ(doc.GetActivePages().GetCount(), 1);
}
} // namespace

// Rows of set heights are moved whole from page to page, behind the repeated header, and come back whole when room is
// made above the table, or when the parts are joined for editing.
TEST_F(PageBreakTest, RowsOfSetHeightsBreakAndComeBackWithNoRowLostDoubledOrResized)
{
    constexpr int kRows = 300;
    constexpr int kTextLines = 20;
    // All above the height of an empty line.
    const auto setHeight = [](int row) { return 500 + row % 7 * 60; };
    editor.Type(Lines(kTextLines).c_str());
    InsertTable(kRows, 2);
    Table().SetHeaderRowCount(1);
    CTable& whole = *tables.JoinCurrentTable();
    ASSERT_EQ(whole.GetRowCount(), kRows);
    const int id = whole.GetId();
    int index = 0;
    for (CTableRow& row : whole.Rows())
    {
        for (CTableCell& cell : row.Cells())
        {
            cell.SetSetHeight(setHeight(index));
            tables.AddChangedCell(cell);
        }
        ++index;
    }
    tables.RelayoutCurrentTable();

    const auto expectRows = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<CTable*> parts = GetTableParts(doc, *FindTableFrameById(doc, id)->GetTable());
        ASSERT_GE(parts.size(), 3U);
        const int header = parts.front()->GetRowAt(0)->GetFirstCell()->GetHeight();
        int row = 0;
        for (const CTable* part : parts)
        {
            EXPECT_EQ(part->GetHeaderSpace(), part == parts.front() ? 0 : header);
            ExpectCellsTileThePart(*part);
            for (const CTableRow& each : part->Rows())
            {
                const int number = row;
                for (const CTableCell& cell : each.Cells())
                {
                    EXPECT_EQ(cell.GetSplitState(), SplitState::Whole) << number;
                    EXPECT_EQ(cell.GetHeight(), setHeight(number)) << number;
                    EXPECT_EQ(cell.GetSetHeight(), setHeight(number)) << number;
                }
                ++row;
            }
        }
        EXPECT_EQ(row, kRows);
    };
    expectRows("broken");
    const size_t partsBefore = GetTableParts(doc, *FindTableFrameById(doc, id)->GetTable()).size();

    // Room made above the table pulls rows back onto the first page.
    CLine* afterText = doc.GetFirstLine();
    for (int line = 0; line < kTextLines; ++line)
        afterText = afterText->GetNextInFlow();
    caret.SelectRange(CTextPos(doc.GetFirstLine(), 0), CTextPos(afterText, 0));
    editor.Press(VK_DELETE);
    ASSERT_EQ(doc.GetFirstLine()->GetFirstCell()->GetKind(), CellKind::Anchor);
    expectRows("pulled back");
    const std::vector<CTable*> pulledBack = GetTableParts(doc, *FindTableFrameById(doc, id)->GetTable());
    EXPECT_LE(pulledBack.size(), partsBefore);

    ASSERT_TRUE(tables.MoveCaretIntoCell(*pulledBack.back()->GetFirstCell()));
    CTable& joined = *tables.JoinCurrentTable();
    EXPECT_EQ(Parts().size(), 1U);
    ASSERT_EQ(joined.GetRowCount(), kRows);
    index = 0;
    for (const CTableRow& row : joined.Rows())
    {
        for (const CTableCell& cell : row.Cells())
        {
            EXPECT_EQ(cell.GetSplitState(), SplitState::Whole) << index;
            EXPECT_EQ(cell.GetHeight(), setHeight(index)) << index;
        }
        ++index;
    }
    tables.RelayoutCurrentTable();
    expectRows("broken again");
}

// A set height that no page can hold is cut: no later piece is set higher than the page that holds it, and the first
// piece keeps the whole set height, which the cell has again when the parts are joined.
TEST_F(PageBreakTest, ASetHeightTallerThanAPageIsCappedOnLaterPagesAndKeptByTheCell)
{
    InsertTable(1, 2);
    CTable& table = Table();
    const int id = table.GetId();
    const int page = doc.GetFirstLine()->GetFrame()->GetHeight();
    const int wanted = page * 7 / 2;
    for (CTableCell& cell : table.Cells())
    {
        cell.SetFlag(TableCellFlag::KeepsSetHeight);
        cell.SetSetHeight(wanted);
        tables.AddChangedCell(cell);
    }
    tables.RelayoutCurrentTable();

    CTableCell& first = *FindTableFrameById(doc, id)->GetTable()->GetFirstCell();
    const std::vector<CTableCell*> pieces = Pieces(first);
    ASSERT_GE(pieces.size(), 2U);
    EXPECT_EQ(first.GetSetHeight(), wanted);
    for (const CTableCell* piece : std::span(pieces).subspan(1))
    {
        EXPECT_GT(piece->GetSetHeight(), 0);
        EXPECT_LE(piece->GetSetHeight(), page);
        EXPECT_LE(piece->GetHeight(), page);
    }

    ASSERT_TRUE(tables.MoveCaretIntoCell(first));
    CTable& joined = *tables.JoinCurrentTable();
    for (const CTableCell& cell : joined.Cells())
    {
        EXPECT_EQ(cell.GetSplitState(), SplitState::Whole);
        EXPECT_EQ(cell.GetSetHeight(), wanted);
    }
}

// Header rows that fill the first page but for a line leave the later parts no room, and the layout takes each such
// part back to see whether they fit by now; once they shrink, they are repeated there again.
TEST_F(PageBreakTest, APartWithoutRoomForTheHeaderIsTakenBackUntilTheHeaderFits)
{
    InsertTable(3, 2);
    Table().SetHeaderRowCount(2);
    const int id = Table().GetId();
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(2, 0)));
    editor.Type(Lines(kLines).c_str());
    const auto parts = [&] { return GetTableParts(doc, *FindTableFrameById(doc, id)->GetTable()); };
    CTableCell& header = *parts().front()->GetFirstCell();
    ASSERT_TRUE(tables.MoveCaretIntoCell(header));
    int added = 0;
    while (parts()[1]->GetHeaderSpace() != 0 && added < 60)
    {
        editor.Type(L"h\n");
        ++added;
    }
    std::vector<CTable*> broken = parts();
    ASSERT_GE(broken.size(), 3U);
    ASSERT_EQ(broken[1]->GetHeaderSpace(), 0);
    ASSERT_EQ(broken[0]->GetRowCount(), 2);
    for (size_t part = 0; part + 1 < broken.size(); ++part)
        EXPECT_EQ(TryPullBackTablePart(doc, *broken[part], *broken[part + 1], 0), PullBack::Rows) << part;

    for (int press = 0; press < 2 * added; ++press)
        editor.Press(VK_BACK);
    ASSERT_EQ(CellText(header, doc), CString(L"\n"));
    const int height = GetHeaderRowsHeight(doc, *parts().front());
    ASSERT_GT(height, 0);
    broken = parts();
    for (const CTable* part : std::span(broken).subspan(1))
    {
        EXPECT_EQ(part->GetHeaderSpace(), height);
        ExpectCellsTileThePart(*part);
    }
    ASSERT_NE(broken.front()->GetRowAt(2), nullptr);
    EXPECT_EQ(PiecesText(*broken.front()->GetRowAt(2)->GetFirstCell()), Lines(kLines) + L"\n");
}

// The lines of vertical text run down across the break: the cell is laid again at its cut height, and the lines that
// then pass its width go on to the next page.
TEST_F(PageBreakTest, AVerticalCellCutByABreakGivesTheLinesThatNoLongerFitToItsNextPiece)
{
    InsertTable(1, 2);
    const int id = Table().GetId();
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 0)));
    editor.Command(ID_FORMAT_VERTICAL_TEXT);
    ASSERT_TRUE(Cell(0, 0).GetFrame().IsVertical());
    const CString text(std::wstring(1500, L'가'));
    engine.InsertText(text, {});
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 1)));
    editor.Type(Lines(kLines).c_str());

    CTableCell& vertical = *FindTableFrameById(doc, id)->GetTable()->GetFirstCell();
    const std::vector<CTableCell*> pieces = Pieces(vertical);
    ASSERT_GE(pieces.size(), 2U);
    EXPECT_FALSE(pieces[1]->GetLines().IsEmpty());
    EXPECT_EQ(PiecesText(vertical), text + L"\n");
    for (const CTableCell* piece : pieces)
    {
        const CFrame& frame = piece->GetFrame();
        for (const CLine& line : piece->GetLines())
            EXPECT_LE(GetLineBottom(frame, line), GetFlowHeight(frame));
    }
}

// An anchor whose frame is gone may stand between two parts: the forward search passes over it, the backward search
// takes it out of the text.
TEST_F(PageBreakTest, AnAnchorOfAFrameThatIsGoneIsRemovedBetweenTwoParts)
{
    InsertTable(90, 2);
    const std::vector<CTable*> parts = Parts();
    ASSERT_GE(parts.size(), 2U);
    const CTextPos second = FindTableFrameAnchor(doc, parts[1]->GetFrame());
    ASSERT_TRUE(second.IsValid());
    CLine& line = *second.line;
    const int cells = line.GetCellCount();
    line.GetCells().InsertAt(second.offset, MakeCharCell(ToAnchorId(doc.NewFrameId()), 0, CellKind::Anchor));
    parts[1]->GetFrame().SetAnchor(&line, second.offset + 1);

    EXPECT_EQ(GetNextTablePart(doc, *parts[0]), parts[1]);
    EXPECT_EQ(line.GetCellCount(), cells + 1);
    EXPECT_EQ(GetPrevTablePart(doc, *parts[1]), parts[0]);
    EXPECT_EQ(line.GetCellCount(), cells);
    const CTextPos again = FindTableFrameAnchor(doc, parts[1]->GetFrame());
    EXPECT_EQ(again.line, &line);
    EXPECT_EQ(again.offset, second.offset);
    EXPECT_EQ(GetTableParts(doc, *parts[1]), parts);
}

// The grid of row tops runs over all parts as one table: a row that only continues cut cells adds no top, and the
// last entry is the height of all rows together.
TEST_F(PageBreakTest, TheGridStacksThePartsAndCountsACutRowOnce)
{
    CTableCell& first = BreakOverThreePages();
    const std::vector<CTable*> parts = Parts();
    ASSERT_EQ(parts.size(), 3U);
    int height = 0;
    for (const CTable* part : parts)
        height += part->GetFrameRect().Height() - part->GetHeaderSpace();
    ASSERT_TRUE(tables.SyncToCaretCell(first.GetFrame()));
    ASSERT_TRUE(tables.BuildGrid());
    const CTable& top = *parts.front();
    const int tableTop = top.GetFrameRect().top;
    const int second = top.GetRowAt(1)->GetTop() - tableTop;
    EXPECT_EQ(tables.GetRowTops(), (std::vector<int>{0, second, first.GetTop() - tableTop, height}));
    EXPECT_EQ(tables.CountGridColumns(Table()), 2);
}

// A cell's text is measured for the cut from where laying it from the top puts it, space before its first paragraph
// included: a centred cell is cut after the same line as a top-aligned one, and keeps no line that passes the cut.
TEST_F(PageBreakTest, AVerticallyAlignedCellIsCutAfterTheLineThatATopAlignedCellIsCutAfter)
{
    InsertTable(1, 3);
    const int id = Table().GetId();
    const auto cellAt = [&](int column) -> CTableCell& {
        return *FindTableFrameById(doc, id)->GetTable()->GetRowAt(0)->GetCellAt(column);
    };
    ASSERT_TRUE(tables.MoveCaretIntoCell(cellAt(2)));
    editor.Type(Lines(kLines).c_str());
    CParaFormat spaced = GetParaFormat(doc, *cellAt(0).GetLines().GetHead());
    spaced.spaceBefore = 600;
    const int spacedIndex = doc.GetParaFormats().FindOrAdd(spaced);
    for (const VerticalAlign align : {VerticalAlign::Top, VerticalAlign::Center})
    {
        CTableCell& cell = cellAt(align == VerticalAlign::Top ? 0 : 1);
        cell.GetFrame().SetVerticalAlign(align);
        cell.GetLines().GetHead()->SetParaFormatIndex(spacedIndex);
        ASSERT_TRUE(tables.MoveCaretIntoCell(cell));
        editor.Type(Lines(kLines / 2).c_str());
    }

    const auto lineCounts = [&](CTableCell& cell) {
        std::vector<int> counts;
        for (const CTableCell* piece : Pieces(cell))
        {
            counts.push_back(0);
            const CFrame& frame = piece->GetFrame();
            for (const CLine& line : piece->GetLines())
            {
                ++counts.back();
                EXPECT_LE(GetLineBottom(frame, line), GetFlowHeight(frame) - GetFlowInsets(frame).bottom);
            }
        }
        return counts;
    };
    const std::vector<int> top = lineCounts(cellAt(0));
    ASSERT_GE(top.size(), 2U);
    EXPECT_EQ(lineCounts(cellAt(1)), top) << testing::PrintToString(top);
}

// Up from the text below a table that runs over pages goes into its last part, Down from the text above into its first.
TEST_F(PageBreakTest, UpAndDownFromTheTextAroundASplitTableGoIntoItsNearestPart)
{
    editor.Type(L"Above\n");
    InsertTable(90, 2);
    const std::vector<CTable*> parts = Parts();
    ASSERT_GE(parts.size(), 2U);
    const CTextPos last = FindTableFrameAnchor(doc, parts.back()->GetFrame());
    ASSERT_TRUE(last.IsValid());
    CLine* below = last.line->GetNext();
    ASSERT_NE(below, nullptr);
    const auto partOfCaret = [&] {
        const CTableCell* cell = caret.GetFrame()->GetTableCell();
        return cell ? cell->GetTable() : nullptr;
    };

    caret.MoveTo(CTextPos(below, 0));
    editor.Press(VK_UP);
    EXPECT_EQ(partOfCaret(), parts.back());
    caret.MoveTo(CTextPos(doc.GetFirstLine(), 0));
    editor.Press(VK_DOWN);
    EXPECT_EQ(partOfCaret(), parts.front());
}
