#include "LayoutTest.h"

#include "framework/core/ScopeGuard.h"
#include "layout/LayoutState.h"
#include "layout/edit/CellEdit.h"
#include "layout/flow/KeyInput.h"
#include "model/CurrentDocument.h"
#include "support/PageSpread.h"

#include <random>

namespace
{
using PaginationTest = CLayoutTest;

int PageOf(const CLine& line)
{
    return line.GetPage()->GetNumber();
}

// The layout that the document's text gets when it is laid in one go.
std::vector<std::string> LayOutAfresh(const CLayoutDoc& source, int columns, const CParaFormat& format)
{
    const CScopedValue current(g_pCurrentDoc, g_pCurrentDoc);
    CLayoutDoc copy;
    copy.SetColumns(columns);
    copy.SetText(L"", format);
    copy.GetCharFormats() = source.GetCharFormats();
    CCharCellArray& cells = copy.Line(0).GetCells();
    cells.RemoveAll();
    for (const CLine* line : source.GetLines())
        cells.Append(line->GetCells());
    copy.LayOut();
    return copy.DescribeLayout();
}

void ExpectSameLayout(const std::vector<std::string>& actual, const std::vector<std::string>& expected)
{
    const auto [ours, theirs] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (ours != actual.end() && theirs != expected.end())
    {
        ASSERT_EQ(*ours, *theirs) << "line " << ours - actual.begin();
    }
}

// Makes one random edit and lays it out as the editing commands do, from the line before it.
void EditAtRandom(CLayoutDoc& doc, std::mt19937& random)
{
    static const std::wstring kInsertions[] = {L"가",
                                               L" ",
                                               L"word ",
                                               L"longerword",
                                               L"(가)",
                                               L".",
                                               L"\t",
                                               L"\n",
                                               L"\v",
                                               Syllables(70),
                                               Repeat(L"\n", 9),
                                               L"   ",
                                               std::wstring(1, kPageBreakSign),
                                               std::wstring(1, kColumnBreakSign)};
    const int length = static_cast<int>(doc.GetBodyText().size());
    const int start = static_cast<int>(random() % length);
    const CTextPos first = doc.PositionOf(start);
    CLine* last = first.line;
    if (random() % 2 == 0)
    {
        CCharCellArray cells = doc.MakeCells(kInsertions[random() % std::size(kInsertions)]);
        if (CCharFormat large; random() % 8 == 0)
        {
            large.SetSize(480);
            if (cells[0].formatIndex == 0)
                cells[0].formatIndex = doc.GetCharFormats().FindOrAdd(large);
        }
        InsertCellsIntoLine(doc, *first.line, first.offset, cells, false);
    }
    else
    {
        const int count = 1 + static_cast<int>(random() % (random() % 6 == 0 ? 150 : 3));
        const CTextPos end = doc.PositionOf(std::min(start + count, length - 1));
        last = end.line;
        DeleteRange(doc, *first.line, *last, first.offset, end.offset);
    }
    CLine* previous = PrevNonEmptyLine(*first.line);
    RelayoutEditedLines(doc, previous && !previous->EndsParagraph() ? previous : first.line, last);
}

// The least time, in ticks of the performance counter, of three runs.
LONGLONG TimeLayout(CLayoutDoc& doc, const std::wstring& text)
{
    LONGLONG best = std::numeric_limits<LONGLONG>::max();
    for (int run = 0; run < 3; ++run)
    {
        doc.SetText(text);
        LARGE_INTEGER start, end;
        ::QueryPerformanceCounter(&start);
        doc.LayOut();
        ::QueryPerformanceCounter(&end);
        best = std::min(best, end.QuadPart - start.QuadPart);
    }
    return best;
}
} // namespace

