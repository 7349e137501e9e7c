#include "TableFixture.h"
#include "document/EditorOptions.h"
#include "framework/core/Handle.h"
#include "framework/core/ScopeGuard.h"
#include "model/DocFlags.h"
#include "model/page/PageArray.h"
#include "resources/ids/CommandIds.h"
#include "tables/TableFrames.h"

namespace
{
class WholeTablesTest : public CTableTest
{
protected:
    // The text of the body's own lines: a table stands there as its anchor only.
    CString GetBodyText() const
    {
        CString text;
        for (const CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
        {
            for (const CCharCell& cell : line->GetCells())
            {
                if (cell.IsText(doc.GetCharFormats()))
                    text += cell.code;
            }
        }
        return text;
    }

    CTable* FindTable(int id) const
    {
        CFrame* frame = FindTableFrameById(doc, id);
        return frame ? frame->GetTable() : nullptr;
    }

    // The text, and an empty block of each further named format.
    static void PutOnClipboard(std::wstring_view text, std::initializer_list<const wchar_t*> formats = {})
    {
        ASSERT_TRUE(OpenClipboard(nullptr));
        const CScopeGuard close([] { CloseClipboard(); });
        EmptyClipboard();
        const ByteSpan bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size() * sizeof(wchar_t));
        SetClipboardData(CF_UNICODETEXT, CopyToGlobalMemory(bytes, sizeof(wchar_t)).Detach());
        for (const wchar_t* name : formats)
            SetClipboardData(RegisterClipboardFormatW(name), CopyToGlobalMemory(AsBytes("x")).Detach());
    }

    bool ConvertAll(TableSeparator separator)
    {
        editor.Press('A', Modifier::Ctrl);
        return tables.TextToTable(separator, TableTextSource::Selection);
    }
};

TEST_F(WholeTablesTest, CommasMakeRowsOfTheLongestLine)
{
    editor.Type(L"a,b,c\nd,e");
    ASSERT_TRUE(ConvertAll(TableSeparator::Commas));
    CTable& table = Table();
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetRowAt(0)->GetCellCount(), 3);
    EXPECT_EQ(table.GetRowAt(1)->GetCellCount(), 3);
    EXPECT_EQ(CellText(0, 2), L"c\n");
    EXPECT_EQ(CellText(1, 1), L"e\n");
    EXPECT_TRUE(Cell(1, 2).IsEmpty());

    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(GetBodyText(), L"a,b,c\nd,e\n");
    EXPECT_EQ(FindTable(table.GetId()), nullptr);
}

TEST_F(WholeTablesTest, QuotedClipboardTextKeepsItsParagraphsInOneCell)
{
    PutOnClipboard(L"x,\"y\r\nz\",w");
    ASSERT_TRUE(tables.TextToTable(TableSeparator::Commas, TableTextSource::Clipboard));
    ASSERT_EQ(Table().GetRowCount(), 1);
    ASSERT_EQ(Table().GetRowAt(0)->GetCellCount(), 3);
    EXPECT_EQ(CellText(0, 0), L"x\n");
    EXPECT_EQ(CellText(0, 1), L"y\nz\n");
    EXPECT_EQ(CellText(0, 2), L"w\n");
}

TEST_F(WholeTablesTest, SheetTextFromTheClipboardIsPastedAsATableInOneUndoStep)
{
    PutOnClipboard(L"a\tb\r\nc\td\r\n", {L"Biff8", L"Wk1"});
    // Sheet cells have no borders of their own, so the paste shows the guides.
    const CScopedValue guides(GetEditorOptions().view.showTransparentLines, false);
    editor.Press('V', Modifier::Ctrl);
    EXPECT_TRUE(GetEditorOptions().view.showTransparentLines);
    ASSERT_NE(tables.GetCurrentTable(), nullptr);
    const int id = Table().GetId();
    ASSERT_EQ(Table().GetRowCount(), 2);
    EXPECT_EQ(CellText(1, 1), L"d\n");
    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(FindTable(id), nullptr);
    EXPECT_EQ(GetBodyText(), L"\n");
}

TEST_F(WholeTablesTest, ASelectionEndingAtAParagraphStartTakesNoRowFromIt)
{
    editor.Type(L"a,b\nc,d\nrest");
    CLine* third = doc.GetFirstLine()->GetNext()->GetNext();
    caret.SelectRange(CTextPos(doc.GetFirstLine(), 0), CTextPos(third, 0));
    ASSERT_TRUE(tables.TextToTable(TableSeparator::Commas, TableTextSource::Selection));
    EXPECT_EQ(Table().GetRowCount(), 2);
    EXPECT_EQ(CellText(1, 1), L"d\n");
}

