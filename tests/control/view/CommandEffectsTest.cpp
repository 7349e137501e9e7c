// Commands of the menus and toolbars, sent as the user sends them, each checked by what it changes.
#include "ViewFixture.h"
#include "control/TavoXCtrl.h"
#include "control/attachments/AttachBar.h"
#include "document/EditorOptions.h"
#include "document/EditorState.h"
#include "drawing/ObjectProps.h"
#include "editsvc/lists/ListDefArray.h"
#include "framework/core/File.h"
#include "framework/window/Menu.h"
#include "layout/measure/LineGeometry.h"
#include "layout/render/ViewOptions.h"
#include "model/field/Field.h"
#include "model/field/FieldList.h"
#include "model/format/CharFormat.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "model/frame/FramePtrList.h"
#include "model/text/TextRange.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/DialogIds.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/EditServicesIds.h"
#include "resources/ids/FrameIds.h"
#include "resources/ids/SmallDialogIds.h"
#include "tables/TableFixture.h"
#include "ui/bars/RulerBar.h"
#include "ui/dialogs/DlgSymbol.h"
#include "ui/frame/MainFrame.h"

namespace
{
using CommandEffectsTest = CViewTest;

// Each switch shows its state as a check mark, and a second press puts it back.
TEST_F(CommandEffectsTest, SwitchesOfTheViewToggleAndShowTheirState)
{
    editor.Type(L"abc");
    const struct
    {
        UINT id;
        std::function<bool()> state;
        bool marksModified;
    } cases[] = {
        {ID_VIEW_PARAGRAPH_MARKS, [&] { return engine.GetViewOptions().IsOn(ViewOption::ParagraphMarks); }, true},
        {ID_VIEW_GRID, [&] { return engine.GetViewOptions().IsOn(ViewOption::ShowGrid); }, true},
        {ID_VIEW_PICTURES, [&] { return editor.Get<bool>(L"IsViewImage"); }, false},
        {ID_VIEW_ANIMATION, [&] { return engine.GetViewOptions().IsOn(ViewOption::Animation); }, false},
        {ID_VIEW_TRANSPARENT_LINES, [] { return GetEditorOptions().view.showTransparentLines; }, false},
        {ID_QUICK_CORRECT_ENABLE, [] { return GetEditorOptions().edit.quickCorrect; }, false},
        {ID_QUICK_CORRECT_SOUND, [] { return GetEditorOptions().edit.quickCorrectSound; }, false},
    };
    for (const auto& [id, state, marksModified] : cases)
    {
        doc.SetModifiedFlag(false);
        const bool before = state();
        EXPECT_EQ(editor.IsCommandChecked(id), before) << id;
        editor.Command(id);
        EXPECT_NE(state(), before) << id;
        EXPECT_EQ(editor.IsCommandChecked(id), !before) << id;
        EXPECT_EQ(doc.IsModified(), marksModified) << id;
        editor.Command(id);
        EXPECT_EQ(state(), before) << id;
    }

    // Animation follows pictures: with pictures hidden it is disabled.
    editor.Command(ID_VIEW_PICTURES);
    EXPECT_FALSE(editor.Get<bool>(L"IsViewImage"));
    EXPECT_FALSE(editor.IsCommandEnabled(ID_VIEW_ANIMATION));
    editor.Command(ID_VIEW_PICTURES);
    EXPECT_TRUE(editor.IsCommandEnabled(ID_VIEW_ANIMATION));
}

TEST_F(CommandEffectsTest, BarCommandsShowAndHideTheirBars)
{
    CMainFrame& frame = editor.GetFrame();
    const struct
    {
        UINT id;
        std::function<bool()> shown;
    } cases[] = {
        {ID_VIEW_STANDARD_BAR, [&] { return editor.Get<bool>(L"IsToolBar"); }},
        {ID_VIEW_DRAW_BAR, [&] { return editor.Get<bool>(L"IsDrawBar"); }},
        {ID_VIEW_ATTACH_BAR, [&] { return frame.GetAttachBar().IsWindowVisible(); }},
    };
    for (const auto& [id, shown] : cases)
    {
        const bool before = shown();
        editor.Command(id);
        EXPECT_NE(shown(), before) << id;
        editor.Command(id);
        EXPECT_EQ(shown(), before) << id;
    }
}

// Sentence and title case lower the other letters only when the text had no lower case letter.
TEST_F(CommandEffectsTest, CaseCommandsRewriteTheSelectedText)
{
    const struct
    {
        UINT id;
        const wchar_t* typed;
        const wchar_t* expected;
    } cases[] = {
        {ID_CASE_LOWER, L"hELLO wORLD. aGAIN", L"hello world. again\n"},
        {ID_CASE_SENTENCE, L"HELLO WORLD. AGAIN", L"Hello world. again\n"},
        {ID_CASE_SENTENCE, L"hELLO wORLD", L"HELLO wORLD\n"},
        {ID_CASE_TITLE, L"HELLO WORLD. AGAIN", L"Hello World. Again\n"},
        {ID_CASE_TITLE, L"hello wORLD", L"Hello WORLD\n"},
    };
    for (const auto& [id, typed, expected] : cases)
    {
        doc.SetModifiedFlag(false);
        editor.Call(L"NewDocument");
        editor.Type(typed);
        editor.Command(ID_EDIT_SELECT_ALL);
        editor.Command(id);
        EXPECT_EQ(GetText(), expected) << id << " " << ToUtf8(typed);
    }
}

TEST_F(CommandEffectsTest, SpacingItemsApplyTheirValuesAndCheckThemselves)
{
    editor.Type(L"abc");
    editor.Command(ID_EDIT_SELECT_ALL);
    const struct
    {
        UINT id;
        std::function<int()> read;
        int expected;
    } cases[] = {
        {ID_LINE_SPACING_80, [&] { return engine.GetLineSpacing(); }, 80},
        {ID_LINE_SPACING_120, [&] { return engine.GetLineSpacing(); }, 120},
        {ID_LINE_SPACING_180, [&] { return engine.GetLineSpacing(); }, 180},
        {ID_LINE_SPACING_100, [&] { return engine.GetLineSpacing(); }, 100},
        {ID_CHAR_SPACING_FIRST + 1, [&] { return engine.GetCharacterSpacing(); }, 10},
        {ID_CHAR_SPACING_FIRST + 6, [&] { return engine.GetCharacterSpacing(); }, 80},
        {ID_CHAR_SPACING_LAST, [&] { return engine.GetCharacterSpacing(); }, 100},
        {ID_CHAR_SPACING_FIRST, [&] { return engine.GetCharacterSpacing(); }, 0},
    };
    for (const auto& [id, read, expected] : cases)
    {
        editor.Command(id);
        EXPECT_EQ(read(), expected) << id;
        EXPECT_TRUE(editor.IsCommandChecked(id)) << id;
    }
    const struct
    {
        UINT id;
        ParaAlign align;
    } aligns[] = {{ID_ALIGN_RIGHT, ParaAlign::Right}, {ID_ALIGN_JUSTIFY, ParaAlign::Justify}};
    for (const auto& [id, align] : aligns)
    {
        editor.Command(id);
        EXPECT_EQ(engine.GetParagraphAlign(), align) << id;
    }

    editor.Set(L"IsEditMode", false);
    for (const UINT id : {ID_LINE_SPACING_120, ID_CHAR_SPACING_FIRST + 3})
    {
        EXPECT_FALSE(editor.IsCommandEnabled(id)) << id;
        editor.Command(id);
    }
    EXPECT_EQ(engine.GetLineSpacing(), 100);
    EXPECT_EQ(engine.GetCharacterSpacing(), 0);
}

TEST_F(CommandEffectsTest, ListItemsNumberOrBulletTheParagraphs)
{
    editor.Type(L"a\nb");
    editor.Command(ID_EDIT_SELECT_ALL);
    editor.Command(ID_NUMBERING_LIST_FIRST);
    EXPECT_TRUE(editor.IsCommandChecked(ID_NUMBERING_LIST_FIRST));
    EXPECT_EQ(editor.GetText(), L"1. a\r\n2. b\r\n");

    editor.Command(ID_NUMBERING_LIST_FIRST + 1);
    EXPECT_TRUE(editor.IsCommandChecked(ID_NUMBERING_LIST_FIRST + 1));
    EXPECT_FALSE(editor.IsCommandChecked(ID_NUMBERING_LIST_FIRST));

    // The Korean formats have definitions only under the Korean code page; without one an item changes nothing.
    const CString numbered = editor.GetText();
    const bool lastExists =
        GetEditorOptions().GetDefaultListDefs().GetDef(CListDefArray::kFirstNumberingIndex + ID_NUMBERING_LIST_LAST -
                                                       ID_NUMBERING_LIST_FIRST) != nullptr;
    editor.Command(ID_NUMBERING_LIST_LAST);
    EXPECT_EQ(editor.IsCommandChecked(ID_NUMBERING_LIST_LAST), lastExists);
    EXPECT_EQ(editor.IsCommandChecked(ID_NUMBERING_LIST_FIRST + 1), !lastExists);
    EXPECT_EQ(editor.GetText() != numbered, lastExists);

    editor.Command(ID_USER_BULLET_FIRST + 2);
    EXPECT_TRUE(editor.IsCommandChecked(ID_USER_BULLET_FIRST + 2));
    editor.Command(ID_USER_BULLET_LAST);
    EXPECT_TRUE(editor.IsCommandChecked(ID_USER_BULLET_LAST));
    EXPECT_FALSE(editor.IsCommandChecked(ID_USER_BULLET_FIRST + 2));
    const CString bulleted = editor.GetText();
    EXPECT_FALSE(bulleted.Contains(L"1."));
    EXPECT_TRUE(bulleted.EndsWith(L"b\r\n"));
    EXPECT_NE(bulleted, L"a\r\nb\r\n");
}

TEST_F(CommandEffectsTest, ZoomItemsSetTheirPercentOrFitAndTheHistoryGoesBothWays)
{
    editor.Command(ID_ZOOM_120);
    EXPECT_EQ(engine.GetZoom(), 120);
    EXPECT_TRUE(editor.IsCommandChecked(ID_ZOOM_120));
    editor.Command(ID_ZOOM_200);
    EXPECT_EQ(engine.GetZoom(), 200);
    editor.Command(ID_ZOOM_PAGE_WIDTH);
    const int pageWidth = engine.GetZoom();
    editor.Command(ID_ZOOM_TEXT_WIDTH);
    EXPECT_TRUE(editor.IsCommandChecked(ID_ZOOM_TEXT_WIDTH));
    EXPECT_FALSE(editor.IsCommandChecked(ID_ZOOM_PAGE_WIDTH));
    EXPECT_GT(engine.GetZoom(), pageWidth); // the text is narrower than the page

    editor.Command(ID_ZOOM_100);
    editor.Call(L"InsertPageBreak");
    editor.Call(L"InsertPageBreak");
    editor.Command(ID_GO_FIRST_PAGE);
    const CPoint top = engine.GetOrigin();
    editor.Command(ID_GO_LAST_PAGE);
    const CPoint bottom = engine.GetOrigin();
    ASSERT_NE(top, bottom);
    EXPECT_FALSE(editor.IsCommandEnabled(ID_GO_FORWARD));
    editor.Command(ID_GO_BACK);
    EXPECT_EQ(engine.GetOrigin(), top);
    EXPECT_TRUE(editor.IsCommandEnabled(ID_GO_FORWARD));
    editor.Command(ID_GO_FORWARD);
    EXPECT_EQ(engine.GetOrigin(), bottom);
    EXPECT_FALSE(editor.IsCommandEnabled(ID_GO_FORWARD));
}

TEST_F(CommandEffectsTest, FindNextSelectsTheNextMatchOfTheSearchText)
{
    editor.Type(L"one two one two");
    EXPECT_FALSE(editor.IsCommandEnabled(ID_EDIT_FIND_NEXT));
    editor.Set(L"FindKey", CString(L"two"));
    editor.Press(VK_HOME);
    ASSERT_TRUE(editor.IsCommandEnabled(ID_EDIT_FIND_NEXT));
    editor.Command(ID_EDIT_FIND_NEXT);
    EXPECT_EQ(caret.GetSelectedText(), L"two");
    const int first = caret.GetOffset();
    editor.Command(ID_EDIT_FIND_NEXT);
    EXPECT_EQ(caret.GetSelectedText(), L"two");
    EXPECT_GT(caret.GetOffset(), first);
    const int last = caret.GetOffset();
    dialogs.Answer(IDOK); // that there is no further match
    editor.Command(ID_EDIT_FIND_NEXT);
    EXPECT_EQ(dialogs.GetSeen().size(), 1u);
    EXPECT_EQ(caret.GetOffset(), last);
}

TEST_F(CommandEffectsTest, AFootnoteBecomesAnEndnoteAndBack)
{
    editor.Type(L"ab");
    editor.Command(ID_INSERT_FOOTNOTE);
    editor.Type(L"note");
    ASSERT_TRUE(editor.IsCommandEnabled(ID_NOTE_CONVERT));
    const auto countReferences = [&](CellFlag flag) {
        int count = 0;
        for (const CLine* line = doc.GetFirstLine(); line; line = line->GetNextInFlow())
        {
            for (const CCharCell& cell : line->GetCells())
                count += cell.Is(CellKind::NoteMark, flag) ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(countReferences(CellFlag::FootnoteRef), 1);
    editor.Command(ID_NOTE_CONVERT);
    EXPECT_EQ(countReferences(CellFlag::FootnoteRef), 0);
    EXPECT_EQ(countReferences(CellFlag::EndnoteRef), 1);
    EXPECT_TRUE(editor.GetText().Contains(L"note"));
}

TEST_F(CommandEffectsTest, DrawingToolsDrawTheirFiguresAndWrapItemsSetTheWrap)
{
    const struct
    {
        UINT id;
        ToolMode tool;
        CFrameType type;
    } tools[] = {
        {ID_DRAW_LINE, ToolMode::Line, CFrameType::Line},
        {ID_DRAW_RECTANGLE, ToolMode::Rectangle, CFrameType::RoundRect},
        {ID_DRAW_ROUND_RECTANGLE, ToolMode::RoundRect, CFrameType::RoundRect},
        {ID_DRAW_ELLIPSE, ToolMode::Ellipse, CFrameType::Ellipse},
        {ID_DRAW_TOOL_FIRST + 6, ToolMode::Arc, CFrameType::Arc},
    };
    for (const auto& [id, tool, type] : tools)
    {
        editor.Command(id);
        EXPECT_EQ(engine.GetToolMode(), tool) << id;
        EXPECT_EQ(editor.IsCommandChecked(id), id <= ID_DRAW_POLYGON) << id; // the others have no mark
        Drag(view, {200, 100}, {300, 200});
        ASSERT_EQ(doc.GetSelectedFrames().GetCount(), 1) << id;
        EXPECT_EQ(doc.GetSelectedFrames().GetHeadFrame()->GetType(), type) << id;
    }
    // Polyline takes clicked points and shows no check mark.
    editor.Command(ID_DRAW_POLYLINE);
    EXPECT_EQ(engine.GetToolMode(), ToolMode::Polyline);
    EXPECT_FALSE(editor.IsCommandChecked(ID_DRAW_POLYLINE));
    // A second press of a tool gives the text back.
    editor.Command(ID_DRAW_TOOL_LAST);
    EXPECT_EQ(engine.GetToolMode(), ToolMode::Freehand);
    editor.Command(ID_DRAW_TOOL_LAST);
    EXPECT_EQ(engine.GetToolMode(), ToolMode::Text);
    editor.Command(ID_INSERT_TEXT_BOX);
    EXPECT_EQ(engine.GetToolMode(), ToolMode::TextBox);
    EXPECT_TRUE(editor.IsCommandChecked(ID_INSERT_TEXT_BOX));
    editor.Command(ID_INSERT_TEXT_BOX);
    EXPECT_NE(engine.GetToolMode(), ToolMode::TextBox);
    EXPECT_FALSE(editor.IsCommandChecked(ID_INSERT_TEXT_BOX));

    editor.Command(ID_DRAW_ELLIPSE);
    Drag(view, {400, 300}, {500, 400});
    CFrame& frame = *doc.GetSelectedFrames().GetHeadFrame();
    const struct
    {
        UINT id;
        WrapMode wrap;
        bool behind;
    } wraps[] = {
        {ID_WRAP_TOP_AND_BOTTOM, WrapMode::TopAndBottom, false},
        {ID_WRAP_SQUARE, WrapMode::Around, false},
        {ID_WRAP_BEHIND_TEXT, WrapMode::None, true},
        {ID_WRAP_IN_FRONT_OF_TEXT, WrapMode::None, false},
    };
    for (const auto& [id, wrap, behind] : wraps)
    {
        ASSERT_TRUE(editor.IsCommandEnabled(id)) << id;
        editor.Command(id);
        EXPECT_EQ(frame.GetWrapMode(), wrap) << id;
        EXPECT_EQ(frame.IsBehindText(), behind) << id;
        EXPECT_TRUE(editor.IsCommandChecked(id)) << id;
    }
}

TEST_F(CommandEffectsTest, PlainAndKoreanEnglishRewriteTheSelection)
{
    editor.Type(L"dkssud");
    editor.Command(ID_EDIT_SELECT_ALL);
    editor.Command(ID_FORMAT_BOLD);
    ASSERT_TRUE(engine.GetStyleBits().Has(CharAttr::Bold));
    editor.Command(ID_FORMAT_PLAIN);
    EXPECT_FALSE(engine.GetStyleBits().Has(CharAttr::Bold));
    editor.Command(ID_EDIT_KOREAN_ENGLISH);
    EXPECT_EQ(GetText(), L"\uC548\uB155\n"); // 안녕
}

// A pop-up menu: the one dropped from a button of the menu bar, and the spacing menu of the formatting bar.
TEST_F(CommandEffectsTest, DroppedMenusSendTheChosenCommand)
{
    const auto holds = [](HMENU menu, UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND) != UINT_MAX; };
    editor.Type(L"abc");
    const struct
    {
        UINT id;
        UINT chosen;
    } cases[] = {
        {ID_MENU_INSERT, ID_INSERT_PAGE_BREAK},
        {ID_MENU_EDIT, ID_EDIT_SELECT_ALL},
        {ID_LINE_SPACING_MENU, ID_LINE_SPACING_150},
        {ID_MENU_TABLE, 0},
        {ID_MENU_FILE, 0},
    };
    for (const auto& [id, chosen] : cases)
    {
        bool offered = false;
        dialogs.ExpectMenu([&, chosen = chosen](HMENU menu) {
            offered = holds(menu, chosen ? chosen : ID_EDIT_SELECT_ALL) == (chosen != 0);
            return chosen;
        });
        editor.Command(id);
        EXPECT_TRUE(offered) << id;
    }
    EXPECT_EQ(engine.GetLineSpacing(), 150);
    EXPECT_EQ(editor.Call<int>(L"GetTotalPage"), 2);
    EXPECT_TRUE(caret.IsSelection());
}

TEST_F(CommandEffectsTest, MemoAndGridDialogsApplyWhatTheUserEntered)
{
    const auto memoText = [&]() -> CString {
        for (const auto& field : doc.GetFields())
        {
            if (const auto* link = dynamic_cast<const CFieldHyper*>(field.get()); link && link->IsMemo())
                return link->GetLink();
        }
        return {};
    };
    const auto answerMemo = [&](const wchar_t* text) {
        dialogs.Expect([text](CWindow dialog) {
            dialog.SetDlgItemText(IDC_MEMO_TEXT, text);
            CDialogWatcher::PressButton(dialog, IDOK);
        });
    };
    editor.Type(L"abc");
    editor.Command(ID_EDIT_SELECT_ALL);
    ASSERT_TRUE(editor.IsCommandEnabled(ID_MEMO_INSERT));
    answerMemo(L"first note");
    editor.Command(ID_MEMO_INSERT);
    EXPECT_TRUE(memoText().Contains(L"first note")) << ToUtf8(memoText());
    EXPECT_EQ(GetText(), L"abc\n");

    caret.MoveTo(doc.GetFirstLine(), 3);
    ASSERT_TRUE(editor.IsCommandEnabled(ID_MEMO_EDIT));
    doc.SetModifiedFlag(false);
    answerMemo(L"second note");
    editor.Command(ID_MEMO_EDIT);
    EXPECT_TRUE(memoText().Contains(L"second note")) << ToUtf8(memoText());
    EXPECT_TRUE(doc.IsModified());

    doc.SetModifiedFlag(false);
    dialogs.Expect([](CWindow dialog) {
        dialog.SendDlgItemMessage(IDC_GRID_DISPLAY, BM_SETCHECK, BST_CHECKED);
        dialog.SendDlgItemMessage(IDC_GRID_SNAP, BM_SETCHECK, BST_CHECKED);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    editor.Command(ID_VIEW_GRID_SETTINGS);
    EXPECT_TRUE(engine.GetViewOptions().IsOn(ViewOption::ShowGrid));
    EXPECT_TRUE(engine.GetViewOptions().IsOn(ViewOption::SnapToGrid));
    EXPECT_FALSE(doc.IsModified());
}

// Each of these commands opens its dialog; cancelled, it leaves the document as it was.
TEST_F(CommandEffectsTest, CancelledDialogsChangeNothing)
{
    editor.Type(L"abc");
    const UINT commands[] = {ID_FORMAT_PARAGRAPH,        ID_INSERT_FIELD,      ID_NOTE_OPTIONS, ID_FILE_PAGE_SETUP,
                             ID_FORMAT_BACKGROUND,       ID_FORMAT_STYLE,      ID_BULLET_STYLE, ID_ZOOM_MANY_PAGES,
                             ID_FORMAT_PARAGRAPH_BORDER, ID_VIEW_GRID_SETTINGS};
    for (const UINT id : commands)
    {
        doc.SetModifiedFlag(false);
        const size_t seen = dialogs.GetSeen().size();
        // Set Grid has no update rule, so the host is told it is disabled; it still runs.
        EXPECT_EQ(editor.IsCommandEnabled(id), id != ID_VIEW_GRID_SETTINGS) << id;
        dialogs.Answer(IDCANCEL);
        editor.Command(id);
        EXPECT_EQ(dialogs.GetSeen().size(), seen + 1) << id;
        EXPECT_FALSE(doc.IsModified()) << id;
        EXPECT_EQ(editor.GetText(), L"abc\r\n") << id;
    }
    EXPECT_FALSE(editor.IsCommandChecked(ID_ZOOM_MANY_PAGES));
}

// The Style dialog opens on the character style of the text where the selection starts, else on the paragraph's.
TEST_F(CommandEffectsTest, TheStyleDialogOpensOnTheStyleAtTheCaret)
{
    editor.Type(L"abcd");
    CStyle emphasis;
    emphasis.name = L"Emphasis";
    emphasis.type = StyleType::Character;
    emphasis.charFormat.mask = CharFormatMask::Italic;
    const int id = doc.GetStyles().Add(emphasis);
    CLine* line = doc.GetFirstLine();
    ASSERT_TRUE(CTextRange({line, 1}, {line, 3}).ApplyStyle(engine, id, {.applyToRange = true, .keepRange = true}));
    const CString paragraphStyle = doc.GetStyles().FindById(line->GetStyleId())->name;
    const struct
    {
        int from;
        int to;
        CString expected;
    } cases[] = {{1, 1, L"Emphasis"},    {2, 2, L"Emphasis"}, {0, 0, paragraphStyle},
                 {3, 3, paragraphStyle}, {1, 4, L"Emphasis"}, {0, 2, paragraphStyle}};
    for (const auto& [from, to, expected] : cases)
    {
        if (from == to)
            CTextPos(line, from).MoveCaretHere(caret);
        else
            caret.SelectRange({line, from}, {line, to});
        CString shown;
        dialogs.Expect([&shown](CWindow dialog) {
            const LRESULT entry = dialog.SendDlgItemMessage(IDC_STYLE_LIST, LB_GETCURSEL);
            std::array<wchar_t, 128> text{};
            if (entry >= 0)
                dialog.SendDlgItemMessage(IDC_STYLE_LIST, LB_GETTEXT, entry, reinterpret_cast<LPARAM>(text.data()));
            shown = text.data();
            CDialogWatcher::PressButton(dialog, IDCANCEL);
        });
        editor.Command(ID_FORMAT_STYLE);
        EXPECT_EQ(shown, expected) << from << "-" << to;
    }
}

TEST_F(CommandEffectsTest, TheParagraphDialogAndTheManyPagesDialogApplyOnOK)
{
    editor.Type(L"abc");
    dialogs.Expect([](CWindow dialog) {
        const CWindow alignment = dialog.GetDlgItem(IDC_PARA_ALIGNMENT);
        alignment.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(ParaAlign::Center));
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PARA_ALIGNMENT, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(alignment.GetSafeHwnd()));
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    editor.Command(ID_FORMAT_PARAGRAPH);
    EXPECT_EQ(engine.GetParagraphAlign(), ParaAlign::Center);

    editor.Call(L"InsertPageBreak");
    dialogs.Answer(IDOK);
    editor.Command(ID_ZOOM_MANY_PAGES);
    EXPECT_TRUE(editor.IsCommandChecked(ID_ZOOM_MANY_PAGES));

    // Vertical text is a switch of the page layout.
    editor.Command(ID_ZOOM_100);
    editor.Command(ID_FORMAT_VERTICAL_TEXT);
    EXPECT_TRUE(editor.IsCommandChecked(ID_FORMAT_VERTICAL_TEXT));
    EXPECT_EQ(engine.GetTextDirection(), TextDirection::Vertical);
    editor.Command(ID_FORMAT_VERTICAL_TEXT);
    EXPECT_EQ(engine.GetTextDirection(), TextDirection::Horizontal);
}

TEST_F(CommandEffectsTest, TheSymbolWindowStaysOpenAndInsertsWhatIsClicked)
{
    editor.Type(L"abc");
    editor.Command(ID_INSERT_SYMBOL);
    const CWnd& symbols = doc.GetSymbolDialog();
    ASSERT_TRUE(symbols.IsWindowVisible());
    for (int times = 0; times < 2; ++times)
    {
        symbols.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(21, 45));
        symbols.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(21, 45));
        PumpMessages();
    }
    EXPECT_EQ(GetText(), L"abc\x3000\x3000\n");
    EXPECT_TRUE(symbols.IsWindowVisible());
    symbols.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(symbols.IsWindowVisible());
}

// The common file dialogs, as the user fills them in.
TEST_F(CommandEffectsTest, SaveAsOpenAndAttachTakeTheFileNamedInTheirDialogs)
{
    constexpr int kFileNameBox = 1148;
    const auto answerWith = [&](const CString& path) {
        dialogs.Expect([path](CWindow dialog) {
            dialog.SetDlgItemText(kFileNameBox, path);
            CDialogWatcher::PressButton(dialog, IDOK);
        });
    };
    const CString path = folder.PathOf(L"letter.tvd");
    editor.Type(L"letter");
    answerWith(path);
    editor.Command(ID_FILE_SAVE_AS);
    ASSERT_TRUE(FileExists(path));
    EXPECT_EQ(ToLower(editor.Get<CString>(L"CurrentFileName")), ToLower(path));
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));

