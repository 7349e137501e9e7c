#include "control/TavoXCtrl.h"
#include "control/view/TavoView.h"
#include "document/AttachFileList.h"
#include "document/TavoWordDoc.h"
#include "editsvc/clipboard/ClipboardData.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/ScopeGuard.h"
#include "framework/net/ZoneMark.h"
#include "imaging/store/PictureStore.h"
#include "layout/measure/LineGeometry.h"
#include "model/field/FieldList.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "model/text/Line.h"
#include "net/Paths.h"
#include "net/Peer.h"
#include "net/mime/Base64.h"
#include "resources/ids/CommandIds.h"
#include "resources/ids/FormsIds.h"
#include "support/FakeBrowser.h"
#include "support/FileAccessLog.h"
#include "support/HostedEditor.h"
#include "support/Input.h"
#include "support/PlantedLink.h"

namespace
{
constexpr char kGifBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01"
                             "\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
constexpr std::string_view kGif(kGifBytes, sizeof kGifBytes - 1);
constexpr std::wstring_view kShare = L"\\\\evil.test\\share";

// Wine reads "\\host\share" from the prefix's "unc" device folder: a file put there is what a server of the sender
// would give, so opening it from a document is seen as a picture that loaded.
class CFakeShare
{
public:
    CFakeShare()
    {
        wchar_t prefix[MAX_PATH];
        const DWORD length = GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return;
        CString folder = L"Z:" + CString(prefix) + L"\\dosdevices\\unc";
        folder.Replace(L'/', L'\\');
        for (const wchar_t* part : {L"", L"\\evil.test", L"\\share"})
        {
            folder += part;
            CreateDirectoryW(folder.c_str(), nullptr);
        }
        m_folder = folder;
        Put(L"t.gif", kGif);
    }
    ~CFakeShare()
    {
        for (const CString& path : m_files)
            DeleteFileW(path.c_str());
    }

    void Put(std::wstring_view name, std::string_view bytes)
    {
        const CString path = m_folder + L'\\' + name;
        if (WriteFileBytes(path, AsBytes(bytes)))
            m_files.push_back(path);
    }

private:
    CString m_folder;
    std::vector<CString> m_files;
};

int CountLoadedPictures(const CTavoWordDoc& document)
{
    return static_cast<int>(std::ranges::count_if(document.GetPictures().GetEntries(),
                                                  [](const auto& entry) { return entry->GetData() != nullptr; }));
}

// Each place of a page that names a picture. (A style sheet goes through the same check, and what it would change
// does not show in the page that the control gives back.)
constexpr const wchar_t* kPlaces[] = {
    L"<img src=\"%s\">",
    L"<body background=\"%s\"><p>text</p></body>",
    L"<table background=\"%s\"><tr><td>cell</td></tr></table>",
    L"<table><tr><td background=\"%s\">cell</td></tr></table>",
    L"<form><input type=image src=\"%s\"></form>",
    L"<v:shape style=\"width:10;height:10\"><v:imagedata src=\"%s\"/></v:shape>",
    L"<v:image src=\"%s\" style=\"width:10;height:10\"/>",
};

// A picture whose comment of eleven letters does not survive decoding: a page that carries the comment took the file.
std::string MarkedGif(std::string_view comment)
{
    constexpr size_t kBeforeTheImage = 19; // the header, the screen descriptor and the colour table
    return std::string(kGif.substr(0, kBeforeTheImage)) + "!\xfe\x0b" + std::string(comment) + '\0' +
           std::string(kGif.substr(kBeforeTheImage));
}

// Whether a page saved with its pictures, or the message made of it, carries the file that the share holds now.
bool SavedPageCarries(CHostedEditor& editor, const CTempFolder& folder, std::string_view comment)
{
    const CString page = folder.PathOf(L"saved.htm");
    DeleteFileW(page.c_str());
    EXPECT_TRUE(editor.Call<bool>(L"SaveFileDirect", page, CString(L"HTML")));
    bool carries = false;
    for (CFileFind find(folder.PathOf(L"saved.files\\*")); find.Next();)
    {
        const CString path = folder.PathOf(L"saved.files\\") + find.GetFileName();
        const std::optional<ByteVector> bytes = ReadFileBytes(path);
        carries = carries || (bytes && AsChars(*bytes).find(comment) != std::string_view::npos);
        DeleteFileW(path.c_str());
    }
    const CString message = editor.Call<CString>(L"GetMimeValue");
    return carries || message.Contains(Base64Encode(AsBytes(MarkedGif(comment))).Left(60));
}

// A picture that an export wrote into the folder beside its page, under the name of the picture's source.
bool IsWrittenPicture(const CString& path)
{
    return path.Contains(L".files\\");
}

void PutHtmlOnClipboard(const std::string& block)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    const CScopeGuard close([] { CloseClipboard(); });
    EmptyClipboard();
    SetClipboardData(RegisterClipboardFormatW(L"HTML Format"), CopyToGlobalMemory(AsBytes(block)).Detach());
}

