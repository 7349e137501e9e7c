#include "net/mime/MimeWriter.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "net/Peer.h"
#include "net/mime/TextCodecs.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
// What Python's parser makes of a message: one line per part.
std::vector<std::string> ParseIndependently(const CTempFolder& folder, const CString& message)
{
    const CString path = folder.Write(L"message.eml", ToUtf8(message));
    CPeer parser("mime_check.py", {CPeer::GetHostPath(path)});
    return parser.ReadUntil("end");
}

std::string Hex(std::string_view bytes)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (const char byte : bytes)
    {
        text += kDigits[static_cast<uint8_t>(byte) >> 4];
        text += kDigits[static_cast<uint8_t>(byte) & 15];
    }
    return text;
}

class MimeWriterTest : public testing::Test
{
protected:
    CLocalFileList Pictures(std::initializer_list<std::wstring_view> names)
    {
        CLocalFileList list;
        for (const std::wstring_view name : names)
            list.AddFile(CString(name), m_folder.Write(name, "GIF89a" + ToUtf8(name)), false);
        return list;
    }

    CTempFolder m_folder;
};
} // namespace

TEST_F(MimeWriterTest, ADocumentWithoutFilesIsOnePart)
{
    CMimeWriter writer(L"<p>\ud55c</p>", CLocalFileList(), {}, L"UTF-8");
    const CString message = writer.ComposeMessage();
    EXPECT_TRUE(message.StartsWith(L"MIME-Version: 1.0\r\nX-Mailer: TavoWord ActiveX Control "));
    EXPECT_TRUE(message.Contains(L"\r\nContent-Type: text/html;\r\n\tcharset=\"utf-8\"\r\n"
                                 L"Content-Transfer-Encoding: base64\r\n\r\n"));
    EXPECT_FALSE(message.Contains(L"_NextPart_"));
    const CString body = message.Mid(message.Find(L"\r\n\r\n") + 4);
    EXPECT_EQ(std::string(AsChars(Base64Decode(body))), "\xEF\xBB\xBF<p>\xED\x95\x9C</p>");
}

TEST_F(MimeWriterTest, TheHtmlReadsBackByItsOwnCharsetLabel)
{
    const CString html = L"<p>\ud55c\uae00</p>";
    const std::string expected = "html-text " + Hex(ToUtf8(html));
    // Charsets that the system lacks, that only an eight-bit substitute could write, or that are no charset at all.
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"euc-kr", "euc-kr"},
        {L"utf-8", "utf-8"},
        {L"utf-16", "utf-16"},
        {L"x-no-such-charset", "utf-8"},
        {L"utf-8\"\r\nX-Injected: 1", "utf-8"},
    };
    for (const auto& [charset, label] : cases)
    {
        CMimeWriter writer(html, CLocalFileList(), {}, charset);
        const CString message = writer.ComposeMessage();
        EXPECT_FALSE(ToLower(message).Contains(L"x-injected")) << charset;
        const CString path = m_folder.Write(L"message.eml", ToUtf8(message));
        CPeer parser("mime_check.py", {CPeer::GetHostPath(path), "text"});
        const std::vector<std::string> tree = parser.ReadUntil("end");
        ASSERT_GE(tree.size(), 3u) << testing::PrintToString(tree);
        EXPECT_TRUE(tree[0].starts_with(std::string("part 0 text/html ") + label + " ")) << tree[0];
        EXPECT_EQ(tree[2], expected) << charset;
    }
    // A seven-bit label is written only with its own code page, never with the eight-bit one of its family.
    CMimeWriter sevenBit(html, CLocalFileList(), {}, L"iso-2022-kr");
    const CString path = m_folder.Write(L"message.eml", ToUtf8(sevenBit.ComposeMessage()));
    CPeer parser("mime_check.py", {CPeer::GetHostPath(path), "text"});
    const std::vector<std::string> tree = parser.ReadUntil("end");
    ASSERT_GE(tree.size(), 3u) << testing::PrintToString(tree);
    EXPECT_EQ(tree[2], expected);
}

