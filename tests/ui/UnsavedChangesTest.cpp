#include "control/view/TavoView.h"
#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/DialogIds.h"
#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/DrawingIds.h"
#include "resources/ids/ModelIds.h"
#include "support/HostedEditor.h"
#include "support/Input.h"
#include "tables/TableEditor.h"

namespace
{
// A control anywhere in the dialog, also on the pages of a property sheet.
CWindow FindControl(CWindow dialog, int id)
{
    if (const CWindow direct = dialog.GetDlgItem(id))
        return direct;
    for (CWindow child = dialog.GetWindow(GW_CHILD); child; child = child.GetWindow(GW_HWNDNEXT))
    {
        if (const CWindow found = child.GetDlgItem(id); found && child.IsWindowVisible())
            return found;
    }
    return nullptr;
}

void Click(CWindow dialog, int id)
{
    const CWindow button = FindControl(dialog, id);
    ASSERT_TRUE(button) << id;
    button.GetParent().SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(HWND(button)));
}

void SetText(CWindow dialog, int id, const wchar_t* text)
{
    const CWindow edit = FindControl(dialog, id);
    ASSERT_TRUE(edit) << id;
    edit.SetWindowText(text);
}

struct DialogCase
{
    const char* name;
    UINT command;
    std::function<void(CHostedEditor&)> prepare;
    std::function<void(CWindow)> change; // then OK
    int closingButton = IDOK;
    std::function<void(CWindow)> nested = nullptr; // a dialog that `change` opens; it is closed with OK
};

void TypeAndSelect(CHostedEditor& editor, const wchar_t* text)
{
    editor.Type(text);
    editor.Press('A', Modifier::Ctrl);
}

void InsertTable(CHostedEditor& editor)
{
    CTableEditor& tables = editor.GetDocument().GetTableEditor();
    tables.GetNewTableSettings().size = {2, 2};
    tables.GetNewTableSettings().tableId = tables.NewTableId();
    tables.OnInsertTable();
}

void DrawRoundRect(CHostedEditor& editor)
{
    editor.GetView().SelectDrawTool(ToolMode::RoundRect);
    Drag(editor.GetViewWindow(), {200, 100}, {300, 200});
}