using StrangerContentTest = CEditorTest;
} // namespace

TEST_F(StrangerContentTest, APageOrMessageNamingAShareLoadsNothingFromIt)
{
    const CFakeShare share;
    ASSERT_TRUE(ReadFileBytes(CString(kShare) + L"\\t.gif")) << "the share must be readable, or the test shows nothing";
    folder.Write(L"t.gif", kGif);

    const wchar_t* spellings[] = {
        L"\\\\evil.test\\share\\t.gif",         L"file://evil.test/share/t.gif",   L"//evil.test/share/t.gif",
        L"\\\\?\\UNC\\evil.test\\share\\t.gif", L"file:////evil.test/share/t.gif", L"%5C%5Cevil.test%5Cshare%5Ct.gif",
    };
    const CFileAccessLog log;
    for (const wchar_t* place : kPlaces)
    {
        // The same page on the local disk takes its picture.
        CHostedEditor local;
        local.PutHtml(CString::Formatted(place, folder.PathOf(L"t.gif")));
        EXPECT_GT(CountLoadedPictures(local.GetDocument()), 0) << ToUtf8(place);
        for (const wchar_t* spelling : spellings)
        {
            const CString page = CString::Formatted(place, spelling);
            CHostedEditor stranger;
            stranger.PutHtml(page);
            EXPECT_EQ(CountLoadedPictures(stranger.GetDocument()), 0) << ToUtf8(page);
            // A host that uploads the files listed would open the share.
            EXPECT_EQ(stranger.Call<CString>(L"GetLocalImagePaths"), L"") << ToUtf8(page);
        }
        const CString page = CString::Formatted(place, spellings[0]);
        CHostedEditor mail;
        ASSERT_TRUE(mail.Call<bool>(L"PutMimeValue", L"Content-Type: text/html; charset=utf-8\r\n\r\n" + page));
        EXPECT_EQ(CountLoadedPictures(mail.GetDocument()), 0) << ToUtf8(page);
        CHostedEditor file;
        ASSERT_TRUE(file.Call<bool>(L"OpenFileDirect", folder.Write(L"stranger.htm", ToUtf8(page))));
        EXPECT_EQ(CountLoadedPictures(file.GetDocument()), 0) << ToUtf8(page);
    }

    // Pasted HTML takes its relative names from the address of the page that it was copied from.
    const std::tuple<CString, const wchar_t*, bool> pastes[] = {
        {folder.PathOf(L"page.htm"), L"t.gif", true},
        {CString(kShare) + L"\\page.htm", L"t.gif", false},
        {folder.PathOf(L"page.htm"), L"\\\\evil.test\\share\\t.gif", false},
    };
    for (const auto& [source, picture, loads] : pastes)
    {
        CHostedEditor pasting;
        PutHtmlOnClipboard(WrapClipboardHtml(
            CString::Formatted(L"<html><body><p>x</p><img src=\"%s\"></body></html>", picture), source));
        pasting.Command(ID_EDIT_PASTE);
        EXPECT_EQ(CountLoadedPictures(pasting.GetDocument()) > 0, loads) << ToUtf8(source) << ' ' << ToUtf8(picture);
    }
    EXPECT_EQ(log.PathsOnMachine(L"evil.test"), std::vector<CString>()) << "not even looked for";

    // A page that the host opens from the share is the host's: its own pictures load.
    CFakeShare withPage;
    withPage.Put(L"page.htm", "<p>shared</p><img src=\"t.gif\">");
    CHostedEditor opened;
    ASSERT_TRUE(opened.Call<bool>(L"OpenFileDirect", CString(kShare) + L"\\page.htm"));
    EXPECT_GT(CountLoadedPictures(opened.GetDocument()), 0);
}