TEST_F(WholeTablesTest, AParagraphBreakInsideACellStaysInTheText)
{
    InsertTable(1, 2);
    editor.Type(L"a\nb\tc");
    ASSERT_TRUE(tables.TableToText(TableSeparator::Commas));
    const CString text = GetBodyText();
    EXPECT_TRUE(std::wstring_view(text).starts_with(L"a\nb,c\n"));
}

// The first paragraph of a row takes in the cells that follow it; every other paragraph, and every paragraph end,
// stays as it was in its cell.
TEST_F(WholeTablesTest, EveryParagraphKeepsItsOwnFormatStyleAndEnd)
{
    InsertTable(1, 2);
    editor.Type(L"a\tb1\nb2");
    const auto paragraphFormat = [&](ParaAlign alignment) {
        CParaFormat format = doc.GetParaFormats().GetDefault();
        format.alignment = alignment;
        return doc.GetParaFormats().FindOrAdd(format);
    };
    CCharFormat red = doc.GetCharFormats().GetAt(0);
    red.textColor = RGB(200, 0, 0);
    const int redFormat = doc.GetCharFormats().FindOrAdd(red);
    constexpr int kHeadingStyle = 7;

    CLine& a = *Cell(0, 0).GetLines().GetHead();
    a.SetParaFormatIndex(paragraphFormat(ParaAlign::Center));
    a.SetStyleId(kHeadingStyle);
    CLine& b1 = *Cell(0, 1).GetLines().GetHead();
    b1.SetParaFormatIndex(paragraphFormat(ParaAlign::Left));
    CLine& b2 = *b1.GetNext();
    b2.SetParaFormatIndex(paragraphFormat(ParaAlign::Right));
    b2.GetLastCell()->formatIndex = static_cast<std::uint16_t>(redFormat);
    const int centred = a.GetParaFormatIndex();
    const int right = b2.GetParaFormatIndex();

    ASSERT_TRUE(tables.TableToText(TableSeparator::Braces));
    EXPECT_TRUE(std::wstring_view(GetBodyText()).starts_with(L"{a}{b1\nb2}\n"));
    const CLine* first = doc.GetFirstLine();
    while (first && first->GetCellCount() && !first->GetCells()[0].IsText(doc.GetCharFormats()))
        first = first->GetNextInFlow();
    ASSERT_NE(first, nullptr);
    const CLine* second = first->GetParagraphEnd()->GetNextInFlow();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetParaFormatIndex(), centred);
    EXPECT_EQ(first->GetStyleId(), kHeadingStyle);
    EXPECT_EQ(second->GetParaFormatIndex(), right);
    EXPECT_EQ(second->GetStyleId(), kNormalStyleId);
    const CLine& secondEnd = *second->GetParagraphEnd();
    EXPECT_EQ(secondEnd.GetLastCell()->formatIndex, redFormat);
    EXPECT_EQ(secondEnd.GetLastCell()->code, kParagraphEndCode);
}

TEST_F(WholeTablesTest, BracketsMustEncloseEveryPart)
{
    editor.Type(L"(a)(b)\n(c)");
    ASSERT_TRUE(ConvertAll(TableSeparator::Parentheses));
    ASSERT_EQ(Table().GetRowCount(), 2);
    EXPECT_EQ(Table().GetRowAt(0)->GetCellCount(), 2);
    EXPECT_EQ(CellText(0, 1), L"b\n");
    EXPECT_EQ(CellText(1, 0), L"c\n");
}

TEST_F(WholeTablesTest, TextAfterAClosingBracketIsRefusedAndLeftAlone)
{
    dialogs.Answer(IDOK);
    editor.Type(L"(a)x(b)");
    EXPECT_FALSE(ConvertAll(TableSeparator::Parentheses));
    ASSERT_EQ(dialogs.GetSeen().size(), 1U);
    EXPECT_EQ(dialogs.GetSeen()[0].text, L"Cannot convert to table.");
    EXPECT_EQ(tables.GetCurrentTable(), nullptr);
    EXPECT_EQ(GetBodyText(), L"(a)x(b)\n");
}

