#include "document/TavoWordDoc.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "framework/net/Internet.h"
#include "framework/window/WinApp.h"
#include "imaging/store/PictureLoading.h"
#include "net/Paths.h"
#include "net/Peer.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/NetIds.h"
#include "support/HostedEditor.h"

#include <gmock/gmock.h>

namespace
{
class ControlFtpTest : public CEditorTest
{
protected:
    CString PortText() const { return CString(std::to_wstring(server.GetPort())); }

    // The server's folder, with a folder in it, is there before the server.
    const CString root = MakeFolders();
    CPeer server{"ftp_peer.py", {CPeer::GetHostPath(root)}};

private:
    CString MakeFolders()
    {
        CreateDirectoryW(folder.PathOf(L"server").c_str(), nullptr);
        CreateDirectoryW(folder.PathOf(L"server\\docs").c_str(), nullptr);
        return folder.PathOf(L"server");
    }
};

std::vector<CString> ListedNames(CWindow list)
{
    std::vector<CString> names;
    const int count = static_cast<int>(list.SendMessage(LVM_GETITEMCOUNT));
    for (int item = 0; item < count; ++item)
    {
        wchar_t text[MAX_PATH] = {};
        LVITEMW request{};
        request.pszText = text;
        request.cchTextMax = MAX_PATH;
        list.SendMessage(LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&request));
        names.emplace_back(text);
    }
    return names;
}

void Choose(CWindow list, int item)
{
    ListView_SetItemState(list.GetSafeHwnd(), -1, 0, LVIS_SELECTED);
    ListView_SetItemState(list.GetSafeHwnd(), item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void ChooseSite(CWindow dialog, int index)
{
    const CWindow hosts = dialog.GetDlgItem(IDC_FTP_HOST);
    hosts.SendMessage(CB_SETCURSEL, index);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FTP_HOST, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(hosts.GetSafeHwnd()));
}

} // namespace