TEST_F(StrangerContentTest, SavingOrForwardingAStrangersPageTakesNothingFromAShareItNames)
{
    CFakeShare share;
    share.Put(L"m.gif", MarkedGif("first-file!"));
    share.Put(L"page.htm", "<p>shared</p><img src=\"m.gif\">");
    ASSERT_TRUE(ReadFileBytes(CString(kShare) + L"\\m.gif"));

    // A page that the host opened from the share saves its picture.
    CHostedEditor hosts;
    ASSERT_TRUE(hosts.Call<bool>(L"OpenFileDirect", CString(kShare) + L"\\page.htm"));
    ASSERT_GT(CountLoadedPictures(hosts.GetDocument()), 0);
    EXPECT_TRUE(SavedPageCarries(hosts, folder, "first-file!"));
    // Stored, that page is a document that names the share: its picture is written from what it holds.
    const CString stored = folder.PathOf(L"stored.tvd");
    ASSERT_TRUE(hosts.Call<bool>(L"SaveFileDirect", stored, CString(L"TVD")));
    share.Put(L"m.gif", MarkedGif("later-file!"));
    CHostedEditor reader;
    ASSERT_TRUE(reader.Call<bool>(L"OpenFileDirect", stored));
    EXPECT_GT(CountLoadedPictures(reader.GetDocument()), 0);
    EXPECT_FALSE(SavedPageCarries(reader, folder, "later-file!")) << "a stored document";

    const wchar_t* pages[] = {
        L"<p>x</p><img src=\"\\\\evil.test\\share\\m.gif\">",
        L"<p>x</p><img src=\"file://evil.test/share/m.gif\">",
        L"<v:shape style=\"width:10;height:10\"><v:imagedata src=\"//evil.test/share/m.gif\"/></v:shape>",
        L"<v:image src=\"\\\\?\\UNC\\evil.test\\share\\m.gif\" style=\"width:10;height:10\"/>",
    };
    const CFileAccessLog log;
    for (const wchar_t* page : pages)
    {
        CHostedEditor stranger;
        stranger.PutHtml(page);
        EXPECT_FALSE(SavedPageCarries(stranger, folder, "later-file!")) << ToUtf8(page);
        CHostedEditor mail;
        ASSERT_TRUE(
            mail.Call<bool>(L"PutMimeValue", L"Content-Type: text/html; charset=utf-8\r\n\r\n" + CString(page)));
        EXPECT_FALSE(SavedPageCarries(mail, folder, "later-file!")) << ToUtf8(page);
    }
    EXPECT_EQ(log.PathsOnMachine(L"evil.test"), std::vector<CString>()) << "not even looked for";
}

TEST_F(StrangerContentTest, AMessageNamingAFileOfTheUsersDiskNeitherOpensNorSendsIt)
{
    // The comment marks the user's file: a page or message that carries it took the file.
    const CString own = folder.Write(L"private.gif", MarkedGif("users-file!"));
    CString address = L"file:///" + own;
    address.Replace(L'\\', L'/');
    CString escaped = own;
    escaped.Replace(L"\\", L"%5C");
    const CString spellings[] = {own, address, L"file://" + own, escaped, folder.PathOf(L"sub\\..\\private.gif")};
    const auto html = [](const CString& body) { return L"Content-Type: text/html; charset=utf-8\r\n\r\n" + body; };
    {
        const CFileAccessLog log;
        for (const wchar_t* place : kPlaces)
        {
            for (const CString& spelling : spellings)
            {
                const CString page = CString::Formatted(place, spelling.c_str());
                const std::string trace = ToUtf8(page);
                CHostedEditor put;
                ASSERT_TRUE(put.Call<bool>(L"PutMimeValue", html(page))) << trace;
                EXPECT_EQ(CountLoadedPictures(put.GetDocument()), 0) << trace;
                EXPECT_FALSE(put.Call<CString>(L"GetLocalImagePaths").Contains(L"private")) << trace;
                EXPECT_FALSE(SavedPageCarries(put, folder, "users-file!")) << trace;

                CHostedEditor added;
                ASSERT_TRUE(added.Call<bool>(L"AddMimeValue", html(page), false)) << trace;
                EXPECT_EQ(CountLoadedPictures(added.GetDocument()), 0) << trace;
                EXPECT_FALSE(SavedPageCarries(added, folder, "users-file!")) << trace;
            }
            const CString page = CString::Formatted(place, own.c_str());
            for (const wchar_t* name : {L"stranger.eml", L"stranger.mht"})
            {
                CHostedEditor file;
                ASSERT_TRUE(file.Call<bool>(L"OpenFileDirect", folder.Write(name, ToUtf8(html(page)))));
                EXPECT_EQ(CountLoadedPictures(file.GetDocument()), 0) << ToUtf8(name) << ' ' << ToUtf8(page);
                EXPECT_FALSE(SavedPageCarries(file, folder, "users-file!")) << ToUtf8(name) << ' ' << ToUtf8(page);
            }
        }
        EXPECT_EQ(log.PathsNamed(L"private.gif"), std::vector<CString>()) << "not even looked for";
    }

    // The message's own picture, saved by the control and named by its saved path, loads and goes out again.
    const std::string picture = MarkedGif("its-own-gif");
    const CString related = L"Content-Type: multipart/related; boundary=\"b\"\r\n\r\n--b\r\n" +
                            html(L"<p>x</p><img src=\"cid:own@test\">") +
                            L"\r\n--b\r\nContent-Type: image/gif\r\nContent-ID: <own@test>\r\n"
                            L"Content-Transfer-Encoding: base64\r\n\r\n" +
                            Base64Encode(AsBytes(picture)) + L"\r\n--b--\r\n";
    CHostedEditor mail;
    ASSERT_TRUE(mail.Call<bool>(L"PutMimeValue", related));
    EXPECT_GT(CountLoadedPictures(mail.GetDocument()), 0);
    EXPECT_TRUE(SavedPageCarries(mail, folder, "its-own-gif"));

    // A page that the host puts in or opens keeps its local pictures.
    for (const wchar_t* place : kPlaces)
    {
        const CString page = CString::Formatted(place, own.c_str());
        CHostedEditor hosts;
        hosts.PutHtml(page);
        EXPECT_GT(CountLoadedPictures(hosts.GetDocument()), 0) << ToUtf8(page);
        CHostedEditor opens;
        ASSERT_TRUE(opens.Call<bool>(L"OpenFileDirect", folder.Write(L"own.htm", ToUtf8(page))));
        EXPECT_GT(CountLoadedPictures(opens.GetDocument()), 0) << ToUtf8(page);
    }
    CHostedEditor hosts;
    hosts.PutHtml(CString::Formatted(kPlaces[0], own.c_str()));
    EXPECT_TRUE(SavedPageCarries(hosts, folder, "users-file!"));
    EXPECT_TRUE(hosts.Call<CString>(L"GetLocalImagePaths").Contains(L"private.gif"));
}

