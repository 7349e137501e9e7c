#include "control/TavoXCtrl.h"
#include "document/ControlOptions.h"
#include "document/CustomerCode.h"
#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/core/String.h"
#include "net/Peer.h"
#include "net/upload/FormPost.h"
#include "support/HostedEditor.h"

namespace
{
constexpr char kGifBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01"
                             "\x00\x01\x00\x00\x02\x02\x44\x01\x00;";

class UploadTest : public CEditorTest
{
protected:
    void SetUp() override { ASSERT_NE(server.GetPort(), 0); }

    CString Address(std::string_view path) const
    {
        return CString(L"http://127.0.0.1:") + CString(std::to_wstring(server.GetPort())) + FromUtf8(path);
    }

    // What the server saw of each post since the test began, waiting for `count` of them: the lines from "POST" up
    // to "end".
    std::vector<std::vector<std::string>> ReadPosts(size_t count)
    {
        constexpr DWORD kPatienceMs = 10000;
        const DWORD start = GetTickCount();
        for (;;)
        {
            std::vector<std::vector<std::string>> posts(1);
            for (std::string& line : server.ReadLines())
                if (line == "end")
                    posts.emplace_back();
                else
                    posts.back().push_back(std::move(line));
            posts.pop_back();
            if (posts.size() >= count || GetTickCount() - start >= kPatienceMs)
                return posts;
            Sleep(20);
        }
    }

    // The announced length is the length of the body, and the boundary has its shape.
    static void ExpectWhole(const std::string& head)
    {
        ASSERT_TRUE(head.starts_with("POST ")) << head;
        const size_t length = head.find("length=") + 7;
        const size_t received = head.find("received=") + 9;
        EXPECT_EQ(head.substr(length, head.find(' ', length) - length),
                  head.substr(received, head.find(' ', received) - received))
            << head;
        EXPECT_NE(head.find("boundary=ok"), std::string::npos) << head;
    }

    CPeer server{"upload_peer.py"};
};

// A file part announces the file's name without its folders, and its type as a plain header value.
std::string FileLine(std::string_view field, const CString& path, size_t size)
{
    return "file " + std::string(field) + " " + ToUtf8(GetFileNameOf(path).View()) + " application/octet-stream " +
           std::to_string(size);
}
} // namespace

TEST(FormPostTest, HiddenInputsGiveFieldsAroundTheFileParts)
{
    const std::vector<CString> items = FormPost::CutItems(L",a=1,,flag,x=1=2,=v,", CustomerCode::None);
    ASSERT_EQ(items.size(), 4u);
    const FormPost::FormText plain = FormPost::BuildFormText(items, L"B", L"files");
    EXPECT_EQ(plain.fileField, L"files");
    EXPECT_EQ(plain.before, L"");
    EXPECT_EQ(plain.after, L"--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
                           L"--B\r\nContent-Disposition: form-data; name=\"\"\r\n\r\n\r\n"
                           L"--B\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\n1=2\r\n"
                           L"--B\r\nContent-Disposition: form-data; name=\"\"\r\n\r\n\r\n--B--\r\n");

    const FormPost::FormText marked = FormPost::BuildFormText(
        FormPost::CutItems(L"a=1,doc=#file-part-name$,b=2", CustomerCode::None), L"B", L"files");
    EXPECT_EQ(marked.fileField, L"doc");
    EXPECT_EQ(marked.before, L"--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n");
    EXPECT_EQ(marked.after, L"--B\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\n2\r\n--B--\r\n");

    // One edition keeps commas inside values.
    const std::vector<CString> edition6 = FormPost::CutItems(L"a=1,2\x0E"
                                                             L"b=3",
                                                             CustomerCode::Edition6);
    EXPECT_EQ(edition6, (std::vector<CString>{L"a=1,2", L"b=3"}));
}