const DialogCase kDialogCases[] = {
    {"page background, no background", ID_FORMAT_BACKGROUND,
     [](CHostedEditor& editor) { editor.GetDocument().SetBackgroundImage({}, RGB(0, 0, 255)); },
     [](CWindow dialog) { Click(dialog, IDC_BACKGROUND_NONE); }},
    {"page background, colour", ID_FORMAT_BACKGROUND, nullptr,
     [](CWindow dialog) { Click(dialog, IDC_BACKGROUND_COLOR); }},
    {"footnote style, front text", ID_NOTE_OPTIONS, nullptr,
     [](CWindow sheet) { SetText(sheet, IDC_NOTE_FRONT, L"*"); }},
    {"footnote style, at new page", ID_NOTE_OPTIONS, nullptr,
     [](CWindow sheet) { FindControl(sheet, IDC_NOTE_POSITION_1).SendMessage(BM_CLICK); }},
    {"paragraph", ID_FORMAT_PARAGRAPH, [](CHostedEditor& editor) { TypeAndSelect(editor, L"text"); },
     [](CWindow dialog) { SetText(dialog, IDC_PARA_LEFT, L"12.5"); }},
    {"font", ID_FORMAT_FONT, [](CHostedEditor& editor) { TypeAndSelect(editor, L"text"); },
     [](CWindow dialog) { FindControl(dialog, IDC_FONT_BOLD).SendMessage(BM_CLICK); }},
    {"paper", ID_FILE_PAGE_SETUP, nullptr,
     [](CWindow dialog) { FindControl(dialog, IDC_PAPER_LANDSCAPE).SendMessage(BM_CLICK); }},
    {"columns", ID_FORMAT_COLUMNS, nullptr,
     [](CWindow dialog) { FindControl(dialog, IDC_COLUMN_PRESET_FIRST + 1).SendMessage(BM_CLICK); }},
    {"bookmark", ID_INSERT_BOOKMARK, nullptr, [](CWindow dialog) { SetText(dialog, IDC_BOOKMARK_NAME, L"here"); }},
    {"insert table", ID_TABLE_INSERT, nullptr,
     [](CWindow dialog) {
         SetText(dialog, IDC_GRID_ROWS, L"2");
         SetText(dialog, IDC_GRID_COLUMNS, L"2");
     }},
    {"text to table", ID_TABLE_FROM_TEXT, [](CHostedEditor& editor) { TypeAndSelect(editor, L"a\tb"); }, nullptr},
    {"table to text", ID_TABLE_TO_TEXT, InsertTable, nullptr},
    {"insert cells", ID_TABLE_INSERT_CELLS, InsertTable, nullptr},
    {"delete cells", ID_TABLE_DELETE_CELLS, InsertTable, nullptr},
    {"split cells", ID_TABLE_SPLIT_CELLS, InsertTable, [](CWindow dialog) { SetText(dialog, IDC_GRID_COLUMNS, L"2"); }},
    {"table properties", ID_TABLE_PROPERTIES,
     [](CHostedEditor& editor) {
         InsertTable(editor);
         editor.GetViewWindow().SendMessage(WM_COMMAND, ID_TABLE_SELECT_CELL);
     },
     nullptr},
    {"paragraph border", ID_FORMAT_PARAGRAPH_BORDER, [](CHostedEditor& editor) { editor.Type(L"text"); },
     [](CWindow dialog) { FindControl(dialog, IDC_PARA_BORDER_LAST_SETTING).SendMessage(BM_CLICK); }},
    {"page number", ID_INSERT_PAGE_NUMBER, nullptr,
     [](CWindow dialog) { FindControl(dialog, IDC_PAGE_NUMBER_FIRST_POSITION + 2).SendMessage(BM_CLICK); }},
    {"header and footer", ID_INSERT_HEADER_FOOTER, nullptr,
     [](CWindow sheet) { FindControl(sheet, IDC_HDFT_HEADER).SendMessage(BM_CLICK); }},
    {"new style, then Cancel", ID_FORMAT_STYLE, nullptr, [](CWindow dialog) { Click(dialog, IDC_STYLE_NEW); }, IDCANCEL,
     [](CWindow) {}},
    {"hyperlink", ID_INSERT_HYPERLINK, [](CHostedEditor& editor) { TypeAndSelect(editor, L"link"); },
     [](CWindow dialog) { SetText(dialog, IDC_LINK_ADDRESS, L"http://example.com/"); }},
    {"memo", ID_MEMO_INSERT, [](CHostedEditor& editor) { TypeAndSelect(editor, L"noted"); },
     [](CWindow dialog) { SetText(dialog, IDC_MEMO_TEXT, L"a memo"); }},
    {"HTML source", ID_EDIT_HTML_SOURCE, nullptr,
     [](CWindow dialog) { SetText(dialog, IDC_HTML_SOURCE_TEXT, L"<p>changed</p>"); }},
    {"round ratio", ID_OBJECT_ROUND_RATIO, DrawRoundRect,
     [](CWindow dialog) { dialog.SetDlgItemInt(IDC_ROUND_RATIO, 12); }},
};

class UnsavedChangesTest : public CEditorTest, public testing::WithParamInterface<DialogCase>
{
};
} // namespace

// Whatever a dialog changes in the document must be offered for saving.
TEST_P(UnsavedChangesTest, ADialogThatChangesTheDocumentMarksItModified)
{
    const DialogCase& each = GetParam();
    if (each.prepare)
        each.prepare(editor);
    CTavoWordDoc& doc = editor.GetDocument();
    doc.SetModifiedFlag(false);
    ASSERT_FALSE(editor.Get<bool>(L"IsDirty"));
    dialogs.Expect([&](CWindow dialog) {
        if (each.change)
            each.change(dialog);
        CDialogWatcher::PressButton(dialog, each.closingButton);
    });
    if (each.nested)
    {
        dialogs.Expect([&](CWindow dialog) {
            each.nested(dialog);
            CDialogWatcher::PressButton(dialog, IDOK);
        });
    }
    editor.GetViewWindow().SendMessage(WM_COMMAND, each.command);
    ASSERT_EQ(dialogs.GetSeen().size(), each.nested ? 2u : 1u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(editor.Get<bool>(L"IsDirty"));
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, UnsavedChangesTest, testing::ValuesIn(kDialogCases),
                         [](const testing::TestParamInfo<DialogCase>& info) {
                             std::string name;
                             for (const char c : std::string_view(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

using DirectSaveTest = CEditorTest;

// A copy saved as MHT leaves the document unsaved; a save in the document's own kind does not.
TEST_F(DirectSaveTest, AnMhtCopyLeavesTheDocumentModified)
{
    editor.Type(L"text");
    ASSERT_TRUE(editor.Get<bool>(L"IsDirty"));
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"copy.mht"), CString(L"MHT")));
    EXPECT_TRUE(editor.Get<bool>(L"IsDirty"));
    EXPECT_FALSE(editor.Call<bool>(L"SaveFileDirect", CString(), CString(L"TVD")));
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"own.tvd"), CString(L"TVD")));
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));
}
