#include "net/dialogs/AttachmentDialogs.h"
#include "resources/ids/NetIds.h"
#include "support/HostedEditor.h"

namespace
{
using AttachmentDialogsTest = CEditorHostTest;

// Whether the warning proposed opening, as it first showed.
bool ProposesOpening(CDialogWatcher& dialogs, const CString& entry)
{
    bool openChecked = false;
    dialogs.Expect([&](CWindow dialog) {
        openChecked = IsDlgButtonChecked(dialog, IDC_ATTACH_OPEN_IT) == BST_CHECKED;
        EXPECT_EQ(dialog.GetDlgItemText(IDC_ATTACH_PATH), entry);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CAttachWarningDlg warning(entry, nullptr);
    EXPECT_EQ(warning.DoModal(), IDOK);
    EXPECT_EQ(warning.IsOpenChosen(), openChecked);
    return openChecked;
}
} // namespace

TEST_F(AttachmentDialogsTest, TheWarningProposesOpeningOnlyWhatTheSystemCanOpenWithoutRunningIt)
{
    EXPECT_TRUE(ProposesOpening(dialogs, folder.Write(L"settings.ini", "[words]")));
    // Programs and scripts are offered for saving, whatever program the system has for them.
    for (const wchar_t* runnable : {L"tool.exe", L"setup.MSI", L"run.bat", L"macro.vbs", L"page.hta", L"tool.exe."})
        EXPECT_FALSE(ProposesOpening(dialogs, folder.Write(runnable, "MZ"))) << ToUtf8(runnable);
    EXPECT_FALSE(ProposesOpening(dialogs, folder.Write(L"data.zzq", "bytes")));
    EXPECT_FALSE(ProposesOpening(dialogs, folder.PathOf(L"missing.txt")));
    EXPECT_FALSE(ProposesOpening(dialogs, L"http://127.0.0.1:9/a.zzq"));

    // A name whose marks turn ".exe" round shows in its true order, and is a program.
    const CString disguised = folder.Write(L"evil9.txt\u202Egpj.exe", "MZ");
    CString shown;
    bool openChecked = true;
    dialogs.Expect([&](CWindow dialog) {
        shown = dialog.GetDlgItemText(IDC_ATTACH_PATH);
        openChecked = IsDlgButtonChecked(dialog, IDC_ATTACH_OPEN_IT) == BST_CHECKED;
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CAttachWarningDlg warning(disguised, nullptr);
    EXPECT_EQ(warning.DoModal(), IDOK);
    EXPECT_EQ(shown, folder.PathOf(L"evil9.txtgpj.exe"));
    EXPECT_FALSE(openChecked);
}

TEST_F(AttachmentDialogsTest, ALineGivesBackTheEntryItShows)
{
    const CString z = folder.PathOf(L"z.txt");
    const CString a = folder.PathOf(L"a.txt");
    const CString address = L"http://host.test/b.txt";
    std::vector<CString> lines;
    dialogs.Expect([&](CWindow dialog) {
        const CWindow list = dialog.GetDlgItem(IDC_SAVE_ATTACH_LIST);
        for (int line = 0; line < static_cast<int>(list.SendMessage(LB_GETCOUNT)); ++line)
        {
            EXPECT_GT(list.SendMessage(LB_GETSEL, line), 0) << "every line starts selected";
            wchar_t text[256] = {};
            list.SendMessage(LB_GETTEXT, line, reinterpret_cast<LPARAM>(text));
            lines.emplace_back(text);
        }
        list.SendMessage(LB_SETSEL, FALSE, -1);
        list.SendMessage(LB_SETSEL, TRUE, 0);
        dialog.SetDlgItemText(IDC_SAVE_ATTACH_FOLDER, L"D:\\saved");
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    CSaveAttachmentsDlg dialog({z, a, address}, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(lines, (std::vector<CString>{L"a.txt", address, L"z.txt"}));
    EXPECT_EQ(dialog.GetChosenEntries(), std::vector<CString>{a});
    EXPECT_EQ(dialog.GetFolder(), L"D:\\saved");

    // Nothing selected is an empty choice; the folder comes from the profile.
    CString shownFolder;
    dialogs.Expect([&](CWindow shown) {
        shownFolder = shown.GetDlgItemText(IDC_SAVE_ATTACH_FOLDER);
        shown.GetDlgItem(IDC_SAVE_ATTACH_LIST).SendMessage(LB_SETSEL, FALSE, -1);
        CDialogWatcher::PressButton(shown, IDOK);
    });
    CSaveAttachmentsDlg none({z}, nullptr);
    ASSERT_EQ(none.DoModal(), IDOK);
    EXPECT_TRUE(none.GetChosenEntries().empty());
    EXPECT_EQ(shownFolder, L"c:\\");
}