// A stored document keeps each picture and, beside it, the name of the file it came from: a name that its writer
// chose, absolute or beside the document. The page shows the picture held; that one goes out, never the user's file
// of that name, also when the document comes as a message part.
TEST_F(StrangerContentTest, AStoredDocumentsPictureGoesOutAsItHoldsItAndTheFileItNamesIsNotRead)
{
    const CString own = folder.PathOf(L"private.gif");
    const struct
    {
        const wchar_t* name; // that the stored picture gives
        bool holdsPicture;
    } kCases[] = {{own.c_str(), true}, {L"private.gif", true}, {own.c_str(), false}};
    for (const auto& [name, holdsPicture] : kCases)
    {
        const std::string trace = ToUtf8(name) + (holdsPicture ? "" : " (holding nothing)");
        DeleteFileW(own.c_str());
        CHostedEditor writer;
        const CString shown = holdsPicture ? folder.Write(L"shown.gif", kGif) : folder.PathOf(L"absent.gif");
        writer.PutHtml(L"<p>x</p><img src=\"" + shown + L"\">");
        ASSERT_EQ(CountLoadedPictures(writer.GetDocument()) > 0, holdsPicture) << trace;
        for (CFrame& frame : writer.GetDocument().GetFloatingFrames())
        {
            if (frame.IsPicture())
                frame.AsPicture()->SetSource(name);
        }
        const CString stored = folder.PathOf(L"stored.tvd");
        ASSERT_TRUE(writer.Call<bool>(L"SaveFileDirect", stored, CString(L"TVD"))) << trace;
        const std::optional<ByteVector> bytes = ReadFileBytes(stored);
        ASSERT_TRUE(bytes);
        const CString part = L"Content-Type: application/tvd\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                             Base64Encode(*bytes) + L"\r\n";
        folder.Write(L"private.gif", MarkedGif("users-file!"));

        const CFileAccessLog log;
        for (const bool asPart : {false, true})
        {
            CHostedEditor reader;
            ASSERT_TRUE(asPart ? reader.Call<bool>(L"PutMimeDocument", part)
                               : reader.Call<bool>(L"OpenFileDirect", stored))
                << trace;
            EXPECT_EQ(CountLoadedPictures(reader.GetDocument()) > 0, holdsPicture) << trace;
            EXPECT_FALSE(SavedPageCarries(reader, folder, "users-file!")) << trace;
            EXPECT_EQ(reader.Call<CString>(L"GetMimeValue").Contains(L"Content-Type: image/"), holdsPicture) << trace;
            // What UploadLocalImage would send: the pictures that the control wrote into a page's folder.
            reader.Get<CString>(L"HTMLLocalText");
            for (int index = 0; index < reader.Call<int>(L"GetUploadImageCount"); ++index)
            {
                const CString path = reader.Call<CString>(L"GetUploadImageLocalPath", index);
                EXPECT_TRUE(IsWrittenPicture(path)) << trace << ' ' << ToUtf8(path);
            }
            EXPECT_EQ(reader.Call<CString>(L"GetLocalImagePaths"), L"") << trace;
        }
        std::vector<CString> looked = log.PathsNamed(L"private.gif");
        std::erase_if(looked, IsWrittenPicture);
        EXPECT_EQ(looked, std::vector<CString>()) << trace << ": not even looked for";
    }
}

