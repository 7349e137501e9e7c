#include "ViewFixture.h"
#include "control/TavoXCtrl.h"
#include "model/field/Bookmark.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/format/StyleSheet.h"
#include "model/frame/Frame.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/ModelIds.h"
#include "tables/Table.h"
#include "tables/TableCell.h"
#include "tables/TableEditor.h"
#include "ui/bars/ToolBars.h"
#include "ui/frame/MainFrame.h"

namespace
{
class ViewMenuCommandsTest : public CViewTest
{
protected:
    void Lock(bool locked) { editor.Set(L"IsEditMode", !locked); }
};

TEST_F(ViewMenuCommandsTest, TheHtmlSourceIsEditedInPlaceAndNeverOverALockedDocument)
{
    const CString path = folder.PathOf(L"named.tvd");
    editor.Type(L"abc");
    ASSERT_TRUE(doc.DoSave(path));

    Lock(true);
    EXPECT_FALSE(editor.IsCommandEnabled(ID_EDIT_HTML_SOURCE));
    editor.Command(ID_EDIT_HTML_SOURCE); // no dialog may come
    EXPECT_EQ(GetText(), L"abc\n");
    Lock(false);
    EXPECT_TRUE(editor.IsCommandEnabled(ID_EDIT_HTML_SOURCE));

    dialogs.Expect([](CWindow dialog) {
        dialog.SetDlgItemText(IDC_HTML_SOURCE_TEXT, L"<html><body><p>xyz</p></body></html>");
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    editor.Command(ID_EDIT_HTML_SOURCE);
    EXPECT_TRUE(GetText().Contains(L"xyz"));
    EXPECT_FALSE(GetText().Contains(L"abc"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ToLower(doc.GetPathName()), ToLower(path));
}

TEST_F(ViewMenuCommandsTest, StyleButtonsToggleAndStopAtTheLock)
{
    editor.Type(L"abc");
    editor.Command(ID_EDIT_SELECT_ALL);
    for (const UINT id : {ID_FORMAT_BOLD, ID_FORMAT_ITALIC, ID_FORMAT_UNDERLINE})
    {
        editor.Command(id);
        EXPECT_TRUE(editor.IsCommandChecked(id)) << id;
        editor.Command(id);
        EXPECT_FALSE(editor.IsCommandChecked(id)) << id;
    }
    Lock(true);
    EXPECT_FALSE(editor.IsCommandEnabled(ID_FORMAT_BOLD));
    EXPECT_FALSE(editor.IsCommandEnabled(ID_ALIGN_CENTER));
}

TEST_F(ViewMenuCommandsTest, SpacingAndAlignmentItemsApplyTheirValues)
{
    editor.Type(L"abc");
    const struct
    {
        UINT id;
        int lineSpacing;
    } cases[] = {{ID_LINE_SPACING_50, 50}, {ID_LINE_SPACING_150, 150}, {ID_LINE_SPACING_200, 200}};
    for (const auto& [id, spacing] : cases)
    {
        editor.Command(id);
        EXPECT_EQ(engine.GetLineSpacing(), spacing) << id;
        EXPECT_TRUE(editor.IsCommandChecked(id)) << id;
    }
    editor.Command(ID_ALIGN_CENTER);
    EXPECT_EQ(engine.GetParagraphAlign(), ParaAlign::Center);
    EXPECT_TRUE(editor.IsCommandChecked(ID_ALIGN_CENTER));
    EXPECT_FALSE(editor.IsCommandChecked(ID_ALIGN_LEFT));
}

TEST_F(ViewMenuCommandsTest, PageButtonsStopAtTheFirstAndTheLastPage)
{
    editor.Call(L"InsertPageBreak");
    editor.Call(L"InsertPageBreak");
    ASSERT_EQ(editor.Call<int>(L"GetTotalPage"), 3);
    editor.Command(ID_GO_FIRST_PAGE);
    EXPECT_FALSE(editor.IsCommandEnabled(ID_GO_PREVIOUS_PAGE));
    EXPECT_TRUE(editor.IsCommandEnabled(ID_GO_NEXT_PAGE));
    editor.Command(ID_GO_LAST_PAGE);
    EXPECT_FALSE(editor.IsCommandEnabled(ID_GO_NEXT_PAGE));
    EXPECT_TRUE(editor.IsCommandEnabled(ID_GO_FIRST_PAGE));
}

TEST_F(ViewMenuCommandsTest, ALockLeavesOnlyTheCellSelectionCommandsOfATable)
{
    editor.Type(L"abc");
    EXPECT_FALSE(editor.IsCommandEnabled(ID_TABLE_SELECT_ALL)); // no table
    EXPECT_TRUE(editor.IsCommandEnabled(ID_TABLE_INSERT));
    Lock(true);
    for (const UINT id : {ID_TABLE_INSERT, ID_TABLE_TO_TEXT, ID_TABLE_PEN, ID_TABLE_MERGE_CELLS, ID_TABLE_RECALCULATE})
        EXPECT_FALSE(editor.IsCommandEnabled(id)) << id;
}

TEST_F(ViewMenuCommandsTest, RecalculationNeedsFormulasAndServesAProtectedTableToo)
{
    editor.PutHtml(L"<table border=1><tr><td>1</td><td>2</td><td>3</td></tr></table>");
    std::vector<CTableCell*> cells;
    for (int id = 1; id <= doc.GetLastFrameId(); ++id)
    {
        if (const CFrame* frame = doc.FindFrameById(id); frame && frame->IsTableCell())
            cells.push_back(frame->GetTableCell());
    }
    ASSERT_EQ(cells.size(), 3u);
    ASSERT_TRUE(doc.GetTableEditor().MoveCaretIntoCell(*cells[0]));
    EXPECT_FALSE(editor.IsCommandEnabled(ID_TABLE_RECALCULATE));

    cells[2]->SetFormula(CCellFormula{.kind = FormulaKind::HorizontalSum, .first = {0, 0}});
    cells[2]->GetTable()->GetFrame().SetProtected(true);
    EXPECT_TRUE(editor.IsCommandEnabled(ID_TABLE_RECALCULATE));
    EXPECT_FALSE(editor.IsCommandEnabled(ID_TABLE_DELETE_CELLS));
    Lock(true);
    EXPECT_FALSE(editor.IsCommandEnabled(ID_TABLE_RECALCULATE));
}

TEST_F(ViewMenuCommandsTest, TheTablePenAndEraserSwitchEachOther)
{
    editor.Command(ID_TABLE_PEN);
    EXPECT_EQ(engine.GetSubMode(), ObjectSubMode::TablePen);
    editor.Command(ID_TABLE_ERASER);
    EXPECT_EQ(engine.GetSubMode(), ObjectSubMode::TableEraser);
    editor.Command(ID_TABLE_ERASER);
    EXPECT_EQ(engine.GetSubMode(), ObjectSubMode::None);
}
} // namespace

namespace
{
TEST_F(ViewMenuCommandsTest, TheHeaderFooterSheetCancelledChangesNothing)
{
    editor.Type(L"abc");
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(editor.IsCommandEnabled(ID_INSERT_HEADER_FOOTER));
    dialogs.Answer(IDCANCEL);
    editor.Command(ID_INSERT_HEADER_FOOTER);
    EXPECT_FALSE(doc.IsModified());
    editor.Command(ID_VIEW_WEB_LAYOUT);
    EXPECT_FALSE(editor.IsCommandEnabled(ID_INSERT_HEADER_FOOTER));
    EXPECT_FALSE(editor.IsCommandEnabled(ID_INSERT_PAGE_NUMBER));
}
} // namespace

namespace
{
void TypeInto(const CComboBox& combo, const CString& text)
{
    const CWindow field = combo.GetEditField();
    field.SetFocus();
    field.SetWindowText(text);
    field.SendMessage(WM_KEYDOWN, VK_RETURN);
    field.SendMessage(WM_KEYUP, VK_RETURN);
}

void Choose(const CComboBox& combo, int index)
{
    combo.SetCurSel(index);
    combo.GetParent().SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE), combo.GetSafeHwnd());
}

TEST_F(ViewMenuCommandsTest, KeysTypedIntoTheFontBoxStayThereUntilReturnOrEscape)
{
    editor.Type(L"abc");
    editor.Press('A', Modifier::Ctrl);
    CFontNameCombo& fonts = editor.GetFrame().GetFormatBar().GetFontNameCombo();
    const auto selectedFace = [&] {
        CMaskedCharFormat format;
        format.mask = CharFormatMask::WideFont;
        engine.GetCaretCharFormat(format, FormatScope::Selection);
        return doc.GetFonts().GetFaceName(format.wideFont);
    };
    const CString before = selectedFace();
    const auto updateBars = [&] { editor.GetFrame().SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, true); };
    const auto typeIntoBox = [&](std::wstring_view name) {
        updateBars();
        fonts.SetFocus();
        for (const wchar_t letter : name)
        {
            fonts.SendMessage(WM_KEYDOWN, ToUpper(letter));
            fonts.SendMessage(WM_CHAR, letter);
            updateBars();
        }
        return fonts.GetLBText(fonts.GetCurSel());
    };

    const CString typed = typeIntoBox(L"Arial");
    ASSERT_EQ(typed, L"Arial");
    EXPECT_TRUE(fonts.HasFocus());
    EXPECT_EQ(selectedFace(), before);
    fonts.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(view.HasFocus());
    EXPECT_EQ(fonts.GetLBText(fonts.GetCurSel()), before);
    EXPECT_EQ(selectedFace(), before);

    EXPECT_EQ(typeIntoBox(L"Arial"), typed);
    fonts.SendMessage(WM_KEYDOWN, VK_RETURN);
    fonts.SendMessage(WM_CHAR, VK_RETURN);
    EXPECT_TRUE(view.HasFocus());
    EXPECT_EQ(selectedFace(), typed);
    EXPECT_EQ(GetText(), L"abc\n");
}

TEST_F(ViewMenuCommandsTest, TheFontBoxListsEachFaceOnce)
{
    CFontNameCombo& fonts = editor.GetFrame().GetFormatBar().GetFontNameCombo();
    std::set<CString> names;
    for (int index = 0; index < fonts.GetCount(); ++index)
        EXPECT_TRUE(names.insert(ToLower(fonts.GetLBText(index))).second) << fonts.GetLBText(index).c_str();
}

TEST_F(ViewMenuCommandsTest, TheFormatBoxesApplyTheirChoiceUnlessTheDocumentIsLocked)
{
    editor.Type(L"abc");
    editor.Press('A', Modifier::Ctrl);
    CFormatBar& bar = editor.GetFrame().GetFormatBar();
    const auto selectionFormat = [&] {
        CMaskedCharFormat format;
        format.mask = CharFormatMask::WideSize | CharFormatMask::WideFont;
        engine.GetCaretCharFormat(format, FormatScope::Selection);
        return format;
    };

    TypeInto(bar.GetFontSizeCombo(), L"30");
    EXPECT_EQ(selectionFormat().wideSize, 30 * kTwipsPerPoint);
    EXPECT_TRUE(view.HasFocus());

    CFontNameCombo& fonts = bar.GetFontNameCombo();
    Choose(fonts, fonts.GetCount() - 1);
    const CString face = fonts.GetLBText(fonts.GetCount() - 1);
    EXPECT_EQ(doc.GetFonts().GetFaceName(selectionFormat().wideFont), face);

    const int styleId = caret.GetLine()->GetStyleId();
    Lock(true);
    TypeInto(bar.GetFontSizeCombo(), L"12");
    Choose(fonts, fonts.GetCount() - 2);
    Choose(bar.GetStyleCombo(), 1);
    EXPECT_EQ(selectionFormat().wideSize, 30 * kTwipsPerPoint);
    EXPECT_EQ(doc.GetFonts().GetFaceName(selectionFormat().wideFont), face);
    EXPECT_EQ(caret.GetLine()->GetStyleId(), styleId);
    Lock(false);

    ASSERT_GT(bar.GetStyleCombo().GetCount(), 1);
    Choose(bar.GetStyleCombo(), 1);
    EXPECT_EQ(caret.GetLine()->GetStyleId(), 2); // the ids count from 1
}

// A page read from HTML gives its text the formats of a style of the program's own, and its paragraphs stand as Normal
// ones: the box shows that text as "Normal", and does not offer the style, so that the entries still apply the styles
// they name.
TEST_F(ViewMenuCommandsTest, TheStyleBoxShowsThePagesOwnStyleAsNormal)
{
    editor.PutHtml(L"<p>a</p>");
    const CStyle* internal = doc.GetStyles().FindByName(kHtmlDefaultStyleName);
    ASSERT_NE(internal, nullptr);
    ASSERT_EQ(caret.GetLine()->GetStyleId(), kNormalStyleId);
    CStyleCombo& box = editor.GetFrame().GetFormatBar().GetStyleCombo();
    box.FillFromDocument(doc);
    for (int index = 0; index < box.GetCount(); ++index)
        EXPECT_NE(box.GetLBText(index), CString(kHtmlDefaultStyleName));

    editor.GetFrame().SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, true);
    ASSERT_GE(box.GetCurSel(), 0);
    EXPECT_EQ(box.GetLBText(box.GetCurSel()), L"Normal");

