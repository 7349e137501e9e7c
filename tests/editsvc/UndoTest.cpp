#include "BodyText.h"
#include "control/TavoXCtrl.h"
#include "document/TavoWordDoc.h"
#include "editsvc/undo/UndoManager.h"
#include "editsvc/undo/records/MarkRecords.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "engine/text/LineHelpers.h"
#include "framework/core/CodePage.h"
#include "model/field/Bookmark.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/ModelIds.h"
#include "support/HostedEditor.h"
#include "support/Input.h"
#include "tables/Table.h"
#include "tables/TableEditor.h"
#include "tables/TableFrames.h"

namespace
{

class UndoTest : public CEditorTest
{
protected:
    CString Text() const { return GetBodyCodes(editor.GetDocument()); }

    bool Menu(UINT id) { return editor.Call<bool>(L"ExecuteMenu", static_cast<int>(id)); }

    void PlaceCaret(int offset)
    {
        CLine* line = editor.GetDocument().GetFirstLine();
        editor.GetDocument().GetCaret().SelectRange({line, offset}, {line, offset});
    }
};

TEST_F(UndoTest, TypingIsOneStepAndTheHistoryHoldsFortyNineRecords)
{
    editor.Type(L"abc");
    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), L"\n");
    Menu(ID_EDIT_REDO);
    EXPECT_EQ(Text(), L"abc\n");

    // Each letter typed before the last is a record of its own.
    for (int number = 0; number < 50; ++number)
    {
        PlaceCaret(0);
        editor.Type(std::wstring(1, static_cast<wchar_t>(L'A' + number % 26)));
    }
    for (int step = 0; step < 49; ++step)
        Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), L"Aabc\n");
    EXPECT_FALSE(editor.IsCommandEnabled(ID_EDIT_UNDO));
}

TEST_F(UndoTest, AWiderLimitKeepsEveryRecordBackToTheStart)
{
    editor.GetDocument().GetUndoManager().SetLimit(100);
    for (int number = 0; number < 60; ++number)
    {
        PlaceCaret(0);
        editor.Type(L"x");
    }
    for (int step = 0; step < 60; ++step)
        Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), L"\n");
    EXPECT_FALSE(editor.IsCommandEnabled(ID_EDIT_UNDO));
}

TEST_F(UndoTest, TypingOnAfterAnUndoLeavesNothingToRedo)
{
    editor.Type(L"ab");
    PlaceCaret(0);
    editor.Type(L"x");
    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), L"ab\n");
    EXPECT_TRUE(editor.IsCommandEnabled(ID_EDIT_REDO));
    PlaceCaret(2);
    editor.Type(L"c");
    EXPECT_EQ(Text(), L"abc\n");
    EXPECT_FALSE(editor.IsCommandEnabled(ID_EDIT_REDO));
    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), L"\n");
}

// A record that no longer fits the document stops the undo of its group there: what was undone can be redone, and
// the history is kept until the record itself is undone.
TEST_F(UndoTest, AGroupWhoseEarlierRecordFailsIsUndoneUpToIt)
{
    CUndoManager& history = editor.GetDocument().GetUndoManager();
    editor.Type(L"ab");
    history.SetGroupMode(true);
    // Its markers are nowhere in the text.
    ASSERT_TRUE(history.AddUndo(UndoAction::InsertBookmark, std::make_unique<CUndoBookmark>()));
    editor.Type(L"c");
    history.SetGroupMode(false);

    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), L"ab\n");
    EXPECT_TRUE(editor.IsCommandEnabled(ID_EDIT_REDO));
    Menu(ID_EDIT_REDO);
    EXPECT_EQ(Text(), L"abc\n");

    // Alone on top, it fails the command, and the history is discarded.
    Menu(ID_EDIT_UNDO);
    Menu(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), L"ab\n");
    EXPECT_FALSE(editor.IsCommandEnabled(ID_EDIT_UNDO));
    EXPECT_FALSE(editor.IsCommandEnabled(ID_EDIT_REDO));
}

CTextPos PositionIn(CTavoWordDoc& doc, int paragraph, int offset)
{
    CLine* line = doc.GetFirstLine();
    for (int index = 0; index < paragraph; ++index)
        line = line->GetParagraphEnd()->GetNextInFlow();
    return {line, offset};
}