    editor.Call(L"NewDocument");
    ASSERT_EQ(editor.GetText(), L"\r\n");
    answerWith(path);
    editor.Command(ID_FILE_OPEN);
    EXPECT_EQ(editor.GetText(), L"letter\r\n");

    answerWith(path);
    editor.Command(ID_FILE_ATTACH);
    EXPECT_EQ(editor.Call<int>(L"GetAttachFilesCount"), 1);
    EXPECT_EQ(ToLower(editor.Call<CString>(L"GetAttachFile", 0)), ToLower(path));
    EXPECT_TRUE(doc.IsModified());
}

// Print asks with its sheet; Print Direct goes to the printer at once, which here is a port that asks for a file.
TEST_F(CommandEffectsTest, PrintAsksAndPrintDirectGoesStraightToThePrinter)
{
    editor.Type(L"page");
    dialogs.Answer(IDCANCEL);
    editor.Command(ID_FILE_PRINT);
    ASSERT_EQ(dialogs.GetSeen().size(), 1u);

    const CString output = folder.PathOf(L"direct.ps");
    dialogs.Expect([&](CWindow port) {
        const CWindow name = ::FindWindowExW(port, nullptr, L"Edit", nullptr);
        name.SetWindowText(output);
        CDialogWatcher::PressButton(port, IDOK);
    });
    editor.Command(ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(dialogs.GetSeen().size(), 2u);
    EXPECT_TRUE(dialogs.GetSeen().back().title.Contains(L"File"));
    EXPECT_FALSE(view.IsPreview());
    const std::optional<ByteVector> bytes = ReadFileBytes(output);
    ASSERT_TRUE(bytes);
    const std::string printed(bytes->begin(), bytes->end());
    EXPECT_NE(printed.find("%!PS"), std::string::npos);
    EXPECT_NE(printed.find("%%Page:"), std::string::npos);
}

TEST_F(CommandEffectsTest, ThePreviewButtonsToggleTheMagnifierAndThePrintArea)
{
    editor.Type(L"page");
    EXPECT_FALSE(editor.IsCommandChecked(ID_PREVIEW_MAGNIFIER));
    editor.Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(view.IsPreview());
    const bool magnifier = editor.IsCommandChecked(ID_PREVIEW_MAGNIFIER);
    const bool printArea = editor.IsCommandChecked(ID_PREVIEW_PRINT_AREA);
    for (int round = 0; round < 2; ++round)
    {
        editor.Command(ID_PREVIEW_MAGNIFIER);
        editor.Command(ID_PREVIEW_PRINT_AREA);
        const bool on = round == 0 ? !magnifier : magnifier;
        EXPECT_EQ(editor.IsCommandChecked(ID_PREVIEW_MAGNIFIER), on) << round;
        EXPECT_EQ(editor.IsCommandChecked(ID_PREVIEW_PRINT_AREA), round == 0 ? !printArea : printArea) << round;
        if (on)
        {
            EXPECT_EQ(engine.GetSubMode(), ObjectSubMode::Magnifier);
        }
    }
    editor.Command(ID_PREVIEW_CLOSE);
    EXPECT_FALSE(view.IsPreview());
    EXPECT_FALSE(editor.IsCommandChecked(ID_PREVIEW_PRINT_AREA));
    EXPECT_EQ(GetText(), L"page\n");
}

TEST_F(CommandEffectsTest, AfterThePreviewTheKeysGoOnWhereTheCaretWas)
{
    editor.Type(L"one two");
    editor.Press(VK_LEFT);
    editor.Press(VK_LEFT);
    editor.Press(VK_LEFT);
    editor.Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(view.IsPreview());
    // A click in the preview's page, as a person looks closer before closing it.
    Click(view, {200, 200});
    editor.Command(ID_PREVIEW_CLOSE);
    ASSERT_FALSE(view.IsPreview());
    EXPECT_TRUE(view.HasFocus());
    EXPECT_TRUE(engine.IsTextMode());
    editor.Type(L"x");
    EXPECT_EQ(GetText(), L"one xtwo\n");
}

// In the preview Escape closes it, wherever the caret stands; only in the page view does it leave a header.
TEST_F(CommandEffectsTest, EscapeClosesThePreviewWhileTheCaretIsInAHeader)
{
    editor.Type(L"page");
    editor.Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(view.IsPreview());
    // A host adds a header while the preview shows, which puts the caret into it.
    editor.GetControl().SetHeaderFooter(true, true, false, static_cast<short>(PageScope::Range), 1, 1);
    ASSERT_TRUE(caret.IsInsertionPoint());
    ASSERT_TRUE(caret.GetFrame() && caret.GetFrame()->IsHeaderOrFooter());

    editor.Press(VK_ESCAPE);
    EXPECT_FALSE(view.IsPreview());
}

TEST_F(CommandEffectsTest, AfterThePreviewTheViewShowsWhatItShowedBefore)
{
    // A new document opens with the top margin scrolled away.
    EXPECT_EQ(engine.GetOrigin().y, doc.GetFirstLine()->GetFrame()->GetRect().top);
    for (int line = 0; line < 80; ++line)
        editor.Type(L"line\n");
    const auto scrollTo = [&](int y) {
        engine.SetOrgY(y);
        view.UpdateScrollBars();
    };
    // Down the page with the caret out of sight, and at the top of the page, above its margin.
    for (const int y : {3000, 0})
    {
        scrollTo(y);
        const CPoint origin = engine.GetOrigin();
        editor.Command(ID_FILE_PRINT_PREVIEW);
        ASSERT_TRUE(view.IsPreview());
        editor.Command(ID_PREVIEW_CLOSE);
        EXPECT_EQ(engine.GetOrigin(), origin) << y;
    }
}

// A descendant of a window of this thread with the control id, in any window but the host's.
HWND FindThreadControl(HWND host, int id)
{
    struct Search
    {
        HWND host;
        int id;
        HWND found = nullptr;
    } search{host, id};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) WINAPI -> BOOL {
            auto& search = *reinterpret_cast<Search*>(data);
            if (window == search.host || !IsWindowVisible(window))
                return TRUE;
            EnumChildWindows(
                window,
                [](HWND child, LPARAM data) WINAPI -> BOOL {
                    auto& search = *reinterpret_cast<Search*>(data);
                    if (GetDlgCtrlID(child) != search.id)
                        return TRUE;
                    search.found = child;
                    return FALSE;
                },
                data);
            return search.found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(CommandEffectsTest, TheFindSheetSelectsWhatItIsGiven)
{
    editor.Type(L"one two");
    editor.Press(VK_HOME);
    editor.Command(ID_EDIT_FIND);
    const CWindow text = FindThreadControl(editor.GetHostWindow(), IDC_FIND_TEXT);
    ASSERT_TRUE(text);
    text.SetWindowText(L"two");
    const CWindow findNext = FindThreadControl(editor.GetHostWindow(), IDC_FIND_NEXT);
    ASSERT_TRUE(findNext);
    findNext.GetParent().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FIND_NEXT, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(findNext.GetSafeHwnd()));
    PumpMessages();
    EXPECT_EQ(caret.GetSelectedText(), L"two");
    // The search text stays for Find Next.
    EXPECT_TRUE(editor.IsCommandEnabled(ID_EDIT_FIND_NEXT));
    CWindow(::GetAncestor(text, GA_ROOT)).SendMessage(WM_CLOSE);
    PumpMessages();
}

// The sheet's keys reach it through a host's loop, which offers each key to the control before dispatching it.
TEST_F(CommandEffectsTest, EscapeClosesTheFindSheetAndLeavesTheCaret)
{
    editor.Type(L"one two");
    editor.Press(VK_HOME);
    editor.Command(ID_EDIT_FIND);
    const CWindow text = FindThreadControl(editor.GetHostWindow(), IDC_FIND_TEXT);
    ASSERT_TRUE(text);
    const CWindow sheet = ::GetAncestor(text, GA_ROOT);
    ASSERT_TRUE(sheet.IsWindowVisible());
    const CComPtr<IOleInPlaceActiveObject> active = editor.Query<IOleInPlaceActiveObject>();
    const auto throughHost = [&](MSG& message) {
        const bool isKey = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
        return isKey && active->TranslateAccelerator(&message) == S_OK;
    };

    PressKey(GetFocus(), VK_ESCAPE, {}, throughHost);
    EXPECT_FALSE(sheet.IsWindowVisible());
    EXPECT_TRUE(view.HasFocus());
    EXPECT_EQ(caret.GetOffset(), 0);
    TypeText(GetFocus(), L"x", throughHost);
    EXPECT_EQ(GetText(), L"xone two\n");
}

TEST_F(CommandEffectsTest, HanjaQuickStyleAndColumnBreakDoTheirWork)
{
    editor.Type(L"\uAC00"); // 가
    dialogs.Answer(IDOK);
    editor.Command(ID_EDIT_HANJA);
    EXPECT_EQ(GetText(), L"\u4F3D\n"); // 伽, the first of the list

    editor.Press(VK_END);
    ASSERT_TRUE(editor.IsCommandEnabled(ID_EDIT_QUICK_STYLE));
    editor.Command(ID_EDIT_QUICK_STYLE);
    EXPECT_TRUE(editor.IsCommandChecked(ID_EDIT_QUICK_STYLE));
    editor.Command(ID_EDIT_QUICK_STYLE);
    EXPECT_FALSE(editor.IsCommandChecked(ID_EDIT_QUICK_STYLE));
    editor.Command(ID_EDIT_QUICK_STYLE);
    editor.Type(L"x"); // typing ends the painter
    EXPECT_FALSE(editor.IsCommandChecked(ID_EDIT_QUICK_STYLE));

    editor.Command(ID_INSERT_COLUMN_BREAK);
    editor.Type(L"y");
    EXPECT_EQ(GetText(), L"\u4F3Dx\ny\n");
    EXPECT_EQ(editor.Call<int>(L"GetTotalPage"), 2); // one column: the next column is on the next page
    editor.Command(ID_VIEW_REDRAW);
    EXPECT_EQ(GetText(), L"\u4F3Dx\ny\n");
}

// What differs within the picked-up selection is left as it is where the brush is applied.
TEST_F(CommandEffectsTest, QuickStyleCarriesOnlyWhatTheWholeSelectionShares)
{
    editor.Type(L"ab cd ef");
    const auto select = [&](int offset, int count) {
        editor.Press(VK_HOME);
        for (int step = 0; step < offset; ++step)
            editor.Press(VK_RIGHT);
        for (int step = 0; step < count; ++step)
            editor.Press(VK_RIGHT, Modifier::Shift);
    };
    const auto pointAt = [&](int offset) {
        select(offset, 0);
        caret.ComputeCaretRect();
        return view.DocToDevicePoint(caret.GetCaretRect().CenterPoint());
    };
    const CPoint points[] = {pointAt(3), pointAt(5), pointAt(6), pointAt(8)};
    for (const int offset : {0, 3})
    {
        select(offset, offset == 0 ? 1 : 2);
        editor.Command(ID_FORMAT_BOLD);
    }

    select(0, 2); // "a" bold, "b" not
    editor.Command(ID_EDIT_QUICK_STYLE);
    Drag(view, points[0], points[1]);
    Drag(view, points[2], points[3]);
    editor.Command(ID_EDIT_QUICK_STYLE);

    select(3, 2);
    EXPECT_TRUE(engine.GetStyleBits().Has(CharAttr::Bold));
    select(6, 2);
    EXPECT_FALSE(engine.GetStyleBits().Has(CharAttr::Bold));
}

// The further lines of the paragraph start where the caret stood; only the first-line indent changes.
TEST_F(CommandEffectsTest, IndentationHangsTheParagraphFromTheCaret)
{
    editor.Type(CString(L'\uAC00', 80)); // 가, wrapped over several lines
    editor.Press(VK_HOME, Modifier::Ctrl);
    for (int step = 0; step < 3; ++step)
        editor.Press(VK_RIGHT);
    CLine& first = *doc.GetFirstLine();
    ASSERT_NE(first.GetNextInFlow(), nullptr);
    const int caretX = GetCharXInLine(doc, first, caret.GetOffset());

    ASSERT_TRUE(editor.IsCommandEnabled(ID_FORMAT_INDENTATION));
    editor.Command(ID_FORMAT_INDENTATION);
    CMaskedParaFormat format{{}, ParaFormatMask::All};
    engine.GetParaFormat(format, FormatScope::Caret);
    EXPECT_EQ(format.leftIndent, 0);
    EXPECT_EQ(format.firstIndent, -caretX);
    EXPECT_EQ(GetCharXInLine(doc, *doc.GetFirstLine()->GetNextInFlow(), 0), caretX);
    EXPECT_EQ(GetCharXInLine(doc, *doc.GetFirstLine(), 0), 0);
}

TEST_F(CommandEffectsTest, ALockedDocumentShowsItsContextMenuOnlyWhenTheHostAllowsIt)
{
    editor.Type(L"abc");
    const CPoint point = view.DocToDevicePoint(caret.GetCaretRect().BottomRight()) - CSize(1, 1);
    editor.Set(L"IsEditMode", false);
    EXPECT_TRUE(editor.Get<bool>(L"IsShowPopup"));
    bool shown = false;
    dialogs.ExpectMenu([&](HMENU) {
        shown = true;
        return 0u;
    });
    RightClick(view, point);
    EXPECT_TRUE(shown);

    editor.Set(L"IsShowPopup", false);
    EXPECT_FALSE(editor.Get<bool>(L"IsShowPopup"));
    RightClick(view, point); // an unexpected menu would fail the test
    editor.Set(L"IsShowPopup", true);
}

// Dialog commands that need an object to work on: each gets it, opens its dialog and, cancelled, changes nothing.
TEST_F(CommandEffectsTest, CancelledDialogsOnObjectsChangeNothing)
{
    const auto drawShape = [&] {
        editor.Command(ID_DRAW_RECTANGLE);
        Drag(view, {200, 100}, {300, 200});
    };
    const auto cellSelection = [&] {
        CTableEditor& tables = doc.GetTableEditor();
        NewTableSettings& settings = tables.GetNewTableSettings();
        settings.size = {2, 2};
        settings.widthMode = TableWidthMode::Paragraph;
        settings.tableId = tables.NewTableId();
        tables.OnInsertTable();
        editor.Command(ID_TABLE_SELECT_ALL);
    };
    const auto inputField = [&] {
        ASSERT_TRUE(editor.Call<bool>(L"CreateField", CString(L"to"), CString(L"name"), false, true));
        ASSERT_TRUE(editor.Call<bool>(L"MoveToField", CString(L"to"), true, false));
    };
    const struct
    {
        UINT id;
        std::function<void()> setUp;
    } cases[] = {
        {ID_OBJECT_FILL, drawShape}, {ID_TABLE_PROPERTIES, cellSelection}, {ID_OBJECT_FILL, cellSelection},
        {ID_EDIT_FIELD, inputField}, {ID_QUICK_CORRECT_OPTIONS, [] {}},
    };
    for (const auto& [id, setUp] : cases)
    {
        doc.SetModifiedFlag(false);
        editor.Call(L"NewDocument");
        editor.Type(L"abc");
        setUp();
        doc.SetModifiedFlag(false);
        const CString before = editor.GetHtmlBody();
        const size_t seen = dialogs.GetSeen().size();
        dialogs.Answer(IDCANCEL);
        editor.Command(id);
        EXPECT_EQ(dialogs.GetSeen().size(), seen + 1) << id;
        EXPECT_FALSE(doc.IsModified()) << id;
        EXPECT_EQ(editor.GetHtmlBody(), before) << id;
    }
    EXPECT_FALSE(GetEditorOptions().edit.quickCorrect); // the options dialog switched it on only while it showed
}

TEST_F(CommandEffectsTest, APictureFromAFileIsInsertedAndReported)
{
    const CString picture = folder.PathOf(L"view.png");
    editor.Type(L"abc");
    editor.CaptureView().Save(picture);
    dialogs.Expect([&](CWindow dialog) {
        dialog.SetDlgItemText(1148, picture);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    doc.SetModifiedFlag(false);
    editor.TakeEvents();
    editor.Command(ID_INSERT_PICTURE_FILE);
    EXPECT_EQ(editor.TakeEvents(L"ImageLoadComplete"), std::vector<CString>{L"ImageLoadComplete(" + picture + L")"});
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(editor.GetHtmlBody().Contains(L"<img")) << ToUtf8(editor.GetHtmlBody());

    // The audio and video button and the web folder button have no source to ask: they change nothing.
    doc.SetModifiedFlag(false);
    for (const UINT id : {ID_INSERT_AUDIO_VIDEO, ID_INSERT_PICTURE_WEB_FOLDER})
    {
        EXPECT_TRUE(editor.IsCommandEnabled(id)) << id;
        editor.Command(id);
    }
    EXPECT_FALSE(doc.IsModified());
}

// The grid menus of the drawing bar set the line of the selected shape.
TEST_F(CommandEffectsTest, TheLineGridMenusSetTheSelectedLine)
{
    editor.Command(ID_DRAW_LINE);
    Drag(view, {200, 100}, {300, 200});
    ASSERT_EQ(doc.GetSelectedFrames().GetCount(), 1);
    const auto properties = [&] { return doc.GetSelectedFrames().GetProperties(); };
    const ArrowType startArrow = properties().startArrow;
    const ArrowType endArrow = properties().endArrow;
    const struct
    {
        UINT menu;
        UINT chosen;
        UINT first;
    } cases[] = {
        {ID_LINE_WIDTH_MENU, ID_LINE_WIDTH_LAST, ID_LINE_WIDTH_FIRST},
        {ID_LINE_STYLE_MENU, ID_LINE_STYLE_FIRST + 1, ID_LINE_STYLE_FIRST},
        {ID_ARROW_STYLE_MENU, ID_ARROW_STYLE_LAST, ID_ARROW_STYLE_FIRST},
    };
    for (const auto& [menu, chosen, first] : cases)
    {
        bool offered = false;
        dialogs.ExpectMenu([&, chosen = chosen, first = first](CMenuHandle grid) {
            offered = grid.HasItem(first) && grid.HasItem(chosen);
            return chosen;
        });
        editor.Command(menu);
        EXPECT_TRUE(offered) << menu;
    }
    EXPECT_EQ(properties().lineWidth, 120);
    EXPECT_EQ(properties().lineType, LineType::Dash);
    EXPECT_TRUE(properties().startArrow != startArrow || properties().endArrow != endArrow);
}

TEST_F(CommandEffectsTest, PasteSpecialPastesTheChosenFormatAndNothingWhenCancelled)
{
    editor.Type(L"abc");
    editor.Command(ID_EDIT_SELECT_ALL);
    editor.Command(ID_EDIT_COPY);
    editor.Press(VK_END);
    ASSERT_TRUE(editor.IsCommandEnabled(ID_EDIT_PASTE_SPECIAL));
    dialogs.Answer(IDCANCEL);
    editor.Command(ID_EDIT_PASTE_SPECIAL);
    EXPECT_EQ(GetText(), L"abc\n");
    dialogs.Answer(IDOK);
    editor.Command(ID_EDIT_PASTE_SPECIAL);
    EXPECT_EQ(GetText(), L"abcabc\n");
    EXPECT_EQ(dialogs.GetSeen().size(), 2u);
}

// Each gallery's commands choose the autoshape tool with their shape; a drag draws a text box of that shape.
TEST_F(CommandEffectsTest, AutoshapeCommandsOfEveryGalleryDrawTheirShapes)
{
    std::set<int> shapes;
    const UINT commands[] = {ID_AUTOSHAPE_EXTENDED_FIRST, ID_AUTOSHAPE_ARROWS_FIRST,   ID_AUTOSHAPE_FLOWCHART_FIRST,
                             ID_AUTOSHAPE_STARS_FIRST,    ID_AUTOSHAPE_CALLOUTS_FIRST, ID_AUTOSHAPE_LAST};
    int top = 50;
    for (const UINT id : commands)
    {
        editor.Command(id);
        EXPECT_EQ(engine.GetToolMode(), ToolMode::Autoshape) << id;
        EXPECT_EQ(engine.GetToolShape(), static_cast<int>(id)) << id;
        Drag(view, {200, top}, {260, top + 60});
        top += 70;
        ASSERT_EQ(doc.GetSelectedFrames().GetCount(), 1) << id;
        const CFrame& frame = *doc.GetSelectedFrames().GetHeadFrame();
        EXPECT_TRUE(frame.IsTextBox()) << id;
        shapes.insert(frame.GetShapeType());
    }
    EXPECT_EQ(shapes.size(), std::size(commands));
}

// The ruler's own commands: its unit, and hiding it. No menu of the ruler offers them, so they are sent to it.
TEST_F(CommandEffectsTest, TheRulerCommandsSetTheUnitAndHideTheRuler)
{
    editor.Command(ID_VIEW_RULER);
    ASSERT_TRUE(editor.IsCommandChecked(ID_VIEW_RULER));
    CRulerBar& ruler = *view.GetHorzRuler();
    const CSize withRulers = view.GetWindowRect().Size();
    constexpr int kMillimetres = 1;
    constexpr int kInches = 2;
    const struct
    {
        UINT id;
        int unitIndex;
    } cases[] = {{ID_RULER_INCHES, kInches}, {ID_RULER_CENTIMETRES, kMillimetres}};
    for (const auto& [id, unitIndex] : cases)
    {
        ruler.SendMessage(WM_COMMAND, id);
        EXPECT_EQ(GetEditorState().rulerUnitIndex, unitIndex) << id;
    }
    ruler.SendMessage(WM_COMMAND, ID_RULER_HIDE);
    EXPECT_FALSE(editor.IsCommandChecked(ID_VIEW_RULER));
    EXPECT_GT(view.GetWindowRect().Width(), withRulers.cx);
}

// What the view switches change on the screen, and that a second press gives the same picture back.
TEST_F(CommandEffectsTest, ViewSwitchesChangeWhatIsDrawn)
{
    const CString picture = folder.PathOf(L"view.png");
    editor.Type(L"abc def");
    editor.CaptureView().Save(picture);
    editor.Press(VK_RETURN);
    view.InsertPictureFile(picture);
    editor.PutHtml(L"<table border=0><tr><td>x</td><td>y</td></tr></table>"); // guide lines show its cells
    const auto capture = [&] {
        view.UpdateWindow();
        return editor.CaptureView();
    };
    for (const UINT id : {ID_VIEW_PARAGRAPH_MARKS, ID_VIEW_PICTURES, ID_VIEW_TRANSPARENT_LINES, ID_VIEW_GRID})
    {
        const CScreenshot before = capture();
        editor.Command(id);
        EXPECT_FALSE(capture().GetDifference(before).IsRectEmpty()) << id;
        editor.Command(id);
        EXPECT_TRUE(capture().GetDifference(before).IsRectEmpty()) << id;
    }
}

// A numbering format chosen from the list becomes the one that the numbering button gives next, so a paragraph
// numbered by the button joins the chosen list instead of starting another.
TEST_F(CommandEffectsTest, TheChosenNumberingFormatIsTheOneTheButtonAppliesNext)
{
    editor.Type(L"a\nb");
    editor.Press(VK_UP);
    editor.Command(ID_NUMBERING_LIST_FIRST + 1);
    ASSERT_EQ(editor.GetText(), L"1. a\r\nb\r\n");
    editor.Press(VK_DOWN);
    editor.Command(ID_NUMBERING_TOGGLE);
    EXPECT_EQ(editor.GetText(), L"1. a\r\n2. b\r\n");
    EXPECT_TRUE(editor.IsCommandChecked(ID_NUMBERING_LIST_FIRST + 1));
    EXPECT_FALSE(editor.IsCommandChecked(ID_NUMBERING_LIST_FIRST));

    // An item without a definition leaves the button a numbering to give.
    if (!GetEditorOptions().GetDefaultListDefs().GetDef(CListDefArray::kFirstNumberingIndex + ID_NUMBERING_LIST_LAST -
                                                        ID_NUMBERING_LIST_FIRST))
    {
        editor.Press(VK_END, Modifier::Ctrl);
        editor.Type(L"\nc");
        editor.Command(ID_NUMBERING_TOGGLE); // c leaves the list
        editor.Command(ID_NUMBERING_LIST_LAST);
        editor.Command(ID_NUMBERING_TOGGLE);
        EXPECT_EQ(editor.GetText(), L"1. a\r\n2. b\r\n3. c\r\n");
    }
}

class TableCommandEffectsTest : public CTableTest
{
protected:
    void TypeInto(int row, int column, std::wstring_view text)
    {
        ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(row, column)));
        editor.Type(text);
    }
    void Select(std::initializer_list<CCellPos> positions)
    {
        std::vector<CTableCell*> cells;
        for (const CCellPos& position : positions)
            cells.push_back(&Cell(position.row, position.column));
        tables.PutCaretAway();
        tables.SetSelectedCells(cells);
    }
};

TEST_F(TableCommandEffectsTest, FormulaItemsWriteIntoTheCellsThatFollowTheSelection)
{
    const struct
    {
        UINT id;
        CCellPos target[2];
        const wchar_t* expected[2];
    } cases[] = {
        {ID_TABLE_HORIZONTAL_SUM, {{0, 2}, {1, 2}}, {L"3\n", L"7\n"}},
        {ID_TABLE_VERTICAL_SUM, {{2, 0}, {2, 1}}, {L"4\n", L"6\n"}},
        {ID_TABLE_HORIZONTAL_AVERAGE, {{0, 2}, {1, 2}}, {L"1\n", L"3\n"}},
        {ID_TABLE_VERTICAL_AVERAGE, {{2, 0}, {2, 1}}, {L"2\n", L"3\n"}},
    };
    for (const auto& [id, target, expected] : cases)
    {
        doc.SetModifiedFlag(false);
        editor.Call(L"NewDocument");
        InsertTable(3, 3);
        TypeInto(0, 0, L"1");
        TypeInto(0, 1, L"2");
        TypeInto(1, 0, L"3");
        TypeInto(1, 1, L"4");
        Select({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        ASSERT_TRUE(editor.IsCommandEnabled(id)) << id;
        editor.Command(id);
        for (int index = 0; index < 2; ++index)
            EXPECT_EQ(CellText(target[index].row, target[index].column), expected[index]) << id;
    }
}

TEST_F(TableCommandEffectsTest, CellItemsChangeTheCellAtTheCaretOrTheSelectedCells)
{
    InsertTable(2, 2);
    const auto diagonalsOf = [&](int row, int column) {
        const std::optional<CCellDiagonals>& diagonals = Cell(row, column).GetDiagonals();
        return diagonals ? diagonals->shown : Flags<Diagonal>();
    };
    const struct
    {
        UINT id;
        Flags<Diagonal> shown;
    } diagonals[] = {
        {ID_TABLE_DIAGONAL_UP, Diagonal::Up},
        {ID_TABLE_DIAGONAL_BOTH, Flags<Diagonal>(Diagonal::Up) | Diagonal::Down},
        {ID_TABLE_DIAGONAL_DOWN, Diagonal::Down},
        {ID_TABLE_DIAGONAL_NONE, {}},
    };
    for (const auto& [id, shown] : diagonals)
    {
        ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(1, 1)));
        editor.Command(id);
        EXPECT_EQ(diagonalsOf(1, 1), shown) << id;
        EXPECT_EQ(diagonalsOf(0, 0), Flags<Diagonal>()) << id;
    }

    const struct
    {
        UINT id;
        VerticalAlign align;
    } aligns[] = {{ID_VERTICAL_ALIGN_BOTTOM, VerticalAlign::Bottom},
                  {ID_VERTICAL_ALIGN_CENTER, VerticalAlign::Center},
                  {ID_VERTICAL_ALIGN_TOP, VerticalAlign::Top}};
    for (const auto& [id, align] : aligns)
    {
        ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(0, 1)));
        editor.Command(id);
        EXPECT_EQ(engine.GetVerticalAlign(), align) << id;
        EXPECT_TRUE(editor.IsCommandChecked(id)) << id;
    }

    // Rows of unequal height and columns of unequal width come out even.
    TypeInto(0, 0, L"x\ny\nz");
    Select({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    editor.Command(ID_TABLE_DISTRIBUTE_BOTH);
    EXPECT_EQ(Cell(0, 0).GetHeight(), Cell(1, 0).GetHeight());
    EXPECT_EQ(Cell(0, 0).GetWidth(), Cell(0, 1).GetWidth());
    EXPECT_GT(Cell(1, 0).GetHeight(), 0);
}

TEST_F(TableCommandEffectsTest, SelectionAndSizeItemsWorkOnRowsAndColumns)
{
    InsertTable(2, 3);
    TypeInto(0, 0, L"a\nb\nc");
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(1, 1)));
    editor.Command(ID_TABLE_SELECT_ROW);
    EXPECT_TRUE(tables.IsWholeRowsSelected());
    EXPECT_EQ(tables.GetSelectedCells().size(), 3u);
    ASSERT_TRUE(tables.MoveCaretIntoCell(Cell(1, 1)));
    editor.Command(ID_TABLE_SELECT_COLUMN);
    EXPECT_TRUE(tables.IsWholeColumnsSelected());
    EXPECT_EQ(tables.GetSelectedCells().size(), 2u);

    TypeInto(1, 0, L"d\ne\nf\ng");
    const int tallest = Cell(1, 0).GetHeight();
    ASSERT_GT(tallest, Cell(0, 0).GetHeight());
    Select({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}});
    editor.Command(ID_TABLE_SIZE_TO_LARGEST);
    EXPECT_EQ(Cell(0, 0).GetHeight(), tallest);
    EXPECT_EQ(Cell(1, 0).GetHeight(), tallest);

    const int total = Cell(0, 0).GetWidth() + Cell(0, 1).GetWidth() + Cell(0, 2).GetWidth();
    Select({{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}});
    editor.Command(ID_TABLE_DISTRIBUTE_COLUMNS);
    EXPECT_LE(std::abs(Cell(0, 0).GetWidth() - Cell(0, 2).GetWidth()), 1);
    EXPECT_EQ(Cell(0, 0).GetWidth() + Cell(0, 1).GetWidth() + Cell(0, 2).GetWidth(), total);
    editor.Command(ID_TABLE_DISTRIBUTE_ROWS);
    EXPECT_EQ(Cell(0, 0).GetHeight(), Cell(1, 0).GetHeight());
}
// Column spans the columns from the selection's first cell to its last; Row spans every row that the selection
// touches.
TEST_F(TableCommandEffectsTest, SelectRowAndColumnSpanTheRowsAndColumnsOfTheSelection)
{
    InsertTable(3, 3);
    const auto selectedCount = [&] { return tables.GetSelectedCells().size(); };

    Select({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    editor.Command(ID_TABLE_SELECT_ROW);
    EXPECT_TRUE(tables.IsWholeRowsSelected());
    EXPECT_EQ(selectedCount(), 6u);
    EXPECT_TRUE(tables.IsCellSelected(Cell(0, 2).GetFrame()));
    EXPECT_TRUE(tables.IsCellSelected(Cell(1, 2).GetFrame()));
    EXPECT_FALSE(tables.IsCellSelected(Cell(2, 0).GetFrame()));

    Select({{1, 2}, {2, 2}});
    editor.Command(ID_TABLE_SELECT_ROW);
    EXPECT_EQ(selectedCount(), 6u);
    EXPECT_TRUE(tables.IsCellSelected(Cell(2, 0).GetFrame()));
    EXPECT_FALSE(tables.IsCellSelected(Cell(0, 2).GetFrame()));

    Select({{1, 1}, {1, 2}, {2, 1}, {2, 2}});
    editor.Command(ID_TABLE_SELECT_COLUMN);
    EXPECT_TRUE(tables.IsWholeColumnsSelected());
    EXPECT_EQ(selectedCount(), 6u);
    EXPECT_TRUE(tables.IsCellSelected(Cell(0, 1).GetFrame()));
    EXPECT_FALSE(tables.IsCellSelected(Cell(0, 0).GetFrame()));

    // A range of one cell gives its one column.
    Select({{2, 0}});
    editor.Command(ID_TABLE_SELECT_COLUMN);
    EXPECT_EQ(selectedCount(), 3u);
    EXPECT_TRUE(tables.IsCellSelected(Cell(0, 0).GetFrame()));
}

// To Large and To Small on a band of columns give every selected cell the widest or the narrowest width.
TEST_F(TableCommandEffectsTest, SizeItemsEvenTheWidthsOfSelectedColumns)
{
    const struct
    {
        UINT id;
        bool toWidest;
    } cases[] = {{ID_TABLE_SIZE_TO_SMALLEST, false}, {ID_TABLE_SIZE_TO_LARGEST, true}};
    for (const auto& [id, toWidest] : cases)
    {
        doc.SetModifiedFlag(false);
        editor.Call(L"NewDocument");
        InsertTable(1, 3);
        const int wide = Cell(0, 1).GetWidth();
        tables.ResizeCellWidth(Cell(0, 0), wide / 2);
        const int narrow = Cell(0, 0).GetWidth();
        ASSERT_LT(narrow, wide);
        Select({{0, 0}, {0, 1}});
        ASSERT_TRUE(editor.IsCommandEnabled(id)) << id;
        editor.Command(id);
        EXPECT_EQ(Cell(0, 0).GetWidth(), toWidest ? wide : narrow) << id;
        EXPECT_EQ(Cell(0, 1).GetWidth(), toWidest ? wide : narrow) << id;
        EXPECT_EQ(Cell(0, 1).GetLeft(), Cell(0, 0).GetRight()) << id;
    }
}
} // namespace

// With cells selected, Paragraph Border edits their borders in a dialog that belongs to the view's window, and the
// keys typed after it reach the page again.
TEST_F(CommandEffectsTest, TheCellBorderDialogGivesTheFocusBackToTheView)
{
    CTableEditor& tables = doc.GetTableEditor();
    NewTableSettings& settings = tables.GetNewTableSettings();
    settings.size = {2, 2};
    settings.widthMode = TableWidthMode::Paragraph;
    settings.tableId = tables.NewTableId();
    tables.OnInsertTable();
    editor.Command(ID_TABLE_SELECT_ALL);
    ASSERT_TRUE(tables.IsCellSelectionMode());

    ::SetFocus(nullptr);
    CWindow owner;
    dialogs.Expect([&](CWindow dialog) {
        owner = dialog.GetWindow(GW_OWNER);
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    editor.Command(ID_FORMAT_PARAGRAPH_BORDER);
    ASSERT_EQ(dialogs.GetSeen().size(), 1u);
    EXPECT_EQ(owner, CWindow(::GetAncestor(view, GA_ROOT)));
    EXPECT_EQ(CWindow(::GetFocus()), view);
}
