#include "document/TavoWordDoc.h"
#include "engine/CmdEngine.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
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