// Places the caret, or selects, between two places given as paragraph and offset.
void Select(CHostedEditor& host, int startParagraph, int startOffset, int endParagraph, int endOffset)
{
    CTavoWordDoc& doc = host.GetDocument();
    doc.GetCaret().SelectRange(PositionIn(doc, startParagraph, startOffset), PositionIn(doc, endParagraph, endOffset));
}

using EditStep = std::function<void(CHostedEditor&)>;

struct EditCase
{
    const char* name;
    EditStep prepare; // before the history starts
    EditStep edit;
};

// A page of three paragraphs with formats of their own, and a selection.
EditStep Paragraphs(int startParagraph, int startOffset, int endParagraph, int endOffset)
{
    return [=](CHostedEditor& host) {
        host.PutHtml(L"<p>ab<b>cd</b></p><p align=right>ef<i>gh</i></p><h2>ij</h2>");
        Select(host, startParagraph, startOffset, endParagraph, endOffset);
    };
}

// A table of 2 x 2 cells holding a, b, c and d, the caret in the last cell.
void TwoByTwoTable(CHostedEditor& host)
{
    CTableEditor& tables = host.GetDocument().GetTableEditor();
    NewTableSettings& settings = tables.GetNewTableSettings();
    settings.size = {2, 2};
    settings.widthMode = TableWidthMode::Paragraph;
    settings.tableId = tables.NewTableId();
    tables.OnInsertTable();
    host.Type(L"a\tb\tc\td");
}

EditStep Press(UINT key, int times = 1)
{
    return [key, times](CHostedEditor& host) {
        for (int count = 0; count < times; ++count)
            host.Press(key);
    };
}

EditStep Commands(std::initializer_list<UINT> ids)
{
    return [commands = std::vector<UINT>(ids)](CHostedEditor& host) {
        for (UINT id : commands)
            host.Command(id);
    };
}

EditStep Then(EditStep first, EditStep second)
{
    return [=](CHostedEditor& host) {
        first(host);
        second(host);
    };
}

// The numbers and the text of the footnotes on the pages.
CString NoteState(const CTavoWordDoc& doc)
{
    CString state;
    for (const auto& page : doc.GetActivePages())
    {
        const CFrame* area = page->GetNoteFrame();
        for (const CLine* line = area ? area->GetFirstLine() : nullptr; line; line = line->GetNext())
        {
            state.AppendFormat(L"(%d)", line->GetNoteNumber());
            for (const CCharCell& cell : line->GetCells())
                state += cell.code < L' ' ? L'.' : cell.code;
        }
    }
    return state;
}

// The rectangles of the tables that stand in the body text, and of their cells.
CString TableState(CTavoWordDoc& doc)
{
    CString state;
    for (const CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        for (AnchoredTable found = FindTableInLine(doc, *line); found.table;
             found = FindTableInLine(doc, *line, found.index + 1))
        {
            const CRect& frame = found.table->GetFrameRect();
            state.AppendFormat(L"[%d h%d f%d %d,%d,%d,%d]", found.table->GetId(), found.table->GetHeaderRowCount(),
                               found.table->HasFixedHeights(), frame.left, frame.top, frame.right, frame.bottom);
            for (const CTableCell& cell : found.table->Cells())
            {
                const CRect& rect = cell.GetRect();
                state.AppendFormat(L"(%d,%d,%d,%d)", rect.left, rect.top, rect.right, rect.bottom);
            }
        }
    }
    return state;
}

// The text of each page's header, and the names of the bookmarks.
CString HeaderAndBookmarkState(const CTavoWordDoc& doc)
{
    CString state;
    for (const auto& page : doc.GetActivePages())
    {
        const CFrame* header = page->GetHeaderFrame();
        state += header ? L"{" : L"{-";
        for (const CLine* line = header ? header->GetFirstLine() : nullptr; line; line = line->GetNext())
        {
            for (const CCharCell& cell : line->GetCells())
                state += cell.code < L' ' ? L'.' : cell.code;
        }
        state += L"}";
    }
    const CBookmarkList& bookmarks = doc.GetBookmarks();
    for (int index = 0; index < bookmarks.GetCount(); ++index)
        state += CString(L" #") + bookmarks.GetAt(index)->name;
    return state;
}