TEST_F(WholeTablesTest, PartsBeyondTheLastColumnStayInItWithTheirSeparators)
{
    // A frame 3000 twips wide holds 25 columns of the smallest width.
    CString line;
    for (int part = 0; part < 30; ++part)
        line += (part ? L"," : L"") + CString(std::to_wstring(part));
    editor.Type(line.c_str());
    CFrame& body = *doc.GetFirstLine()->GetFrame();
    const CRect wide = body.GetRect();
    body.SetRect(CRect(wide.left, wide.top, wide.left + 3000, wide.bottom));
    ASSERT_TRUE(ConvertAll(TableSeparator::Commas));
    ASSERT_EQ(Table().GetRowAt(0)->GetCellCount(), 25);
    EXPECT_EQ(CellText(0, 23), L"23\n");
    EXPECT_EQ(CellText(0, 24), L"24,25,26,27,28,29\n");
}

TEST_F(WholeTablesTest, ATableBecomesBracedTextAndOneUndoBringsItBack)
{
    CTable& table = InsertTable(2, 2);
    const int id = table.GetId();
    editor.Type(L"a\tb\tc\td");
    ASSERT_TRUE(tables.TableToText(TableSeparator::Braces));
    EXPECT_EQ(FindTable(id), nullptr);
    const CString text = GetBodyText();
    EXPECT_TRUE(std::wstring_view(text).starts_with(L"{a}{b}\n{c}{d}\n"));

    editor.Press('Z', Modifier::Ctrl);
    ASSERT_NE(FindTable(id), nullptr);
    EXPECT_EQ(CellText(*FindTable(id)->GetRowAt(1)->GetCellAt(1), doc), L"d\n");
}

TEST_F(WholeTablesTest, SplittingAndMergingKeepRowsAndIdsAndUndoBringsBothBack)
{
    CTable& table = InsertTable(5, 2);
    const int id = table.GetId();
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(2, 0)));
    ASSERT_TRUE(tables.OnSplitTable());
    CTable* upper = FindTable(id);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->GetRowCount(), 2);
    const int lowerId = tables.GetIdCounter() - 1;
    CTable* lower = FindTable(lowerId);
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lowerId, id);
    EXPECT_EQ(lower->GetRowCount(), 3);

    ASSERT_TRUE(tables.MoveCaretIntoCell(*upper->GetFirstCell()));
    ASSERT_TRUE(tables.OnMergeTable());
    ASSERT_NE(FindTable(id), nullptr);
    EXPECT_EQ(FindTable(id)->GetRowCount(), 5);
    EXPECT_EQ(FindTable(lowerId), nullptr);

    editor.Press('Z', Modifier::Ctrl);
    ASSERT_NE(FindTable(id), nullptr);
    ASSERT_NE(FindTable(lowerId), nullptr);
    EXPECT_EQ(FindTable(id)->GetRowCount(), 2);
    EXPECT_EQ(FindTable(lowerId)->GetRowCount(), 3);
    editor.Press('Z', Modifier::Ctrl);
    ASSERT_NE(FindTable(id), nullptr);
    EXPECT_EQ(FindTable(id)->GetRowCount(), 5);
    EXPECT_EQ(FindTable(lowerId), nullptr);
}

// Two tables that touched would look like the one that was split: an empty paragraph stands between them, and the
// lower table starts a paragraph of its own. Merging, and undoing the split, take that paragraph out again.
TEST_F(WholeTablesTest, ASplitLeavesAnEmptyParagraphBetweenTheTablesThatAMergeTakesOut)
{
    CTable& table = InsertTable(3, 2);
    const int id = table.GetId();
    const auto describeLines = [this] {
        std::string shape;
        for (const CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
        {
            shape += line->StartsParagraph() ? "[" : "(";
            for (const CCharCell& cell : line->GetCells())
                shape += cell.IsAnchor() ? 'T' : cell.IsParagraphEnd() ? 'P' : 'c';
            shape += line->EndsParagraph() ? "]" : ")";
        }
        return shape;
    };
    const std::string before = describeLines();
    // The table's own line, and the paragraph after it.
    const std::string split = "[TP][P][TP]" + before.substr(std::string("[TP]").size());
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(1, 0)));
    ASSERT_TRUE(tables.OnSplitTable());
    const int lowerId = tables.GetIdCounter() - 1;
    EXPECT_EQ(describeLines(), split);

    const CRect upper = FindTable(id)->GetFrameRect();
    const CRect lower = FindTable(lowerId)->GetFrameRect();
    const CLine& between = *FindTableFrameAnchor(doc, FindTable(id)->GetFrame()).line->GetNextInFlow();
    EXPECT_GE(lower.top - upper.bottom, between.GetAscent() + between.GetDescent());

    ASSERT_TRUE(tables.MoveCaretIntoCell(*FindTable(id)->GetFirstCell()));
    ASSERT_TRUE(tables.OnMergeTable());
    EXPECT_EQ(describeLines(), before);
    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(describeLines(), split);
    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(describeLines(), before);
    ASSERT_NE(FindTable(id), nullptr);
    EXPECT_EQ(FindTable(id)->GetRowCount(), 3);
    editor.Press('Y', Modifier::Ctrl);
    EXPECT_EQ(describeLines(), split);
    EXPECT_EQ(FindTable(id)->GetRowCount(), 1);
}