TEST_F(PaginationTest, OneSyllableAddsAPageAndTakesItAway)
{
    doc.LayOutText(Syllables(2058));
    ASSERT_EQ(doc.GetPageCount(), 1);
    EXPECT_EQ(doc.GetLines().size(), kLinesPerPage);
    doc.GetCaret().MoveTo(doc.PositionOf(2057));

    InsertCell(doc, doc.Line(0), 0, {0, L'나'}, false);
    RelayoutEditedLines(doc, &doc.Line(0), &doc.Line(0));
    ASSERT_EQ(doc.GetPageCount(), 2);
    EXPECT_EQ(hints.pageCountChanges, 1);
    EXPECT_EQ(doc.GetBodyText(), L"나" + Syllables(2058) + L"\n");
    EXPECT_EQ(doc.GetCaret().GetPosition(), CTextPos(doc.Page(2).GetFirstLine(), 0));
    EXPECT_EQ(doc.GetCaret().GetFrame(), doc.Page(2).GetBodyFrames().GetHead());
    EXPECT_EQ(GetLineNumber(*doc.Page(2).GetFirstLine()), 50);

    DeleteCellsWithUndo(doc, doc.Line(0), 0, 1, DeleteDirection::Forward, false);
    RelayoutEditedLines(doc, &doc.Line(0), &doc.Line(0));
    EXPECT_EQ(doc.GetPageCount(), 1);
    EXPECT_EQ(hints.pageCountChanges, 2);
    EXPECT_EQ(doc.GetBodyText(), Syllables(2058) + L"\n");
    EXPECT_EQ(doc.GetCaret().GetPosition(), doc.PositionOf(2057));
    EXPECT_EQ(doc.GetCaret().GetFrame(), doc.Page(1).GetBodyFrames().GetHead());
}

TEST_F(PaginationTest, BreaksStartTheNextColumnOrPageButNotInWebLayout)
{
    const std::wstring text =
        std::wstring(L"가") + kColumnBreakSign + L"가" + kColumnBreakSign + L"가" + kPageBreakSign;
    doc.SetColumns(2);
    doc.LayOutText(text);
    ASSERT_EQ(doc.GetPageCount(), 3);
    EXPECT_EQ(doc.Line(1).GetFrame(), doc.Page(1).GetBodyFrames().GetTail());
    EXPECT_EQ(doc.Line(2).GetFrame(), doc.Page(2).GetBodyFrames().GetHead());
    EXPECT_EQ(doc.Line(3).GetFrame(), doc.Page(3).GetBodyFrames().GetHead());

    doc.SetFlag(DF_WEB_LAYOUT);
    doc.LayOutText(text);
    EXPECT_EQ(doc.GetPageCount(), 1);
}

TEST_F(PaginationTest, KeepRulesMoveLinesToTheNextPage)
{
    using enum PaginationFlag;
    const struct
    {
        const char* name;
        int linesBefore;
        std::wstring paragraph;
        Flags<PaginationFlag> rules;
        int linesOnFirstPage;
    } cases[] = {
        {"no rule", 48, Syllables(100), {}, 49},
        {"a heading follows its text", 48, L"가", KeepWithNext, 48},
        {"but not past its own page break", 48, std::wstring(L"가") + kPageBreakSign, KeepWithNext, 49},
        {"a paragraph stays together", 46, Syllables(200), KeepTogether, 46},
        {"unless it begins the page", 0, Syllables(2200), KeepTogether, 49},
        {"no orphan", 48, Syllables(200), WidowControl, 48},
        {"no widow", 46, Syllables(130), WidowControl, 48},
        {"no orphan left by a widow", 47, Syllables(100), WidowControl, 47},
    };
    for (const auto& test : cases)
    {
        doc.SetText(Repeat(L"가\n", test.linesBefore) + test.paragraph + L"\n가");
        doc.SetFormat(doc.Line(test.linesBefore), {.pagination = test.rules});
        doc.LayOut();
        EXPECT_EQ(GetLineNumber(*doc.Page(1).GetLastLine()), test.linesOnFirstPage) << test.name;
        EXPECT_EQ(doc.Page(2).GetFirstLine()->GetY(), 200) << test.name;
    }
}

