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
    CString WritePage()
    {
        CreateDirectoryW(folder.PathOf(L"a.files").c_str(), nullptr);
        folder.Write(L"a.files\\p.gif", "GIF89a");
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