    const int last = box.GetCount() - 1;
    const CString name = box.GetLBText(last);
    Choose(box, last);
    const CStyle* chosen = doc.GetStyles().FindById(caret.GetLine()->GetStyleId());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->name, name);
}
} // namespace

namespace
{
TEST_F(ViewMenuCommandsTest, TheZoomButtonsServeNamedDocumentsAndTheKeysAnyDocument)
{
    EXPECT_FALSE(editor.IsCommandEnabled(ID_ZOOM_IN));
    const int zoom = engine.GetZoom();
    editor.Press(VK_F3, Modifier::Ctrl);
    EXPECT_GT(engine.GetZoom(), zoom);

    ASSERT_TRUE(doc.DoSave(folder.PathOf(L"named.tvd")));
    EXPECT_TRUE(editor.IsCommandEnabled(ID_ZOOM_IN));
    EXPECT_TRUE(editor.IsCommandEnabled(ID_ZOOM_OUT));
    editor.Set(L"ZoomFactor", 50);
    EXPECT_FALSE(editor.IsCommandEnabled(ID_ZOOM_OUT));

    Lock(true);
    EXPECT_FALSE(editor.IsCommandEnabled(ID_EDIT_REPLACE));
    EXPECT_FALSE(editor.IsCommandEnabled(ID_FORMAT_INCREASE_INDENT));
}
} // namespace