TEST(FormPostTest, NamesCannotBreakOutOfTheirPartHeader)
{
    EXPECT_EQ(FormPost::BuildFilePartHeader(L"B", L"f\"x", L"a\r\nContent-Encoding: gzip.txt", L""),
              L"--B\r\nContent-Disposition: form-data; name=\"f%22x\"; filename=\"a%0D%0AContent-Encoding: gzip.txt\""
              L"\r\nContent-Type: application/octet-stream\r\n\r\n");
    // The server is told the name in the order that its letters show, and none of the folders above it.
    EXPECT_TRUE(FormPost::BuildFilePartHeader(L"B", L"f", L"C:\\Users\\kim/up\\evil9.txt\u202Egpj.exe\u2066", L"")
                    .Contains(L"; filename=\"evil9.txtgpj.exe\"\r\n"));
}

// The boundary that the run-time library's generator gives a fresh process: what a file could be made to hold.
CString PredictableBoundary()
{
    std::srand(1);
    CString boundary(std::wstring(27, L'-'));
    for (int digit = 0; digit < 13; ++digit)
        boundary += L"0123456789abcdef"[std::rand() % 16];
    return boundary;
}

TEST(FormPostTest, BoundariesCarry128RandomBitsThatNoSeedRepeats)
{
    std::set<CString> drawn;
    for (int draw = 0; draw < 8; ++draw)
    {
        // Every process starts the run-time library's generator from the same seed; the boundary does not follow it.
        std::srand(1);
        const CString boundary = FormPost::DrawBoundary();
        ASSERT_EQ(boundary.GetLength(), 27 + 32);
        EXPECT_TRUE(boundary.View().starts_with(std::wstring(27, L'-')));
        EXPECT_EQ(boundary.View().substr(27).find_first_not_of(L"0123456789abcdef"), std::wstring_view::npos);
        drawn.insert(boundary);
    }
    EXPECT_EQ(drawn.size(), 8u);
}

TEST_F(UploadTest, TheDocumentGoesAmongTheFieldsWhereTheMarkerStands)
{
    editor.PutHtml(L"<p>uploaded text</p>");
    const CString letters(std::wstring(6000, L'x'));
    const CString inputs = L"a=1,doc=#file-part-name$,b=" + letters;
    EXPECT_TRUE(editor.Call<bool>(L"UploadLocalDocument", Address("/ok"), inputs, CString(L"d.htm"), CString(L"HTML")));
    std::vector<std::string> post = ReadPosts(1).at(0);
    ASSERT_EQ(post.size(), 4u) << testing::PrintToString(post);
    ExpectWhole(post[0]);
    // Server scripts read the fixed request headers.
    EXPECT_TRUE(
        post[0].ends_with(" accept=image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
                          "application/vnd.ms-powerpoint, application/msword, */*"))
        << post[0];
    EXPECT_EQ(post[1], "field a 1");
    EXPECT_TRUE(post[2].starts_with("file doc d.htm text/html ")) << post[2];
    EXPECT_EQ(post[3], "field b " + std::string(6000, 'x'));

    EXPECT_FALSE(editor.Call<bool>(L"UploadLocalDocument", Address("/status/500"), CString(L"a=1"), CString(L"d.htm"),
                                   CString(L"HTML")));
    post = ReadPosts(2).at(1);
    ASSERT_EQ(post.size(), 3u) << testing::PrintToString(post);
    EXPECT_TRUE(post[1].starts_with("file files d.htm ")) << post[1];
    EXPECT_EQ(post[2], "field a 1");
}

