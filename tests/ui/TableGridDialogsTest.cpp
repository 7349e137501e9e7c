#include "document/TavoWordDoc.h"
#include "engine/caret/Caret.h"
#include "model/frame/Frame.h"
#include "resources/ids/DocumentDialogIds.h"
#include "support/HostedEditor.h"
#include "ui/dialogs/DlgInsertTable.h"

namespace
{
using TableGridDialogsTest = CEditorTest;

void Click(CWindow dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(HWND(dialog.GetDlgItem(id))));
}

void ChooseKind(CWindow dialog, int comboId, int index)
{
    dialog.SendDlgItemMessage(comboId, CB_SETCURSEL, index);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(HWND(dialog.GetDlgItem(comboId))));
}

bool IsEnabled(CWindow dialog, int id)
{
    return dialog.GetDlgItem(id).IsWindowEnabled();
}

// Types a count and presses OK; a count out of range brings the range message, and the dialog stays.
void EnterCounts(CDialogWatcher& dialogs, CWindow dialog, const wchar_t* rows, const wchar_t* columns, bool refused)
{
    dialog.SetDlgItemText(IDC_GRID_ROWS, rows);
    dialog.SetDlgItemText(IDC_GRID_COLUMNS, columns);
    if (refused)
        dialogs.Answer(IDOK);
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.IsWindowVisible(), refused) << rows << " x " << columns;
}
} // namespace

TEST_F(TableGridDialogsTest, InsertTableRemembersTheCountsAndChecksTheirRange)
{
    CTavoWordDoc& document = editor.GetDocument();
    const int frameWidth = document.GetCaret().GetFrame()->GetWidth();
    dialogs.Expect([&](CWindow dialog) {
        // In text the table goes in line, as wide as the frame.
        EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_TABLE_INLINE));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_TABLE_WIDTH_VALUE),
                  CString::Formatted(L"%d mm", MulDiv(frameWidth, 254, 14400)));
        EXPECT_FALSE(IsEnabled(dialog, IDC_TABLE_WIDTH_VALUE));
        EXPECT_FALSE(IsEnabled(dialog, IDC_TABLE_HEIGHT_VALUE));
        ChooseKind(dialog, IDC_TABLE_WIDTH_KIND, 2);
        EXPECT_TRUE(IsEnabled(dialog, IDC_TABLE_WIDTH_VALUE));
        EXPECT_FALSE(IsEnabled(dialog, IDC_TABLE_HEIGHT_VALUE));
        ChooseKind(dialog, IDC_TABLE_HEIGHT_KIND, 1);
        EXPECT_TRUE(IsEnabled(dialog, IDC_TABLE_HEIGHT_VALUE));
        dialog.SetDlgItemText(IDC_TABLE_HEIGHT_VALUE, L"50000 mm"); // beyond the largest paper

        EnterCounts(dialogs, dialog, L"3", L"64", true);
        EnterCounts(dialogs, dialog, L"0", L"7", true);
        EnterCounts(dialogs, dialog, L"32768", L"7", true);
        EnterCounts(dialogs, dialog, L"3", L"7", false);
    });
    CDlgInsertTable first(document, nullptr);
    ASSERT_EQ(first.DoModal(), IDOK);
    const NewTableSettings settings = first.GetSettings();
    EXPECT_EQ(settings.size.rows, 3);
    EXPECT_EQ(settings.size.columns, 7);
    EXPECT_EQ(settings.placement, TablePlacement::Inline);
    EXPECT_EQ(settings.widthMode, TableWidthMode::Custom);
    EXPECT_EQ(settings.heightMode, TableHeightMode::Custom);
    EXPECT_EQ(settings.height, MulDiv(CDlgInsertTable::kMaxSizeMm, 14400, 254));

    dialogs.Expect([&](CWindow dialog) {
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_GRID_ROWS), 3);
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_GRID_COLUMNS), 7);
        EnterCounts(dialogs, dialog, L"32767", L"63", false);
    });
    CDlgInsertTable second(document, nullptr);
    ASSERT_EQ(second.DoModal(), IDOK);
    EXPECT_EQ(second.GetSettings().size.rows, 32767);
    // Cancel keeps what was accepted last.
    dialogs.Expect([&](CWindow dialog) {
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_GRID_ROWS), 32767);
        dialog.SetDlgItemText(IDC_GRID_ROWS, L"2");
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(CDlgInsertTable(document, nullptr).DoModal(), IDCANCEL);
    dialogs.Expect([&](CWindow dialog) {
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_GRID_ROWS), 32767);
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(CDlgInsertTable(document, nullptr).DoModal(), IDCANCEL);
}

TEST_F(TableGridDialogsTest, AnObjectSelectedMakesTheTableFloat)
{
    CTavoWordDoc& document = editor.GetDocument();
    document.GetCaret().SetMode(CaretMode::None);
    dialogs.Expect([](CWindow dialog) {
        EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_TABLE_FLOATING));
        for (const int id : {IDC_TABLE_INLINE, IDC_TABLE_WIDTH_KIND, IDC_TABLE_HEIGHT_KIND, IDC_TABLE_WIDTH_VALUE,
                             IDC_TABLE_HEIGHT_VALUE})
            EXPECT_FALSE(IsEnabled(dialog, id)) << id;
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CDlgInsertTable dialog(document, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetSettings().placement, TablePlacement::Floating);
}

TEST_F(TableGridDialogsTest, InTextTheUserMayStillChooseAFloatingTable)
{
    dialogs.Expect([](CWindow dialog) {
        ASSERT_TRUE(dialog.IsDlgButtonChecked(IDC_TABLE_INLINE));
        dialog.CheckRadioButton(IDC_TABLE_INLINE, IDC_TABLE_FLOATING, IDC_TABLE_FLOATING);
        Click(dialog, IDC_TABLE_FLOATING);
        EXPECT_FALSE(IsEnabled(dialog, IDC_TABLE_WIDTH_KIND));
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CDlgInsertTable dialog(editor.GetDocument(), nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetSettings().placement, TablePlacement::Floating);
}
