// What the end of a column does to tables and footnotes.

#include "LayoutTest.h"

#include "framework/core/Numeric.h"
#include "layout/edit/CellEdit.h"
#include "layout/flow/LineTraits.h"
#include "layout/notes/FootnoteLayout.h"
#include "layout/notes/NoteMark.h"
#include "model/page/NoteSettings.h"
#include "tables/Table.h"
#include "tables/TableFrames.h"

namespace
{
constexpr int kLinePitch = 300;
constexpr int kRowHeight = 1000;
constexpr int kBodyBottom = 15988;

class FrameEndTest : public CLayoutTest
{
protected:
    CTable& AddTable(int rows, CTextPos anchor)
    {
        auto frame = CreateTableFrame(doc, &doc.Page(1), nullptr, 1, {0, 0, 4000, rows * kRowHeight}, {rows, 2});
        frame->SetPlacement(FramePlacement::Inline);
        frame->SetMargins({});
        for (CTableCell& cell : frame->GetTable()->Cells())
        {
            cell.SetSetHeight(kRowHeight);
            RelayoutFrame(doc, cell.GetFrame());
        }
        CCharCell cell = doc.MakeCell(0, CellKind::Anchor);
        CFrame& added = cell.SetObject(doc, std::move(frame));
        anchor.line->GetCells().InsertAt(anchor.offset, cell);
        return *added.GetTable();
    }

    // The page and the number of rows of each part of the table.
    std::vector<std::pair<int, int>> GetParts()
    {
        std::vector<std::pair<int, int>> parts;
        for (const CLine* line : doc.GetLines())
        {
            if (const CFrame* part = GetInlineTable(doc, line->GetFirstCell()))
            {
                EXPECT_EQ(part->GetPage(), line->GetPage());
                EXPECT_LE(part->GetRect().bottom, kBodyBottom);
                parts.emplace_back(line->GetPage()->GetNumber(), part->GetTable()->GetRowCount());
            }
        }
        return parts;
    }

    // Before the text is laid: puts the next footnote's reference at the start of a paragraph.
    void AddFootnote(int paragraph, int syllables = 3)
    {
        const int number = ++doc.GetNoteSettings().GetFootnotes().noteCount;
        doc.Line(paragraph).GetCells().InsertAt(0, doc.MakeCell(number, CellKind::NoteMark, CellFlag::FootnoteRef));
        CLine* text = InsertNoteText(EnsureNoteArea(*doc.Line(0).GetFrame()), number);
        text->GetCells().InsertAt(1, doc.MakeCells(Syllables(syllables)));
    }

    // The note number of each line in the note area of a page; the body text must end above it.
    std::vector<int> GetNoteLines(int pageNumber)
    {
        std::vector<int> numbers;
        const CPage& page = doc.Page(pageNumber);
        const CFrame* area = page.GetNoteFrame();
        if (!area)
            return numbers;
        for (const CLine& line : *area->GetLines())
        {
            EXPECT_TRUE(line.HasValidPositions() && line.IsPlaced());
            numbers.push_back(line.GetNoteNumber());
        }
        EXPECT_EQ(area->GetRect().bottom, kBodyBottom);
        EXPECT_LE(area->GetLastLine()->GetY(), area->GetHeight());
        if (page.GetLastLine())
        {
            EXPECT_LE(kBodyTop + page.GetLastLine()->GetY(), area->GetRect().top);
        }
        return numbers;
    }

    void InsertParagraphs(int count)
    {
        InsertCellsIntoLine(doc, doc.Line(0), 0, doc.MakeCells(Repeat(L"\n", count)), false);
        RelayoutEditedLines(doc, &doc.Line(0), &doc.Line(0));
    }

    void DeleteParagraphs(int count)
    {
        DeleteRange(doc, doc.Line(0), doc.Line(count), 0, 0);
        RelayoutEditedLines(doc, &doc.Line(0), &doc.Line(1));
    }
};

using Parts = std::vector<std::pair<int, int>>;
using Notes = std::vector<int>;
} // namespace

TEST_F(FrameEndTest, ATableStandsAloneInItsLine)
{
    doc.SetText(L"가가");
    AddTable(2, {&doc.Line(0), 1});
    doc.LayOut();
    EXPECT_EQ(doc.GetCellCounts(), (std::vector{1, 1, 2}));
    EXPECT_EQ(doc.Line(2).GetY(), 300 + 2 * kRowHeight + 200);
}

TEST_F(FrameEndTest, RowsGoToTheNextPageAndComeBack)
{
    doc.SetText(L"\n가");
    AddTable(6, {&doc.Line(0), 0});
    doc.LayOut();

    InsertParagraphs(36);
    EXPECT_EQ(GetParts(), (Parts{{1, 4}, {2, 2}}));
    InsertParagraphs(3);
    EXPECT_EQ(GetParts(), (Parts{{1, 3}, {2, 3}}));
    DeleteParagraphs(6);
    EXPECT_EQ(GetParts(), (Parts{{1, 4}, {2, 2}}));
    DeleteParagraphs(33);
    EXPECT_EQ(GetParts(), (Parts{{1, 6}}));
    EXPECT_EQ(doc.GetPageCount(), 1);
    EXPECT_EQ(doc.GetFloatingFrames().GetCount(), 1);
    EXPECT_EQ(doc.GetCellCounts(), (std::vector{2, 2}));
}