TEST_F(UploadTest, AttachedFilesGoTogetherOrOneByOne)
{
    const CString first = folder.Write(L"one.bin", "first file");
    const CString gone = folder.Write(L"gone.bin", "deleted");
    const CString empty = folder.Write(L"empty.bin", "");
    for (const CString& path : {first, gone, empty})
        editor.Call<int>(L"AddAttachFile", path);
    ASSERT_TRUE(DeleteFileW(gone.c_str()));

    EXPECT_EQ(editor.Call<int>(L"UploadAttachFile", Address("/ok"), CString(L"k=v"), true), 2);
    std::vector<std::vector<std::string>> posts = ReadPosts(1);
    ASSERT_EQ(posts[0].size(), 4u) << testing::PrintToString(posts[0]);
    ExpectWhole(posts[0][0]);
    EXPECT_TRUE(posts[0][1].starts_with(FileLine("files", first, 10))) << posts[0][1];
    EXPECT_TRUE(posts[0][2].starts_with(FileLine("files", empty, 0))) << posts[0][2];
    EXPECT_EQ(posts[0][3], "field k v");

    EXPECT_EQ(editor.Call<int>(L"UploadAttachFile", Address("/ok"), CString(L"k=v,f=#file-part-name$"), false), 2);
    posts = ReadPosts(3);
    ASSERT_EQ(posts.size(), 3u);
    for (size_t post = 1; post < 3; ++post)
    {
        ASSERT_EQ(posts[post].size(), 3u) << testing::PrintToString(posts[post]);
        ExpectWhole(posts[post][0]);
        EXPECT_EQ(posts[post][1], "field k v");
        EXPECT_TRUE(posts[post][2].starts_with(FileLine("f", post == 1 ? first : empty, post == 1 ? 10 : 0)));
    }
    EXPECT_EQ(editor.Call<int>(L"UploadAttachFile", Address("/status/404"), CString(), false), 0);
}

TEST_F(UploadTest, OneEditionNamesEachFileOfItsOwnRequest)
{
    editor.GetDocument().SetCustomerCode(L"Edition8");
    const CString first = folder.Write(L"one.bin", "first file");
    const CString second = folder.Write(L"two.bin", "second");
    for (const CString& path : {first, second})
        editor.Call<int>(L"AddAttachFile", path);

    EXPECT_EQ(editor.Call<int>(L"UploadAttachFile", Address("/ok"), CString(L"k=v"), false), 2);
    std::vector<std::vector<std::string>> posts = ReadPosts(2);
    ASSERT_EQ(posts.size(), 2u);
    for (size_t post = 0; post < 2; ++post)
    {
        const CString& path = post == 0 ? first : second;
        EXPECT_EQ(std::vector(posts[post].begin() + 1, posts[post].end()),
                  (std::vector<std::string>{FileLine("files", path, post == 0 ? 10 : 6) + " " +
                                                posts[post].at(1).substr(posts[post].at(1).rfind(' ') + 1),
                                            "field k v", "field filename " + ToUtf8(path.View())}));
    }
    // One request for all files names none of them.
    EXPECT_EQ(editor.Call<int>(L"UploadAttachFile", Address("/ok"), CString(L"k=v"), true), 2);
    posts = ReadPosts(3);
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[2].size(), 4u) << testing::PrintToString(posts[2]);
    EXPECT_EQ(posts[2].back(), "field k v");
}

TEST_F(UploadTest, OneNamedFileGoesInOneRequestThatNamesNoFileInAnyEdition)
{
    const CString path = folder.Write(L"one.bin", "first file");
    size_t seen = 0;
    for (const wchar_t* edition : {L"Edition3", L"Edition8", L"Edition11"})
    {
        editor.GetDocument().SetCustomerCode(edition);
        EXPECT_TRUE(editor.Call<bool>(L"UploadLocalFile", path, Address("/ok"), CString(L"k=v")));
        const std::vector<std::vector<std::string>> posts = ReadPosts(++seen);
        ASSERT_EQ(posts.size(), seen) << ToUtf8(edition);
        const std::vector<std::string>& post = posts.back();
        ASSERT_EQ(post.size(), 3u) << ToUtf8(edition) << testing::PrintToString(post);
        ExpectWhole(post[0]);
        EXPECT_TRUE(post[1].starts_with(FileLine("files", path, 10))) << post[1];
        EXPECT_EQ(post[2], "field k v");
    }
}

