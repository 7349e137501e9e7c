#include "EngineFixture.h"
#include "control/view/TavoView.h"
#include "framework/core/Module.h"
#include "layout/notes/Notes.h"
#include "model/format/ParaFormat.h"
#include "model/format/StyleSheet.h"
#include "model/frame/FrameList.h"
#include "model/page/NoteSettings.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/ModelIds.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableFrames.h"
#include "ui/tracker/ObjectTracker.h"

using NoteTest = CHostedEngineTest;

namespace
{
// The code of each note reference in the body, in text order.
std::vector<int> ReferenceNumbers(CTavoWordDoc& doc, CellFlag kind)
{
    std::vector<int> numbers;
    for (CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        for (const CCharCell& cell : line->GetCells())
        {
            if (cell.Is(CellKind::NoteMark, kind))
                numbers.push_back(cell.code);
        }
    }
    return numbers;
}
} // namespace

TEST_F(NoteTest, AFootnoteBeforeTheFirstTakesNumberOneAndEscapeLeadsBack)
{
    Put(L"abcd");
    Place(0, 3);
    ASSERT_NE(engine.InsertFootnote(), 0);
    EXPECT_TRUE(engine.IsCaretInNoteText());
    EXPECT_EQ(caret.GetLine()->GetNoteNumber(), 1);
    editor.Type(L"second");

    Place(0, 1);
    ASSERT_NE(engine.InsertFootnote(), 0);
    editor.Type(L"first");
    EXPECT_EQ(ReferenceNumbers(doc, CellFlag::FootnoteRef), (std::vector{1, 2}));
    EXPECT_TRUE(doc.IsModified());

    // Each text follows its reference.
    const std::optional<CTextPos> second = engine.FindNote(NoteTarget::FootnoteText, 2);
    ASSERT_TRUE(second);
    CString text;
    for (int index = 1; index < second->line->GetCellCount() - 1; ++index)
        text += second->line->GetCells()[index].code;
    EXPECT_EQ(text, L"second");

    ASSERT_TRUE(engine.GoToNoteFromCaret());
    EXPECT_EQ(caret.GetPosition(), At(0, 1));
    EXPECT_EQ(engine.FootnoteNumberOnPage(2), 2);
    Place(0, 2);
    ASSERT_TRUE(engine.GoToNoteFromCaret());
    EXPECT_EQ(caret.GetLine()->GetNoteNumber(), 1);
}

TEST_F(NoteTest, NotesOutsideTheBodyAreRefusedAndAFootnoteBecomesAnEndnote)
{
    Put(L"ab");
    Place(0, 1);
    caret.Deactivate();
    EXPECT_FALSE(engine.CanInsertNote(false));
    EXPECT_EQ(engine.InsertEndnote(), 0);

    Place(0, 1);
    ASSERT_NE(engine.InsertEndnote(), 0);
    EXPECT_EQ(ReferenceNumbers(doc, CellFlag::EndnoteRef), (std::vector{1}));
    EXPECT_EQ(engine.InsertFootnote(), 0); // not inside note text

    Place(0, 2);
    ASSERT_NE(engine.InsertFootnote(), 0);
    editor.Type(L"x");
    ASSERT_TRUE(engine.ConvertNotes());
    EXPECT_EQ(ReferenceNumbers(doc, CellFlag::FootnoteRef), std::vector<int>());
    EXPECT_EQ(ReferenceNumbers(doc, CellFlag::EndnoteRef), (std::vector{1, 2}));
    ASSERT_TRUE(engine.FindNote(NoteTarget::EndnoteText, 2));

    ASSERT_TRUE(Undo());
    EXPECT_EQ(ReferenceNumbers(doc, CellFlag::FootnoteRef), (std::vector{1}));
    EXPECT_EQ(ReferenceNumbers(doc, CellFlag::EndnoteRef), (std::vector{1}));
}

TEST_F(NoteTest, NotesInATableCellHaveTheirTextsWhereTheBodyKeepsThem)
{
    Put(L"ab");
    InsertTableFromGrid(doc, {1, 2});
    const CTable& table = *doc.GetFloatingFrames().GetHead()->GetTable();
    CFrame& cell = table.GetFirstCell()->GetFrame();
    caret.SetToFrame(&cell);
    editor.Type(L"x");

    ASSERT_TRUE(engine.CanInsertNote(false));
    ASSERT_NE(engine.InsertFootnote(), 0);
    editor.Type(L"note");
    const CFrame* area = caret.GetFrame();
    ASSERT_TRUE(area && area->IsNoteArea());
    EXPECT_EQ(area->GetPage(), doc.GetFirstLine()->GetPage());

    EXPECT_EQ(engine.FootnoteNumberOnPage(1), 1);
    editor.Press(VK_ESCAPE);
    EXPECT_EQ(caret.GetFrame(), &cell);
    EXPECT_TRUE(caret.GetPosition().GetCell()->Is(CellKind::NoteMark, CellFlag::FootnoteRef));

    // An endnote's text goes to the end of the body, and its reference stays in the cell.
    ASSERT_NE(engine.InsertEndnote(), 0);
    EXPECT_TRUE(caret.GetFrame()->IsBody());
    const std::optional<CTextPos> reference = engine.FindNote(NoteTarget::EndnoteRef, 1);
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->line->GetFrame(), &cell);
}

