#include "framework/core/File.h"
#include "net/Peer.h"
#include "net/download/DownloadList.h"
#include "net/download/Downloads.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
std::string ReadText(const CString& path)
{
    const std::optional<ByteVector> bytes = ReadFileBytes(path);
    return bytes ? std::string(AsChars(*bytes)) : std::string();
}

class DownloadTest : public testing::Test
{
protected:
    CString Address(std::string_view path) const
    {
        return CString::Formatted(L"http://127.0.0.1:%d", m_server.GetPort()) + FromUtf8(path);
    }
    size_t CountRequests(std::string_view path)
    {
        return static_cast<size_t>(std::ranges::count(m_server.ReadLines(0, 0), "GET " + std::string(path)));
    }

    CPeer m_server{"http_peer.py"};
};
} // namespace

TEST_F(DownloadTest, FetchesEveryAddressOnceInBatches)
{
    ASSERT_NE(m_server.GetPort(), 0);
    CDownloadList list;
    constexpr int kPictures = 130;
    for (int index = 0; index < kPictures; ++index)
        EXPECT_TRUE(list.AddAddress(Address("/ok/p" + std::to_string(index) + ".gif?a=1&amp;b=2")));
    EXPECT_FALSE(list.AddAddress(Address("/ok/p7.gif?a=1&b=2")));
    EXPECT_TRUE(list.AddAddress(L"C:\\pictures\\local.gif"));
    ASSERT_EQ(list.GetCount(), kPictures + 1);

    list.DownloadAll(nullptr);
    for (int index = 0; index < kPictures; ++index)
    {
        const std::string name = "p" + std::to_string(index) + ".gif?a=1&b=2";
        const CString path = list.GetLocalPath(Address("/ok/" + name));
        EXPECT_EQ(ReadText(path), "content of " + name) << index;
    }
    EXPECT_EQ(list.GetLocalPath(Address("/ok/p7.gif?a=1&amp;b=2")), list.GetLocalPath(Address("/ok/p7.gif?a=1&b=2")));
    EXPECT_EQ(list.GetLocalPath(L"C:\\pictures\\local.gif"), L"C:\\pictures\\local.gif");
    EXPECT_EQ(CountRequests("/ok/p7.gif?a=1&b=2"), 1u);
    EXPECT_EQ(list.GetLocalPath(L"http://elsewhere/"), L"");
    EXPECT_FALSE(list.SetLocalPath(L"http://elsewhere/", L"C:\\x"));
    EXPECT_TRUE(list.SetLocalPath(Address("/ok/p1.gif?a=1&b=2"), L"C:\\x"));
    EXPECT_EQ(list.GetLocalPath(Address("/ok/p1.gif?a=1&amp;b=2")), L"C:\\x");
}

TEST_F(DownloadTest, ASilentServerIsGivenUpAndTheOthersArrive)
{
    ASSERT_NE(m_server.GetPort(), 0);
    CDownloadList list;
    list.AddAddress(Address("/silent/a.gif"));
    list.AddAddress(Address("/ok/b.gif"));
    list.AddAddress(Address("/auth/c.gif"));
    list.AddAddress(Address("/slow/3/d.gif"));
    const DWORD start = GetTickCount();
    list.DownloadAll(nullptr);
    const DWORD spent = GetTickCount() - start;
    EXPECT_LE(spent, CDownloadList::kStartTimeoutMs + 3000);
    EXPECT_EQ(list.GetLocalPath(Address("/silent/a.gif")), L"");
    EXPECT_EQ(ReadText(list.GetLocalPath(Address("/ok/b.gif"))), "content of b.gif");
    EXPECT_EQ(list.GetLocalPath(Address("/auth/c.gif")), L"");
    EXPECT_EQ(ReadText(list.GetLocalPath(Address("/slow/3/d.gif"))), "slowdone");
}

TEST_F(DownloadTest, SingleDownloadsGoToTheCacheOrToAFile)
{
    ASSERT_NE(m_server.GetPort(), 0);
    const CString cached = DownloadUrlToCache(nullptr, Address("/ok/one.txt"), DownloadProgress::Hidden);
    EXPECT_EQ(ReadText(cached), "content of one.txt");
    EXPECT_EQ(DownloadUrlToCache(nullptr, Address("/missing"), DownloadProgress::Hidden), L"");

    const CTempFolder folder;
    const CString target = folder.PathOf(L"two.txt");
    EXPECT_TRUE(DownloadUrlToFile(nullptr, Address("/ok/two%20x.txt"), target, DownloadProgress::Shown));
    EXPECT_EQ(ReadText(target), "content of two%20x.txt");
    EXPECT_FALSE(DownloadUrlToFile(nullptr, Address("/missing"), folder.PathOf(L"three.txt"), DownloadProgress::Shown));
}

// The cache of some systems cannot name a file after such an address, or overruns its own buffer with it; the
// picture is fetched beside the cache, into a file that goes with the list.
TEST_F(DownloadTest, AddressesOfAnyLengthAreFetchedWithoutCrashing)
{
    ASSERT_NE(m_server.GetPort(), 0);
    std::vector<std::string> paths;
    // Those fetched beside the cache come at once, each into a file of its own.
    for (const size_t length : {0u, 10u, 150u, 250u, 300u, 400u, 500u, 600u, 700u, 800u, 1000u, 1200u, 1500u, 1900u})
        paths.push_back("/ok/open?upn=" + std::string(length, 'x'));
    CString kept;
    {
        CDownloadList list;
        for (const std::string& path : paths)
            list.AddAddress(Address(path));
        list.DownloadAll(nullptr);
        for (const std::string& path : paths)
        {
            const CString local = list.GetLocalPath(Address(path));
            EXPECT_EQ(ReadText(local), "content of " + path.substr(4)) << path.size();
            if (path.size() > 1000)
                kept = local;
        }
    }
    EXPECT_FALSE(kept.IsEmpty());
    EXPECT_FALSE(FileExists(kept));

    const std::string single = "/ok/single?upn=" + std::string(600, 'y');
    EXPECT_EQ(ReadText(DownloadUrlToCache(nullptr, Address(single), DownloadProgress::Hidden)),
              "content of " + single.substr(4));
}
