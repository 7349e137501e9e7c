#include "resources/ids/DocumentDialogIds.h"
#include "resources/ids/PickerIds.h"
#include "support/HostedEditor.h"
#include "tables/dialogs/DlgCellSplit.h"

namespace
{
using CellSplitDialogTest = CEditorTest;

void Click(CWindow dialog, int id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(HWND(dialog.GetDlgItem(id))));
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

TEST_F(CellSplitDialogTest, SplitCellsAcceptsUpTo63AndOffersMergingOnlyForARectangle)
{
    dialogs.Expect([&](CWindow dialog) {
        // Outside a table there is no rectangle of cells to merge.
        EXPECT_FALSE(IsEnabled(dialog, IDC_CELL_SPLIT_MERGE));
        EnterCounts(dialogs, dialog, L"64", L"2", true);
        EnterCounts(dialogs, dialog, L"2", L"63", false);
    });
    CDlgCellSplit dialog(nullptr, &editor.GetDocument());
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetChoice().rows, 2);
    EXPECT_EQ(dialog.GetChoice().columns, 63);
    EXPECT_FALSE(dialog.GetChoice().mergeFirst);

    dialogs.Expect([](CWindow dialog) {
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_GRID_ROWS), 2);
        EXPECT_EQ(dialog.GetDlgItemInt(IDC_GRID_COLUMNS), 63);
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(CDlgCellSplit(nullptr).DoModal(), IDCANCEL);
}

TEST_F(CellSplitDialogTest, ThePreviewDrawsTheTypedGrid)
{
    dialogs.Expect([](CWindow dialog) {
        const CWindow preview = dialog.GetDlgItem(IDC_PREVIEW);
        const auto darkAfterTyping = [&](const wchar_t* rows, const wchar_t* columns) {
            dialog.SetDlgItemText(IDC_GRID_ROWS, rows);
            dialog.SetDlgItemText(IDC_GRID_COLUMNS, columns);
            return CScreenshot(preview).CountDark();
        };
        const int small = darkAfterTyping(L"1", L"1");
        const int larger = darkAfterTyping(L"4", L"4");
        EXPECT_GT(small, 0);
        EXPECT_GT(larger, small);
        // A count that is no number is drawn as one.
        EXPECT_EQ(darkAfterTyping(L"", L"x"), small);
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    CDlgCellSplit(nullptr).DoModal();
}
