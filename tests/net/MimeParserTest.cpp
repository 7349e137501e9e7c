#include "net/mime/MimeParser.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "net/mime/MimeWriter.h"
#include "net/mime/TextCodecs.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
std::string ReadText(const CString& path)
{
    const std::optional<ByteVector> bytes = ReadFileBytes(path);
    return bytes ? std::string(AsChars(*bytes)) : std::string();
}

// A saved HTML part is UTF-16 behind its byte-order mark.
CString ReadHtml(const CString& path)
{
    const std::string bytes = ReadText(path);
    EXPECT_TRUE(bytes.starts_with("\xFF\xFE"));
    return DecodeText(std::string_view(bytes).substr(2), kCodePageUtf16);
}

CString Mail(std::wstring_view boundary, std::initializer_list<std::wstring_view> parts,
             std::wstring_view type = L"multipart/related")
{
    CString text = L"Received: from somewhere\r\nFrom: a@example.test\r\nContent-Type: " + CString(type) +
                   L";\r\n\tboundary=\"" + boundary + L"\"\r\nSubject: s\r\n\r\nPreamble text\r\n";
    for (const std::wstring_view part : parts)
        text += L"--" + CString(boundary) + L"\r\n" + part + L"\r\n";
    return text + L"--" + boundary + L"--\r\n";
}
} // namespace

TEST(MimeTextReaderTest, HandsOutLinesAndTheirPositions)
{
    const CMimeTextReader reader(L"one\ntwo\r\n\r\nfour");
    EXPECT_EQ(reader.GetText(), L"one\r\ntwo\r\n\r\nfour");
    int next = 0;
    EXPECT_EQ(reader.GetLine(-1, next), L"one");
    EXPECT_EQ(next, 0);
    EXPECT_EQ(reader.GetLine(next, next), L"two");
    EXPECT_EQ(next, 3);
    EXPECT_EQ(reader.GetLine(next, next), L"");
    EXPECT_EQ(next, 8);
    EXPECT_EQ(reader.GetLine(next, next), L"four");
    EXPECT_EQ(next, 10);
    EXPECT_EQ(reader.GetLine(next, next), L"");
    EXPECT_EQ(next, -1);
}

TEST(MimeParserTest, ReadsBackWhatTheWriterWrote)
{
    const CTempFolder folder;
    CLocalFileList pictures;
    pictures.AddFile(L"a", folder.Write(L"a.gif", "GIF-a"), false);
    pictures.AddFile(L"b", folder.Write(L"b.gif", "GIF-b"), false);
    const CString attached = folder.Write(L"a;b.txt", "attached");
    const std::vector<CString> attachments = {attached};
    const CString html = L"<p>\ud55c\U0001F600</p><img src=\"cid:" + pictures.GetAt(0)->GetContentId() +
                         L"\"><img src=\"cid:" + pictures.GetAt(1)->GetContentId() + L"\">";
    CMimeWriter writer(html, pictures, attachments, L"utf-8");

    CMimeParser parser(writer.ComposeMessage());
    ASSERT_TRUE(parser.IsParsed());
    EXPECT_TRUE(parser.IsMultipart());
    ASSERT_NE(parser.GetMainPart(), nullptr);
    EXPECT_EQ(parser.GetMainPart()->GetContentType(), L"text/html");
    EXPECT_EQ(parser.GetTreeRoot()->GetContentType(), L"multipart/mixed");
    EXPECT_EQ(parser.GetMainPart()->GetParent()->GetContentType(), L"multipart/related");

    ASSERT_TRUE(parser.SaveParts());
    const CString htmlPath = parser.GetHtmlPartPath();
    EXPECT_TRUE(EndsWithNoCase(htmlPath, L".htm"));
    const CString title = GetFileNameOf(htmlPath).Left(GetFileNameOf(htmlPath).ReverseFind(L'.'));
    ASSERT_EQ(parser.GetAttachmentPaths().size(), 1u);
    EXPECT_EQ(GetFileNameOf(parser.GetAttachmentPaths()[0]), L"a;b.txt");
    EXPECT_EQ(ReadText(parser.GetAttachmentPaths()[0]), "attached");

    CString absolute;
    ASSERT_TRUE(parser.WriteHtmlPart(absolute));
    EXPECT_TRUE(absolute.Contains(L"\ud55c\U0001F600"));
    const CString pictureA = parser.FindPartPathByCid(pictures.GetAt(0)->GetContentId());
    EXPECT_EQ(ReadText(pictureA), "GIF-a");
    EXPECT_TRUE(absolute.Contains(L"src=\"" + pictureA + L"\""));

    ASSERT_TRUE(parser.WriteHtmlPart());
    const CString relative = ReadHtml(htmlPath);
    EXPECT_TRUE(
        relative.Contains(L"<img src=\"./" + title + L".files/a.gif\"><img src=\"./" + title + L".files/b.gif\">"))
        << ToUtf8(relative);
}

