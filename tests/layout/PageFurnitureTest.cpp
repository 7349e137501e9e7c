#include "LayoutTest.h"

#include "framework/core/Module.h"
#include "layout/measure/LineGeometry.h"
#include "layout/notes/FootnoteLayout.h"
#include "layout/notes/NoteAreas.h"
#include "layout/notes/NoteMark.h"
#include "layout/page/HeaderFooter.h"
#include "layout/page/NewPages.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/page/NoteSettings.h"
#include "model/page/Page.h"
#include "model/text/Line.h"
#include "resources/ids/ModelIds.h"

namespace
{
using PageFurnitureTest = CLayoutTest;

std::vector<int> GetTabPositions(const CTavoWordDoc& doc, const CLine& line)
{
    const CParaFormat& format = doc.GetParaFormats().GetAt(line.GetParaFormatIndex());
    std::vector<int> positions;
    for (int index = 0; index < format.GetTabCount(); ++index)
        positions.push_back(format.tabs[index].position);
    return positions;
}
} // namespace

TEST_F(PageFurnitureTest, ANewHeaderSpansTheBodyWithTabsAtItsMiddleAndEndAndGoesOntoNewPages)
{
    doc.LayOutText(L"");
    const CFrame* header = AddHeaderFooterFrame(doc.Page(1), HeaderFooterKind::Header);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->GetRect(), CRect(1701, 567, 10205, 867));
    ASSERT_TRUE(header->GetFirstLine());
    EXPECT_EQ(GetTabPositions(doc, *header->GetFirstLine()), (std::vector{4252, 8504}));
    EXPECT_EQ(doc.GetParaFormats().GetAt(0).GetTabCount(), 0);

    doc.SetText(Syllables(42 * kLinesPerPage + 1));
    doc.LayOut();
    ASSERT_EQ(doc.GetPageCount(), 2);
    const CFrame* copied = doc.Page(2).GetHeaderFrame();
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, header);
    EXPECT_EQ(copied->GetRect(), header->GetRect());
}

TEST_F(PageFurnitureTest, ANoteMarkIsTheNumberBetweenTheFrontAndBackCharacters)
{
    doc.LayOutText(L"");
    EXPECT_EQ(FormatNoteMark(doc, 1, CellFlag::FootnoteRef), L"1)");
    EXPECT_EQ(FormatNoteMark(doc, 1, CellFlags()), L"");

    CNoteOptions& options = doc.GetNoteSettings().GetFootnotes();
    options.frontCharacter = CString(L'[', 300);
    options.startNumber = 3;
    const CString mark = FormatNoteMark(doc, 2, CellFlag::FootnoteNumber);
    EXPECT_EQ(mark.GetLength(), 256);
    EXPECT_TRUE(mark.StartsWith(L"[[["));
}

TEST_F(PageFurnitureTest, ANewPageMayMergeTheColumnBandsIntoOneWithTheLastBandsColumns)
{
    doc.LayOutText(L"");
    CColumnSet& columns = doc.Page(1).GetColumns();
    columns.columnCounts = {2, 3};
    columns.Distribute(doc.Page(1).GetPaperSize(), 854, 567);
    columns.columnGaps[0][0] = 400;
    doc.SetFlag(DF_SINGLE_COLUMN_NEW_PAGES);

    ASSERT_TRUE(InsertPageAfter(doc, 1));
    ASSERT_EQ(doc.GetPageCount(), 2);
    std::vector<int> widths;
    for (const CFrame& column : doc.Page(2).GetBodyFrames())
        widths.push_back(column.GetRect().Width());
    EXPECT_EQ(widths, (std::vector{2457, 2457, 2456}));
}

TEST_F(PageFurnitureTest, MergedNoteAreasKeepEveryNoteText)
{
    doc.SetColumns(2);
    doc.LayOutText(L"가\n");
    CPage& page = doc.Page(1);
    std::vector<CFrame*> columns;
    for (CFrame& column : page.GetBodyFrames())
        columns.push_back(&column);
    ASSERT_EQ(columns.size(), 2u);
    for (const int number : {1, 2})
        InsertNoteText(EnsureNoteArea(*columns[0]), number);
    InsertNoteText(EnsureNoteArea(*columns[1]), 3);

    MergeNoteAreas(page);
    int areas = 0;
    for (const CFrame& frame : page.GetPageFrames())
        areas += frame.IsNoteArea();
    EXPECT_EQ(areas, 1);
    std::vector<int> numbers;
    for (const CLine& line : *page.GetNoteFrame()->GetLines())
        numbers.push_back(line.GetNoteNumber());
    EXPECT_EQ(numbers, (std::vector{1, 2, 3}));
    EXPECT_EQ(GetNoteArea(*columns[0]), page.GetNoteFrame());
    EXPECT_EQ(GetNoteArea(*columns[1]), nullptr);
}

