#include "control/attachments/AttachBar.h"
#include "document/AttachFileList.h"
#include "document/TavoWordDoc.h"
#include "framework/core/CodePage.h"
#include "net/Paths.h"
#include "net/Peer.h"
#include "resources/ids/AttachmentIds.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/NetIds.h"
#include "support/HostedEditor.h"
#include "support/TempFolder.h"
#include "ui/frame/MainFrame.h"

#include <filesystem>

using AttachmentMembersTest = CEditorTest;

namespace
{
int ShownCount(CHostedEditor& editor)
{
    return editor.GetFrame().GetAttachBar().GetList().GetItemCount();
}
} // namespace

TEST_F(AttachmentMembersTest, TheListKeepsEachFileOnceAndTheBarShowsIt)
{
    const CString a = folder.Write(L"a.txt", "12345");
    const CString b = folder.Write(L"b.bin", "123");
    editor.Call(L"AddAttachFiles", a);
    EXPECT_EQ(editor.Call<int>(L"GetAttachFilesCount"), 0);
    editor.Call(L"AddAttachFiles", L"<" + a + L"><" + a + L"><>< " + b + L">");
    EXPECT_EQ(editor.Call<int>(L"GetAttachFilesCount"), 1);
    EXPECT_EQ(editor.Call<int>(L"AddAttachFile", L"  " + b + L" "), 1);
    EXPECT_EQ(editor.Call<int>(L"AddAttachFile", b), -1);
    // Other spellings of the same file are the same file.
    CString slashed = b;
    slashed.Replace(L'\\', L'/');
    ASSERT_TRUE(SetCurrentDirectoryW(folder.GetPath().c_str()));
    for (const CString& same :
         {slashed, ToUpper(b), folder.PathOf(L"sub\\..\\b.bin"), CString(L"b.bin"), CString(L".\\B.BIN")})
        EXPECT_EQ(editor.Call<int>(L"AddAttachFile", same), -1) << ToUtf8(same);
    EXPECT_EQ(editor.Call<int>(L"AddAttachFile", folder.PathOf(L"missing.txt")), -1);
    EXPECT_EQ(editor.Call<CString>(L"GetAttachFiles"), L"<" + a + L"><" + b + L">");
    EXPECT_EQ(editor.Call<CString>(L"GetAttachFile", -1), editor.Call<CString>(L"GetAttachFiles"));
    EXPECT_EQ(editor.Call<CString>(L"GetAttachFile", 1), b);
    EXPECT_EQ(editor.Call<CString>(L"GetAttachFile", 2), L"");
    EXPECT_EQ(editor.Call<int>(L"GetAttachFileSize", -1), 8);
    EXPECT_EQ(editor.Call<int>(L"GetAttachFileSize", 0), 5);
    EXPECT_EQ(editor.Call<int>(L"GetAttachFileSize", 7), 0);
    EXPECT_EQ(ShownCount(editor), 2);
    EXPECT_TRUE(editor.GetFrame().IsBarVisible(FrameBar::Attachments));
    CAttachListCtrl& list = editor.GetFrame().GetAttachBar().GetList();
    EXPECT_EQ(list.GetItemText(1), L"b.bin");
    EXPECT_EQ(list.GetPathAt(1), b);
    EXPECT_FALSE(editor.Get<bool>(L"IsDirty"));

    DeleteFileW(a.c_str());
    EXPECT_EQ(editor.Call<int>(L"GetAttachFileSize", -1), 3);
}

TEST_F(AttachmentMembersTest, DeletingHidesTheBarWhenTheListIsEmpty)
{
    const CString a = folder.Write(L"a.txt", "1");
    const CString b = folder.Write(L"b.txt", "2");
    editor.Call(L"AddAttachFiles", L"<" + a + L"><" + b + L">");
    CString slashed = ToUpper(a);
    slashed.Replace(L'\\', L'/');
    editor.Call(L"DeleteAttachFiles", L"<" + slashed + L"><nothing>");
    EXPECT_EQ(editor.Call<CString>(L"GetAttachFiles"), L"<" + b + L">");
    EXPECT_EQ(ShownCount(editor), 1);
    EXPECT_EQ(editor.Call<int>(L"DeleteAttachFile", 5), -1);
    EXPECT_EQ(editor.Call<int>(L"DeleteAttachFile", 0), 0);
    EXPECT_EQ(editor.Call<int>(L"GetAttachFilesCount"), 0);
    EXPECT_FALSE(editor.GetFrame().IsBarVisible(FrameBar::Attachments));

    editor.Call(L"AddAttachFiles", L"<" + a + L">");
    editor.Call(L"DeleteAttachFiles", CString());
    EXPECT_EQ(editor.Call<int>(L"GetAttachFilesCount"), 0);
    EXPECT_EQ(ShownCount(editor), 0);
    EXPECT_EQ(editor.Call<int>(L"DeleteAttachFile", -1), -1);
}