TEST(MimeParserTest, ForeignMessagesGiveTheirHtmlAndFiles)
{
    const CString alternative =
        Mail(L"alt",
             {L"Content-Type: text/plain; charset=euc-kr\nContent-Transfer-Encoding: quoted-printable\n\n=C7=D1",
              L"Content-Type: text/html; charset=\"euc-kr\"\nContent-Transfer-Encoding: quoted-printable\n\n"
              L"<p>=C7=D1=\n=B1=DB</p>"},
             L"multipart/alternative");
    CString bareLines = alternative;
    bareLines.Replace(L"\r\n", L"\n");
    CMimeParser parser(bareLines);
    ASSERT_TRUE(parser.IsParsed());
    ASSERT_TRUE(parser.SaveParts());
    CString html;
    ASSERT_TRUE(parser.WriteHtmlPart(html));
    EXPECT_EQ(html, L"<p>\ud55c\uae00</p>");

    const CString styled = Mail(L"rel", {L"Content-Type: text/html; charset=utf-8\r\n\r\n<p>x</p>",
                                         L"Content-Type: text/css\r\nContent-Location: a.css\r\n\r\np{}"});
    CMimeParser withStyles(styled);
    ASSERT_TRUE(withStyles.IsParsed());
    EXPECT_EQ(withStyles.GetMainPart()->GetContentType(), L"text/html");

    const std::string iso2022 = "\x1B$)C<p>\x0E\x47\x51\x0F</p>";
    CMimeParser korean(L"Content-Type: text/html; charset=iso-2022-kr\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                       Base64Encode(AsBytes(iso2022)));
    ASSERT_TRUE(korean.IsParsed());
    EXPECT_FALSE(korean.IsMultipart());
    ASSERT_TRUE(korean.SaveParts());
    ASSERT_TRUE(korean.WriteHtmlPart(html));
    EXPECT_EQ(html, L"<p>\ud55c</p>");
}

TEST(MimeParserTest, DelimitersStandOnLinesOfTheirOwn)
{
    // A nested boundary that begins with the outer one, and body lines that hold the delimiter inside them.
    const CString inner =
        L"Content-Type: multipart/alternative; boundary=\"bb\"\r\n\r\n--bb\r\nContent-Type: text/plain\r\n\r\n"
        L"plain\r\n--bb\r\nContent-Type: text/html\r\n\r\n<p>see --b and x--b</p>\r\n--bb--";
    const CString message =
        Mail(L"b", {inner, L"Content-Type: image/gif\r\nContent-ID: <g>\r\n\r\nGIF89a --b"}, L"multipart/related");
    CMimeParser parser(message);
    ASSERT_TRUE(parser.IsParsed());
    const CMimePart* main = parser.GetMainPart();
    EXPECT_EQ(main->GetContentType(), L"text/html");
    ASSERT_TRUE(parser.SaveParts());
    CString html;
    ASSERT_TRUE(parser.WriteHtmlPart(html));
    EXPECT_EQ(html, L"<p>see --b and x--b</p>");
    const CMimePart* picture = main->GetParent()->GetNext();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetContentType(), L"image/gif");
    EXPECT_EQ(ReadText(picture->GetFilePath()), "GIF89a --b");
}

