#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "document/TavoWordDoc.h"
#include "framework/window/WinApp.h"
#include "net/Peer.h"
#include "support/HostedEditor.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using DocumentMembersTest = CEditorTest;

TEST_F(DocumentMembersTest, ChangesByTheHostLeaveTheModifiedStateAsItWas)
{
    EXPECT_TRUE(editor.Call<bool>(L"PutString", CString(L"abc")));
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));
    editor.Type(L"d");
    EXPECT_TRUE(editor.Get<bool>(L"IsDirty"));
    editor.Set(L"IsDirty", false);
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));
    EXPECT_EQ(editor.GetText(), L"abcd\r\n");
}

TEST_F(DocumentMembersTest, AFileSavedByOneControlOpensInAnother)
{
    editor.Type(L"one\ntwo");
    EXPECT_FALSE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"copy.pdf"), CString(L"PDF")));
    EXPECT_FALSE(editor.Call<bool>(L"SaveFileDirect", CString(), CString(L"TXT")));
    EXPECT_TRUE(folder.List().empty());
    EXPECT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"copy.tvd"), CString(L"tvd")));
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));
    const CString path = folder.PathOf(L"copy.txt");
    EXPECT_TRUE(editor.Call<bool>(L"SaveFileDirect", path, CString(L"Txt")));

    CHostedEditor other;
    other.TakeEvents();
    EXPECT_FALSE(other.Call<bool>(L"OpenFileDirect", CString()));
    EXPECT_TRUE(other.Call<bool>(L"OpenFileDirect", path));
    EXPECT_EQ(other.GetText(), L"one\r\ntwo\r\n");
    EXPECT_EQ(other.TakeEvents(L"DocLoadComplete").size(), 1u);
    EXPECT_EQ(editor.GetText(), L"one\r\ntwo\r\n");
}

TEST_F(DocumentMembersTest, ANativeFileKeepsTextAndFieldsForAnotherControl)
{
    editor.Type(L"one\n");
    ASSERT_TRUE(editor.Call<bool>(L"CreateField", CString(L"to"), CString(L"name"), true, true));
    ASSERT_TRUE(editor.Call<bool>(L"PutFieldText", CString(L"to"), CString(L"Kim")));
    const CString path = folder.PathOf(L"fields.tvd");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", path, CString(L"TVD")));

    CHostedEditor other;
    other.TakeEvents();
    ASSERT_TRUE(other.Call<bool>(L"OpenFileDirect", path));
    EXPECT_EQ(other.TakeEvents(L"DocLoadComplete").size(), 1u);
    EXPECT_EQ(other.GetText(), editor.GetText());
    EXPECT_EQ(other.Call<CString>(L"GetFieldList"), L"to");
    EXPECT_EQ(other.Call<CString>(L"GetFieldText", CString(L"to")), L"Kim");
    EXPECT_EQ(other.Get<CString>(L"CurrentFileName"), path);
}

TEST_F(DocumentMembersTest, CurrentFileNameTakesOnlySafeNamesInFoldersThatExist)
{
    const CString path = folder.PathOf(L"named.tvd");
    editor.Set(L"CurrentFileName", path);
    EXPECT_EQ(editor.Get<CString>(L"CurrentFileName"), path);
    EXPECT_EQ(editor.Get<CString>(L"WorkDirectory"), folder.GetPath());

    editor.Set(L"CurrentFileName", folder.PathOf(L"missing\\x.tvd"));
    EXPECT_EQ(editor.Get<CString>(L"CurrentFileName"), path);
    editor.Set(L"CurrentFileName", CString(L"a?b.tvd"));
    EXPECT_EQ(editor.Get<CString>(L"CurrentFileName"), L"");
    editor.Set(L"CurrentFileName", CString(L"bare.tvd"));
    EXPECT_EQ(editor.Get<CString>(L"CurrentFileName"), folder.PathOf(L"bare.tvd"));
}

