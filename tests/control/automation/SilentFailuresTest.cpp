// With EnableMsgBox FALSE no member and no command shows a message box: each failure comes back through the result,
// and a dialog that a member opens by its nature is the only window that appears. The watcher fails any test that
// meets a box it did not expect.

#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "model/frame/Frame.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/EditServicesIds.h"
#include "support/FakeBrowser.h"
#include "support/HostedEditor.h"
#include "support/Input.h"

namespace
{
constexpr char kGifBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01"
                             "\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
// Nothing listens there: a connection is refused at once.
constexpr const wchar_t* kRefusedServer = L"http://127.0.0.1:1/";
constexpr const wchar_t* kRefusedPage = L"http://127.0.0.1:1/page.htm";

// A button with this id in any window under the parent.
CWindow FindButton(HWND parent, int id)
{
    struct Search
    {
        int id;
        HWND found = nullptr;
    } search{id};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) {
            auto& search = *reinterpret_cast<Search*>(data);
            if (::GetDlgCtrlID(child) != search.id || !CWindow(child).HasClassName(L"Button"))
                return TRUE;
            search.found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct SilentCall
{
    const wchar_t* name;
    std::vector<CVariant> arguments;
    int expected; // BOOL results compare as 0 or -1
};

void ExpectSilentFailures(CHostedEditor& editor, std::span<const SilentCall> calls)
{
    for (const SilentCall& call : calls)
    {
        SCOPED_TRACE(call.name);
        CVariant result;
        ASSERT_EQ(editor.TryInvoke(call.name, DISPATCH_METHOD, call.arguments, &result), S_OK);
        EXPECT_EQ(VariantAs<int>(result), call.expected);
    }
}

class SilentFailuresTest : public CEditorTest
{
protected:
    void SetUp() override { editor.Set(L"EnableMsgBox", false); }

    // Leaves pictures of an export for the upload members to post.
    void ExportWithPicture()
    {
        const CString picture = folder.Write(L"dot.gif", std::string_view(kGifBytes, sizeof kGifBytes - 1));
        editor.PutHtml(L"<p>text<img src=\"" + picture + L"\"></p>");
        ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"export.htm"), CString(L"HTML")));
        ASSERT_EQ(editor.Call<int>(L"GetUploadImageCount"), 1);
    }
};

TEST_F(SilentFailuresTest, ServersThatRefuseTheConnection)
{
    ExportWithPicture();
    const CString attached = folder.Write(L"note.txt", "note");
    ASSERT_EQ(editor.Call<int>(L"AddAttachFile", attached), 0);
    editor.Set(L"BaseURL", CString(kRefusedServer));
    const SilentCall calls[] = {
        {L"UploadLocalImage", {kRefusedServer, L"a=1", true}, 0},
        {L"UploadLocalImage", {kRefusedServer, L"a=1", false}, 0},
        // A relative action is completed from the page's address.
        {L"UploadLocalImage", {L"upload.asp", L"", true}, 0},
        {L"UploadImageDomino", {kRefusedServer, L"key"}, 0},
        {L"UploadLocalDocument", {kRefusedServer, L"", L"letter", L"TVD"}, 0},
        {L"UploadLocalFile", {attached, kRefusedServer, L""}, 0},
        {L"UploadAttachFile", {kRefusedServer, L"", true}, 0},
        {L"OpenHttpFile", {L"http://127.0.0.1:1/a.tvd"}, 0},
        {L"OpenHttpFile", {kRefusedPage}, 0},
        {L"OpenHtmlSite", {kRefusedPage}, 0},
        {L"OpenFileDirect", {kRefusedPage}, 0},
        {L"SaveFTPDirect", {L"a.htm", L"127.0.0.1:1", L"user", L"password"}, 0},
        {L"SendMail", {L"127.0.0.1", 1, L"", L"", L"a@b.test", L"c@d.test", L"", L"", L"subject", L"<p>x</p>"}, 0},
    };
    ExpectSilentFailures(editor, calls);
}