// The text of every frame, with formats, and the body's cells and paragraph attributes.
CString DocumentState(CHostedEditor& host)
{
    CTavoWordDoc& doc = host.GetDocument();
    return GetBodyState(doc) + NoteState(doc) + TableState(doc) + HeaderAndBookmarkState(doc) + host.GetHtmlBody();
}

constexpr char kDotGifBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01"
                                "\x00\x01\x00\x00\x02\x02D\x01\x00;";

TEST_F(UndoTest, UndoAndRedoGiveBackTheDocumentExactly)
{
    // A command whose dialog is confirmed as it comes.
    const auto answered = [this](UINT id) -> EditStep {
        return [this, id](CHostedEditor& host) {
            dialogs.Answer(IDOK);
            host.Command(id);
        };
    };
    const EditCase cases[] = {
        {"typing", Paragraphs(0, 2, 0, 2), [](CHostedEditor& host) { host.Type(L"xy\nz"); }},
        {"backspace over a paragraph end", Paragraphs(1, 1, 1, 1), Press(VK_BACK, 3)},
        {"delete over a paragraph end", Paragraphs(0, 3, 0, 3), Press(VK_DELETE, 3)},
        {"deleting a selection", Paragraphs(0, 1, 2, 1), Press(VK_DELETE)},
        {"bold with the paragraph end", Paragraphs(0, 1, 1, 0), Commands({ID_FORMAT_BOLD})},
        {"italic inside a paragraph", Paragraphs(1, 1, 1, 3), Commands({ID_FORMAT_ITALIC})},
        {"alignment", Paragraphs(0, 1, 1, 1), Commands({ID_ALIGN_CENTER})},
        {"toggling the case of paragraphs", Paragraphs(0, 1, 2, 1), Commands({ID_CASE_TOGGLE})},
        {"upper case of the word at the caret", Paragraphs(1, 1, 1, 1), Commands({ID_CASE_UPPER})},
        {"numbering", Paragraphs(0, 1, 2, 1), Commands({ID_NUMBERING_TOGGLE})},
        {"bullets", Paragraphs(1, 0, 1, 0), Commands({ID_BULLET_TOGGLE})},
        {"cut and paste twice", Paragraphs(0, 1, 1, 2), Commands({ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_PASTE})},
        {"deleting a selection holding a bookmark, a footnote and a picture",
         [this](CHostedEditor& host) {
             folder.Write(L"dot.gif", std::string_view(kDotGifBytes, sizeof kDotGifBytes - 1));
             host.GetDocument().SetBaseUrl(folder.PathOf(L"a.htm"));
             host.PutHtml(L"<p>ab<a name=mark>cd</a><img src=dot.gif width=20 height=20>ef</p><p>gh</p>");
             Select(host, 0, 2, 0, 2);
             host.Command(ID_INSERT_FOOTNOTE);
             host.Type(L"note");
         },
         [](CHostedEditor& host) {
             Select(host, 0, 1, 1, 1);
             host.Press(VK_DELETE);
         }},
        {"a header with its text", Paragraphs(0, 1, 0, 1),
         [](CHostedEditor& host) {
             host.GetControl().SetHeaderFooter(true, true, false, 1, 1, 99);
             host.Type(L"Top");
         }},
        {"deleting a footnote with its text", Paragraphs(0, 2, 0, 2),
         [](CHostedEditor& host) {
             host.Command(ID_INSERT_FOOTNOTE);
             host.Type(L"note");
             Select(host, 0, 1, 1, 1);
             host.Press(VK_DELETE);
         }},
        {"a footnote and an endnote", Paragraphs(1, 2, 1, 2),
         [](CHostedEditor& host) {
             host.Command(ID_INSERT_FOOTNOTE);
             host.Type(L"first");
             Select(host, 0, 1, 0, 1);
             host.Command(ID_INSERT_ENDNOTE);
             host.Type(L"last");
             Select(host, 0, 3, 0, 3);
             host.Command(ID_INSERT_FOOTNOTE);
             host.Type(L"second");
         }},
        // The bookmark holds the whole selection, "bc".
        {"a bookmark around a selection", Paragraphs(0, 1, 0, 3),
         [this](CHostedEditor& host) {
             dialogs.Expect([](CWindow dialog) {
                 dialog.SetDlgItemText(IDC_BOOKMARK_NAME, L"around");
                 CDialogWatcher::PressButton(dialog, IDOK);
             });
             host.Command(ID_INSERT_BOOKMARK);
             const CBookmark* added = host.GetDocument().GetBookmarks().FindByName(L"around");
             ASSERT_NE(added, nullptr);
             const wchar_t marker = static_cast<wchar_t>(added->id);
             EXPECT_TRUE(std::wstring_view(GetBodyCodes(host.GetDocument()))
                             .starts_with(std::wstring(L"a") + marker + L"bc" + marker + L"d"));
         }},
        {"removing a bookmark",
         Then(Paragraphs(0, 1, 0, 3),
              [](CHostedEditor& host) {
                  CTavoWordDoc& doc = host.GetDocument();
                  CCaret& caret = doc.GetCaret();
                  const CBookmark& added =
                      doc.GetBookmarks().Add(L"gone", caret.GetSelectionStart(), caret.GetPosition());
                  ASSERT_TRUE(doc.GetBookmarks().InsertMarkers(added.id, doc.GetEngine()));
              }),
         [](CHostedEditor& host) {
             CTavoWordDoc& doc = host.GetDocument();
             const int id = doc.GetBookmarks().GetAt(0)->id;
             doc.GetBookmarks().RemoveMarkers(doc.GetEngine(), id);
             doc.GetBookmarks().Detach(id);
         }},
        {"converting a footnote to an endnote and back",
         [](CHostedEditor& host) {
             host.PutHtml(L"<p>First</p><p>Last</p>");
             Select(host, 0, 2, 0, 2);
             host.Command(ID_INSERT_FOOTNOTE);
             host.Type(L"one");
             Select(host, 1, 2, 1, 2);
             host.Command(ID_INSERT_FOOTNOTE);
             host.Type(L"two");
         },
         [](CHostedEditor& host) {
             host.Command(ID_NOTE_CONVERT);
             host.Type(L"!");
             host.Command(ID_NOTE_CONVERT);
         }},
        // A drag in the selection bar that ends below the text stops before the endnote texts; typing then goes
        // into the body.
        {"typing after selecting whole lines up to the endnotes",
         [](CHostedEditor& host) {
             host.PutHtml(L"<p>First</p><p>Last</p>");
             Select(host, 1, 4, 1, 4);
             host.Command(ID_INSERT_ENDNOTE);
         },
         [](CHostedEditor& host) {
             CMouseScript(host.GetViewWindow()).Press({20, 38}).MoveTo({40, 150}).MoveTo({70, 268}).Release().Run();
             host.Press(VK_ESCAPE);
             host.Type(L"x");
         }},
        {"typing over the last paragraph before the endnotes, selected in the selection bar",
         [](CHostedEditor& host) {
             host.PutHtml(L"<p>First</p><p>Last</p>");
             Select(host, 1, 4, 1, 4);
             host.Command(ID_INSERT_ENDNOTE);
         },
         [](CHostedEditor& host) {
             CTavoWordDoc& doc = host.GetDocument();
             CLine& last = *doc.GetFirstLine()->GetNextInFlow();
             doc.GetCaret().SelectRange({&last, 0}, GetWholeLineEnd(last));
             host.Type(L"x");
         }},
        {"a footnote in a cell", TwoByTwoTable,
         [](CHostedEditor& host) {
             host.Command(ID_INSERT_FOOTNOTE);
             host.Type(L"note");
         }},
        {"a footnote in a cell of a table before a spaced paragraph",
         [](CHostedEditor& host) {
             host.PutHtml(L"<p>Last</p>");
             Select(host, 0, 4, 0, 4);
             host.Command(ID_INSERT_FOOTNOTE);
             host.Type(L"later");
             Select(host, 0, 0, 0, 0);
             TwoByTwoTable(host);
         },
         [](CHostedEditor& host) {
             host.Press(VK_UP);
             host.Command(ID_INSERT_FOOTNOTE);
             host.Type(L"note");
         }},
        {"typing in a cell", TwoByTwoTable, [](CHostedEditor& host) { host.Type(L"x\ny"); }},
        {"clearing cells", TwoByTwoTable, Commands({ID_TABLE_SELECT_ALL, ID_EDIT_DELETE})},
        {"merging cells", TwoByTwoTable, Commands({ID_TABLE_SELECT_ALL, ID_TABLE_MERGE_CELLS})},
        {"table to text", TwoByTwoTable, answered(ID_TABLE_TO_TEXT)},
        {"text to table", Paragraphs(0, 0, 2, 2), answered(ID_TABLE_FROM_TEXT)},
        {"text holding a bookmark to table and back",
         [](CHostedEditor& host) {
             host.PutHtml(L"<p>a<a name=inside>bc</a>d</p><p>ef</p><p>after</p>");
             Select(host, 0, 0, 1, 2);
         },
         [answered](CHostedEditor& host) {
             answered(ID_TABLE_FROM_TEXT)(host);
             answered(ID_TABLE_TO_TEXT)(host);
             Select(host, 0, 0, 1, 2);
             answered(ID_TABLE_FROM_TEXT)(host);
         }},
        {"pasting into cells", TwoByTwoTable,
         Commands({ID_TABLE_SELECT_CELL, ID_EDIT_COPY, ID_TABLE_SELECT_ALL, ID_EDIT_PASTE})},
        {"deleting cells", TwoByTwoTable, answered(ID_TABLE_DELETE_CELLS)},
        {"inserting cells", TwoByTwoTable, answered(ID_TABLE_INSERT_CELLS)},
        {"splitting a cell", TwoByTwoTable, answered(ID_TABLE_SPLIT_CELLS)},
        {"a row by tab in the last cell", TwoByTwoTable, Press(VK_TAB)},
        {"splitting the table", TwoByTwoTable, Commands({ID_TABLE_SPLIT})},
        {"splitting the table through a cell that spans the row",
         [](CHostedEditor& host) {
             CTableEditor& tables = host.GetDocument().GetTableEditor();
             NewTableSettings& settings = tables.GetNewTableSettings();
             settings.size = {4, 2};
             settings.widthMode = TableWidthMode::Paragraph;
             settings.tableId = tables.NewTableId();
             tables.OnInsertTable();
             host.Type(L"a\t\tspan");
             const int id = tables.GetCurrentTable()->GetId();
             tables.PutCaretAway();
             CTable& table = *tables.GetCurrentTable();
             tables.SetSelectedCells({table.GetRowAt(1)->GetCellAt(0), table.GetRowAt(2)->GetCellAt(0)});
             tables.MergeCells();
             CTable& merged = *FindTableFrameById(host.GetDocument(), id)->GetTable();
             tables.MoveCaretIntoCell(*merged.GetRowAt(2)->GetFirstCell());
         },
         Commands({ID_TABLE_SPLIT})},
        {"merging a table whose lower part has a header row and fixed heights",
         Then(Then(TwoByTwoTable, Commands({ID_TABLE_SPLIT})),
              [](CHostedEditor& host) {
                  CTable& lower = *host.GetDocument().GetTableEditor().GetCurrentTable();
                  lower.SetHeaderRowCount(1);
                  lower.SetFlags(lower.GetFlags() | TableFlag::FixedHeights);
                  // Over the empty paragraph between the tables into the upper one.
                  Press(VK_UP)(host);
                  Press(VK_UP)(host);
              }),
         Commands({ID_TABLE_MERGE})},
        {"merging tables from the first row",
         Then(Then(Then(TwoByTwoTable, Commands({ID_TABLE_SPLIT})), Press(VK_UP)), Press(VK_UP)),
         Commands({ID_TABLE_MERGE})},
        {"a new item of a numbered list", Then(Paragraphs(0, 4, 0, 4), Commands({ID_NUMBERING_TOGGLE})),
         [](CHostedEditor& host) {
             host.Press(VK_END);
             host.Type(L"\nnew");
         }},
        {"typing in front of a new number and in the list above",
         [](CHostedEditor& host) {
             host.PutHtml(L"<ol><li>first</li></ol><table border=1><tr><td>a</td><td>b</td></tr></table><p>Last</p>");
         },
         [](CHostedEditor& host) {
             host.Command(ID_NUMBERING_TOGGLE);
             host.Press(VK_HOME);
             host.Type(L".");
             host.Press(VK_UP);
             host.Type(L"x\ny");
         }},
        // The paragraph that holds the table belongs to the list without a number of its own; renumbering gives it
        // one, which undo must take away again.
        {"a list level with the paragraphs that it renumbers",
         [](CHostedEditor& host) {
             host.PutHtml(L"<ol><li>first</li><li>second</li></ol><table border=1><tr><td>a</td></tr></table>"
                          L"<p>Last</p>");
             Select(host, 1, 4, 1, 4);
         },
         Commands({ID_FORMAT_INCREASE_INDENT})},
        // An object anchored in front of a number: text typed before it and Enter number the new paragraph, which
        // then holds two numbers.
        {"a new item whose paragraph holds a number further on",
         [](CHostedEditor& host) {
             host.PutHtml(L"<ol><li>first</li><li>second</li></ol><p>Last</p>");
             CTavoWordDoc& doc = host.GetDocument();
             Select(host, 1, 0, 1, 0);
             auto frame = std::make_unique<CFrame>(CFrameType::Ellipse, doc.NewFrameId());
             frame->SetRect({0, 0, 600, 300});
             frame->CreateContent();
             doc.GetEngine().InsertFrame(std::move(frame));
             Select(host, 1, 0, 1, 0);
         },
         [](CHostedEditor& host) { host.Type(L"x\ny"); }},
        {"indents of plain paragraphs", Paragraphs(0, 1, 1, 1),
         Commands({ID_FORMAT_INCREASE_INDENT, ID_FORMAT_INCREASE_INDENT, ID_FORMAT_DECREASE_INDENT})},
    };
    for (const EditCase& each : cases)
    {
        SCOPED_TRACE(each.name);
        editor.GetDocument().MarkModified(false);
        editor.Call(L"NewDocument");
        each.prepare(editor);
        CUndoManager& undo = editor.GetDocument().GetUndoManager();
        undo.ClearUndo();
        const CString before = DocumentState(editor);
        each.edit(editor);
        const CString after = DocumentState(editor);
        ASSERT_NE(after, before);
        for (int round = 0; round < 2; ++round)
        {
            while (undo.CanUndo())
                ASSERT_TRUE(Menu(ID_EDIT_UNDO));
            EXPECT_EQ(DocumentState(editor), before);
            while (undo.CanRedo())
                ASSERT_TRUE(Menu(ID_EDIT_REDO));
            EXPECT_EQ(DocumentState(editor), after);
        }
    }
}