TEST(MimeParserTest, ReplacesOnlyWholeReferences)
{
    const CString message =
        Mail(L"ids", {L"Content-Type: text/html; charset=utf-8\r\n\r\n<img src=\"cid:img1\"><img src=\"cid:img10\">"
                      L"<i style=\"background:url(cid:img1)\">",
                      L"Content-Type: image/gif; name=\"one.gif\"\r\nContent-ID: <img1>\r\n\r\n1",
                      L"Content-Type: image/gif; name=\"ten.gif\"\r\nContent-ID: <IMG10>\r\n\r\n10"});
    CMimeParser parser(message);
    ASSERT_TRUE(parser.SaveParts());
    CString html;
    ASSERT_TRUE(parser.WriteHtmlPart(html));
    const CString one = parser.FindPartPathByCid(L"img1");
    const CString ten = parser.FindPartPathByCid(L"img10");
    EXPECT_EQ(GetFileNameOf(one), L"one.gif");
    EXPECT_EQ(GetFileNameOf(ten), L"ten.gif");
    EXPECT_EQ(html, L"<img src=\"" + one + L"\"><img src=\"" + ten + L"\"><i style=\"background:url(cid:img1)\">");

    // Many references that one far quote ends cost no search of the text each.
    std::wstring many = L"Content-Type: text/html\r\n\r\n<p>";
    for (int count = 0; count < 200000; ++count)
        many += L"cid:";
    many += L"\"<img src=\"cid:img1\">";
    CMimeParser crowded(Mail(L"ids", {many, L"Content-Type: image/gif\r\nContent-ID: <img1>\r\n\r\n1"}));
    ASSERT_TRUE(crowded.SaveParts());
    ASSERT_TRUE(crowded.WriteHtmlPart(html));
    EXPECT_TRUE(html.EndsWith(L"cid:\"<img src=\"" + crowded.FindPartPathByCid(L"img1") + L"\">"));
}

TEST(MimeParserTest, NamesOfPartsStayInTheirFolderAndApart)
{
    const CString message =
        Mail(L"names",
             {L"Content-Type: text/html\r\n\r\n<p>x</p>",
              L"Content-Type: image/gif; name=\"a.gif\"\r\nContent-Transfer-Encoding: base64\r\n\r\nR0lG",
              L"Content-Type: image/gif\r\nContent-Disposition: attachment; filename=\"A.gif\"\r\n\r\nGIF",
              L"Content-Type: image/gif; name=a.gif\r\n\r\nGIF",
              L"Content-Type: text/plain\r\nContent-Disposition: attachment;\r\n\tfilename=\"../../x.txt\"\r\n\r\nx",
              L"Content-Type: text/plain\r\nContent-Disposition: attachment; filename=\"a;b.txt\"\r\n\r\n\r\nkept",
              L"Content-Type: text/plain; name=\"CON.txt\"\r\n\r\ndevice",
              L"Content-Type: text/plain; name=\"lpt\u00B2.txt\"\r\n\r\ndevice",
              L"Content-Type: text/plain\r\nContent-Disposition: attachment; filename=\"\u202Aevil9.txt\u202Egpj.exe"
              L"\u2069\u200E\"\r\n\r\nrun",
              L"Content-Type: application/tvs; name=\"d.tvs\"\r\nContent-Transfer-Encoding: binary\r\n\r\nTVS"});
    CMimeParser parser(message);
    ASSERT_TRUE(parser.IsParsed());
    ASSERT_TRUE(parser.SaveParts());
    const CString resources = GetFolderOf(parser.GetHtmlPartPath());
    std::vector<CString> names;
    for (const CMimePart* part = parser.GetMainPart()->GetNext(); part; part = part->GetNext())
    {
        EXPECT_TRUE(StartsWithNoCase(part->GetFilePath(), resources)) << ToUtf8(part->GetFilePath());
        names.push_back(GetFileNameOf(part->GetFilePath()));
    }
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[0], L"a.gif");
    EXPECT_EQ(names[1], L"A(1).gif");
    EXPECT_EQ(names[2], L"a(2).gif");
    EXPECT_EQ(names[3], L"x.txt");
    EXPECT_EQ(names[4], L"a;b.txt");
    for (const int device : {5, 6})
    {
        EXPECT_TRUE(names[device].StartsWith(L"tvw")) << ToUtf8(names[device]);
        EXPECT_TRUE(names[device].EndsWith(L".txt"));
    }
    // Saved in the order that its letters show.
    EXPECT_EQ(names[7], L"evil9.txtgpj.exe");
    EXPECT_EQ(names[8], L"d.tvd");
    const CMimePart* kept = parser.GetMainPart()->GetNext()->GetNext()->GetNext()->GetNext()->GetNext();
    // The body keeps its own empty line, and loses the line end in front of the next delimiter.
    EXPECT_EQ(ReadText(kept->GetFilePath()), "\r\nkept");
    EXPECT_EQ(parser.GetAttachmentPaths().size(), 4u);
    EXPECT_FALSE(FileExists(GetFolderOf(GetFolderOf(resources)) + L"x.txt"));
}