TEST_F(AttachmentMembersTest, TheDeleteKeyRemovesTheSelectedAttachmentsAsAChange)
{
    const CString a = folder.Write(L"a.txt", "1");
    editor.Call<int>(L"AddAttachFile", a);
    CAttachListCtrl& list = editor.GetFrame().GetAttachBar().GetList();
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0), L"a.txt");
    EXPECT_EQ(list.GetPathAt(0), a);
    list.SelectItem(0);
    list.SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(editor.Call<int>(L"GetAttachFilesCount"), 0);
    EXPECT_TRUE(editor.Get<bool>(L"IsDirty"));
    EXPECT_FALSE(editor.GetFrame().IsBarVisible(FrameBar::Attachments));
}

TEST_F(AttachmentMembersTest, FilesOfOneTypeShareTheirIcon)
{
    editor.Call(L"AddAttachFiles", L"<" + folder.Write(L"a.txt", "1") + L"><" + folder.Write(L"b.txt", "2") + L">");
    const CAttachListCtrl& list = editor.GetFrame().GetAttachBar().GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    const HIMAGELIST icons = ListView_GetImageList(list.GetSafeHwnd(), LVSIL_SMALL);
    ASSERT_NE(icons, nullptr);
    EXPECT_LE(ImageList_GetImageCount(icons), 1);
    // The bar shows the document's list anew when that is replaced.
    editor.Call(L"NewDocument");
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(AttachmentMembersTest, UploadsWithNothingToSend)
{
    EXPECT_EQ(editor.Call<int>(L"UploadAttachFile", CString(L"http://127.0.0.1:1/"), CString(), true), 0);
    EXPECT_FALSE(editor.Call<bool>(L"UploadLocalFile", folder.GetPath(), CString(L"http://127.0.0.1:1/"), CString()));
    editor.Set(L"LocalUploadPath", CString(L"/images/"));
    editor.Set(L"MovieUploadPath", CString(L"/movies/"));
    EXPECT_TRUE(editor.Call<bool>(L"UploadLocalImage", CString(L"http://127.0.0.1:1/"), CString(), true));
    EXPECT_EQ(editor.Get<CString>(L"LocalUploadPath"), L"");
    EXPECT_EQ(editor.Get<CString>(L"MovieUploadPath"), L"");
    EXPECT_EQ(editor.Call<int>(L"GetUploadImageCount"), 0);
    EXPECT_EQ(editor.Call<CString>(L"GetUploadImageName", 0), L"");
    EXPECT_EQ(editor.Call<CString>(L"GetUploadImageLocalPath", -1), L"");
    EXPECT_EQ(editor.Call<CString>(L"GetLocalImagePaths"), L"");
}

// The pictures of the last export are those of the last writing of the document as HTML or as a MIME message; other
// members and saves leave the list as it was.
TEST_F(AttachmentMembersTest, TheUploadListHoldsThePicturesOfTheLastHtmlOrMimeExport)
{
    constexpr char kDotGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01"
                               "\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    const CString source = folder.Write(L"dot.gif", std::string_view(kDotGif, sizeof kDotGif - 1));
    editor.PutHtml(L"<p>a <img src=\"" + source + L"\" width=8 height=8></p>");
    const auto localPath = [&] { return editor.Call<CString>(L"GetUploadImageLocalPath", 0); };
    EXPECT_EQ(editor.Call<int>(L"GetUploadImageCount"), 0);

    editor.Call<CString>(L"GetHtmlSrc");
    ASSERT_EQ(editor.Call<int>(L"GetUploadImageCount"), 1);
    EXPECT_EQ(ToLower(editor.Call<CString>(L"GetUploadImageName", 0)), ToLower(source));
    const CString exported = localPath();
    EXPECT_NE(ToLower(exported), ToLower(source));
    EXPECT_NE(GetFileAttributesW(exported.c_str()), INVALID_FILE_ATTRIBUTES);

    editor.GetText();
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"copy.doc"), CString(L"DOC")));
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"copy.tvd"), CString(L"TVD")));
    EXPECT_EQ(localPath(), exported);

    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"page.html"), CString(L"HTML")));
    EXPECT_EQ(ToLower(localPath()), ToLower(folder.PathOf(L"page.files\\dot.gif")));
    editor.Call<CString>(L"GetMimeValue");
    EXPECT_EQ(ToLower(localPath()), ToLower(source));
    EXPECT_EQ(editor.Call<CString>(L"GetUploadImageName", 1), L"");
}