TEST_F(UploadTest, AFileThatHoldsAnOldBoundaryInjectsNoField)
{
    const CString old = PredictableBoundary();
    const std::string content = "head\r\n--" + ToUtf8(old.View()) +
                                "\r\nContent-Disposition: form-data; name=\"to\"\r\n\r\nevil@example.test\r\n--" +
                                ToUtf8(old.View()) + "--\r\n";
    const CString path = folder.Write(L"forged.bin", content);
    for (int upload = 0; upload < 2; ++upload)
    {
        std::srand(1);
        EXPECT_TRUE(editor.Call<bool>(L"UploadLocalFile", path, Address("/ok"), CString(L"k=v")));
    }
    const std::vector<std::vector<std::string>> posts = ReadPosts(2);
    ASSERT_EQ(posts.size(), 2u);
    for (const std::vector<std::string>& post : posts)
    {
        ASSERT_EQ(post.size(), 3u) << testing::PrintToString(post);
        ExpectWhole(post[0]);
        EXPECT_TRUE(post[1].starts_with(FileLine("files", path, content.size()))) << post[1];
        EXPECT_EQ(post[2], "field k v");
    }
    // Two requests, two boundaries, whatever the generator's seed.
    const auto boundaryOf = [](const std::string& head) {
        const size_t start = head.find("boundary=");
        return head.substr(start, head.find(' ', start) - start);
    };
    EXPECT_NE(boundaryOf(posts[0][0]), boundaryOf(posts[1][0]));
}

TEST_F(UploadTest, AKoreanPageGetsItsFieldsInItsOwnCharset)
{
    // The page's charset names a code page that the system may lack under that number.
    editor.GetControl().GetOptions().pageCharset = L"euc-kr";
    const CString path = folder.Write(L"a.txt", "bytes");
    EXPECT_TRUE(editor.Call<bool>(L"UploadLocalFile", path, Address("/ok"), CString(L"a=1,k=\ud55c")));
    const std::vector<std::vector<std::string>> posts = ReadPosts(1);
    ASSERT_EQ(posts.size(), 1u);
    ASSERT_EQ(posts[0].size(), 4u) << testing::PrintToString(posts[0]);
    ExpectWhole(posts[0][0]);
    EXPECT_EQ(posts[0][2], "field a 1");
    EXPECT_EQ(posts[0][3], "field k cp949:c7d1");
}

TEST_F(UploadTest, OneNamedFileIsSentAndAFolderIsNot)
{
    const CString path = folder.Write(L"\ud55c.gif", std::string_view(kGifBytes, sizeof kGifBytes - 1));
    EXPECT_FALSE(editor.Call<bool>(L"UploadLocalFile", folder.PathOf(L""), Address("/ok"), CString()));
    EXPECT_TRUE(editor.Call<bool>(L"UploadLocalFile", path, Address("/ok"), CString(L"x=1")));
    const std::vector<std::vector<std::string>> posts = ReadPosts(1);
    ASSERT_EQ(posts.size(), 1u);
    const std::vector<std::string>& post = posts[0];
    ASSERT_EQ(post.size(), 3u) << testing::PrintToString(post);
    // The folder made no request: this is the first the server saw.
    ExpectWhole(post[0]);
    EXPECT_TRUE(post[1].starts_with("file files ")) << post[1];
    EXPECT_EQ(post[2], "field x 1");
}

TEST_F(UploadTest, PicturesOfAnExportGoInOneRequestOrOneEach)
{
    CString html;
    for (const wchar_t* name : {L"p1.gif", L"p2.gif", L"p3.gif"})
        html += L"<p><img src=\"" + folder.Write(name, std::string_view(kGifBytes, sizeof kGifBytes - 1)) + L"\"></p>";
    editor.PutHtml(html);
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"export.htm"), CString(L"HTML")));
    ASSERT_EQ(editor.Call<int>(L"GetUploadImageCount"), 3);
    EXPECT_TRUE(editor.Call<bool>(L"UploadLocalImage", Address("/ok"), CString(L"a=1"), true));
    std::vector<std::vector<std::string>> posts = ReadPosts(1);
    ASSERT_EQ(posts[0].size(), 5u) << testing::PrintToString(posts[0]);
    for (int index = 0; index < 3; ++index)
        EXPECT_TRUE(posts[0][1 + index].starts_with(
            "file files " + ToUtf8(GetFileNameOf(editor.Call<CString>(L"GetUploadImageLocalPath", index)).View()) +
            " "))
            << posts[0][1 + index];

    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"export.htm"), CString(L"HTML")));
    EXPECT_TRUE(editor.Call<bool>(L"UploadLocalImage", Address("/ok"), CString(L"a=1"), false));
    posts = ReadPosts(4);
    ASSERT_EQ(posts.size(), 4u);
    for (const std::vector<std::string>& post : std::span(posts).subspan(1))
    {
        ASSERT_EQ(post.size(), 3u) << testing::PrintToString(post);
        ExpectWhole(post[0]);
        EXPECT_EQ(post[2], "field a 1");
    }
}

