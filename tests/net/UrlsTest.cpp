#include "net/Urls.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

TEST(UrlsTest, ParsesAddressesAndLocalPaths)
{
    struct Case
    {
        const wchar_t* address;
        UrlService service;
        const wchar_t* server;
        const wchar_t* object;
        int port;
    };
    const Case cases[] = {
        {L"http://example.test/a/b.htm?q=%41&x", UrlService::Http, L"example.test", L"/a/b.htm?q=%41&x", 80},
        {L"https://example.test:8443", UrlService::Https, L"example.test", L"/", 8443},
        {L"ftp://kim:pw@example.test/pub/x.gif", UrlService::Ftp, L"example.test", L"/pub/x.gif", 21},
        {L"http://example.test/a/b/../c/./d.htm", UrlService::Http, L"example.test", L"/a/c/d.htm", 80},
        {L"C:\\docs\\a.htm", UrlService::File, L"", L"C:\\docs\\a.htm", 0},
        {L"c:/docs/img/../a.htm", UrlService::File, L"", L"c:\\docs\\a.htm", 0},
        {L"\\\\server\\share\\a.htm", UrlService::File, L"", L"\\\\server\\share\\a.htm", 0},
        {L"file:///C:/My%20Docs/a.htm", UrlService::File, L"", L"C:\\My Docs\\a.htm", 0},
        {L"file://server/share/a.htm", UrlService::File, L"", L"\\\\server\\share\\a.htm", 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << ToUtf8(test.address));
        const std::optional<UrlParts> parts = ParseUrl(test.address);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->service, test.service);
        EXPECT_EQ(parts->server, test.server);
        EXPECT_EQ(parts->object, test.object);
        EXPECT_EQ(parts->port, test.port);
        EXPECT_TRUE(parts->user.IsEmpty() && parts->password.IsEmpty());
    }
    for (const wchar_t* relative : {L"a/b.htm", L"/a/b.htm", L"../b.htm", L"", L"www.example.test"})
        EXPECT_FALSE(ParseUrl(relative)) << ToUtf8(relative);

    EXPECT_EQ(ParseUrl(L"gopher://example.test/1").value_or(UrlParts()).service, UrlService::Gopher);
    const std::optional<UrlParts> login = ParseUrlEx(L"ftp://kim:pw@example.test/");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->user, L"kim");
    EXPECT_EQ(login->password, L"pw");
}

TEST(UrlsTest, ComposesReferencesAgainstTheirBase)
{
    struct Case
    {
        const wchar_t* reference;
        const wchar_t* base;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"/img/a.gif", L"http://example.test:8080/docs/page.htm", L"http://example.test:8080/img/a.gif"},
        {L"/img/a.gif", L"http://example.test:80/docs/page.htm", L"http://example.test/img/a.gif"},
        {L"img/a.gif", L"http://example.test:8080/docs/page.htm", L"http://example.test:8080/docs/img/a.gif"},
        {L"../img/a.gif", L"http://example.test/docs/sub/page.htm", L"http://example.test/docs/img/a.gif"},
        {L"  b.htm ", L"http://example.test/docs/", L"http://example.test/docs/b.htm"},
        {L"ftp://kim@example.test/a.gif", L"http://x.test/", L"ftp://kim@example.test/a.gif"},
        {L"ftp://kim:pw@example.test:2121/a.gif", L"", L"ftp://kim:pw@example.test:2121/a.gif"},
        {L"HTTPS://example.test:443/a", L"", L"https://example.test/a"},
        {L"gopher://example.test/1", L"http://x.test/", L""},
        {L"img\\a.gif", L"C:\\docs\\page.htm", L"C:\\docs\\img\\a.gif"},
        {L"../a.gif", L"C:\\docs\\sub\\", L"C:\\docs\\a.gif"},
        {L"/a.gif", L"C:\\docs\\sub\\page.htm", L"C:\\a.gif"},
        {L"/a.gif", L"\\\\server\\share\\page.htm", L"\\\\server\\a.gif"},
        {L"", L"http://example.test/", L""},
        {L"a.gif", L"docs/", L""},
    };
    for (const Case& test : cases)
        EXPECT_EQ(ComposeUrl(test.base, test.reference), test.expected)
            << ToUtf8(test.reference) << " against " << ToUtf8(test.base);
}

