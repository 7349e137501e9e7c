#include "document/TavoWordDoc.h"
#include "model/Units.h"
#include "resources/ids/DocumentDialogIds.h"
#include "support/HostedEditor.h"
#include "ui/dialogs/DlgPageBackground.h"

namespace
{
using PageBackgroundDialogTest = CEditorTest;

void Choose(CWindow dialog, int id)
{
    dialog.CheckRadioButton(IDC_BACKGROUND_COLOR, IDC_BACKGROUND_NONE, id);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(HWND(dialog.GetDlgItem(id))));
}

bool IsEnabled(CWindow dialog, int id)
{
    return dialog.GetDlgItem(id).IsWindowEnabled();
}
} // namespace

TEST_F(PageBackgroundDialogTest, AColourOpensSelectedAndNoBackgroundClearsIt)
{
    CTavoWordDoc& document = editor.GetDocument();
    document.SetBackgroundImage({}, RGB(0, 0, 255));
    dialogs.Expect([](CWindow dialog) {
        EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_BACKGROUND_COLOR));
        EXPECT_FALSE(IsEnabled(dialog, IDC_BACKGROUND_PATH));
        EXPECT_FALSE(IsEnabled(dialog, IDC_BACKGROUND_WATERMARK));
        // The button shows the colour.
        EXPECT_GT(CScreenshot(dialog.GetDlgItem(IDC_BACKGROUND_COLOR_BUTTON)).Count(RGB(0, 0, 255)), 100);
        Choose(dialog, IDC_BACKGROUND_IMAGE);
        EXPECT_TRUE(IsEnabled(dialog, IDC_BACKGROUND_PATH));
        EXPECT_TRUE(IsEnabled(dialog, IDC_BACKGROUND_WATERMARK));
        Choose(dialog, IDC_BACKGROUND_NONE);
        EXPECT_FALSE(IsEnabled(dialog, IDC_BACKGROUND_PATH));
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    EXPECT_EQ(CDlgPageBackground(document, nullptr).DoModal(), IDOK);
    EXPECT_EQ(document.GetBackgroundColor(), kNoColor);
    EXPECT_EQ(document.GetBackgroundPictureId(), 0);
}

TEST_F(PageBackgroundDialogTest, APathLongerThan256IsRefused)
{
    CTavoWordDoc& document = editor.GetDocument();
    dialogs.Expect([this](CWindow dialog) {
        EXPECT_TRUE(dialog.IsDlgButtonChecked(IDC_BACKGROUND_NONE));
        Choose(dialog, IDC_BACKGROUND_IMAGE);
        dialog.SetDlgItemText(IDC_BACKGROUND_PATH, CString(std::wstring(257, L'a')));
        dialogs.Answer(IDOK);
        dialog.SendMessage(WM_COMMAND, IDOK);
        EXPECT_TRUE(dialog.IsWindowVisible());
        dialog.GetDlgItem(IDC_BACKGROUND_WATERMARK).SendMessage(BM_SETCHECK, BST_CHECKED);
        dialog.SetDlgItemText(IDC_BACKGROUND_PATH, L"");
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    EXPECT_EQ(CDlgPageBackground(document, nullptr).DoModal(), IDOK);
    EXPECT_TRUE(document.HasFlag(DF_BACKGROUND_STRETCH));
    document.SetFlag(DF_BACKGROUND_STRETCH, false);
}