TEST_F(WholeTablesTest, AMergeWithARequiredIdJoinsOnlyThatTable)
{
    CTable& table = InsertTable(4, 2);
    const int id = table.GetId();
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(2, 0)));
    ASSERT_TRUE(tables.OnSplitTable());
    const int lowerId = tables.GetIdCounter() - 1;

    ASSERT_TRUE(tables.MoveCaretIntoCell(*FindTable(id)->GetFirstCell()));
    EXPECT_FALSE(tables.MergeWithNextTable(nullptr, lowerId + 1));
    EXPECT_EQ(FindTable(id)->GetRowCount(), 2);
    ASSERT_NE(FindTable(lowerId), nullptr);
    EXPECT_EQ(FindTable(lowerId)->GetRowCount(), 2);

    ASSERT_TRUE(tables.MoveCaretIntoCell(*FindTable(id)->GetFirstCell()));
    EXPECT_TRUE(tables.MergeWithNextTable(nullptr, lowerId));
    EXPECT_EQ(FindTable(id)->GetRowCount(), 4);
    EXPECT_EQ(FindTable(lowerId), nullptr);
}

TEST_F(WholeTablesTest, SplittingThroughASpanningCellLeavesItAboveWithAnEmptyCellBelow)
{
    CTable& table = InsertTable(4, 2);
    const int id = table.GetId();
    editor.Type(L"\t\tspan");
    tables.PutCaretAway();
    tables.SetSelectedCells({&Cell(1, 0), &Cell(2, 0)});
    ASSERT_TRUE(tables.MergeCells());
    ASSERT_TRUE(tables.MoveCaretIntoCell(*FindTable(id)->GetRowAt(2)->GetFirstCell()));
    ASSERT_TRUE(tables.OnSplitTable());

    CTable& upper = *FindTable(id);
    CTable& lower = *FindTable(tables.GetIdCounter() - 1);
    ASSERT_EQ(upper.GetRowCount(), 2);
    EXPECT_EQ(CellText(*upper.GetRowAt(1)->GetFirstCell(), doc), L"span\n");
    ASSERT_EQ(lower.GetRowCount(), 2);
    ASSERT_EQ(lower.GetRowAt(0)->GetCellCount(), 2);
    EXPECT_TRUE(lower.GetRowAt(0)->GetFirstCell()->IsEmpty());
    ExpectCellsTileThePart(upper);
    ExpectCellsTileThePart(lower);
}

TEST_F(WholeTablesTest, TablesOfDifferentWidthsDoNotMerge)
{
    CTable& table = InsertTable(4, 2);
    const int id = table.GetId();
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(2, 0)));
    ASSERT_TRUE(tables.OnSplitTable());
    CTable* lower = FindTable(tables.GetIdCounter() - 1);
    ASSERT_NE(lower, nullptr);
    for (CTableRow& row : lower->Rows())
        tables.SetCellWidth(*row.GetLastCell(), row.GetLastCell()->GetWidth() - 300);
    ASSERT_NE(lower->GetFrameRect().Width(), FindTable(id)->GetFrameRect().Width());

    ASSERT_TRUE(tables.MoveCaretIntoCell(*FindTable(id)->GetFirstCell()));
    EXPECT_FALSE(tables.OnMergeTable());
    EXPECT_EQ(FindTable(id)->GetRowCount(), 2);
    EXPECT_EQ(lower->GetRowCount(), 2);
}

TEST_F(WholeTablesTest, F4TwiceThenArrowsExtendTheSelection)
{
    InsertTable(2, 4);
    editor.Press(VK_F4);
    editor.Press(VK_F4);
    editor.Press(VK_RIGHT);
    editor.Press(VK_RIGHT);
    ASSERT_TRUE(tables.IsCellSelectionMode());
    const std::vector<CTableCell*> selected = tables.GetSelectedCells();
    ASSERT_EQ(selected.size(), 3U);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(selected[column], &Cell(0, column)) << column;
    EXPECT_EQ(tables.GetSelectionType(), TableSelectionType::Block);
    ASSERT_TRUE(tables.SelectAll());
    EXPECT_EQ(tables.GetSelectionType(), TableSelectionType::WholeTable);
}