// A page from the web is a stranger's, as a received message is: its pictures from the web load, a file of the
// user's disk that it names is not opened, and so goes neither into the page nor into the next message.
TEST_F(StrangerContentTest, APageFromTheWebOpensNoFileOfTheUsersDisk)
{
    const CString own = folder.Write(L"private.gif", MarkedGif("users-file!"));
    CString address = L"file:///" + own;
    address.Replace(L'\\', L'/');
    const CTempFolder site;
    site.Write(L"web.gif", kGif);
    const CPeer server("page_peer.py", {CPeer::GetHostPath(site.GetPath())});
    ASSERT_NE(server.GetPort(), 0);
    const CString root = CString::Formatted(L"http://127.0.0.1:%d/", server.GetPort());

    const CFileAccessLog log;
    for (const wchar_t* place : kPlaces)
    {
        for (const CString& spelling : {address, own})
        {
            const std::string page = ToUtf8(L"<p>web</p><img src=\"web.gif\">" + CString::Formatted(place, spelling));
            site.Write(L"page.htm", page);
            for (const wchar_t* member : {L"OpenHtmlSite", L"OpenHttpFile"})
            {
                CHostedEditor reader;
                ASSERT_TRUE(reader.Call<bool>(member, root + L"page.htm")) << ToUtf8(member) << ' ' << page;
                EXPECT_GT(CountLoadedPictures(reader.GetDocument()), 0) << "the web picture " << page;
                EXPECT_FALSE(reader.Call<CString>(L"GetLocalImagePaths").Contains(L"private")) << page;
                EXPECT_FALSE(SavedPageCarries(reader, folder, "users-file!")) << ToUtf8(member) << ' ' << page;
            }
        }
    }
    std::vector<CString> looked = log.PathsNamed(L"private.gif");
    std::erase_if(looked, IsWrittenPicture);
    EXPECT_EQ(looked, std::vector<CString>()) << "not even looked for";
}

TEST_F(StrangerContentTest, AStoredDocumentsAttachmentOnAShareIsLeftOut)
{
    const CFakeShare share;
    const CString onShare = CString(kShare) + L"\\t.gif";
    const CString local = folder.Write(L"local.gif", kGif);
    // The host may attach a file of a share; it chose it.
    ASSERT_GE(editor.Call<int>(L"AddAttachFile", onShare), 0);
    ASSERT_GE(editor.Call<int>(L"AddAttachFile", local), 0);
    const CString saved = folder.PathOf(L"attached.tvd");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", saved, CString(L"TVD")));

    CHostedEditor reader;
    ASSERT_TRUE(reader.Call<bool>(L"OpenFileDirect", saved));
    const CAttachFileList& attachments = reader.GetDocument().GetAttachments();
    ASSERT_EQ(attachments.GetCount(), 1);
    EXPECT_EQ(attachments.GetAt(0), local);
}

TEST_F(StrangerContentTest, AStoredDocumentsAttachmentsGoOutOnlyOnceTheUserConfirmsThem)
{
    const CString stored = folder.Write(L"stored.txt", "stored-file-body");
    ASSERT_GE(editor.Call<int>(L"AddAttachFile", stored), 0);
    const CString document = folder.PathOf(L"from-elsewhere.tvd");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", document, CString(L"TVD")));
    const CString storedBody = Base64Encode(AsBytes(std::string_view("stored-file-body")));
    const CString addedBody = Base64Encode(AsBytes(std::string_view("added-file-body")));
    EXPECT_TRUE(editor.Call<CString>(L"GetMimeValue").Contains(storedBody)) << "what the host added is not asked about";

    CHostedEditor reader;
    ASSERT_TRUE(reader.Call<bool>(L"OpenFileDirect", document));
    reader.Type(L"One sentence.");
    ASSERT_GE(reader.Call<int>(L"AddAttachFile", folder.Write(L"added.txt", "added-file-body")), 0);
    const CString archive = folder.PathOf(L"archive.mht");

    // With the boxes off no one can confirm: nothing goes out, and the calls fail.
    reader.Set(L"EnableMsgBox", false);
    EXPECT_EQ(reader.Call<CString>(L"GetMimeValue"), L"");
    EXPECT_FALSE(reader.Call<bool>(L"SaveFileDirect", archive, CString(L"MHT")));
    reader.Set(L"EnableMsgBox", true);

    // Declined, the entry stays unsent and is asked about again; the question lists only what came with the file.
    dialogs.Answer(IDNO);
    EXPECT_EQ(reader.Call<CString>(L"GetMimeValue"), L"");
    ASSERT_EQ(dialogs.GetSeen().size(), 1u);
    EXPECT_TRUE(dialogs.GetSeen()[0].text.Contains(stored));
    EXPECT_FALSE(dialogs.GetSeen()[0].text.Contains(L"added.txt"));

    // Confirmed once, the list goes out with every later message.
    dialogs.Answer(IDYES);
    const CString message = reader.Call<CString>(L"GetMimeValue");
    EXPECT_TRUE(message.Contains(storedBody));
    EXPECT_TRUE(message.Contains(addedBody));
    EXPECT_TRUE(reader.Call<CString>(L"GetMimeValue").Contains(storedBody));
    EXPECT_TRUE(reader.Call<bool>(L"SaveFileDirect", archive, CString(L"MHT")));
    EXPECT_EQ(dialogs.GetSeen().size(), 2u);
}

