#include "resources/ids/DocumentDialogIds.h"
#include "support/HostedEditor.h"
#include "support/Input.h"
#include "ui/dialogs/HtmlSourceDlg.h"

namespace
{
using HtmlDialogsTest = CEditorHostTest;
} // namespace

TEST_F(HtmlDialogsTest, TheSourceDialogReturnsTheEditedText)
{
    const CString longText(std::wstring(70000, L'x')); // beyond an edit's first limit
    dialogs.Expect([&](CWindow dialog) {
        const CWindow edit = dialog.GetDlgItem(IDC_HTML_SOURCE_TEXT);
        EXPECT_EQ(edit.GetWindowTextLength(), 70007);
        // Ctrl+A selects the whole text even from a button, and Return then starts a new line.
        dialog.GetDlgItem(IDCANCEL).SetFocus();
        PressKey(dialog.GetDlgItem(IDCANCEL), 'A', Modifier::Ctrl);
        EXPECT_EQ(GetFocus(), HWND(edit));
        DWORD start = 1;
        DWORD end = 0;
        edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0U);
        EXPECT_EQ(end, 70007U);
        EXPECT_TRUE(dialog.IsWindowVisible());
        TypeText(edit, L"<p>\n</p>");
        EXPECT_TRUE(dialog.IsWindowVisible());
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CHtmlSourceDlg dialog(L"<p>" + longText + L"</p>", nullptr);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetText(), CString(L"<p>\r\n</p>"));
}