namespace
{
TEST_F(ViewMenuCommandsTest, ABookmarkOfAKnownNameMovesOnlyWhenTheUserAgrees)
{
    const auto addBookmark = [&](int answer) {
        dialogs.Expect([](CWindow dialog) {
            dialog.SetDlgItemText(IDC_BOOKMARK_NAME, L"mark");
            CDialogWatcher::PressButton(dialog, IDOK);
        });
        if (answer != 0)
            dialogs.Answer(answer);
        editor.Command(ID_INSERT_BOOKMARK);
    };
    editor.Type(L"ab");
    addBookmark(0);
    editor.Type(L"cd");
    const int withOneMark = doc.GetBookmarks().GetCount();
    addBookmark(IDCANCEL);
    EXPECT_EQ(doc.GetBookmarks().GetCount(), withOneMark);
    EXPECT_TRUE(dialogs.GetSeen().back().text.Contains(L"bookmark with same name"));
    EXPECT_EQ(GetText(), L"abcd\n");

    addBookmark(IDOK);
    EXPECT_EQ(doc.GetBookmarks().GetCount(), withOneMark);
    CBookmark* moved = doc.GetBookmarks().FindByName(L"mark");
    ASSERT_NE(moved, nullptr);
    ASSERT_TRUE(CBookmarkList::FindMarkersAnywhere(doc, *moved));
    EXPECT_GE(moved->start.offset, 4); // behind "abcd"
    EXPECT_EQ(GetText(), L"abcd\n");
}
} // namespace