TEST_F(WholeTablesTest, F4OverASelectedBlockKeepsItAndTheArrowsGrowIt)
{
    InsertTable(3, 4);
    // One F4 selects the caret's cell only; an arrow then moves that one-cell selection.
    editor.Press(VK_F4);
    editor.Press(VK_RIGHT);
    EXPECT_EQ(tables.GetSelectedCells().size(), 1U);
    EXPECT_EQ(tables.GetSelectionEnd(), &Cell(0, 1));
    editor.Press(VK_LEFT);
    ASSERT_EQ(tables.GetSelectionEnd(), &Cell(0, 0));

    editor.Press(VK_F4);
    editor.Press(VK_RIGHT);
    tables.SetExtendMode(false);
    editor.Press(VK_F4);
    EXPECT_EQ(tables.GetSelectedCells().size(), 2U);
    editor.Press(VK_DOWN);
    EXPECT_EQ(tables.GetSelectionAnchor(), &Cell(0, 0));
    EXPECT_EQ(tables.GetSelectionEnd(), &Cell(1, 1));
    EXPECT_EQ(tables.GetSelectedCells().size(), 4U);
}
} // namespace

TEST_F(WholeTablesTest, ConvertingTheLastParagraphEndKeepsOneBehindTheTableThroughUndoAndRedo)
{
    editor.Type(L"a,b\nc,d");
    CLine* last = doc.GetFirstLine()->GetNext();
    caret.SelectRange(CTextPos(last, last->GetCellCount() - 1), CTextPos(last, last->GetCellCount()));
    ASSERT_TRUE(tables.TextToTable(TableSeparator::Commas, TableTextSource::Selection));
    const int id = Table().GetId();
    EXPECT_EQ(GetBodyText(), L"a,b\nc,d\n");

    editor.Press('Z', Modifier::Ctrl);
    EXPECT_EQ(FindTable(id), nullptr);
    EXPECT_EQ(GetBodyText(), L"a,b\nc,d\n");
    editor.Press('Y', Modifier::Ctrl);
    EXPECT_NE(FindTable(id), nullptr);
    EXPECT_EQ(GetBodyText(), L"a,b\nc,d\n");
}

// With vertical text chosen for new boxes, a drawn table and every one of its cells lay their text vertically.
TEST_F(WholeTablesTest, ANewTableTakesTheDirectionOfNewBoxesIntoItsCells)
{
    doc.GetFlags().SetField(DF_TEXT_DIRECTION, static_cast<int>(TextDirection::Vertical));
    CPage& page = *doc.GetBodyPages().GetPage(1);
    const std::unique_ptr<CFrame> drawn =
        tables.CreateFloatingTable(page, tables.NewTableId(), CRect(1000, 1000, 4000, 3000), {2, 2});
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->GetDirection(), TextDirection::Vertical);
    int cells = 0;
    for (const CTableCell& cell : drawn->GetTable()->Cells())
    {
        EXPECT_EQ(cell.GetFrame().GetDirection(), TextDirection::Vertical);
        ++cells;
    }
    EXPECT_EQ(cells, 4);
}

// A table's frame runs a table command only while its table is the current one.
TEST_F(WholeTablesTest, ATableFrameRunsATableCommandOnlyAsTheCurrentTable)
{
    CFrame& frame = InsertTable(2, 2).GetFrame();
    tables.LeaveTable();
    EXPECT_FALSE(frame.ForwardTableCommand(doc, ID_TABLE_SELECT_ALL));
    EXPECT_FALSE(tables.IsCellSelectionMode());
    // Another kind of frame has no table to give it to.
    EXPECT_FALSE(doc.GetFirstLine()->GetFrame()->ForwardTableCommand(doc, ID_TABLE_SELECT_ALL));

    ASSERT_TRUE(tables.SetCurrentTable(frame));
    ASSERT_TRUE(tables.MoveCaretIntoCell(*tables.GetCurrentTable()->Cells().begin()));
    EXPECT_TRUE(frame.ForwardTableCommand(doc, ID_TABLE_SELECT_ALL));
    EXPECT_TRUE(tables.IsCellSelectionMode());
}