TEST_F(NoteTest, ASelectionNeverRunsFromTheBodyIntoNoteTextOrBack)
{
    Put(L"ab");
    Place(0, 1);
    ASSERT_NE(engine.InsertEndnote(), 0);
    editor.Type(L"note");
    CLine* noteLine = caret.GetLine();

    Place(0, 0);
    editor.Press(VK_END, Modifier::Ctrl | Modifier::Shift);
    EXPECT_EQ(caret.GetSelectedText(), L"ab");

    Select(CTextPos(noteLine, 3), CTextPos(noteLine, 3));
    editor.Press(VK_HOME, Modifier::Ctrl | Modifier::Shift);
    EXPECT_EQ(caret.GetSelectionStart(), CTextPos(noteLine, 0));
    EXPECT_EQ(caret.GetPosition(), CTextPos(noteLine, 3));
}

TEST_F(NoteTest, KeysNeverDeleteANoteTextsMarkNorJoinItWithOtherText)
{
    Put(L"ab");
    Place(0, 1);
    ASSERT_NE(engine.InsertFootnote(), 0);
    editor.Type(L"n");
    CLine* note = caret.GetLine();
    const int cells = note->GetCellCount();

    editor.Press(VK_END);
    editor.Press(VK_DELETE);
    editor.Press(VK_HOME);
    editor.Press(VK_RIGHT);
    editor.Press(VK_BACK);
    editor.Press(VK_BACK);
    EXPECT_EQ(note->GetCellCount(), cells);
    EXPECT_TRUE(note->GetFirstCell()->Is(CellKind::NoteMark, CellFlag::FootnoteNumber));
    EXPECT_EQ(Text(), L"a#b\n");
}

TEST_F(NoteTest, EndnotesTakeTheirStyleAndTheFirstHasRoomForTheSeparator)
{
    const StyleIndexes style = EnsureStyleByName(doc, LoadText(IDS_STYLE_ENDNOTE));
    const int plainSpace = doc.GetParaFormats().GetAt(style.paraFormatIndex).spaceBefore;
    const auto spaceOf = [&](int number) {
        const CLine& line = *engine.FindNote(NoteTarget::EndnoteText, number)->line;
        EXPECT_EQ(line.GetStyleId(), style.styleId);
        return doc.GetParaFormats().GetAt(line.GetParaFormatIndex()).spaceBefore;
    };

    Put(L"ab");
    Place(0, 2);
    ASSERT_NE(engine.InsertEndnote(), 0);
    EXPECT_GT(spaceOf(1), plainSpace);

    Place(0, 1);
    ASSERT_NE(engine.InsertEndnote(), 0);
    EXPECT_GT(spaceOf(1), plainSpace);
    EXPECT_EQ(spaceOf(2), plainSpace);
}

TEST_F(NoteTest, AFootnoteInATextBoxHasItsTextInTheNoteAreaOfTheBodyBelow)
{
    Put(L"ab");
    CObjectTracker tracker;
    tracker.page = doc.GetBodyPages().GetPage(1);
    tracker.points = {{1500, 6000}, {4500, 7500}};
    editor.GetView().SelectDrawTool(ToolMode::TextBox);
    engine.SetToolMode(ToolMode::TextBox);
    CFrame* box = engine.CreateObjectForTool(tracker);
    ASSERT_TRUE(box && box->IsTextBox());
    caret.SetToFrame(box);
    editor.Type(L"x");

    ASSERT_NE(engine.InsertFootnote(), 0);
    EXPECT_TRUE(caret.GetFrame()->IsNoteArea());
    EXPECT_EQ(caret.GetFrame()->GetPage(), tracker.page);
    editor.Press(VK_ESCAPE);
    EXPECT_EQ(caret.GetFrame(), box);
}

