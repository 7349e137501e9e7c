#include "document/TavoWordDoc.h"
#include "model/frame/FrameList.h"
#include "model/frame/PictureFrame.h"
#include "net/Peer.h"
#include "support/FileAccessLog.h"
#include "support/HostedEditor.h"

// A page's pictures through the control against servers that report each request.
namespace
{
class BrokenPictureTest : public CEditorTest
{
protected:
    BrokenPictureTest()
    {
        folder.Write(L"damaged.gif", "GIF89a, but nothing of a picture follows");
        folder.Write(L"dot.gif", std::string_view(kDotGif, sizeof kDotGif - 1));
    }

    CString WebAddress(std::wstring_view name) const
    {
        return CString::Formatted(L"http://127.0.0.1:%d/", web.GetPort()) + CString(name);
    }
    // Not the usual port, as a server that the user runs himself has.
    CString FtpAddress(std::wstring_view name) const
    {
        return CString::Formatted(L"ftp://127.0.0.1:%d/", ftp.GetPort()) + CString(name);
    }

    // The page is drawn, which asks the frame for its picture.
    const CPictureFrame* PutAndDraw(const CString& address)
    {
        editor.Call<bool>(L"NewDocument");
        editor.Set(L"BaseURL", folder.PathOf(L"page.htm"));
        editor.PutHtml(L"<p>before</p><p><img src=\"" + address + L"\"></p><p>after</p>");
        editor.CaptureView();
        const CPictureFrame* found = nullptr;
        for (const CFrame& frame : editor.GetDocument().GetFloatingFrames())
            found = frame.AsPicture() ? frame.AsPicture() : found;
        return found;
    }

    static constexpr char kDotGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00"
                                      "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";

    CPeer web{"page_peer.py", {CPeer::GetHostPath(folder.GetPath())}};
    CPeer ftp{"ftp_peer.py", {CPeer::GetHostPath(folder.GetPath())}};
};

size_t CountLines(CPeer& server, const std::string& line)
{
    const std::vector<std::string> lines = server.ReadLines(0, 0);
    return static_cast<size_t>(std::ranges::count(lines, line));
}
} // namespace

// A picture that does not load is asked for once, as the page comes in; drawing the placeholder asks nobody again.
// A missing file over FTP is left out: the download of a page waits the whole time-out for it.
TEST_F(BrokenPictureTest, ABrokenPictureIsAskedForOnceWhateverItsScheme)
{
    ASSERT_NE(web.GetPort(), 0);
    ASSERT_NE(ftp.GetPort(), 0);
    struct Case
    {
        CString address;
        CPeer* server;
        std::string request; // as the server reports it
    };
    const Case cases[] = {
        {WebAddress(L"missing.gif"), &web, "GET /missing.gif"},
        {WebAddress(L"damaged.gif"), &web, "GET /damaged.gif"},
        {FtpAddress(L"damaged.gif"), &ftp, "C RETR /damaged.gif"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(ToUtf8(test.address));
        const CPictureFrame* picture = PutAndDraw(test.address);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->HasLoadFailed());
        EXPECT_EQ(picture->GetRect().Size(), CSize(28 * 15, 30 * 15));
        EXPECT_EQ(CountLines(*test.server, test.request), 1u);
    }

    for (const wchar_t* name : {L"missing.gif", L"damaged.gif"})
    {
        SCOPED_TRACE(ToUtf8(name));
        const CFileAccessLog log;
        const CPictureFrame* picture = PutAndDraw(folder.PathOf(name));
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->HasLoadFailed());
        EXPECT_EQ(log.PathsNamed(name).size(), 1u);
    }
}

// The picture comes from the port that its address names, once, and takes its own size.
TEST_F(BrokenPictureTest, AnFtpPictureComesFromThePortOfItsAddress)
{
    ASSERT_NE(ftp.GetPort(), 0);
    const CPictureFrame* picture = PutAndDraw(FtpAddress(L"dot.gif"));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->HasLoadFailed());
    EXPECT_EQ(picture->GetRect().Size(), CSize(15, 15));
    EXPECT_EQ(CountLines(ftp, "C RETR /dot.gif"), 1u);
}