// A footnote in a table cell goes in front of the text of a footnote that follows the table, which takes the next
// number; undoing it takes only the new one away.
TEST_F(UndoTest, AFootnoteInACellComesBeforeTheFootnotesAfterTheTable)
{
    CTavoWordDoc& doc = editor.GetDocument();
    editor.PutHtml(L"<p>Last</p>");
    Select(editor, 0, 4, 0, 4);
    editor.Command(ID_INSERT_FOOTNOTE);
    editor.Type(L"later");
    Select(editor, 0, 0, 0, 0);
    CTableEditor& tables = doc.GetTableEditor();
    ASSERT_TRUE(tables.InsertTableAtCaret({1, 1}));
    ASSERT_TRUE(tables.MoveCaretIntoCell(*tables.GetCurrentTable()->Cells().begin()));
    CUndoManager& undo = doc.GetUndoManager();
    undo.ClearUndo();

    editor.Command(ID_INSERT_FOOTNOTE);
    editor.Type(L"first");
    EXPECT_EQ(NoteState(doc), L"(1).first.(2).later.");
    const CString after = GetBodyState(doc) + NoteState(doc);
    for (int round = 0; round < 2; ++round)
    {
        while (undo.CanUndo())
            ASSERT_TRUE(Menu(ID_EDIT_UNDO));
        EXPECT_EQ(NoteState(doc), L"(1).later.");
        while (undo.CanRedo())
            ASSERT_TRUE(Menu(ID_EDIT_REDO));
        EXPECT_EQ(GetBodyState(doc) + NoteState(doc), after);
    }
}