TEST_F(NoteTest, AFootnoteOnALaterPageIsFoundThroughTheNoteAreasOfThePagesBefore)
{
    while (doc.GetBodyPages().GetCount() < 2)
        PutParagraphs(20);
    CPage& second = *doc.GetBodyPages().GetPage(2);
    Select(CTextPos(second.GetFirstLine(), 1), CTextPos(second.GetFirstLine(), 1));
    ASSERT_NE(engine.InsertFootnote(), 0);
    editor.Type(L"late");

    const std::optional<CTextPos> text = engine.FindNote(NoteTarget::FootnoteText, 1);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->line->GetPage(), &second);
    EXPECT_TRUE(engine.FindNote(NoteTarget::FootnoteRef, 1));
}

// A reference on the last line of a page, whose text has no room left there, has it in the next page's note area.
// Text added above takes the reference on to that page too, and the page it left keeps no empty note area; taking
// the text away again brings the reference back.
TEST_F(NoteTest, ANoteTextFollowsItsReferenceToTheNextPageAndBack)
{
    while (doc.GetBodyPages().GetCount() < 2)
        PutParagraphs(5);
    CPage& first = *doc.GetBodyPages().GetPage(1);
    CLine* last = first.GetLastLine();
    Select(CTextPos(last, 1), CTextPos(last, 1));
    ASSERT_NE(engine.InsertFootnote(), 0);
    editor.Type(L"note");
    editor.Press(VK_ESCAPE);
    const auto notePage = [&] {
        const std::optional<CTextPos> text = engine.FindNote(NoteTarget::FootnoteText, 1);
        const std::optional<CTextPos> ref = engine.FindNote(NoteTarget::FootnoteRef, 1);
        return std::pair(ref ? ref->line->GetPage()->GetNumber() : 0, text ? text->line->GetPage()->GetNumber() : 0);
    };
    const std::pair<int, int> before = notePage();
    ASSERT_EQ(before.first, 1);

    Place(0, 0);
    for (int count = 0; count < 6; ++count)
        editor.Press(VK_RETURN);
    const std::pair<int, int> moved = notePage();
    EXPECT_EQ(moved.first, moved.second);
    EXPECT_EQ(moved.first, before.first + 1);
    int areas = 0;
    for (const CFrame& frame : doc.GetBodyPages().GetPage(before.first)->GetPageFrames())
        areas += frame.IsNoteArea();
    EXPECT_EQ(areas, 0);

    for (int count = 0; count < 6; ++count)
        editor.Press(VK_BACK);
    EXPECT_EQ(notePage(), before);
}

TEST_F(NoteTest, CutAndPastedFootnotesTakeTheirTextsAlongAndAllAreNumberedAgain)
{
    Put(L"abcdefgh");
    for (const auto& [offset, text] : {std::pair{5, L"three"}, {3, L"two"}, {1, L"one"}})
    {
        Place(0, offset);
        ASSERT_NE(engine.InsertFootnote(), 0);
        editor.Type(text);
    }
    const auto noteText = [&](int number) {
        const std::optional<CTextPos> found = engine.FindNote(NoteTarget::FootnoteText, number);
        CString text;
        if (found)
            for (int index = 1; index < found->line->GetCellCount() - 1; ++index)
                text += found->line->GetCells()[index].code;
        return text;
    };
    ASSERT_EQ(ReferenceNumbers(doc, CellFlag::FootnoteRef), (std::vector{1, 2, 3}));
    // Cut "c", reference 2 and "d"; paste them at the end, and again after "a".
    Select(At(0, 3), At(0, 6));
    editor.Command(ID_EDIT_CUT);
    EXPECT_EQ(ReferenceNumbers(doc, CellFlag::FootnoteRef), (std::vector{1, 2}));
    EXPECT_EQ(noteText(1), L"one");
    EXPECT_EQ(noteText(2), L"three");
    Place(0, Line(0).GetCellCount() - 1);
    editor.Command(ID_EDIT_PASTE);
    EXPECT_EQ(ReferenceNumbers(doc, CellFlag::FootnoteRef), (std::vector{1, 2, 3}));
    EXPECT_EQ(noteText(1), L"one");
    EXPECT_EQ(noteText(2), L"three");
    EXPECT_EQ(noteText(3), L"two");
    Place(0, 1);
    editor.Command(ID_EDIT_PASTE);
    EXPECT_EQ(ReferenceNumbers(doc, CellFlag::FootnoteRef), (std::vector{1, 2, 3, 4}));
    EXPECT_EQ(noteText(1), L"two");
    EXPECT_EQ(noteText(2), L"one");
    EXPECT_EQ(noteText(3), L"three");
    EXPECT_EQ(noteText(4), L"two");
    EXPECT_EQ(GetFootnoteList(doc).noteCount, 4);
}