// A paragraph that holds only a page break, pushed onto the next page by an edit above it, comes back when the edit
// is undone, so that no page is left with nothing but the break.
TEST_F(PaginationTest, APageBreakPushedOntoTheNextPageComesBackWhenThereIsRoom)
{
    const struct
    {
        const char* name;
        bool word;
        int linesBefore;
    } cases[] = {
        {"the break takes a line", false, 48},
        {"the break hangs below the text, as a word processor lays it", true, 49},
    };
    for (const auto& test : cases)
    {
        doc.SetFlag(DF_FROM_WORD, test.word);
        doc.LayOutText(Repeat(L"가\n", test.linesBefore) + kPageBreakSign + L"나");
        const int breakLine = test.linesBefore;
        ASSERT_EQ(doc.GetPageCount(), 2) << test.name;
        ASSERT_EQ(PageOf(doc.Line(breakLine)), 1) << test.name;

        InsertCell(doc, doc.Line(0), 0, {0, L'\n'}, false);
        RelayoutEditedLines(doc, &doc.Line(0), &doc.Line(0));
        EXPECT_EQ(PageOf(doc.Line(breakLine + 1)), 2) << test.name;
        EXPECT_EQ(doc.GetPageCount(), 3) << test.name;

        DeleteCellsWithUndo(doc, doc.Line(0), 0, 1, DeleteDirection::Forward, false);
        RelayoutEditedLines(doc, &doc.Line(0), &doc.Line(0));
        EXPECT_EQ(PageOf(doc.Line(breakLine)), 1) << test.name;
        EXPECT_EQ(PageOf(doc.Line(breakLine + 1)), 2) << test.name;
        EXPECT_EQ(doc.GetPageCount(), 2) << test.name;
    }
}

TEST_F(PaginationTest, ALineHigherThanThePageGetsAPageOfItsOwn)
{
    doc.SetText(L"가\n\n가");
    doc.AddInlineObject({1000, 20000}, {&doc.Line(1), 0});
    doc.LayOut();
    EXPECT_EQ(PageOf(doc.Line(1)), 2);
    EXPECT_EQ(PageOf(doc.Line(2)), 3);
    EXPECT_EQ(doc.GetPageCount(), 3);
}

TEST_F(PaginationTest, AnIncrementalRelayoutGivesWhatAFullOneGives)
{
    const CParaFormat formats[] = {{},
                                   {.flags = ParaFlag::KeepKoreanWords, .firstIndent = 200, .spaceBefore = 70},
                                   {.pagination = PaginationFlag::WidowControl}};
    doc.SetColumns(2);
    std::mt19937 random(4);
    for (const CParaFormat& format : formats)
    {
        doc.LayOutText(Repeat(Repeat(L"가나다 라마, some words (바사). ", 9) + L"\n", 30), format);
        ASSERT_GE(doc.GetPageCount(), 3);
        for (int step = 0; step < 100; ++step)
        {
            EditAtRandom(doc, random);
            ASSERT_NO_FATAL_FAILURE(ExpectSameLayout(doc.DescribeLayout(), LayOutAfresh(doc, 2, format))) << step;
        }
    }
}

// A reader lays its text out once, on as many pages as it estimated. Whether they were too many, with runs of pages
// that the text leaves empty as it moves up, or too few, the pages are those of the same text laid in one go.
TEST_F(PaginationTest, AFullLayoutGivesTheSamePagesWhateverPagesItStartsOn)
{
    const CParaFormat formats[] = {{},
                                   {.spaceBefore = 300, .spaceAfter = 200},
                                   {.pagination = PaginationFlag::WidowControl | PaginationFlag::KeepTogether}};
    for (const int columns : {1, 2})
    {
        doc.SetColumns(columns);
        for (const CParaFormat& format : formats)
        {
            doc.LayOutText(Repeat(Repeat(L"가나다 라마, some words (바사). ", 7) + L"\n" + Syllables(50) + L"\n", 40) +
                               kPageBreakSign + Repeat(L"가나 words\n", 60),
                           format);
            const std::vector<std::string> expected = doc.DescribeLayout();
            const int pages = doc.GetPageCount();
            ASSERT_GE(pages, 4);
            for (const int estimate : {pages * 3, pages * 2, pages + 1, pages / 2, 1})
            {
                SpreadBodyLines(doc, estimate);
                doc.LayOut();
                ASSERT_NO_FATAL_FAILURE(ExpectSameLayout(doc.DescribeLayout(), expected))
                    << columns << " columns, from " << estimate << " pages";
            }
        }
    }
}