TEST_F(MimeWriterTest, PicturesAreRelatedPartsOfTheHtml)
{
    const CLocalFileList pictures = Pictures({L"a.gif", L"b.gif"});
    const CString html = L"<img src=\"cid:" + pictures.GetAt(0)->GetContentId() + L"\"><img src=\"cid:" +
                         pictures.GetAt(1)->GetContentId() + L"\">";
    CMimeWriter writer(html, pictures, {}, L"euc-kr");
    const CString message = writer.ComposeMessage();
    const int boundaryStart = message.Find(L"boundary=\"") + 10;
    const CString boundary = message.Mid(boundaryStart, message.Find(L'"', boundaryStart) - boundaryStart);
    EXPECT_EQ(boundary.GetLength(), 41);
    EXPECT_TRUE(boundary.StartsWith(L"----=_NextPart_000_"));
    EXPECT_TRUE(message.Contains(L"Content-Type: multipart/related; \ttype=\"text/html\"; \tboundary=\"" + boundary +
                                 L"\"\r\nX-Mailer: "));
    EXPECT_TRUE(message.Contains(L"\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n--" + boundary));
    EXPECT_TRUE(message.EndsWith(L"--" + boundary + L"--\r\n\r\n"));

    const std::vector<std::string> tree = ParseIndependently(m_folder, message);
    ASSERT_GE(tree.size(), 7u) << testing::PrintToString(tree);
    EXPECT_TRUE(tree[0].starts_with("part 0 multipart/related"));
    EXPECT_TRUE(tree[1].starts_with("part 1 text/html euc-kr - -"));
    EXPECT_EQ(tree[2], "html-start 3c696d");
    const CString first = pictures.GetAt(0)->GetContentId();
    const CString second = pictures.GetAt(1)->GetContentId();
    EXPECT_EQ(tree[3], "html-refers " + ToUtf8(std::min(first, second)) + " " + ToUtf8(std::max(first, second)));
    EXPECT_TRUE(tree[4].starts_with("part 1 image/gif - a.gif " + ToUtf8(first))) << tree[4];
    EXPECT_TRUE(tree[5].starts_with("part 1 image/gif - b.gif " + ToUtf8(second))) << tree[5];
    EXPECT_EQ(tree.back(), "defects 0");
}

TEST_F(MimeWriterTest, AttachmentsAndPicturesNestTheRelatedLevel)
{
    const CLocalFileList pictures = Pictures({L"a.gif"});
    const CString semicolon = m_folder.Write(L"a;b.txt", "same bytes");
    const CString korean = m_folder.Write(L"\ud55c\uae00.txt", "same bytes");
    const CString missing = m_folder.PathOf(L"gone.txt");
    const std::vector<CString> attachments = {semicolon, korean, missing, korean};
    CMimeWriter writer(L"<p>x \U0001F600</p>", pictures, attachments, L"utf-8");
    const CString message = writer.ComposeMessage();

    const int outerStart = message.Find(L"boundary=\"") + 10;
    const CString outer = message.Mid(outerStart, 41);
    const int innerStart = message.Find(L"boundary=\"", outerStart) + 10;
    const CString inner = message.Mid(innerStart, 41);
    EXPECT_EQ(inner.Left(15) + inner.Mid(15, 3), L"----=_NextPart_001");
    EXPECT_EQ(outer.Mid(24), inner.Mid(24));
    EXPECT_EQ(std::stoi(ToUtf8(inner.Mid(19, 4)), nullptr, 16), std::stoi(ToUtf8(outer.Mid(19, 4)), nullptr, 16) + 1);
    EXPECT_TRUE(message.Contains(L"--" + outer +
                                 L"\r\nContent-Type: multipart/related;\r\n\ttype=\"text/html\";\r\n"
                                 L"\tboundary=\"" +
                                 inner + L"\"\r\n\r\n\r\n--" + inner));
    EXPECT_TRUE(message.Contains(L"\tfilename=\"a;b.txt\""));
    EXPECT_TRUE(message.Contains(L"\tfilename=\"=?utf-8?B?7ZWc6riALnR4dA==?=\""));

    const std::vector<std::string> tree = ParseIndependently(m_folder, message);
    ASSERT_EQ(tree.size(), 9u) << testing::PrintToString(tree);
    EXPECT_TRUE(tree[0].starts_with("part 0 multipart/mixed"));
    EXPECT_TRUE(tree[1].starts_with("part 1 multipart/related"));
    EXPECT_TRUE(tree[2].starts_with("part 2 text/html utf-8"));
    EXPECT_EQ(tree[3], "html-start efbbbf");
    EXPECT_TRUE(tree[5].starts_with("part 2 image/gif - a.gif"));
    EXPECT_TRUE(tree[6].starts_with("part 1 text/plain - a;b.txt -"));
    EXPECT_TRUE(tree[7].starts_with("part 1 text/plain - \xED\x95\x9C\xEA\xB8\x80.txt -")) << tree[7];
    EXPECT_EQ(tree[6].substr(tree[6].rfind(' ')), tree[7].substr(tree[7].rfind(' ')));
    EXPECT_EQ(tree[8], "defects 0");
}