TEST(UrlsTest, SplitsBaseAddresses)
{
    const std::optional<WebBaseUrlParts> web = SplitWebBaseUrl(L"http://example.test:8080/docs/page.htm");
    ASSERT_TRUE(web);
    EXPECT_EQ(web->root, L"http://example.test:8080/");
    EXPECT_EQ(web->folder, L"http://example.test:8080/docs/");
    EXPECT_EQ(web->file, L"page.htm");

    const std::optional<WebBaseUrlParts> usual = SplitWebBaseUrl(L"http://example.test:80/page.htm");
    ASSERT_TRUE(usual);
    EXPECT_EQ(usual->root, L"http://example.test/");

    const std::optional<WebBaseUrlParts> local = SplitWebBaseUrl(L"C:\\docs\\page.htm");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->root, L"C:\\");
    EXPECT_EQ(local->folder, L"C:\\docs\\");
    EXPECT_EQ(local->file, L"page.htm");

    const std::optional<WebBaseUrlParts> share = SplitWebBaseUrl(L"\\\\server\\share\\page.htm");
    ASSERT_TRUE(share);
    EXPECT_EQ(share->root, L"\\\\server\\");

    EXPECT_FALSE(SplitWebBaseUrl(L"docs/page.htm"));
    EXPECT_FALSE(SplitWebBaseUrl(L"mailto:kim@example.test"));
}

TEST(UrlsTest, SplitsTheAddressOfTheHostPage)
{
    struct Case
    {
        const wchar_t* address;
        const wchar_t* root;
        const wchar_t* folder;
        BaseUrlKind kind;
    };
    const Case cases[] = {
        {L"file:///C:/docs/a.htm", L"file:///C:/", L"file:///C:/docs/", BaseUrlKind::Drive},
        {L"file:///C:\\docs\\a.htm", L"C:\\", L"C:\\docs\\", BaseUrlKind::Drive},
        {L"FILE://C:/docs/a.htm", L"FILE://C:/", L"FILE://C:/docs/", BaseUrlKind::Drive},
        {L"file://C:\\docs\\a.htm", L"C:\\", L"C:\\docs\\", BaseUrlKind::Drive},
        {L"file://server/share/a.htm", L"file://server/", L"file://server/share/", BaseUrlKind::Server},
        {L"file:///server/share/a.htm", L"file:///server/", L"file:///server/share/", BaseUrlKind::Server},
        {L"http://example.test:8080/docs/a.htm", L"http://example.test:8080/", L"http://example.test:8080/docs/",
         BaseUrlKind::Http},
        {L"https://example.test", L"https://example.test/", L"https://example.test/", BaseUrlKind::Https},
        {L"ftp://example.test/pub/a.htm", L"ftp://example.test/", L"ftp://example.test/pub/", BaseUrlKind::Ftp},
        {L"res://x.dll/a.htm", L"res://x.dll/", L"res://x.dll/", BaseUrlKind::Other},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(ToUtf8(test.address));
        const std::optional<BaseUrlParts> parts = SplitLocalBaseUrl(test.address);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->root, test.root);
        EXPECT_EQ(parts->folder, test.folder);
        EXPECT_EQ(parts->kind, test.kind);
    }
    // Too short, or a colon followed by neither separator: nothing changes.
    for (const wchar_t* address : {L"file:///C:", L"file:///C:x/a.htm", L"file://", L"C:\\docs\\page.htm"})
        EXPECT_FALSE(SplitLocalBaseUrl(address)) << ToUtf8(address);
}

TEST(UrlsTest, FindsTheServerRoot)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"http://example.test/a/b.htm", L"http://example.test/"},
        {L"http://example.test", L"http://example.test/"},
        {L"C:\\docs\\a.htm", L"C:\\"},
        {L"\\\\server\\share\\a.htm", L"\\\\server\\"},
        {L"\\\\s", L"\\\\s\\"},
        {L"docs\\a.htm", L""},
        {L"", L""},
    };
    for (const auto& [address, root] : cases)
        EXPECT_EQ(GetUrlServerRoot(address), root) << ToUtf8(address);
}

