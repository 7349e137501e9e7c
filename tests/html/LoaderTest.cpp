#include "HtmlTesting.h"

#include "document/DocumentFixture.h"
#include "model/util/Charset.h"

namespace
{
// Clipboard HTML with a header whose offsets point at the markers in the body.
std::string MakeClipboardData(std::string_view body, std::string_view source = "", bool negativeStartHtml = false)
{
    constexpr std::string_view kHeader = "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\n"
                                         "EndFragment:%010d\r\nSourceURL:%s\r\n";
    const auto build = [&](int headerLength) {
        const std::size_t fragment = body.find("<!--StartFragment-->") + 20;
        const std::size_t fragmentEnd = body.find("<!--EndFragment-->");
        std::string header(512, '\0');
        const int length =
            std::snprintf(header.data(), header.size(), kHeader.data(), negativeStartHtml ? -1 : headerLength,
                          headerLength + int(body.size()), headerLength + int(fragment),
                          headerLength + int(fragmentEnd), std::string(source).c_str());
        header.resize(static_cast<std::size_t>(length));
        return header;
    };
    const std::string header = build(0);
    return build(static_cast<int>(header.size())) + std::string(body);
}

std::wstring Dump(const std::unique_ptr<CHtmlDoc>& html)
{
    return html ? DumpTree(*html) : L"(none)";
}
} // namespace

TEST(HtmlLoader, PageBytesByTheirMarkOrCharset)
{
    const auto decode = [](std::string_view bytes) {
        return CHtmlLoader::DecodePageBytes(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    };
    EXPECT_EQ(decode(std::string_view("\xFF\xFE"
                                      "a\0\x00\xAC",
                                      6)),
              L"a\uAC00");
    EXPECT_EQ(decode(std::string_view("\xFE\xFF\0a\xAC\x00", 6)), L"a\uAC00");
    EXPECT_EQ(decode("\xEF\xBB\xBF\xEA\xB0\x80"), L"\uAC00");
    EXPECT_EQ(decode("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\"></head>"
                     "\xB0\xA1"),
              L"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\"></head>\uAC00");
    EXPECT_EQ(decode("\xEF\xBB\xBF"), L"");
    // Without a mark or a named charset the page is UTF-8 when it passes for it, else in the OEM code page.
    EXPECT_EQ(decode("<p>\xC3\xA9</p>"), L"<p>\u00E9</p>");
    EXPECT_EQ(decode("<p>\xE9t\xE9</p>"), OemToString("<p>\xE9t\xE9</p>"));
    // A META that names UTF-16 cannot be right where the bytes have no UTF-16 mark.
    EXPECT_EQ(decode("<head><meta charset=\"utf-16\"></head>\xC3\xA9"),
              L"<head><meta charset=\"utf-16\"></head>\u00E9");
    EXPECT_EQ(decode("<head><meta charset=\"utf-8\"></head>\xC3\xA9"), L"<head><meta charset=\"utf-8\"></head>\u00E9");
    EXPECT_EQ(decode("x"), L"x");
}

TEST(HtmlLoader, ClipboardFragmentInsideATableTakesTheTable)
{
    const std::string data = MakeClipboardData("<html><head><link rel=stylesheet href=a.css><style>p{}</style></head>"
                                               "<body><table><tr><!--StartFragment--><td>x</td><!--EndFragment-->"
                                               "</tr></table>after</body></html>");
    CHtmlLoader::ClipboardHeader header;
    ASSERT_TRUE(CHtmlLoader::ReadClipboardHeader(data, header));
    EXPECT_EQ(CHtmlLoader::CutClipboardFragment(data, header),
              "<link rel=stylesheet href=a.css><style>p{}</style><table><tr><!--StartFragment--><td>x</td>"
              "<!--EndFragment--></tr></table>");
}

TEST(HtmlLoader, ClipboardHeadersThatDoNotFit)
{
    // An empty fragment falls back on the whole page; StartHTML of -1 leaves the header length to the next key.
    const std::string empty = MakeClipboardData("<p>a<!--StartFragment--><!--EndFragment--></p>", "", true);
    CHtmlLoader::ClipboardHeader header;
    ASSERT_TRUE(CHtmlLoader::ReadClipboardHeader(empty, header));
    EXPECT_EQ(header.startHtml, -1);
    EXPECT_EQ(CHtmlLoader::CutClipboardFragment(empty, header), "");
    const std::string whole = MakeClipboardData("<p>a<!--StartFragment--><!--EndFragment--></p>");
    ASSERT_TRUE(CHtmlLoader::ReadClipboardHeader(whole, header));
    EXPECT_EQ(CHtmlLoader::CutClipboardFragment(whole, header), "<p>a<!--StartFragment--><!--EndFragment--></p>");

    EXPECT_FALSE(CHtmlLoader::ReadClipboardHeader("<p>no header</p>", header));
    EXPECT_FALSE(CHtmlLoader::ReadClipboardHeader("StartHTML:0\r\n", header));
    EXPECT_FALSE(CHtmlLoader::ReadClipboardHeader("StartHTML:999\r\n<p>short</p>", header));
    // Offsets past the end are held to the data.
    const std::string past = "StartHTML:00000057\r\nStartFragment:57\r\nEndFragment:99999\r\n<p>kept</p>";
    ASSERT_TRUE(CHtmlLoader::ReadClipboardHeader(past, header));
    EXPECT_EQ(CHtmlLoader::CutClipboardFragment(past, header), "<p>kept</p>");
}

class HtmlLoaderDocument : public CDocumentTest
{
};

TEST_F(HtmlLoaderDocument, LoadsFilesAndClipboardData)
{
    const CString path = folder.Write(L"page.htm", "\xEF\xBB\xBF<p>caf\xC3\xA9</p>");
    CString slashed = path;
    slashed.Replace(L'\\', L'/');
    CHtmlLoader loader;
    EXPECT_EQ(Dump(loader.LoadFile(document, slashed)), L"8['caf\u00E9']");
    dialogs.Answer(IDOK);
    EXPECT_EQ(Dump(loader.LoadFile(document, folder.PathOf(L"missing.htm"))), L"(none)");
    ASSERT_EQ(dialogs.GetSeen().size(), 1u);
    EXPECT_TRUE(dialogs.GetSeen()[0].text.Contains(L"An error occurred while opening the file.\n"));
    EXPECT_EQ(Dump(loader.LoadFile(document, folder.Write(L"bom.htm", "\xEF\xBB\xBF"))), L"");

    const std::string data = MakeClipboardData("<body><!--StartFragment-->\xED\x95\x9C<!--EndFragment--></body>",
                                               "file:///C:/pages/sub/clip.htm");
    EXPECT_EQ(Dump(loader.LoadClipboardHtml(document, data)), L"'\uD55C'");
    EXPECT_TRUE(document.GetBaseUrl().Contains(L"pages")) << document.GetBaseUrl().c_str();
    EXPECT_EQ(Dump(loader.LoadClipboardHtml(document, "no header")), L"(none)");
    // A byte that UTF-8 never uses costs only itself.
    const std::string damaged = MakeClipboardData("<body><!--StartFragment-->a\xFF\xF8"
                                                  "b<!--EndFragment--></body>",
                                                  "");
    EXPECT_EQ(Dump(loader.LoadClipboardHtml(document, damaged)), L"'a\uFFFD\uFFFDb'");
}