// Two floating ellipses, the second selected.
void TwoEllipses(CHostedEditor& host)
{
    CTavoWordDoc& doc = host.GetDocument();
    host.PutHtml(L"<p>text</p>");
    for (int number = 0; number < 2; ++number)
    {
        doc.GetCaret().Deactivate();
        auto frame = std::make_unique<CFrame>(CFrameType::Ellipse, doc.NewFrameId());
        frame->SetRect({0, 0, 600, 300});
        frame->CreateContent();
        doc.GetEngine().InsertFrame(std::move(frame));
    }
}

void SelectBothEllipses(CHostedEditor& host)
{
    CTavoWordDoc& doc = host.GetDocument();
    doc.GetEngine().GetSelFrames().AddTail(doc.GetActiveFloatingFrames().GetHead());
}

// The floating frames in drawing order.
CString ObjectState(CTavoWordDoc& doc)
{
    CString state;
    for (const CFrame& frame : doc.GetActiveFloatingFrames())
    {
        const CRect& rect = frame.GetRect();
        state.AppendFormat(L"%d%s(%d,%d,%d,%d) ", frame.GetId(), frame.IsBehindText() ? L"b" : L"", rect.left, rect.top,
                           rect.right, rect.bottom);
    }
    return state;
}

TEST_F(UndoTest, UndoAndRedoGiveBackTheObjectsExactly)
{
    const EditCase cases[] = {
        {"sending to the back", TwoEllipses, Commands({ID_OBJECT_SEND_TO_BACK})},
        {"bringing to the front from behind the text", Then(TwoEllipses, Commands({ID_OBJECT_SEND_TO_BACK})),
         Commands({ID_OBJECT_BRING_TO_FRONT})},
        {"sending backward", TwoEllipses, Commands({ID_OBJECT_SEND_BACKWARD, ID_OBJECT_SEND_BACKWARD})},
        {"bringing forward from behind the text",
         Then(Then(TwoEllipses, SelectBothEllipses), Commands({ID_OBJECT_SEND_TO_BACK})),
         Commands({ID_OBJECT_BRING_FORWARD})},
        {"nudging", TwoEllipses, Press(VK_RIGHT, 3)},
        {"moving with the mouse", TwoEllipses,
         [](CHostedEditor& host) {
             CTavoWordDoc& doc = host.GetDocument();
             const CFrame& frame = *doc.GetEngine().GetSelFrames().GetHeadFrame();
             const CPoint from = doc.GetEngine().PageToClientRect(*frame.GetPage(), frame.GetRect()).CenterPoint();
             CMouseScript(host.GetViewWindow())
                 .Press(from)
                 .MoveTo(from + CSize(20, 10))
                 .MoveTo(from + CSize(40, 20))
                 .Release()
                 .Run();
         }},
        {"deleting", TwoEllipses, Press(VK_DELETE)},
        {"grouping", Then(TwoEllipses, SelectBothEllipses), Commands({ID_OBJECT_GROUP})},
        {"ungrouping", Then(Then(TwoEllipses, SelectBothEllipses), Commands({ID_OBJECT_GROUP})),
         Commands({ID_OBJECT_UNGROUP})},
    };
    for (const EditCase& each : cases)
    {
        SCOPED_TRACE(each.name);
        editor.GetDocument().MarkModified(false);
        editor.Call(L"NewDocument");
        each.prepare(editor);
        CTavoWordDoc& doc = editor.GetDocument();
        CUndoManager& undo = doc.GetUndoManager();
        undo.ClearUndo();
        const CString before = ObjectState(doc);
        each.edit(editor);
        const CString after = ObjectState(doc);
        ASSERT_NE(after, before);
        for (int round = 0; round < 2; ++round)
        {
            while (undo.CanUndo())
                ASSERT_TRUE(Menu(ID_EDIT_UNDO));
            EXPECT_EQ(ObjectState(doc), before);
            while (undo.CanRedo())
                ASSERT_TRUE(Menu(ID_EDIT_REDO));
            EXPECT_EQ(ObjectState(doc), after);
        }
    }
}

} // namespace
namespace
{
// A table put into a list item leaves behind it a paragraph of the item without a number of its own; renumbering the
// list gives it none.
TEST_F(UndoTest, TheParagraphBehindATableInAListItemStaysWithoutANumber)
{
    CTavoWordDoc& doc = editor.GetDocument();
    editor.PutHtml(L"<ol><li>first</li><li>second</li></ol><p>Last</p>");
    Select(editor, 0, 8, 0, 8);
    CTableEditor& tables = doc.GetTableEditor();
    NewTableSettings& settings = tables.GetNewTableSettings();
    settings.size = {1, 1};
    settings.widthMode = TableWidthMode::Paragraph;
    settings.tableId = tables.NewTableId();
    tables.OnInsertTable();
    const CString inserted = editor.GetText();
    ASSERT_EQ(inserted, L"1. first\r\n\r\n\r\n2. second\r\nLast\r\n");
    CUndoManager& undo = doc.GetUndoManager();
    undo.ClearUndo();

    Select(editor, 0, 4, 0, 4);
    editor.Command(ID_FORMAT_INCREASE_INDENT);
    editor.Command(ID_FORMAT_DECREASE_INDENT);
    EXPECT_EQ(editor.GetText(), inserted);
    Select(editor, 0, 8, 0, 8);
    editor.Type(L"\nz");
    EXPECT_EQ(editor.GetText(), L"1. first\r\n2. z\r\n\r\n\r\n3. second\r\nLast\r\n");
    while (undo.CanUndo())
        ASSERT_TRUE(Menu(ID_EDIT_UNDO));
    EXPECT_EQ(editor.GetText(), inserted);
}
} // namespace

