#include "ViewFixture.h"
#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "engine/CmdEngine.h"
#include "layout/render/ViewOptions.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/ControlIds.h"

using FieldAndGridTest = CViewTest;

namespace
{
int CountItems(CWindow dialog, int id, UINT message)
{
    return static_cast<int>(dialog.GetDlgItem(id).SendMessage(message));
}
} // namespace

TEST_F(FieldAndGridTest, TheFieldDialogOffersEachCategorysNamesAndTheRecordFile)
{
    const CString names = folder.PathOf(L"names.txt");
    {
        FILE* file = _wfopen(names.c_str(), L"wb");
        ASSERT_NE(file, nullptr);
        fputs("approver\r\n\r\n123456789012345678901234567890toolong\ndate", file);
        fclose(file);
    }
    editor.GetControl().GetOptions().RecordFileName = names;

    dialogs.Expect([&](CWindow dialog) {
        EXPECT_EQ(CountItems(dialog, IDC_FIELD_NAMES, LB_GETCOUNT), 3);
        EXPECT_FALSE(dialog.GetDlgItem(IDC_FIELD_OPTIONS).IsWindowEnabled());
        const CWindow categories = dialog.GetDlgItem(IDC_FIELD_CATEGORIES);
        categories.SendMessage(LB_SETCURSEL, 2);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FIELD_CATEGORIES, LBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(categories.GetSafeHwnd()));
        EXPECT_EQ(CountItems(dialog, IDC_FIELD_NAMES, LB_GETCOUNT), 3);
        EXPECT_TRUE(dialog.GetDlgItem(IDC_FIELD_OPTIONS).IsWindowEnabled());
        wchar_t text[64] = {};
        dialog.GetDlgItem(IDC_FIELD_NAMES).SendMessage(LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(CString(text), L"123456789012345678901234567890");
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    editor.Command(ID_INSERT_FIELD);
}

TEST_F(FieldAndGridTest, TheGridDialogSetsTheViewOptions)
{
    dialogs.Expect([&](CWindow dialog) {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GRID_DISPLAY, BN_CLICKED),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_GRID_DISPLAY).GetSafeHwnd()));
        dialog.CheckDlgButton(IDC_GRID_DISPLAY, BST_CHECKED);
        dialog.SetDlgItemText(IDC_GRID_SPACING, L"7");
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    editor.Command(ID_VIEW_GRID_SETTINGS);
    const CViewOptions& options = editor.GetDocument().GetEngine().GetViewOptions();
    EXPECT_TRUE(options.IsOn(ViewOption::ShowGrid));
    EXPECT_EQ(options.GetOptionBit(ViewOption::GridSpacing), 7);
}