TEST_F(StrangerContentTest, AnAttachmentOfAMessageCarriesTheInternetZoneWhereTheDiskKeepsIt)
{
    // A stream's name that the system cannot keep would be read as a file in the current folder.
    const CString current = folder.PathOf(L"current");
    ASSERT_TRUE(CreateDirectoryW(current.c_str(), nullptr));
    ASSERT_TRUE(SetCurrentDirectoryW(current.c_str()));
    const CString message = L"Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
                            L"Content-Type: text/html; charset=utf-8\r\n\r\n<p>x</p>\r\n--b\r\n"
                            L"Content-Type: application/octet-stream\r\n"
                            L"Content-Disposition: attachment; filename=\"run.cmd\"\r\n\r\necho hi\r\n--b--\r\n";
    ASSERT_TRUE(editor.Call<bool>(L"PutMimeValue", message));
    const CString attachment = editor.Call<CString>(L"GetAttachFile", 0);
    ASSERT_TRUE(EndsWithNoCase(attachment, L"\\run.cmd")) << ToUtf8(attachment);
    EXPECT_EQ(ReadFileBytes(attachment), ByteVector({'e', 'c', 'h', 'o', ' ', 'h', 'i'}));

    DWORD flags = 0;
    const CString root = attachment.Left(3);
    ASSERT_TRUE(GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0));
    const std::optional<ByteVector> mark = ReadFileBytes(attachment + kZoneStreamName);
    if (flags & FILE_NAMED_STREAMS)
    {
        ASSERT_TRUE(mark);
        EXPECT_EQ(AsChars(*mark), kInternetZoneStream);
    }
    else
    {
        // Here the mark cannot be kept: nothing stands in for it.
        EXPECT_FALSE(mark && AsChars(*mark) == kInternetZoneStream);
    }
    wchar_t after[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, after), 0u);
    for (const CString& place : {current, CString(after), GetFolderOf(attachment)})
    {
        const CString stray = place + (place.EndsWith(L"\\") ? L"" : L"\\") + kZoneStreamName.substr(1);
        EXPECT_FALSE(FileExists(stray)) << ToUtf8(stray);
        DeleteFileW(stray.c_str());
    }
}

TEST_F(StrangerContentTest, ALockedDocumentFollowsOnlyWebMailAndNewsLinksAndItsOwnBookmarks)
{
    CFakeBrowser browser(L"https://mail.example.test/read");
    CHostedEditor reader(browser.Host());
    CTavoWordDoc& document = reader.GetDocument();
    const auto follow = [&](const CField& link) {
        browser.navigations.clear();
        CFieldList::OpenFieldTarget(document, link);
        return !browser.navigations.empty();
    };
    // A stored document may hold any address in a link.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"http://example.test/a", true},
        {L"HTTPS://example.test/a", true},
        {L"ftp://example.test/a", true},
        {L"news:comp.example", true},
        {L"mailto:someone@example.test", true},
        {L"javascript:alert(1)", false},
        {L" JavaScript:alert(1)", false},
        {L"java\tscript:alert(1)", false},
        {L"vbscript:msgbox(1)", false},
        {L"file://\\\\evil.test\\x.exe", false},
        {L"\\\\evil.test\\share\\x.exe", false},
        {L"C:\\windows\\system32\\calc.exe", false},
        {L"ms-unknown-handler:run", false},
        {L"other.htm", false},
        {L"", false},
    };
    document.SetFlag(DF_EDIT_LOCKED, true);
    for (const auto& [address, followed] : cases)
    {
        const CFieldHyper link(LinkKind::WebAddress, 0, L"link", address);
        EXPECT_EQ(follow(link), followed) << ToUtf8(address);
    }

    // A page's links come in with their addresses; its own bookmarks are followed.
    reader.PutHtml(L"<p><a href=\"javascript:alert(1)\">script</a></p><p><a href=\"#end\">own</a></p>"
                   L"<p>middle</p><p><a name=\"end\">end</a></p>");
    std::vector<const CFieldHyper*> links;
    for (const auto& field : document.GetFields())
    {
        if (const auto* link = dynamic_cast<const CFieldHyper*>(field.get()); link && !link->GetLink().IsEmpty())
            links.push_back(link);
    }
    ASSERT_EQ(links.size(), 2u);
    EXPECT_FALSE(follow(*links[0]));
    document.GetCaret().MoveToDocStart();
    const CLine* start = document.GetCaret().GetLine();
    follow(*links[1]);
    EXPECT_NE(document.GetCaret().GetLine(), start) << "the own bookmark is followed";

    // In an open document the same link is followed once the user says so.
    document.SetFlag(DF_EDIT_LOCKED, false);
    dialogs.Answer(IDYES);
    EXPECT_TRUE(follow(*links[0]));
    EXPECT_EQ(dialogs.GetSeen().size(), 1u);
}