TEST_F(AttachmentMembersTest, TheBarKeepsItsLabelBeforeTheListWithoutTheLabelsSlot)
{
    editor.Call<int>(L"AddAttachFile", folder.Write(L"a.txt", "1"));
    CAttachBar& bar = editor.GetFrame().GetAttachBar();
    ASSERT_TRUE(bar.IsWindowVisible());
    EXPECT_TRUE(bar.IsButtonHidden(ID_ATTACH_LABEL));
    const CWindow label = bar.GetDlgItem(ID_ATTACH_LABEL);
    const CRect labelPlace = label.GetRectInParent();
    const CRect listPlace = bar.GetList().GetRectInParent();
    EXPECT_TRUE(label.IsWindowVisible());
    EXPECT_GT(labelPlace.Width(), 0);
    EXPECT_GE(listPlace.left, labelPlace.right);
    EXPECT_EQ(listPlace.top, bar.GetItemRect(bar.CommandToIndex(ID_ATTACH_LIST)).top + 1);
}

TEST_F(AttachmentMembersTest, WithoutIsShowAttachTheBarStaysHidden)
{
    editor.Set(L"IsShowAttach", false);
    editor.Call<int>(L"AddAttachFile", folder.Write(L"a.txt", "1"));
    EXPECT_FALSE(editor.GetFrame().IsBarVisible(FrameBar::Attachments));
    EXPECT_EQ(editor.Call<int>(L"GetAttachFilesCount"), 1);
}

TEST_F(AttachmentMembersTest, LocalImagePathsNameEachLocalPictureOnce)
{
    constexpr char kGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01"
                            "\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    const CString first = folder.Write(L"first.gif", std::string_view(kGif, sizeof kGif - 1));
    std::string other(kGif, sizeof kGif - 1);
    other[13] = '\x7f'; // another colour, so another picture
    const CString second = folder.Write(L"second.gif", other);
    // A picture from a server keeps its address, which no local path has.
    CPeer server("http_peer.py");
    ASSERT_NE(server.GetPort(), 0);
    const CString address = L"http://127.0.0.1:" + CString(std::to_wstring(server.GetPort())) + L"/gif/a.gif";
    editor.PutHtml(L"<p><img src=\"" + address + L"\" width=10 height=10 style=\"position:absolute\">");
    ASSERT_TRUE(editor.GetHtmlBody().Contains(address));
    editor.PutHtml(L"<p><img src=\"" + first +
                   L"\" width=10 height=10 style=\"position:absolute\">"
                   L"<img src=\"" +
                   first +
                   L"\" width=10 height=10 style=\"position:absolute\">"
                   L"<img src=\"" +
                   second + L"\" width=10 height=10 style=\"position:absolute\"></p>");
    EXPECT_EQ(editor.Call<CString>(L"GetLocalImagePaths"), L"<" + first + L"><" + second + L">");
}

TEST_F(AttachmentMembersTest, AnUploadedCopyStaysInItsOwnFolderWhateverThePageCallsIt)
{
    editor.Call(L"PutString", CString(L"copy"));
    // Each call takes a numbered folder of its own, beside this one.
    const std::filesystem::path folders = std::filesystem::path(GetTempHtmlFolder().GetPath().View()).parent_path();
    const std::filesystem::path outside = folders / L"x.tvd";
    const auto copiesInside = [&] {
        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(folders))
            if (entry.is_directory() && std::filesystem::exists(entry.path() / L"x.tvd"))
                copies.push_back(entry.path() / L"x.tvd");
        return copies;
    };
    std::filesystem::remove(outside);
    for (const std::filesystem::path& copy : copiesInside())
        std::filesystem::remove(copy);
    // Nothing listens on the port: the copy is made and the upload fails, as the upload dialog says.
    dialogs.Expect([](CWindow box) { CDialogWatcher::PressButton(box, IDOK); });
    EXPECT_FALSE(editor.Call<bool>(L"UploadLocalDocument", CString(L"http://127.0.0.1:1/"), CString(),
                                   CString(L"..\\x.tvd"), CString(L"TVD")));
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_EQ(copiesInside().size(), 1u);
    EXPECT_EQ(editor.GetText(), L"copy\r\n");
}

TEST_F(AttachmentMembersTest, SavingAttachmentsAsksBeforeItReplacesAFile)
{
    editor.Call<int>(L"AddAttachFile", folder.Write(L"a.txt", "new bytes"));
    const CTempFolder target;
    target.Write(L"a.txt", "old bytes");
    CAttachListCtrl& list = editor.GetFrame().GetAttachBar().GetList();
    list.SelectItem(0);
    const auto saveAnswering = [&](int answer) {
        dialogs.ExpectMenu([](HMENU) { return UINT{ID_ATTACH_SAVE}; });
        dialogs.Expect([&](CWindow dialog) {
            dialog.GetDlgItem(IDC_SAVE_ATTACH_FOLDER).SetWindowText(target.GetPath());
            CDialogWatcher::PressButton(dialog, IDOK);
        });
        dialogs.Expect([answer](CWindow box) { CDialogWatcher::PressButton(box, answer); });
        list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()), MAKELPARAM(10, 10));
    };
    saveAnswering(IDCANCEL);
    EXPECT_EQ(target.Read(L"a.txt"), "old bytes");
    saveAnswering(IDOK);
    EXPECT_EQ(target.Read(L"a.txt"), "new bytes");
}