TEST(UrlsTest, UnescapesForDisplay)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"a%41b", L"aAb"},
        {L"a%4", L"a%4"},
        {L"a%", L"a%"},
        {L"%zz%4z", L"%zz%4z"},
        {L"%u00e9%uAC00", L"\u00e9\uac00"},
        {L"%u12", L"%u12"},
        {L"%uZZZZ", L"%uZZZZ"},
        {L"My%20Docs/a.htm", L"My Docs/a.htm"},
    };
    for (const auto& [escaped, shown] : cases)
        EXPECT_EQ(UnescapeUrl(escaped), shown) << ToUtf8(escaped);
}

TEST(UrlsTest, UnescapesDoubleByteCharactersOfTheAnsiCodePage)
{
    if (!IsDBCSLeadByteEx(CP_ACP, 0xB0))
        GTEST_SKIP() << "the system code page has no lead bytes";
    EXPECT_EQ(UnescapeUrl(L"%B0%A1"), L"\uac00");
    EXPECT_EQ(UnescapeUrl(L"%B0x%A1"), L"%B0x%A1");
    EXPECT_EQ(UnescapeUrl(L"%B0%41"), L"%B0%41");
}

TEST(UrlsTest, EscapesCharactersFromLatinSmallYDiaeresisUpAsUtf8)
{
    EXPECT_EQ(EscapeUrlUtf8(L"http://example.test/\u00e9/\u00ff/\ud55c"),
              L"http://example.test/\u00e9/%C3%BF/%ED%95%9C");
    EXPECT_EQ(EscapeUrlUtf8(L"http://example.test/\U0001F600"), L"http://example.test/%F0%9F%98%80");
    EXPECT_EQ(EscapeUrlUtf8(L"C:\\\ud55c.htm"), L"C:\\\ud55c.htm");
}

TEST(UrlsTest, AddressesAreSentAsTheyAreUnlessTheBrowserAsksForUtf8)
{
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0, KEY_READ, &key);
    DWORD value = 1;
    DWORD size = sizeof(value);
    const bool wantsUtf8 = status == ERROR_SUCCESS &&
                           RegQueryValueExW(key, L"UrlEncoding", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                                            &size) == ERROR_SUCCESS &&
                           value == 0;
    if (key)
        RegCloseKey(key);
    EXPECT_EQ(IsUrlEncodingUtf8(), wantsUtf8);
}

TEST(UrlsTest, DecodesTheBytesThatADataAddressHolds)
{
    const std::string gif("GIF89a\x01\x00\x01\x00", 10);
    const struct
    {
        const wchar_t* address;
        const wchar_t* mediaType;
        std::optional<std::string> bytes;
    } cases[] = {
        {L"data:image/gif;base64,R0lGODlhAQABAA==", L"image/gif", gif},
        // Blanks and line breaks inside, escapes of the alphabet, a parameter and upper case in the header.
        {L" DATA:Image/GIF;charset=x;BASE64,R0lG\r\nODlh%41QABAA== ", L"image/gif", gif},
        {L"data:image/gif,GIF89a%01%00%01%00", L"image/gif", gif},
        {L"data:,a%2Cb", L"", std::string("a,b")},
        {L"data:;base64,", L"", std::string()},
        // A percent sign that starts no escape is its own byte.
        {L"data:text/plain,100%", L"text/plain", std::string("100%")},
        {L"data:image/gif;base64", nullptr, std::nullopt},
        {L"data:image/gif,GIF\u00e9", nullptr, std::nullopt},
        {L"http://example.test/data:image/gif,GIF", nullptr, std::nullopt},
        {L"image.gif", nullptr, std::nullopt},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << ToUtf8(test.address));
        const std::optional<DataUrlContent> content = DecodeDataUrl(test.address, 64);
        ASSERT_EQ(content.has_value(), test.bytes.has_value());
        if (!content)
            continue;
        EXPECT_EQ(content->mediaType, test.mediaType);
        EXPECT_EQ(std::string(content->bytes.begin(), content->bytes.end()), *test.bytes);
    }

    // Past the bound, in either form.
    EXPECT_TRUE(DecodeDataUrl(L"data:,abcd", 4));
    EXPECT_FALSE(DecodeDataUrl(L"data:,abcde", 4));
    EXPECT_TRUE(DecodeDataUrl(L"data:;base64,YWJj", 3));
    EXPECT_FALSE(DecodeDataUrl(L"data:;base64,YWJjZA==", 3));
    EXPECT_TRUE(IsDataUrl(L"  Data:,x"));
    EXPECT_FALSE(IsDataUrl(L"dat:,x"));
}