TEST_F(PaginationTest, WaitingKeysPutTheRestOffUntilItIsResumed)
{
    doc.LayOutText(Syllables(6000));
    doc.GetCaret().MoveTo(doc.PositionOf(1));
    InsertCellsIntoLine(doc, doc.Line(0), 0, doc.MakeCells(Syllables(5)), false);
    {
        const CScopedValue keys(g_keyInputOverride, true);
        EXPECT_EQ(ReflowLines(doc, doc.Line(0)), ReflowCode::Deferred);
    }
    EXPECT_EQ(doc.GetPendingPage(), 1);
    EXPECT_TRUE(doc.Line(1).NeedsLayout());

    doc.GetEngine().RelayoutPendingPages(0);
    EXPECT_EQ(doc.GetPendingPage(), 0);
    ExpectSameLayout(doc.DescribeLayout(), LayOutAfresh(doc, 1, {}));
}

TEST_F(PaginationTest, AnEditThatMovesNoBreakTouchesNoOtherLine)
{
    doc.LayOutText(L"가\v" + Syllables(5000));
    for (CLine* line : doc.GetLines())
        line->ClearFlag(LineFlag::Touched);

    InsertCell(doc, doc.Line(0), 0, {0, L'나'}, false);
    doc.Line(60).GetCells()[0].code = L'나';
    for (const int edited : {0, 60})
        RelayoutEditedLines(doc, &doc.Line(edited), &doc.Line(edited));

    const std::vector<CLine*> lines = doc.GetLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](CLine* line) { return line->HasFlag(LineFlag::Touched); }),
              2);
    EXPECT_TRUE(hints.Repaints(1, {kBodyLeft + 100, kBodyTop + 100}));
    EXPECT_FALSE(hints.Repaints(1, {kBodyLeft + 100, kBodyTop + 1000}));
}

TEST_F(PaginationTest, TheRoomThatTextLeavesIsRepaintedUnlessRedrawIsSuspended)
{
    doc.LayOutText(L"\n\n가");
    const CPoint lastLine(kBodyLeft + 100, kBodyTop + 700);
    for (const bool suspended : {true, false})
    {
        const CScopedValue redraw(g_bRedrawSuspended, suspended);
        DeleteCellsWithUndo(doc, doc.Line(0), 0, 1, DeleteDirection::Forward, false);
        RelayoutEditedLines(doc, &doc.Line(0), &doc.Line(0));
        EXPECT_EQ(hints.Repaints(1, lastLine), !suspended);
    }
}

TEST_F(PaginationTest, DrawingAFrameFirstLaysWhatHasChanged)
{
    doc.LayOutText(L"가\n가\n가");
    InsertCellsIntoLine(doc, doc.Line(1), 0, doc.MakeCells(Syllables(50)), false);
    EXPECT_TRUE(EnsureFrameLaidOut(doc, *doc.Line(0).GetFrame()));
    ExpectSameLayout(doc.DescribeLayout(), LayOutAfresh(doc, 1, {}));
}

// Quadratic growth would give a hundred; the bound leaves room for a busy machine.
TEST_F(PaginationTest, TenTimesTheTextTakesAboutTenTimesAsLong)
{
    for (const bool web : {false, true})
    {
        doc.SetFlag(DF_WEB_LAYOUT, web);
        for (const std::wstring& unit : {std::wstring(L"가나다 words\n"), std::wstring(L"가나다 words ")})
        {
            const LONGLONG brief = TimeLayout(doc, Repeat(unit, 2000));
            const LONGLONG full = TimeLayout(doc, Repeat(unit, 20000));
            RecordProperty(std::string(web ? "web" : "page") + (unit.back() == L'\n' ? "Paragraphs" : "OneParagraph"),
                           std::to_string(brief) + " " + std::to_string(full));
            EXPECT_LT(full, 30 * brief) << (web ? "web" : "page");
        }
    }
}

// When the text ends with a page break, no later page holds any of it.
TEST_F(PaginationTest, AFinalPageBreakDropsTheLaterPagesWhileEarlierLinesWaitToBeLaid)
{
    doc.LayOutText(L"가\n나" + std::wstring(1, kPageBreakSign));
    const std::unique_ptr<CLine> closing = doc.Line(2).Unlink();
    InsertPageAfter(doc, doc.GetPageCount());
    ASSERT_EQ(doc.GetPageCount(), 3);
    doc.Line(0).MarkForLayout();
    ReflowLines(doc, doc.Line(1));
    EXPECT_EQ(doc.GetPageCount(), 1);
}