TEST_F(PageFurnitureTest, ANoteAreaIsOneFootnoteLineDeepAndAddsNoOtherStyle)
{
    doc.LayOutText(L"가\n");
    CFrame& column = *doc.Page(1).GetBodyFrames().GetHead();
    const int styleCount = doc.GetStyles().GetCount();

    const CRect first = ComputeNoteAreaRect(column, true);
    CFrame& area = EnsureNoteArea(column);
    const CRect grown = ComputeNoteAreaRect(area, false);

    for (const auto& style : doc.GetStyles())
        EXPECT_FALSE(style->name.IsEmpty());
    ASSERT_TRUE(doc.GetStyles().FindByName(LoadText(IDS_STYLE_FOOTNOTE)));
    const StyleIndexes footnote = EnsureStyleByName(doc, LoadText(IDS_STYLE_FOOTNOTE));
    EXPECT_LE(doc.GetStyles().GetCount(), styleCount + 1);
    const int size = doc.GetCharFormats().GetAt(footnote.charFormatIndex).GetLargerSize();
    EXPECT_EQ(first, CRect(kBodyLeft, 15988 - size, kBodyLeft + kBodyWidth, 15988));
    EXPECT_EQ(grown.bottom, first.bottom);
    EXPECT_LT(grown.top, first.top - size);
}

// A column set put on a page with a footnote: the area goes with the first column, as broad as it, below its text.
TEST_F(PageFurnitureTest, NewColumnsKeepTheFootnoteAreaBelowTheFirstColumnsText)
{
    doc.SetText(Repeat(L"가\n", 60));
    const int number = ++doc.GetNoteSettings().GetFootnotes().noteCount;
    doc.Line(0).GetCells().InsertAt(0, doc.MakeCell(number, CellKind::NoteMark, CellFlag::FootnoteRef));
    InsertNoteText(EnsureNoteArea(*doc.Line(0).GetFrame()), number);
    doc.LayOut();
    ASSERT_EQ(doc.GetPageCount(), 2);

    CPage& page = doc.Page(1);
    page.GetColumns().SetColumns(page.GetPaperSize(), std::nullopt, 2, 504);
    page.GetColumns().NumberColumns();
    doc.GetEngine().RebuildPageBodyFrames(page);
    doc.LayOut();

    const CFrame& column = *doc.Page(1).GetBodyFrames().GetHead();
    const CFrame* area = GetNoteArea(column);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area, doc.Page(1).GetNoteFrame());
    EXPECT_EQ(area->GetRect().left, column.GetRect().left);
    EXPECT_EQ(area->GetRect().right, column.GetRect().right);
    const CLine& last = *column.GetLastLine();
    EXPECT_LE(column.GetRect().top + last.GetY(), area->GetRect().top);
    EXPECT_EQ(area->GetFirstLine()->GetNoteNumber(), 1);
}

using HostedNotesTest = CEditorTest;

// Each note's text begins with its own number, after a note is put behind the others or in front of them.
TEST_F(HostedNotesTest, EveryNoteTextShowsTheNumberOfItsReference)
{
    editor.Type(L"가나다라");
    CTavoWordDoc& document = editor.GetDocument();
    CLine* body = document.GetFirstLine();
    const auto getTexts = [&] {
        std::vector<std::pair<int, int>> texts;
        const CFrame* area = document.GetActivePages().GetPage(1)->GetNoteFrame();
        for (const CLine* line = area ? area->GetFirstLine() : nullptr; line; line = line->GetNext())
            texts.emplace_back(line->GetNoteNumber(), line->GetFirstCell()->code);
        return texts;
    };
    using Texts = std::vector<std::pair<int, int>>;
    const std::pair<int, Texts> steps[] = {{1, {{1, 1}}}, {3, {{1, 1}, {2, 2}}}, {0, {{1, 1}, {2, 2}, {3, 3}}}};
    for (const auto& [offset, expected] : steps)
    {
        document.GetCaret().MoveTo(CTextPos(body, offset), CaretMode::Caret);
        ASSERT_NE(document.GetEngine().InsertFootnote(), 0);
        EXPECT_EQ(getTexts(), expected) << offset;
    }

    std::vector<int> references;
    for (const CCharCell& cell : body->GetCells())
    {
        if (cell.Is(CellKind::NoteMark, CellFlag::FootnoteRef))
            references.push_back(cell.code);
    }
    EXPECT_EQ(references, (std::vector{1, 2, 3}));
    EXPECT_EQ(FormatNoteMark(document, getTexts().back().second, CellFlag::FootnoteNumber), L"3)");
}

// A line that ends at the page's top edge has no foot below it for a note area: laying its notes fails.
TEST_F(HostedNotesTest, ALineEndingAtThePagesTopCannotLayItsNotes)
{
    editor.Type(L"가나다라");
    CTavoWordDoc& document = editor.GetDocument();
    CLine& body = *document.GetFirstLine();
    document.GetCaret().MoveTo(CTextPos(&body, 2), CaretMode::Caret);
    ASSERT_NE(document.GetEngine().InsertFootnote(), 0);
    CFrame& column = *body.GetFrame();
    ASSERT_TRUE(PageOverflow(document, column, body, 1));

    CRect rect = column.GetRect();
    rect.OffsetRect(0, -GetLineBottom(column, body) - rect.top);
    column.SetRect(rect);
    EXPECT_FALSE(PageOverflow(document, column, body, 1));
}