TEST_F(DocumentMembersTest, SetFtpReplacesTheFirstSiteOnlyForTheSameHost)
{
    const auto sites = [] {
        std::vector<CString> entries;
        for (int index = 0; index < 12; ++index)
            if (CString site = AfxGetApp().GetProfileString(L"FTP Sites", CString::Formatted(L"ftp%i", index));
                !site.IsEmpty())
                entries.push_back(site);
        return entries;
    };
    editor.Call(L"SetFTP", CString(L"ftp.example.test"), CString(L"kim"), CString(L"secret"), 21);
    editor.Call(L"SetFTP", CString(L"FTP.example.test"), CString(L"lee"), CString(L"secret"), 2121);
    EXPECT_THAT(sites(), ElementsAre(L"FTP.example.test,lee,2121"));
    // A name that only begins the stored one is another host, and an empty one is none.
    editor.Call(L"SetFTP", CString(L"ftp"), CString(L"park"), CString(L"x"), 21);
    EXPECT_EQ(editor.GetControl().GetFtpPasswordFor(L"FTP"), L"x");
    EXPECT_EQ(editor.GetControl().GetFtpPasswordFor(L"ftp.example.test"), L"");
    editor.Call(L"SetFTP", CString(), CString(L"choi"), CString(L"y"), 21);
    EXPECT_THAT(sites(), ElementsAre(L",choi,21", L"ftp,park,21", L"FTP.example.test,lee,2121"));
    EXPECT_EQ(editor.GetControl().GetFtpPasswordFor(L""), L"");
    EXPECT_EQ(editor.GetControl().GetFtpPasswordFor(L"ftp"), L"");
}

// An address of a kind that cannot be opened is refused before anything is fetched; one that can is fetched.
TEST_F(DocumentMembersTest, OpenHttpFileFetchesOnlyWhatItCanOpen)
{
    folder.Write(L"report.pdf", "%PDF");
    folder.Write(L"noextension", "words");
    folder.Write(L"note.txt", "words");
    CPeer server("page_peer.py", {CPeer::GetHostPath(folder.GetPath())});
    ASSERT_NE(server.GetPort(), 0);
    const CString root = L"http://127.0.0.1:" + CString::FromInt(server.GetPort());
    EXPECT_FALSE(editor.Call<bool>(L"OpenHttpFile", root + L"/report.pdf"));
    EXPECT_FALSE(editor.Call<bool>(L"OpenHttpFile", root + L"/noextension"));
    EXPECT_TRUE(editor.Call<bool>(L"OpenHttpFile", root + L"/note.txt"));
    EXPECT_EQ(editor.GetText(), L"words\r\n");
    // The refused ones would have come first.
    EXPECT_THAT(server.ReadLines(1), ElementsAre("GET /note.txt"));
}

TEST_F(DocumentMembersTest, FileMembersThatNeedNoNetwork)
{
    EXPECT_FALSE(editor.Call<bool>(L"InsertMasterPage", folder.PathOf(L"missing.tvd")));
    EXPECT_FALSE(editor.Call<bool>(L"SaveFTPDirect", CString(L"C:\\a.htm"), CString(L"h"), CString(), CString()));
    const CString doomed = folder.Write(L"doomed.txt", "x");
    EXPECT_TRUE(editor.Call<bool>(L"DeleteFile", doomed));
    EXPECT_FALSE(editor.Call<bool>(L"DeleteFile", doomed));

    editor.Call(L"SetDefaultFileFormat", CString(L"HTML"), CString(L"TvD"));
    EXPECT_EQ(editor.GetControl().GetOptions().defaultSaveFormat, L"tvd");
    editor.Set(L"FileName", CString(L"start.tvd"));
    EXPECT_EQ(editor.Get<CString>(L"FileName"), L"start.tvd");
    EXPECT_TRUE(editor.GetControl().IsModified());
}