TEST_F(StrangerContentTest, CtrlClickInAReceivedMailAsksBeforeALinkLeavesForAnythingButTheWebAndNeverOpensAShare)
{
    enum class Click
    {
        Follows,
        Asks,
        Never
    };
    // Each link reads as the bank's address; the target is what the sender chose.
    const std::pair<const wchar_t*, Click> cases[] = {
        {L"http://www.bank.example/login", Click::Follows},
        {L"https://other.example.test/", Click::Follows},
        {L"file:///C:/windows/system32/notepad.exe", Click::Asks},
        {L"C:\\windows\\system32\\calc.exe", Click::Asks},
        {L"javascript:alert(1)", Click::Asks},
        {L"ms-unknown-handler:run", Click::Asks},
        {L"\\\\evil.test\\share\\run.exe", Click::Never},
        {L"//evil.test/share/run.exe", Click::Never},
        {L"file://evil.test/share/run.exe", Click::Never},
        {L"file:////evil.test/share/run.exe", Click::Never},
        {L"\\\\?\\UNC\\evil.test\\share\\run.exe", Click::Never},
        {L"file:%5C%5Cevil.test%5Cshare%5Crun.exe", Click::Never},
    };
    CString body;
    for (const auto& [target, click] : cases)
        body += CString::Formatted(L"<p><a href=\"%s\">http://www.bank.example/login</a></p>", target);
    CFakeBrowser browser(L"https://mail.example.test/read");
    CHostedEditor reader(browser.Host());
    ASSERT_TRUE(reader.Call<bool>(L"PutMimeValue", L"Content-Type: text/html; charset=utf-8\r\n\r\n" + body));
    CTavoWordDoc& document = reader.GetDocument();
    ASSERT_FALSE(document.IsEditLocked()) << "opened for a reply";
    std::vector<const CFieldHyper*> links;
    for (const auto& field : document.GetFields())
    {
        if (const auto* link = dynamic_cast<const CFieldHyper*>(field.get()); link && !link->GetLink().IsEmpty())
            links.push_back(link);
    }
    ASSERT_EQ(links.size(), std::size(cases));

    // Ctrl and a click on the link's text, as the user does it. Each link is a paragraph of its own.
    const auto click = [&](size_t row) {
        browser.navigations.clear();
        CLine* line = document.GetFirstLine();
        for (size_t skipped = 0; skipped < row; ++skipped)
            line = line->GetNextInFlow();
        constexpr int kInLinkText = 3;
        const CPoint inFrame(GetCharXInLine(document, *line, kInLinkText), line->GetY() - line->GetAscent() / 2);
        const CPoint point =
            reader.GetView().DocToDevicePoint(document.GetEngine().FrameToClientPoint(*line->GetFrame(), inFrame));
        ::Click(reader.GetViewWindow(), point, Modifier::Ctrl);
        return browser.navigations.empty() ? CString() : browser.navigations.front().first;
    };
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        // The page reader makes a name of a scheme that it does not know into a path beside the page.
        const CString& target = links[index]->GetLink();
        const Click expected = cases[index].second;
        const size_t asked = dialogs.GetSeen().size();
        if (expected == Click::Asks)
        {
            dialogs.Answer(IDNO);
            EXPECT_EQ(click(index), CString()) << ToUtf8(target);
            ASSERT_EQ(dialogs.GetSeen().size(), asked + 1) << ToUtf8(target);
            EXPECT_TRUE(dialogs.GetSeen().back().text.Contains(target)) << "the question shows the real target";
            dialogs.Answer(IDYES);
        }
        EXPECT_EQ(click(index), expected == Click::Never ? CString() : target) << ToUtf8(target);
        EXPECT_EQ(dialogs.GetSeen().size(), asked + (expected == Click::Asks ? 2 : 0)) << ToUtf8(target);
    }

    // Without message boxes nothing can be asked, so nothing but the web is followed.
    reader.Set(L"EnableMsgBox", false);
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        const CString& target = links[index]->GetLink();
        EXPECT_EQ(click(index), cases[index].second == Click::Follows ? target : CString()) << ToUtf8(target);
    }
}