// A picture that the page shows and that is attached too goes out once, shown and attached, as a received mail holds
// it; a file of its name with other bytes is another file.
TEST_F(MimeWriterTest, APictureThatIsAttachedTooIsOnePart)
{
    const CLocalFileList pictures = Pictures({L"a.gif"});
    const CString shown = pictures.GetAt(0)->GetLocalPath();
    const CString contentId = pictures.GetAt(0)->GetContentId();
    const CTempFolder elsewhere;
    const CTempFolder another;
    const struct
    {
        const char* what;
        CString attached;
        bool joined;
    } cases[] = {
        {"the shown file", shown, true},
        {"a copy of it", elsewhere.Write(L"A.GIF", ReadFileBytes(shown).value()), true},
        {"another file of its name", another.Write(L"a.gif", "GIF89a other"), false},
    };
    for (const auto& [what, attached, joined] : cases)
    {
        const std::vector<CString> attachments = {attached};
        CMimeWriter writer(L"<img src=\"cid:" + contentId + L"\">", pictures, attachments, L"utf-8");
        const CString message = writer.ComposeMessage();
        const std::vector<std::string> tree = ParseIndependently(m_folder, message);
        ASSERT_FALSE(tree.empty()) << what;
        EXPECT_EQ(tree.back(), "defects 0") << what;
        const auto gifs = std::ranges::count_if(
            tree, [](const std::string& line) { return line.find(" image/gif ") != std::string::npos; });
        EXPECT_EQ(gifs, joined ? 1 : 2) << what << testing::PrintToString(tree);
        EXPECT_TRUE(tree[0].starts_with(joined ? "part 0 multipart/related" : "part 0 multipart/mixed")) << what;
        EXPECT_EQ(message.Contains(L"Content-Disposition: attachment;\r\n\tfilename=\"a.gif\"\r\nContent-ID: <" +
                                   contentId + L">\r\n"),
                  joined)
            << what << "\n"
            << ToUtf8(message);
    }
}

TEST_F(MimeWriterTest, AttachmentPartsOfSingleFiles)
{
    const CString path = m_folder.Write(L"\ud55c.tvd", "TVD");
    const CString part = BuildAttachmentPart(path);
    EXPECT_TRUE(part.StartsWith(L"Content-Type: application/tvd;\r\n\tname=\"=?utf-8?B?7ZWc?=.tvd\"") ||
                part.StartsWith(L"Content-Type: application/tvd;\r\n\tname=\"=?utf-8?B?7ZWcLnR2ZA==?=\""))
        << ToUtf8(part);
    EXPECT_TRUE(part.EndsWith(L"\r\n\r\nVFZE"));
    EXPECT_EQ(BuildAttachmentPart(m_folder.PathOf(L"gone.tvd")), L"");
}