TEST_F(ControlFtpTest, ADocumentGoesToTheServerThatTheHostNamedAndComesBack)
{
    ASSERT_NE(server.GetPort(), 0);
    editor.Call(L"SetFTP", CString(L"127.0.0.1"), CString(L"user"), CString(L"secret"),
                static_cast<int>(server.GetPort()));
    editor.Type(L"over the wire");

    std::vector<CString> listedAtOnce;
    dialogs.Expect([&](CWindow dialog) {
        const CWindow list = dialog.GetDlgItem(IDC_REMOTE_LIST);
        listedAtOnce = ListedNames(list);
        Choose(list, 0);
        dialog.SendMessage(WM_COMMAND, IDOK);
        dialog.SetDlgItemText(IDC_FTP_FILE_NAME, L"saved");
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    editor.Command(ID_FILE_FTP_SAVE);
    EXPECT_EQ(listedAtOnce, std::vector<CString>{L"docs"});
    EXPECT_EQ(GetFileAttributesW(folder.PathOf(L"server\\docs\\saved.tvd").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    const std::vector<std::string> commands = server.ReadLines();
    EXPECT_NE(std::ranges::find(commands, "C USER user"), commands.end()) << testing::PrintToString(commands);
    EXPECT_NE(std::ranges::find(commands, "C PASV "), commands.end());
    const CString site = AfxGetApp().GetProfileString(L"FTP Sites", L"ftp0");
    EXPECT_EQ(site, L"127.0.0.1,user," + PortText() + L",/docs");

    editor.Call(L"NewDocument");
    ASSERT_FALSE(editor.GetText().Contains(L"over the wire"));
    dialogs.Expect([&](CWindow dialog) {
        const CWindow list = dialog.GetDlgItem(IDC_REMOTE_LIST);
        EXPECT_EQ(ListedNames(list), std::vector<CString>{L"saved.tvd"});
        Choose(list, 0);
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    editor.Command(ID_FILE_FTP_OPEN);
    EXPECT_TRUE(editor.GetText().Contains(L"over the wire"));

    // Saving the opened document puts it back on the server.
    editor.Press(VK_END, Modifier::Ctrl);
    editor.Type(L" and back");
    editor.Command(ID_FILE_SAVE);
    CHostedEditor reader;
    ASSERT_TRUE(reader.Call<bool>(L"OpenFileDirect", folder.PathOf(L"server\\docs\\saved.tvd")));
    EXPECT_TRUE(reader.GetText().Contains(L"over the wire and back"));
}

// The file is fetched with the login that browsed to it: an empty password is the anonymous one of the settings,
// and a typed one goes with the anonymous user too.
TEST_F(ControlFtpTest, TheFileIsFetchedWithTheLoginThatListedIt)
{
    ASSERT_NE(server.GetPort(), 0);
    folder.Write(L"server\\note.txt", "fetched text");
    const struct
    {
        const wchar_t* user;
        const wchar_t* password;
        const wchar_t* setting;
        const char* sent; // as the server reports it
    } cases[] = {{L"user", L"", L"secret", "C PASS *"}, {L"", L"me@mail.test", L"guest", "C PASS me@mail.test"}};
    for (const auto& [user, password, setting, sent] : cases)
    {
        SCOPED_TRACE(sent);
        AfxGetApp().WriteProfileString(CString(kFtpLoginSection), CString(kAnonymousFtpPasswordEntry), setting);
        editor.Call(L"NewDocument");
        server.ReadLines();
        dialogs.Expect([&](CWindow dialog) {
            dialog.GetDlgItem(IDC_FTP_HOST).SetWindowText(L"127.0.0.1");
            dialog.SetDlgItemText(IDC_FTP_PORT, PortText());
            dialog.SetDlgItemText(IDC_FTP_USER, user);
            dialog.SetDlgItemText(IDC_FTP_PASSWORD, password);
            dialog.SendMessage(WM_COMMAND, IDC_FTP_CONNECT);
            const CWindow list = dialog.GetDlgItem(IDC_REMOTE_LIST);
            const std::vector<CString> names = ListedNames(list);
            const auto note = std::ranges::find(names, CString(L"note.txt"));
            ASSERT_NE(note, names.end()) << testing::PrintToString(names);
            Choose(list, static_cast<int>(note - names.begin()));
            CDialogWatcher::PressButton(dialog, IDOK);
        });
        editor.Command(ID_FILE_FTP_OPEN);
        EXPECT_TRUE(editor.GetText().Contains(L"fetched text")) << ToUtf8(editor.GetText());
        std::vector<std::string> passwords;
        for (const std::string& line : server.ReadLines())
            if (line.starts_with("C PASS"))
                passwords.push_back(line);
        // The last two logins: the one that listed the folder and the one that fetched the file. The dialog may
        // have tried the site it remembers before.
        ASSERT_GE(passwords.size(), 2u);
        EXPECT_THAT(std::vector(passwords.end() - 2, passwords.end()), testing::Each(std::string(sent)))
            << testing::PrintToString(passwords);
    }
}

// Another name for the same server stands for another server here: a login that the password opens would list files.
TEST_F(ControlFtpTest, TheHostsPasswordGoesToNoOtherServer)
{
    ASSERT_NE(server.GetPort(), 0);
    editor.Call(L"SetFTP", CString(L"127.0.0.1"), CString(L"user"), CString(L"secret"),
                static_cast<int>(server.GetPort()));
    const CString otherName = L"ftp://127.0.0.1";
    // The other server was used since, and is listed first.
    AfxGetApp().WriteProfileString(L"FTP Sites", L"ftp0", otherName + L",user," + PortText());
    AfxGetApp().WriteProfileString(L"FTP Sites", L"ftp1", L"127.0.0.1,user," + PortText());

    dialogs.Expect([&](CWindow dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(IDC_FTP_PASSWORD), L"");
        ChooseSite(dialog, 1);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_FTP_PASSWORD), L"secret");
        ChooseSite(dialog, 0);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_FTP_PASSWORD), L"");
        ChooseSite(dialog, 1);
        dialog.GetDlgItem(IDC_FTP_HOST).SetWindowText(otherName);
        dialog.SendMessage(WM_COMMAND, IDC_FTP_CONNECT);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_FTP_PASSWORD), L"");
        CDialogWatcher::PressButton(dialog, IDCANCEL);
    });
    dialogs.AllowUnexpected(); // the refused login is reported
    editor.Command(ID_FILE_FTP_OPEN);
    const std::vector<std::string> commands = server.ReadLines();
    EXPECT_NE(std::ranges::find(commands, "C USER user"), commands.end()) << testing::PrintToString(commands);
    EXPECT_EQ(std::ranges::find(commands, "C PASV "), commands.end()) << testing::PrintToString(commands);
}