TEST_F(StrangerContentTest, AFrameOnAShareIsNeitherOpenedNorLookedFor)
{
    CFakeShare share;
    share.Put(L"f.htm", "<p>frame on the share</p>");
    const CString page =
        folder.Write(L"index.htm", "<frameset rows=\"50%,*\"><frame src=\"\\\\evil.test\\share\\f.htm\">"
                                   "<frame src=\"\\\\?\\UNC\\evil.test\\share\\f.htm\"></frameset>");
    for (const int frame : {0, 1})
    {
        // The user picks the frame from the page's list.
        dialogs.Expect([frame](CWindow dialog) {
            LVITEMW state{.state = LVIS_SELECTED | LVIS_FOCUSED, .stateMask = LVIS_SELECTED | LVIS_FOCUSED};
            dialog.GetDlgItem(IDC_SELECT_FRAME_LIST)
                .SendMessage(LVM_SETITEMSTATE, frame, reinterpret_cast<LPARAM>(&state));
            CDialogWatcher::PressButton(dialog, IDOK);
        });
        CHostedEditor reader;
        const CFileAccessLog log;
        EXPECT_FALSE(reader.Call<bool>(L"OpenFileDirect", page));
        EXPECT_EQ(log.PathsOnMachine(L"evil.test"), std::vector<CString>()) << frame;
        EXPECT_FALSE(reader.GetText().Contains(L"frame on the share"));
    }
}

// A link planted in the next numbered folder, and one that stands in place of the folder after it, lead to a folder
// of the user's. Reading a message claims such a folder and cleans it; nothing of the user's may go.
TEST_F(StrangerContentTest, AReceivedMessageCleansNoFolderThroughALinkAndWhatItLeftGoesWithTheControl)
{
    const CTempFolder victim;
    victim.Write(L"precious.txt", "keep");
    const CString current = GetTempHtmlFolder().GetPath();
    const CString numbers = current.Left(current.ReverseFind(L'\\'));
    const int number = ParseInt(current.Mid(current.ReverseFind(L'\\') + 1));
    constexpr int kNumberedFolders = 29;
    const CString next = CString::Formatted(L"%s\\%02d", numbers, number % kNumberedFolders + 1);
    const CString after = CString::Formatted(L"%s\\%02d", numbers, (number + 1) % kNumberedFolders + 1);
    CreateDirectoryW(next.c_str(), nullptr);
    const CPlantedLink inside(next + L"\\planted", victim.GetPath());
    DeleteFolderContents(after, true);
    const CPlantedLink instead(after, victim.GetPath());
    ASSERT_TRUE(inside && instead) << "the test needs real links";

    const CFileAccessLog log;
    CString attachment;
    {
        CHostedEditor reader;
        ASSERT_TRUE(
            reader.Call<bool>(L"PutMimeValue", CString(L"Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                                                       L"--b\r\nContent-Type: text/html\r\n\r\n<p>reply</p>\r\n"
                                                       L"--b\r\nContent-Type: text/plain\r\n"
                                                       L"Content-Disposition: attachment; filename=\"a.txt\"\r\n"
                                                       L"\r\nattached words\r\n--b--\r\n")));
        const CAttachFileList& attachments = reader.GetDocument().GetAttachments();
        ASSERT_EQ(attachments.GetCount(), 1);
        attachment = attachments.GetAt(0);
        const std::optional<ByteVector> bytes = ReadFileBytes(attachment);
        EXPECT_EQ(bytes ? std::string(AsChars(*bytes)) : std::string(), "attached words");
        // Below the process's own temporary folder, which a process of low integrity cannot reach.
        EXPECT_TRUE(StartsWithNoCase(attachment, GetTempFolder() + L'\\')) << ToUtf8(attachment);
        EXPECT_FALSE(attachment.Contains(L"LocalLow"));
    }
    EXPECT_EQ(victim.Read(L"precious.txt"), "keep");
    EXPECT_EQ(log.RemovalsIn(victim.GetPath()), std::vector<CString>());
    const CString messageFolder = attachment.Left(attachment.ReverseFind(L'\\'));
    EXPECT_FALSE(FileExists(attachment)) << "what the message left goes with the control";
    EXPECT_FALSE(FolderExists(messageFolder)) << ToUtf8(messageFolder);
}
