#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/Module.h"
#include "model/frame/Frame.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "model/util/Charset.h"
#include "resources/ids/DialogIds.h"
#include "support/HostedEditor.h"
#include "ui/dialogs/DlgGoTo.h"

using GoToDialogTest = CEditorTest;

TEST_F(GoToDialogTest, PlusTwoFromPageThreeLandsOnPageFive)
{
    CTavoWordDoc& doc = editor.GetDocument();
    CCmdEngine& engine = doc.GetEngine();
    CString text;
    for (int paragraph = 0; paragraph < 400; ++paragraph)
        text += L"line\n";
    engine.InsertText(text);
    ASSERT_GE(doc.GetActivePages().GetCount(), 6);
    engine.GoToPage(3);

    CDlgGoTo& dialog = doc.GetGoToDialog();
    dialog.ShowModeless(editor.GetViewWindow());
    ASSERT_TRUE(dialog.IsWindowVisible());
    const CWindow list = dialog.GetDlgItem(IDC_GOTO_TARGETS);
    list.SendMessage(LB_SETCURSEL, static_cast<int>(CDlgGoTo::Target::Page));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GOTO_TARGETS, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    dialog.SetDlgItemText(IDC_GOTO_NUMBER, L"+2");
    EXPECT_FALSE(dialog.GetDlgItem(IDC_GOTO_PREVIOUS).IsWindowEnabled());
    dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(engine.GetCurrentPage()->GetNumber(), 5);
    EXPECT_NE(dialog.GetDlgItemText(IDC_GOTO_STATUS).Find(L"5"), -1);

    // A page that does not exist is refused with a message.
    dialogs.Expect([](CWindow message) { CDialogWatcher::PressButton(message, IDOK); });
    dialog.SetDlgItemText(IDC_GOTO_NUMBER, L"999");
    dialog.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(engine.GetCurrentPage()->GetNumber(), 5);
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(dialog.GetSafeHwnd());
}

TEST_F(GoToDialogTest, LinesGoByNumberOrRelativeAndBookmarksOnlyByName)
{
    CTavoWordDoc& doc = editor.GetDocument();
    doc.GetEngine().InsertText(L"a\nb\nc\nd\ne\nf\n");
    CDlgGoTo& dialog = doc.GetGoToDialog();
    dialog.ShowModeless(editor.GetViewWindow());
    const CWindow list = dialog.GetDlgItem(IDC_GOTO_TARGETS);
    const auto choose = [&](CDlgGoTo::Target target) {
        list.SendMessage(LB_SETCURSEL, static_cast<int>(target));
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GOTO_TARGETS, LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    };
    const auto caretLine = [&] { return doc.GetCaret().GetLineAndColumn().value_or(LineAndColumn{}).line; };

    choose(CDlgGoTo::Target::Line);
    for (const auto& [typed, line] : {std::pair{L"3", 3}, {L"+2", 5}, {L"-1", 4}, {L"", 5}})
    {
        dialog.SetDlgItemText(IDC_GOTO_NUMBER, typed);
        dialog.SendMessage(WM_COMMAND, IDOK);
        EXPECT_EQ(caretLine(), line) << WideToUtf8(typed);
    }
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GOTO_PREVIOUS, BN_CLICKED),
                       reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_GOTO_PREVIOUS).GetSafeHwnd()));
    EXPECT_EQ(caretLine(), 4);
    EXPECT_NE(dialog.GetDlgItemText(IDC_GOTO_STATUS).Find(L"4"), -1);

    choose(CDlgGoTo::Target::Bookmark);
    EXPECT_FALSE(dialog.GetDlgItem(IDC_GOTO_PREVIOUS).IsWindowEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(IDC_GOTO_NUMBER).IsWindowVisible());
    EXPECT_EQ(dialog.GetDlgItemText(IDOK), LoadText(IDS_GOTO_GO));
    EXPECT_EQ(dialog.GetDlgItemText(IDC_GOTO_STATUS), LoadText(IDS_GOTO_NO_STATUS));
    choose(CDlgGoTo::Target::Page);
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
}

TEST_F(GoToDialogTest, PreviousStartsFromTheCaretEndOfASelection)
{
    CTavoWordDoc& doc = editor.GetDocument();
    CCmdEngine& engine = doc.GetEngine();
    engine.InsertText(L"abc\ndef\n");
    engine.GoToPage(1);
    CCaret& caret = doc.GetCaret();
    CLine* first = doc.GetFirstLine();
    ASSERT_TRUE(first);
    caret.MoveTo(first, 2, CaretMode::Selection);
    caret.SetAnchorPosition(first, 0);
    ASSERT_TRUE(caret.IsSelection());

    CDlgGoTo& dialog = doc.GetGoToDialog();
    dialog.ShowModeless(editor.GetViewWindow());
    const CWindow list = dialog.GetDlgItem(IDC_GOTO_TARGETS);
    list.SendMessage(LB_SETCURSEL, static_cast<int>(CDlgGoTo::Target::Page));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GOTO_TARGETS, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    // There is no page before the first, yet the selection is given up as for any move.
    dialogs.Expect([](CWindow message) { CDialogWatcher::PressButton(message, IDOK); });
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GOTO_PREVIOUS, BN_CLICKED),
                       reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_GOTO_PREVIOUS).GetSafeHwnd()));
    EXPECT_FALSE(caret.IsSelection());
    EXPECT_EQ(caret.GetPosition(), CTextPos(first, 2));
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
}