TEST_F(SilentFailuresTest, MissingAndDamagedFiles)
{
    const CString missing = folder.PathOf(L"missing");
    const CString damaged = folder.Write(L"damaged.tvd", "not a document at all");
    const CString noFolder = folder.PathOf(L"no folder\\out");
    const SilentCall calls[] = {
        {L"OpenFileDirect", {missing + L".doc"}, 0},
        {L"OpenFileDirect", {missing + L".tvd"}, 0},
        {L"OpenFileDirect", {missing + L".htm"}, 0},
        {L"OpenFileDirect", {damaged}, 0},
        {L"OpenFileDirect", {folder.Write(L"paper.pdf", "%PDF-1.4")}, 0},
        {L"InsertMasterPage", {damaged}, 0},
        {L"SaveFileDirect", {noFolder + L".tvd", L"TVD"}, 0},
        {L"SaveFileDirect", {noFolder + L".doc", L"DOC"}, 0},
        {L"SaveTiff", {noFolder + L".tif"}, 0},
        {L"SavePageToImageFile", {1, noFolder + L".jpg", 100}, 0},
        {L"DeleteFile", {missing + L".txt"}, 0},
        {L"AddAttachFile", {missing + L".txt"}, -1},
        {L"UploadLocalFile", {missing + L".txt", kRefusedServer, L""}, 0},
    };
    ExpectSilentFailures(editor, calls);
}

// A failed open gives back the document that was open, with its unsaved changes, its name and its modified state.
TEST_F(SilentFailuresTest, AFailedOpenLeavesTheDocumentAsItWas)
{
    const CString saved = folder.PathOf(L"mine.tvd");
    editor.PutHtml(L"<p>kept</p>");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", saved, CString(L"TVD")));
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", saved));
    TypeText(editor.GetViewWindow(), L"unsaved ");
    ASSERT_TRUE(editor.Call<bool>(L"IsDirty"));
    const CString text = editor.GetText();
    const CString name = editor.Get<CString>(L"CurrentFileName");
    for (const CString& path :
         {folder.PathOf(L"missing.doc"), folder.PathOf(L"missing.htm"),
          folder.Write(L"damaged.tvd", "not a document at all"), folder.Write(L"damaged.doc", "not a document either")})
    {
        SCOPED_TRACE(ToUtf8(path.View()));
        EXPECT_FALSE(editor.Call<bool>(L"OpenFileDirect", path));
        EXPECT_EQ(editor.GetText(), text);
        EXPECT_EQ(editor.Get<CString>(L"CurrentFileName"), name);
        EXPECT_TRUE(editor.Call<bool>(L"IsDirty"));
    }
}

// Pictures and sections that come from a file or an address.
TEST_F(SilentFailuresTest, PartsOfTheDocumentFromNowhere)
{
    editor.PutHtml(L"<table border=1><tr><td>cell</td></tr></table>");
    const CTavoWordDoc& document = editor.GetDocument();
    int cell = 0;
    for (int id = 1; id <= document.GetLastFrameId() && !cell; ++id)
        if (const CFrame* frame = document.FindFrameById(id); frame && frame->IsTableCell())
            cell = id;
    ASSERT_NE(cell, 0);
    ASSERT_TRUE(editor.Call<bool>(L"CreateField", CString(L"photo"), CString(L"here"), false, true));
    const CString missing = folder.PathOf(L"missing");
    const SilentCall calls[] = {
        {L"InsertPictureInField", {L"photo", missing + L".jpg", false}, 0},
        {L"InsertPictureInField", {L"photo", L"http://127.0.0.1:1/photo.jpg", false}, 0},
        {L"SetSectionData", {cell, missing + L".bin"}, 0},
        {L"SetSectionData", {cell, L"http://127.0.0.1:1/section.bin"}, 0},
        {L"GetSectionData", {cell, folder.PathOf(L"no folder\\section.bin")}, 0},
        {L"SaveAllPageToImage", {folder.PathOf(L"no folder"), L"page", 100}, 0},
    };
    ExpectSilentFailures(editor, calls);
    // These answer nothing; they only must not stop.
    editor.Call(L"SetBGImage", missing + L".gif");
    editor.Call(L"SetBGImage", CString(L"http://127.0.0.1:1/back.gif"));
    editor.PutHtml(L"<p><img src=\"http://127.0.0.1:1/far.gif\"></p>");
    EXPECT_EQ(editor.Call<CString>(L"GetBGImage"), L"");
}