namespace
{
// After the bookmark is set the caret stands behind it, so what is typed next goes after it.
TEST_F(ViewMenuCommandsTest, TypingAfterABookmarkKeepsItWhole)
{
    for (const int selected : {0, 2})
    {
        SCOPED_TRACE(selected);
        editor.Command(ID_EDIT_SELECT_ALL);
        editor.Type(L"abcd");
        editor.Press(VK_LEFT);
        for (int step = 0; step < selected; ++step)
            editor.Press(VK_LEFT, Modifier::Shift);
        const CString name = CString::FromInt(selected);
        dialogs.Expect([name](CWindow dialog) {
            dialog.SetDlgItemText(IDC_BOOKMARK_NAME, name);
            CDialogWatcher::PressButton(dialog, IDOK);
        });
        editor.Command(ID_INSERT_BOOKMARK);
        editor.Type(L"X");

        CBookmark* mark = doc.GetBookmarks().FindByName(name.View());
        ASSERT_NE(mark, nullptr);
        ASSERT_TRUE(CBookmarkList::FindMarkersAnywhere(doc, *mark));
        EXPECT_EQ(mark->end.offset - mark->start.offset, selected + 1);
        EXPECT_EQ(GetText(), L"abcXd\n");
        EXPECT_EQ(mark->end.line->GetCells()[mark->end.offset + 1].code, L'X');
    }
}
} // namespace