TEST(MimeParserTest, APartNeverWritesOverAnotherFile)
{
    // A part named by the short form of another's name reaches the same file.
    const CTempFolder scratch;
    const CString longName = L"averylongfilename.txt";
    const CString probe = scratch.Write(longName, "");
    wchar_t shortPath[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameW(probe.c_str(), shortPath, MAX_PATH), 0u);
    const CString shortName = GetFileNameOf(shortPath);
    ASSERT_FALSE(EqualsNoCase(shortName, longName));

    // The main part is named like the folder of the other parts.
    const CString message = Mail(L"over", {L"Content-Type: text/html; name=\"page.files\"\r\n\r\n<p>x</p>",
                                           L"Content-Type: text/plain; name=\"" + longName + L"\"\r\n\r\nfirst",
                                           L"Content-Type: text/plain; name=\"" + shortName + L"\"\r\n\r\nsecond"});
    CMimeParser parser(message);
    ASSERT_TRUE(parser.SaveParts());
    EXPECT_EQ(ReadText(parser.GetHtmlPartPath()), "<p>x</p>");
    const CMimePart* first = parser.GetMainPart()->GetNext();
    const CMimePart* second = first->GetNext();
    EXPECT_EQ(GetFileNameOf(first->GetFilePath()), longName);
    EXPECT_EQ(ReadText(first->GetFilePath()), "first");
    EXPECT_TRUE(EndsWithNoCase(second->GetFilePath(), L".txt"));
    EXPECT_EQ(ReadText(second->GetFilePath()), "second");
}

TEST(MimeParserTest, DecodesBodiesByTheirEncodings)
{
    const std::pair<std::wstring_view, std::string_view> cases[] = {
        {L"Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n\ud55c", "\xED\x95\x9C"},
        {L"Content-Type: text/plain\r\nContent-Transfer-Encoding: 8bit\r\n\r\n\xED\x95\x9C", "\xED\x95\x9C"},
        {L"Content-Type: text/plain; charset=euc-kr\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
         L"=C7=D1\uae00",
         "\xC7\xD1\xB1\xDB"},
        {L"Content-Type: text/plain\r\nContent-Transfer-Encoding: binary\r\n\r\nbin", "bin"},
    };
    for (const auto& [message, bytes] : cases)
    {
        CMimeParser parser(message);
        ASSERT_TRUE(parser.SaveParts()) << ToUtf8(message);
        EXPECT_EQ(ReadText(parser.GetHtmlPartPath()), bytes) << ToUtf8(message);
    }
    CMimeParser broken(L"Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n=ZZ");
    EXPECT_FALSE(broken.SaveParts());
    CMimeParser unknown(L"Content-Type: text/plain\r\nContent-Transfer-Encoding: x-uuencode\r\n\r\nabc");
    EXPECT_FALSE(unknown.SaveParts());
}