TEST_F(FrameEndTest, ALongTableRunsOverPagesAndAnUnbreakableOneMovesWhole)
{
    doc.SetText(L"");
    AddTable(40, {&doc.Line(0), 0});
    doc.LayOut();
    EXPECT_EQ(GetParts(), (Parts{{1, 14}, {2, 14}, {3, 12}}));

    doc.SetText(Repeat(L"\n", 36));
    doc.GetFloatingFrames().DeleteAll();
    AddTable(6, {&doc.Line(36), 0}).SetNeverBroken(true);
    doc.LayOut();
    EXPECT_EQ(GetParts(), (Parts{{2, 6}}));
}

TEST_F(FrameEndTest, AFootnoteFollowsItsReferenceFromPageToPage)
{
    doc.SetText(Repeat(L"\n", 40));
    AddFootnote(38);
    AddFootnote(40);
    doc.LayOut();
    EXPECT_EQ(GetNoteLines(1), (Notes{1, 2}));
    EXPECT_EQ(doc.GetPageCount(), 1);

    InsertParagraphs(8);
    EXPECT_EQ(GetNoteLines(1), Notes{1});
    EXPECT_EQ(GetNoteLines(2), Notes{2});
    InsertParagraphs(8);
    EXPECT_EQ(GetNoteLines(1), Notes{});
    EXPECT_EQ(GetNoteLines(2), (Notes{1, 2}));
    EXPECT_EQ(GetLineNumber(*doc.Page(1).GetLastLine()), kLinesPerPage);

    DeleteParagraphs(16);
    EXPECT_EQ(GetNoteLines(1), (Notes{1, 2}));
    EXPECT_EQ(doc.GetPageCount(), 1);
}

TEST_F(FrameEndTest, ALongFootnoteContinuesOnTheNextPage)
{
    doc.SetText(Repeat(L"\n", 60));
    AddFootnote(44, 500);
    AddFootnote(55);
    doc.LayOut();
    const Notes first = GetNoteLines(1);
    const Notes second = GetNoteLines(2);
    ASSERT_FALSE(first.empty());
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(first.back(), 1);
    EXPECT_EQ(second.front(), 1);
    EXPECT_EQ(second.back(), 2);

    DeleteParagraphs(30);
    EXPECT_EQ(doc.GetPageCount(), 1);
    EXPECT_EQ(GetNoteLines(1).size(), first.size() + second.size());
}

TEST_F(FrameEndTest, EachPageGetsTheNotesOfItsOwnReferences)
{
    doc.SetText(Repeat(L"\n", 200));
    for (int paragraph = 0; paragraph < 200; paragraph += 7)
        AddFootnote(paragraph);
    doc.LayOut();
    for (const int shift : {0, 5, 30, -20})
    {
        if (shift != 0)
            shift > 0 ? InsertParagraphs(shift) : DeleteParagraphs(-shift);
        std::map<int, Notes> referenced;
        for (const CLine* line : doc.GetLines())
        {
            if (!line->HasFlag(LineFlag::HasFootnoteRefs))
                continue;
            // Below the line that fills a page there is no room for its note.
            const int page = line->GetPage()->GetNumber();
            const bool fillsPage = line->GetY() / kLinePitch + 1 + CountOf(referenced[page]) >= kLinesPerPage;
            referenced[fillsPage ? page + 1 : page].push_back(line->GetFirstCell()->code);
        }
        for (int page = 1; page <= doc.GetPageCount(); ++page)
            EXPECT_EQ(GetNoteLines(page), referenced[page]) << "page " << page << " after " << shift;
    }
}

TEST_F(FrameEndTest, DeletedReferencesTakeTheirTextsAndTheRestCloseUp)
{
    doc.SetText(Repeat(L"\n", 5));
    for (int paragraph = 0; paragraph < 5; ++paragraph)
        AddFootnote(paragraph);
    doc.LayOut();
    ASSERT_EQ(GetNoteLines(1), (Notes{1, 2, 3, 4, 5}));

    DeleteRange(doc, doc.Line(1), doc.Line(3), 0, 0);
    RelayoutEditedLines(doc, &doc.Line(0), &doc.Line(1));
    Notes references;
    for (const CLine* line : doc.GetLines())
    {
        if (line->HasFlag(LineFlag::HasFootnoteRefs))
            references.push_back(line->GetFirstCell()->code);
    }
    EXPECT_EQ(references, (Notes{1, 2, 3}));
    EXPECT_EQ(GetNoteLines(1), (Notes{1, 2, 3}));
    EXPECT_EQ(doc.GetNoteSettings().GetFootnotes().noteCount, 3);
}

TEST_F(FrameEndTest, NotesNumberedByPageCountTheReferencesOfTheirPage)
{
    doc.SetText(Repeat(L"\n", 60));
    for (const int paragraph : {10, 52, 55})
        AddFootnote(paragraph);
    doc.GetNoteSettings().GetFootnotes().position = NotePosition::RestartEachPage;
    doc.LayOut();
    ASSERT_EQ(GetNoteLines(2), (Notes{2, 3}));
    EXPECT_EQ(FormatNoteMark(doc, 1, CellFlag::FootnoteRef), L"1)");
    EXPECT_EQ(FormatNoteMark(doc, 2, CellFlag::FootnoteRef), L"1)");
    EXPECT_EQ(FormatNoteMark(doc, 3, CellFlag::FootnoteNumber), L"2)");
}