TEST_F(SilentFailuresTest, RefusedDialogsAndUnsavedChanges)
{
    const auto cancel = [](CWindow dialog) { CDialogWatcher::PressButton(dialog, IDCANCEL); };
    dialogs.Expect(cancel);
    EXPECT_FALSE(editor.Call<bool>(L"OpenDocument"));
    editor.Type(L"unsaved");
    dialogs.Expect(cancel);
    EXPECT_FALSE(editor.Call<bool>(L"SaveDocument"));
    dialogs.Expect(cancel);
    EXPECT_EQ(editor.Call<CString>(L"EditHtmlSrc"), L"");

    // A command that would ask whether to save the changes does not go on: nothing is lost or written.
    ASSERT_TRUE(editor.Get<bool>(L"IsDirty"));
    for (const UINT command : {ID_FILE_NEW, ID_FILE_OPEN})
        editor.Call<bool>(L"ExecuteMenu", static_cast<int>(command));
    EXPECT_EQ(editor.GetText(), L"unsaved\r\n");
    EXPECT_TRUE(editor.Get<bool>(L"IsDirty"));
}

// Commands that the host runs: those of a dialog are refused there, the others fail where they stand.
TEST_F(SilentFailuresTest, CommandsThatAreRefusedOrFail)
{
    for (const UINT command : {ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_FILE_FTP_OPEN, ID_FILE_FTP_SAVE,
                               ID_INSERT_PICTURE_FILE, ID_INSERT_PICTURE_HTTP, ID_INSERT_PICTURE_FTP, ID_TABLE_INSERT})
    {
        SCOPED_TRACE(command);
        const size_t seen = dialogs.GetSeen().size();
        dialogs.Answer(IDCANCEL);
        editor.Call<bool>(L"ExecuteMenu", static_cast<int>(command));
        EXPECT_EQ(dialogs.GetSeen().size(), seen + 1);
    }
    editor.Set(L"FindKey", CString(L"absent"));
    for (const UINT command : {ID_TABLE_TO_TEXT, ID_EDIT_FIND_NEXT})
        editor.Call<bool>(L"ExecuteMenu", static_cast<int>(command));
    EXPECT_EQ(editor.GetText(), L"\r\n");
}

TEST_F(SilentFailuresTest, QuittingWithUnsavedChangesAsksNothing)
{
    CFakeBrowser browser(L"https://mail.example.test/compose");
    CHostedEditor hosted(browser.Host());
    hosted.Type(L"unsaved");
    hosted.Call(L"QuitApp");
    EXPECT_TRUE(browser.hasQuit);
}

// The Replace page's own button, as the user presses it.
TEST_F(SilentFailuresTest, ReplaceAllCountsWithoutABox)
{
    editor.PutHtml(L"<p>one two one</p>");
    ASSERT_TRUE(editor.Call<bool>(L"ExecuteMenu", static_cast<int>(ID_EDIT_REPLACE)));
    CWindow button;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            if (const CWindow item = FindButton(window, IDC_REPLACE_ALL))
                *reinterpret_cast<CWindow*>(found) = item;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&button));
    ASSERT_TRUE(button);
    const CWindow page = button.GetParent();
    page.SetDlgItemText(IDC_FIND_TEXT, L"one");
    page.SetDlgItemText(IDC_REPLACE_TEXT, L"three");
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REPLACE_ALL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button.GetSafeHwnd()));
    EXPECT_EQ(editor.GetText(), L"three two three\r\n");
    EXPECT_TRUE(dialogs.GetSeen().empty());
}

// With boxes on, the box of a failed open says what went wrong.
using FailedOpenTest = CEditorTest;
TEST_F(FailedOpenTest, AMissingFileIsSaidToBeMissing)
{
    for (const wchar_t* name : {L"gone.doc", L"gone.hwp", L"gone.tvd", L"gone.htm"})
    {
        SCOPED_TRACE(name);
        dialogs.Answer(IDOK);
        EXPECT_FALSE(editor.Call<bool>(L"OpenFileDirect", folder.PathOf(name)));
        ASSERT_FALSE(dialogs.GetSeen().empty());
        const CString text = dialogs.GetSeen().back().text;
        EXPECT_TRUE(text.Contains(L"does not exist")) << ToUtf8(text.View());
        EXPECT_TRUE(text.Contains(name)) << ToUtf8(text.View());
    }
}
} // namespace