TEST_F(GoToDialogTest, NextAndPreviousWalkTheFootnoteReferencesAndTexts)
{
    CTavoWordDoc& doc = editor.GetDocument();
    CCmdEngine& engine = doc.GetEngine();
    CCaret& caret = doc.GetCaret();
    engine.InsertText(L"abcd");
    CLine* body = doc.GetFirstLine();
    // a, reference 1, b, c, reference 2, d
    for (const int offset : {1, 4})
    {
        caret.MoveTo(body, offset, CaretMode::Caret, CaretSync::All);
        ASSERT_NE(engine.InsertFootnote(), 0);
        engine.InsertText(L"note");
    }
    caret.MoveTo(body, 0, CaretMode::Caret, CaretSync::All);

    CDlgGoTo& dialog = doc.GetGoToDialog();
    dialog.ShowModeless(editor.GetViewWindow());
    const CWindow list = dialog.GetDlgItem(IDC_GOTO_TARGETS);
    const auto choose = [&](CDlgGoTo::Target target) {
        list.SendMessage(LB_SETCURSEL, static_cast<int>(target));
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GOTO_TARGETS, LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    };
    const auto next = [&] { dialog.SendMessage(WM_COMMAND, IDOK); };
    const auto previous = [&] {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GOTO_PREVIOUS, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_GOTO_PREVIOUS).GetSafeHwnd()));
    };
    const auto expectNoMore = [&] {
        dialogs.Expect([](CWindow message) { CDialogWatcher::PressButton(message, IDOK); });
    };

    // The caret stops before each reference, where the status reads its number.
    choose(CDlgGoTo::Target::Footnote);
    next();
    EXPECT_EQ(caret.GetPosition(), CTextPos(body, 1));
    EXPECT_NE(dialog.GetDlgItemText(IDC_GOTO_STATUS).Find(L"1"), -1);
    next();
    EXPECT_EQ(caret.GetPosition(), CTextPos(body, 4));
    EXPECT_NE(dialog.GetDlgItemText(IDC_GOTO_STATUS).Find(L"2"), -1);
    expectNoMore();
    next();
    EXPECT_EQ(caret.GetPosition(), CTextPos(body, 4));
    previous();
    EXPECT_EQ(caret.GetPosition(), CTextPos(body, 1));
    expectNoMore();
    previous();
    EXPECT_EQ(caret.GetPosition(), CTextPos(body, 1));

    // From the body the texts are reached through their references, and then from one text to the next.
    caret.MoveTo(body, 0, CaretMode::Caret, CaretSync::All);
    choose(CDlgGoTo::Target::FootnoteLine);
    next();
    ASSERT_TRUE(engine.IsCaretInNoteText());
    EXPECT_EQ(caret.GetLine()->GetNoteNumber(), 1);
    EXPECT_EQ(caret.GetOffset(), 0);
    next();
    EXPECT_EQ(caret.GetLine()->GetNoteNumber(), 2);
    expectNoMore();
    next();
    EXPECT_EQ(caret.GetLine()->GetNoteNumber(), 2);
    previous();
    EXPECT_EQ(caret.GetLine()->GetNoteNumber(), 1);
    EXPECT_EQ(caret.GetOffset(), 0);
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
}

// The dialog stays open beside the view while the user works in another editor, whose document is then current.
TEST_F(GoToDialogTest, FieldsAreFoundInTheDialogsOwnDocumentWhileAnotherIsCurrent)
{
    editor.Type(L"one ");
    ASSERT_TRUE(editor.Call<bool>(L"CreateField", CString(L"to"), CString(L"name"), true, true));
    editor.Type(L" two");
    CTavoWordDoc& doc = editor.GetDocument();
    doc.GetEngine().GoToPage(1);
    CDlgGoTo& dialog = doc.GetGoToDialog();
    dialog.ShowModeless(editor.GetViewWindow());
    const CWindow list = dialog.GetDlgItem(IDC_GOTO_TARGETS);
    list.SendMessage(LB_SETCURSEL, static_cast<int>(CDlgGoTo::Target::Hyperlink));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GOTO_TARGETS, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list.GetSafeHwnd()));

    CHostedEditor other;
    other.Type(L"plain text without fields");
    ASSERT_NE(&other.GetDocument(), &doc);
    dialog.SetDlgItemText(IDC_GOTO_NUMBER, L"1");
    dialog.SendMessage(WM_COMMAND, IDOK);
    const CTextPos found = doc.GetCaret().GetPosition();
    ASSERT_TRUE(found.line);
    const CCharCell& cell = found.line->GetCells()[found.offset];
    EXPECT_EQ(cell.GetKind(doc.GetCharFormats()), CellKind::Field);
    EXPECT_EQ(found.offset, 4);
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
}

