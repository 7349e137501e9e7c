#include "DocumentFixture.h"
#include "net/Peer.h"

namespace
{
class FtpUploadTest : public CDocumentTest
{
protected:
    CString MakeServerFolder()
    {
        CreateDirectoryW(folder.PathOf(L"server").c_str(), nullptr);
        CreateDirectoryW(folder.PathOf(L"server\\dir").c_str(), nullptr);
        return folder.PathOf(L"server");
    }

    // A saved page and its picture folder.
    CString WritePage(std::initializer_list<std::wstring_view> pictures = {L"p.gif"})
    {
        if (pictures.size() > 0)
            CreateDirectoryW(folder.PathOf(L"a.files").c_str(), nullptr);
        for (const std::wstring_view picture : pictures)
            folder.Write(L"a.files\\" + CString(picture), "GIF89a");
        return folder.Write(L"a.htm", "<p>page</p>");
    }

    void UploadAs(std::wstring_view user, std::wstring_view password)
    {
        const CString address = CString::Formatted(L"ftp://127.0.0.1:%d/dir/a.htm", server.GetPort());
        document.SetFtpLocation({address, CString(user), CString(password)});
    }

    const CString root = MakeServerFolder();
    CPeer server{"ftp_peer.py", {CPeer::GetHostPath(root)}};
};
} // namespace

TEST_F(FtpUploadTest, APageTakesItsPicturesAlongAndOnlyWhatIsStoredIsDeleted)
{
    ASSERT_NE(server.GetPort(), 0);
    UploadAs(L"user", L"secret");
    for (int save = 0; save < 2; ++save)
    {
        const CString page = WritePage();
        ASSERT_TRUE(document.UploadToFtp(page)) << save;
        EXPECT_TRUE(FileExists(folder.PathOf(L"server\\dir\\a.htm")));
        EXPECT_TRUE(FileExists(folder.PathOf(L"server\\dir\\a.files\\p.gif"))) << save;
        EXPECT_FALSE(FileExists(page));
        EXPECT_FALSE(FileExists(folder.PathOf(L"a.files\\p.gif")));
    }

    // The anonymous login may only read.
    UploadAs(L"", L"");
    const CString page = WritePage();
    EXPECT_FALSE(document.UploadToFtp(page));
    EXPECT_TRUE(FileExists(page));
    EXPECT_TRUE(FileExists(folder.PathOf(L"a.files\\p.gif")));
}

TEST_F(FtpUploadTest, APictureThatFailsStaysAndThePageCountsAsStored)
{
    ASSERT_NE(server.GetPort(), 0);
    UploadAs(L"user", L"secret");
    // A folder where the server would store q.gif refuses it, and keeps the remote picture folder from going.
    CreateDirectoryW(folder.PathOf(L"server\\dir\\a.files").c_str(), nullptr);
    CreateDirectoryW(folder.PathOf(L"server\\dir\\a.files\\q.gif").c_str(), nullptr);
    const CString page = WritePage({L"p.gif", L"q.gif"});
    EXPECT_TRUE(document.UploadToFtp(page));
    EXPECT_TRUE(FileExists(folder.PathOf(L"server\\dir\\a.htm")));
    EXPECT_TRUE(FileExists(folder.PathOf(L"server\\dir\\a.files\\p.gif")));
    EXPECT_FALSE(FileExists(page));
    EXPECT_FALSE(FileExists(folder.PathOf(L"a.files\\p.gif")));
    EXPECT_TRUE(FileExists(folder.PathOf(L"a.files\\q.gif")));
}

TEST_F(FtpUploadTest, APageWithoutPicturesStaysOnTheDiskAndAnotherFileGoes)
{
    ASSERT_NE(server.GetPort(), 0);
    UploadAs(L"user", L"secret");
    const CString page = WritePage({});
    EXPECT_TRUE(document.UploadToFtp(page));
    EXPECT_TRUE(FileExists(folder.PathOf(L"server\\dir\\a.htm")));
    EXPECT_TRUE(FileExists(page));

    const CString address = CString::Formatted(L"ftp://127.0.0.1:%d/b.tvd", server.GetPort());
    document.SetFtpLocation({address, L"user", L"secret"});
    const CString native = folder.Write(L"b.tvd", "native");
    EXPECT_TRUE(document.UploadToFtp(native));
    EXPECT_TRUE(FileExists(folder.PathOf(L"server\\b.tvd")));
    EXPECT_FALSE(FileExists(native));
}
