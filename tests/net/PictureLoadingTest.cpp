#include "imaging/store/PictureLoading.h"
#include "document/TavoWordDoc.h"
#include "framework/core/ScopeGuard.h"
#include "framework/core/String.h"
#include "model/CurrentDocument.h"
#include "net/Peer.h"
#include "net/download/DownloadList.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
constexpr char kGifBytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01"
                             "\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
constexpr std::string_view kGif(kGifBytes, sizeof kGifBytes - 1);

size_t DataSize(const CPictureRequest& request)
{
    return request.data ? GlobalSize(request.data.Get()) : 0;
}

CString FtpAddress(const CPeer& server, std::wstring_view path, std::wstring_view login = L"")
{
    return L"ftp://" + CString(login) + L"127.0.0.1:" + CString(std::to_wstring(server.GetPort())) + path;
}
} // namespace

TEST(PictureLoadingTest, TheSourceKindFollowsTheScheme)
{
    const std::pair<const wchar_t*, PictureSourceKind> cases[] = {
        {L"ftp://host/a.gif", PictureSourceKind::Ftp},       {L"http://host/a.gif", PictureSourceKind::Http},
        {L"HTTPS://host/a.gif", PictureSourceKind::Http},    {L"C:\\pictures\\a.gif", PictureSourceKind::LocalFile},
        {L"file:///C:/a.gif", PictureSourceKind::LocalFile}, {L"a.gif", PictureSourceKind::LocalFile},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(GetPictureSourceKind(path), kind) << ToUtf8(path);
}

TEST(PictureLoadingTest, ALocalFileIsDecodedByItsContent)
{
    const CTempFolder folder;
    CPictureRequest request;
    request.path = folder.Write(L"named.jpg", kGif);
    EXPECT_TRUE(LoadPicture(request));
    EXPECT_EQ(request.type, PictureType::Jpeg);
    EXPECT_EQ(DataSize(request), kGif.size());

    for (const CString& path : {folder.Write(L"empty.gif", ""), folder.PathOf(L"missing.gif")})
    {
        CPictureRequest failing;
        failing.path = path;
        EXPECT_FALSE(LoadPicture(failing)) << ToUtf8(path);
        EXPECT_FALSE(failing.data);
    }
}

TEST(PictureLoadingTest, AnAddressWithoutADownloadGivesNothing)
{
    CPictureRequest request;
    request.path = L"http://127.0.0.1:9/never.gif";
    EXPECT_FALSE(LoadPicture(request));
    EXPECT_FALSE(request.data);
}

// The page's download left the file; a server's error page in its place is no picture, and a file that has gone since
// is looked for in the browser's cache, which holds none of these.
TEST(PictureLoadingTest, AnAddressIsReadFromTheFileThatItsDownloadLeft)
{
    const CTempFolder folder;
    CTavoWordDoc document;
    const CScopedValue current(g_pCurrentDoc, &document);
    CDownloadList& downloads = document.GetDownloadList();
    const struct
    {
        const wchar_t* address;
        CString local;
        bool isPicture;
    } cases[] = {
        {L"http://127.0.0.1:9/named.jpg", folder.Write(L"cached1.gif", kGif), true},
        {L"http://127.0.0.1:9/error.gif", folder.Write(L"cached2.gif", "<html>Not Found</html>"), false},
        {L"http://127.0.0.1:9/gone.gif", folder.PathOf(L"cached3.gif"), false},
    };
    for (const auto& test : cases)
    {
        ASSERT_TRUE(downloads.AddAddress(test.address));
        ASSERT_TRUE(downloads.SetLocalPath(test.address, test.local));
        CPictureRequest request;
        request.path = test.address;
        EXPECT_EQ(static_cast<bool>(LoadPicture(request)), test.isPicture) << ToUtf8(test.address);
        EXPECT_EQ(request.sourceKind, PictureSourceKind::Http);
        EXPECT_EQ(DataSize(request), test.isPicture ? kGif.size() : 0u) << ToUtf8(test.address);
    }
}

TEST(PictureLoadingTest, AnFtpPictureIsFetchedWhole)
{
    const CTempFolder folder;
    // Bytes after the picture's end still belong to the file.
    folder.Write(L"pic.gif", std::string(kGif) + std::string(1500, 'x'));
    folder.Write(L"empty.gif", "");
    CPeer server("ftp_peer.py", {CPeer::GetHostPath(folder.GetPath())});
    ASSERT_NE(server.GetPort(), 0);

    CPictureRequest request;
    request.path = FtpAddress(server, L"/pic.gif");
    request.userName = L"user";
    request.password = L"secret";
    EXPECT_TRUE(LoadPicture(request));
    EXPECT_EQ(request.sourceKind, PictureSourceKind::Ftp);
    EXPECT_EQ(DataSize(request), kGif.size() + 1500);

    // Without decoding the bytes are only fetched; the login may come with the address.
    CPictureRequest fetch;
    fetch.path = FtpAddress(server, L"/pic.gif", L"user:secret@");
    EXPECT_FALSE(FtpLoadPicture(fetch, false));
    EXPECT_EQ(DataSize(fetch), kGif.size() + 1500);

    for (const wchar_t* path : {L"/missing.gif", L"/empty.gif"})
    {
        CPictureRequest failing;
        failing.path = FtpAddress(server, path);
        EXPECT_FALSE(LoadPicture(failing));
        EXPECT_FALSE(failing.data);
    }
    // A server that refuses the connection gives nothing, and no exception.
    CPictureRequest refused;
    refused.path = L"ftp://127.0.0.1:9/pic.gif";
    EXPECT_FALSE(LoadPicture(refused));
    EXPECT_FALSE(refused.data);

    const std::vector<std::string> commands = server.ReadLines();
    EXPECT_NE(std::ranges::find(commands, "C PASS *"), commands.end());
    EXPECT_EQ(std::ranges::find(commands, "C PASS secret"), commands.end());
}