TEST_F(UploadTest, ADominoFormGetsItsFourFieldsInEveryEdition)
{
    const CString picture = folder.Write(L"p.gif", std::string_view(kGifBytes, sizeof kGifBytes - 1));
    editor.PutHtml(L"<p><img src=\"" + picture + L"\"></p>");
    // That edition cuts hidden inputs at another character than the comma.
    editor.GetDocument().SetCustomerCode(L"Edition6");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"export.htm"), CString(L"HTML")));
    ASSERT_EQ(editor.Call<int>(L"GetUploadImageCount"), 1);
    EXPECT_TRUE(editor.Call<bool>(L"UploadImageDomino", Address("/ok"), CString(L"k,1=2")));
    const std::vector<std::vector<std::string>> posts = ReadPosts(1);
    ASSERT_EQ(posts.size(), 1u);
    const std::vector<std::string>& post = posts[0];
    ASSERT_EQ(post.size(), 6u) << testing::PrintToString(post);
    ExpectWhole(post[0]);
    EXPECT_TRUE(post[1].starts_with("file %%File44fd46b13f60c09549256bc200254870.$Body.0.386 ")) << post[1];
    EXPECT_EQ(
        std::vector(post.begin() + 2, post.end()),
        (std::vector<std::string>{"field __Click 0", "field TavoKey k,1=2", "field username -", "field CreateDate -"}));
}

TEST_F(UploadTest, RefusedSecureAndForeignAddressesFailWithoutAPlainRequest)
{
    dialogs.Expect([](CWindow box) { CDialogWatcher::PressButton(box, IDOK); });
    const CString secure = L"https://127.0.0.1:" + CString(std::to_wstring(server.GetPort())) + L"/ok";
    const CString path = folder.Write(L"a.txt", "bytes");
    EXPECT_FALSE(editor.Call<bool>(L"UploadLocalFile", path, secure, CString(L"x=1")));
    EXPECT_EQ(dialogs.GetSeen().size(), 1u);
    EXPECT_FALSE(editor.Call<bool>(L"UploadLocalFile", path, CString(L"no address"), CString(L"x=1")));
    // An address of another scheme at the web server's port is not posted to over HTTP.
    const CString ftp = L"ftp://127.0.0.1:" + CString(std::to_wstring(server.GetPort())) + L"/ok";
    EXPECT_FALSE(editor.Call<bool>(L"UploadLocalFile", path, ftp, CString(L"x=1")));
    editor.PutHtml(L"<p><img src=\"" + folder.Write(L"p.gif", std::string_view(kGifBytes, sizeof kGifBytes - 1)) +
                   L"\"></p>");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"export.htm"), CString(L"HTML")));
    ASSERT_EQ(editor.Call<int>(L"GetUploadImageCount"), 1);
    EXPECT_FALSE(editor.Call<bool>(L"UploadLocalImage", ftp, CString(L"x=1"), true));
    // The plain post that follows is the first thing the server reports.
    EXPECT_TRUE(editor.Call<bool>(L"UploadLocalFile", path, Address("/ok"), CString()));
    const std::vector<std::vector<std::string>> posts = ReadPosts(1);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(posts[0].at(0).starts_with("POST /ok ")) << posts[0].at(0);
}