TEST_F(ControlFtpTest, APictureChosenOnTheServerIsInserted)
{
    ASSERT_NE(server.GetPort(), 0);
    editor.Type(L"abc");
    editor.CaptureView().Save(folder.PathOf(L"server\\picture.png"));
    editor.Call(L"SetFTP", CString(L"127.0.0.1"), CString(L"user"), CString(L"secret"),
                static_cast<int>(server.GetPort()));
    dialogs.Expect([&](CWindow dialog) {
        const CWindow list = dialog.GetDlgItem(IDC_REMOTE_LIST);
        const std::vector<CString> names = ListedNames(list);
        const auto picture = std::ranges::find(names, CString(L"picture.png"));
        ASSERT_NE(picture, names.end()) << testing::PrintToString(names);
        Choose(list, static_cast<int>(picture - names.begin()));
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    editor.Set(L"IsDirty", CVariant(false));
    editor.TakeEvents();
    editor.Command(ID_INSERT_PICTURE_FTP);
    EXPECT_EQ(editor.TakeEvents(L"ImageLoadComplete").size(), 1u);
    EXPECT_TRUE(editor.Get<bool>(L"IsDirty"));
    EXPECT_TRUE(editor.GetHtmlBody().Contains(L"<img")) << ToUtf8(editor.GetHtmlBody());
}

// While other programs hold every temporary folder there is nowhere to write the copy that goes up: the user is told,
// and the document does not become one of the server's.
TEST_F(ControlFtpTest, SavingWithoutAFreeTemporaryFolderSendsNothingAndSaysSo)
{
    ASSERT_NE(server.GetPort(), 0);
    editor.Call(L"SetFTP", CString(L"127.0.0.1"), CString(L"user"), CString(L"secret"),
                static_cast<int>(server.GetPort()));
    editor.Type(L"stays here");
    std::vector<CTempFolderClaim> held;
    while (CTempFolderClaim claim = GetTempHtmlFolder())
        held.push_back(std::move(claim));
    ASSERT_FALSE(held.empty());

    dialogs.Expect([&](CWindow dialog) {
        dialog.SetDlgItemText(IDC_FTP_FILE_NAME, L"saved");
        CDialogWatcher::PressButton(dialog, IDOK);
    });
    dialogs.Expect([&](CWindow box) { CDialogWatcher::PressButton(box, IDOK); });
    editor.Command(ID_FILE_FTP_SAVE);
    held.clear();

    ASSERT_EQ(dialogs.GetSeen().size(), 2u);
    EXPECT_TRUE(dialogs.GetSeen()[1].text.Contains(LoadText(IDS_NO_FREE_TEMP_FOLDER)))
        << ToUtf8(dialogs.GetSeen()[1].text);
    EXPECT_EQ(GetFileAttributesW(folder.PathOf(L"server\\saved.tvd").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(editor.GetDocument().GetPathName().IsEmpty());
    EXPECT_TRUE(editor.GetText().Contains(L"stays here"));
}

// A login written into the server's address is the one used; a wrong one fails the save. The anonymous login tells
// the server nothing of this machine's user.
TEST_F(ControlFtpTest, SaveFTPDirectLogsInAsItsAddressSaysAndAnonymouslyAsNobody)
{
    ASSERT_NE(server.GetPort(), 0);
    editor.Type(L"direct");
    const auto save = [&](std::wstring_view name, std::wstring_view login) {
        return editor.Call<bool>(L"SaveFTPDirect", CString(name), CString(login) + L"127.0.0.1:" + PortText(),
                                 CString(), CString());
    };
    EXPECT_TRUE(save(L"docs/a.tvd", L"user:secret@"));
    std::vector<std::string> commands = server.ReadLines();
    EXPECT_TRUE(FileExists(folder.PathOf(L"server\\docs\\a.tvd")));
    EXPECT_NE(std::ranges::find(commands, "C USER user"), commands.end()) << testing::PrintToString(commands);
    EXPECT_EQ(std::ranges::find(commands, "C USER anonymous"), commands.end()) << testing::PrintToString(commands);

    EXPECT_FALSE(save(L"docs/b.tvd", L"user:wrong@"));
    EXPECT_FALSE(FileExists(folder.PathOf(L"server\\docs\\b.tvd")));

    // The anonymous user of this server may only read.
    const size_t before = server.ReadLines().size();
    EXPECT_FALSE(save(L"docs/c.tvd", L""));
    commands = server.ReadLines(before + 2);
    commands.erase(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(before));
    wchar_t userName[256] = {};
    DWORD length = 256;
    ASSERT_TRUE(GetUserNameW(userName, &length));
    const auto password =
        std::ranges::find_if(commands, [](const std::string& line) { return line.starts_with("C PASS"); });
    ASSERT_NE(password, commands.end()) << testing::PrintToString(commands);
    EXPECT_EQ(std::ranges::find(commands, "C USER anonymous"), password - 1) << testing::PrintToString(commands);
    EXPECT_EQ(password->find(ToUtf8(userName)), std::string::npos) << *password;
    EXPECT_EQ(*password, "C PASS guestpwd");
}

// The password of the anonymous setting is the one that every anonymous login gives: the save and a fetched picture
// as well as the dialog's own connection.
TEST_F(ControlFtpTest, EveryAnonymousLoginGivesThePasswordOfTheSetting)
{
    ASSERT_NE(server.GetPort(), 0);
    folder.Write(L"server\\pic.gif", "GIF89a");
    AfxGetApp().WriteProfileString(L"FTP", L"Anonymous Password", L"me@example.test");

    editor.Type(L"anonymous");
    EXPECT_FALSE(
        editor.Call<bool>(L"SaveFTPDirect", CString(L"docs/c.tvd"), L"127.0.0.1:" + PortText(), CString(), CString()));
    std::vector<std::string> commands = server.ReadLines(2);
    const size_t afterSave = commands.size();
    EXPECT_NE(std::ranges::find(commands, "C PASS me@example.test"), commands.end())
        << testing::PrintToString(commands);

    CPictureRequest request;
    request.path = L"ftp://127.0.0.1:" + PortText() + L"/pic.gif";
    FtpLoadPicture(request, false);
    EXPECT_TRUE(request.data);
    commands = server.ReadLines(afterSave + 2);
    commands.erase(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(afterSave));
    EXPECT_NE(std::ranges::find(commands, "C PASS me@example.test"), commands.end())
        << testing::PrintToString(commands);
    for (const std::string& line : server.ReadLines())
        EXPECT_NE(line, "C PASS guestpwd");
}