TEST(MimeParserTest, RefusesWhatItCannotRead)
{
    for (const std::wstring_view text :
         {std::wstring_view(L"Content-Type: text/html"), std::wstring_view(L"Subject: s\r\n\r\nno content type"),
          std::wstring_view(L""), std::wstring_view(L"Content-Type: text/html\r\n\r\n\r\n")})
        EXPECT_FALSE(CMimeParser(text).IsParsed()) << ToUtf8(text);

    // A body part without a content type is left out; one without a closing delimiter too.
    CMimeParser parser(Mail(L"b", {L"X-Nothing: here\r\n\r\nskip", L"Content-Type: text/html\r\n\r\n<p>"}) +
                       L"--b\r\nContent-Type: image/gif\r\n\r\nlost");
    ASSERT_TRUE(parser.IsParsed());
    EXPECT_EQ(parser.GetMainPart()->GetNext(), nullptr);

    CString deep = L"Content-Type: text/html\r\n\r\n<p>deep</p>";
    for (int level = 0; level < 40; ++level)
        deep = L"Content-Type: multipart/mixed; boundary=\"L" + CString::FromInt(level) + L"\"\r\n\r\n--L" +
               CString::FromInt(level) + L"\r\n" + deep + L"\r\n--L" + CString::FromInt(level) + L"--\r\n";
    EXPECT_FALSE(CMimeParser(deep).IsParsed());
}

TEST(MimeParserTest, ReadsHeaderParameters)
{
    const CString message =
        Mail(L"p",
             {L"Content-Type: text/html\r\n\r\n<p>",
              L"Content-Type: message/rfc822\r\nContent-Disposition: attachment\r\n\r\nSubject: x",
              L"Content-Type: message/rfc822; name=\"re: a/b\"\r\nContent-Disposition: attachment\r\n\r\nx",
              L"Content-Type: application/octet-stream;\r\n name=\"=?utf-8?B?7ZWc?=\r\n"
              L"\t=?utf-8?B?6riA?=\"\r\n\r\nx"},
             L"multipart/mixed");
    CMimeParser parser(message);
    ASSERT_TRUE(parser.IsParsed());
    const CMimePart* unnamed = parser.GetMainPart()->GetNext();
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->GetParameter(L"filename"), L"unnamed_message.eml");
    EXPECT_EQ(unnamed->GetNext()->GetParameter(L"filename"), L"re_ a_b.eml");
    EXPECT_EQ(unnamed->GetNext()->GetNext()->GetParameter(L"name"), L"\ud55c\uae00");
}

TEST(MimeParserTest, SurvivesDamagedMessages)
{
    const CTempFolder folder;
    CLocalFileList pictures;
    pictures.AddFile(L"a", folder.Write(L"a.gif", "GIF-a"), false);
    const std::vector<CString> attachments = {folder.Write(L"b.txt", "attached")};
    CMimeWriter writer(L"<img src=\"cid:" + pictures.GetAt(0)->GetContentId() + L"\">", pictures, attachments,
                       L"utf-8");
    const CString message = writer.ComposeMessage();
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round)
    {
        std::wstring damaged(message.View());
        for (int hit = 0; hit < 12; ++hit)
            damaged[random() % damaged.size()] = static_cast<wchar_t>(random() % 128);
        if (round % 3 == 0)
            damaged.resize(random() % damaged.size());
        CMimeParser parser(damaged);
        CString html;
        if (parser.IsParsed() && parser.SaveParts())
            parser.WriteHtmlPart(html);
    }
}