// With an object selected the next link is looked for from the object's anchor, not from where the caret was left.
TEST_F(GoToDialogTest, TheNextLinkAfterASelectedObjectIsFoundFromItsAnchor)
{
    for (const wchar_t* word : {L"one ", L"two ", L"three "})
    {
        editor.Type(word);
        ASSERT_TRUE(editor.Call<bool>(L"CreateField", CString(L"to"), CString(L"name"), true, true));
        editor.Type(L"\n");
    }
    CTavoWordDoc& doc = editor.GetDocument();
    CCmdEngine& engine = doc.GetEngine();
    CLine* second = CLineList::GetNextLine(doc.GetFirstLine());
    ASSERT_TRUE(second);
    // A text box anchored at the start of the second paragraph, and selected: the caret leaves the text.
    CFrame* box = engine.InsertTextBoxAt(*second, 0, 2000, 1000, FramePlacement::Floating, CPoint(3000, 0));
    ASSERT_TRUE(box);
    ASSERT_EQ(box->GetAnchorLine(), second);
    engine.SelectFrameAndShow(*box);
    ASSERT_FALSE(doc.GetCaret().IsInText());

    CDlgGoTo& dialog = doc.GetGoToDialog();
    dialog.ShowModeless(editor.GetViewWindow());
    const CWindow list = dialog.GetDlgItem(IDC_GOTO_TARGETS);
    list.SendMessage(LB_SETCURSEL, static_cast<int>(CDlgGoTo::Target::Hyperlink));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GOTO_TARGETS, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    dialog.SetDlgItemText(IDC_GOTO_NUMBER, L"");
    dialog.SendMessage(WM_COMMAND, IDOK);
    const CTextPos found = doc.GetCaret().GetPosition();
    ASSERT_EQ(found.line, second);
    EXPECT_EQ(found.line->GetCells()[found.offset].GetKind(doc.GetCharFormats()), CellKind::Field);
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
}

// With an object selected there is no caret line: the status gives the number of the current page's first line.
TEST_F(GoToDialogTest, WithAnObjectSelectedTheLineStatusCountsThePagesFirstLine)
{
    CTavoWordDoc& doc = editor.GetDocument();
    CCmdEngine& engine = doc.GetEngine();
    CString text;
    for (int paragraph = 0; paragraph < 400; ++paragraph)
        text += L"line\n";
    engine.InsertText(text);
    ASSERT_GE(doc.GetActivePages().GetCount(), 4);
    engine.GoToPage(3);
    CLine* first = engine.GetCurrentPage()->GetFirstLine();
    ASSERT_TRUE(first);
    int expected = 1;
    for (const CLine* line = doc.GetFirstLine(); line && line != first; line = CLineList::GetNextLine(line))
        ++expected;
    CLine* anchor = first;
    for (int step = 0; step < 5; ++step)
        anchor = CLineList::GetNextLine(anchor);
    CFrame* box = engine.InsertTextBoxAt(*anchor, 0, 2000, 1000, FramePlacement::Floating, CPoint(3000, 0));
    ASSERT_TRUE(box);
    engine.SelectFrameAndShow(*box);
    ASSERT_FALSE(doc.GetCaret().IsInText());
    ASSERT_EQ(engine.GetCurrentPage()->GetFirstLine(), first);

    CDlgGoTo& dialog = doc.GetGoToDialog();
    dialog.ShowModeless(editor.GetViewWindow());
    const CWindow list = dialog.GetDlgItem(IDC_GOTO_TARGETS);
    list.SendMessage(LB_SETCURSEL, static_cast<int>(CDlgGoTo::Target::Line));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GOTO_TARGETS, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    const CString status = dialog.GetDlgItemText(IDC_GOTO_STATUS);
    EXPECT_NE(status.Find(L" " + CString::FromInt(expected) + L"th"), -1) << WideToUtf8(status.View()) << expected;

    // The caret's line is counted over the pages before it in the same way, as the line that Go To goes to.
    dialog.SetDlgItemText(IDC_GOTO_NUMBER, CString::FromInt(expected + 5));
    dialog.SendMessage(WM_COMMAND, IDOK);
    ASSERT_TRUE(doc.GetCaret().IsInText());
    EXPECT_EQ(doc.GetCaret().GetLine(), anchor);
    const CString atCaret = dialog.GetDlgItemText(IDC_GOTO_STATUS);
    EXPECT_NE(atCaret.Find(L" " + CString::FromInt(expected + 5) + L"th"), -1) << WideToUtf8(atCaret.View());
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
}