namespace
{
// Clearing a cell that begins with a note reference leaves it one plain paragraph end, not a copy of the reference.
TEST_F(UndoTest, AClearedCellHoldsOnePlainParagraphEnd)
{
    CTavoWordDoc& doc = editor.GetDocument();
    TwoByTwoTable(editor);
    CTableEditor& tables = doc.GetTableEditor();
    CTableCell& first = *tables.GetCurrentTable()->GetFirstCell();
    ASSERT_TRUE(tables.MoveCaretIntoCell(first));
    editor.Command(ID_INSERT_FOOTNOTE);
    editor.Press(VK_ESCAPE);
    ASSERT_EQ(first.GetFrame().GetFirstLine()->GetFirstCell()->GetKind(), CellKind::NoteMark);

    editor.Command(ID_TABLE_SELECT_CELL);
    editor.Command(ID_EDIT_DELETE);
    const CLine& line = *first.GetFrame().GetFirstLine();
    EXPECT_EQ(line.GetNext(), nullptr);
    ASSERT_EQ(line.GetCellCount(), 1);
    EXPECT_TRUE(line.GetFirstCell()->IsParagraphEnd());
}
} // namespace

namespace
{
// The lines, their pages and places, and the paragraph format of each.
std::vector<std::string> DescribeBody(CTavoWordDoc& doc)
{
    std::vector<std::string> lines;
    for (const CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        const CParaFormat& format = doc.GetParaFormats().GetAt(line->GetParaFormatIndex());
        lines.push_back(std::to_string(line->GetPage()->GetNumber()) + " y " + std::to_string(line->GetY()) +
                        " cells " + std::to_string(line->GetCellCount()) + " space " +
                        std::to_string(format.spaceBefore) + " " + std::to_string(format.spaceAfter));
    }
    lines.push_back(std::to_string(doc.GetActivePages().GetCount()) + " pages");
    return lines;
}

// A long page is laid out while it is read, so that the paragraphs before the one being read already have their lines.
// The spacing that two paragraphs share goes to all lines of the first, and copying, pasting and undoing the paste,
// which break the lines anew, leave the layout as it was.
TEST_F(UndoTest, UndoingTheLargePasteOfALongPageGivesItsLayoutBack)
{
    constexpr int kParagraphs = 5000;
    CString page = L"<html><body>";
    for (int i = 0; i < kParagraphs; ++i)
    {
        page +=
            L"<p>report quarter budget meeting schedule the of and approved 보고서 회의 일정 예산 승인 report quarter "
            L"<b>budget meeting</b> schedule the of and approved 보고서 회의 일정 예산 승인 report quarter budget</p>";
        if (i % 50 == 49)
            page += L"<table border=1 width=600><tr><td>a b</td><td>c d</td><td>e</td><td>f</td></tr></table>";
    }
    editor.PutHtml(page + L"</body></html>");
    CTavoWordDoc& doc = editor.GetDocument();
    for (const CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
    {
        const CLine* start = line->GetParagraphStart();
        ASSERT_EQ(line->GetParaFormatIndex(), start->GetParaFormatIndex())
            << "line on page " << line->GetPage()->GetNumber();
    }
    const std::vector<std::string> laid = DescribeBody(doc);

    ASSERT_TRUE(Menu(ID_EDIT_SELECT_ALL));
    ASSERT_TRUE(Menu(ID_EDIT_COPY));
    editor.Press(VK_END, Modifier::Ctrl);
    ASSERT_TRUE(Menu(ID_EDIT_PASTE));
    ASSERT_TRUE(Menu(ID_EDIT_UNDO));
    EXPECT_EQ(DescribeBody(doc), laid);
}
} // namespace
