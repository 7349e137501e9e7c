#include "net/mime/MimeParser.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "net/mime/MimeWriter.h"
#include "net/mime/TextCodecs.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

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
        // Names are read by their letters; a name that no program knows passes the body on as it stands.
        {L"Content-Type: text/plain\r\nContent-Transfer-Encoding:  Base64 ;\r\n\r\nYWJj", "abc"},
        {L"Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable;\r\n\r\na=3Db", "a=b"},
        {L"Content-Type: text/plain\r\nContent-Transfer-Encoding: QUOTED_PRINTABLE\r\n\r\na=3Db", "a=b"},
        {L"Content-Type: text/plain\r\nContent-Transfer-Encoding: 7-bit\r\n\r\na=3Db", "a=3Db"},
        {L"Content-Type: text/plain\r\nContent-Transfer-Encoding: 8bits\r\n\r\na=3Db", "a=3Db"},
        {L"Content-Type: text/plain\r\nContent-Transfer-Encoding: plain\r\n\r\na=3Db", "a=3Db"},
        {L"Content-Type: text/plain\r\nContent-Transfer-Encoding:\r\n\r\na=3Db", "a=3Db"},
        {L"Content-Type: text/plain\r\nContent-Transfer-Encoding: x-uuencode\r\n\r\nabc", "abc"},
        // In a body a stray "=" is text, and one before blanks at the line end a soft break.
        {L"Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
         L"x=ZZ y=3D1 z=  \r\nw=",
         "x=ZZ y=1 zw"},
    };
    for (const auto& [message, bytes] : cases)
    {
        CMimeParser parser(message);
        ASSERT_TRUE(parser.SaveParts()) << ToUtf8(message);
        EXPECT_EQ(ReadText(parser.GetHtmlPartPath()), bytes) << ToUtf8(message);
    }
}

// Each text part in the charset that it declares, in any encoding; plain text is rewritten as UTF-16 for the editor,
// and given to the host as HTML that shows it.
TEST(MimeParserTest, TextPartsAreReadInTheirCharsets)
{
    const auto base64 = [](std::string_view bytes) { return Base64Encode(AsBytes(bytes)); };
    const std::tuple<std::wstring_view, CString, std::wstring_view> cases[] = {
        {L"euc-kr", base64("\xC7\xD1\xB1\xDB"), L"\ud55c\uae00"},
        {L"\"EUC-KR\"", base64("\xC7\xD1\xB1\xDB"), L"\ud55c\uae00"},
        {L"ks_c_5601-1987", base64("\xC7\xD1"), L"\ud55c"},
        {L"utf-8", base64("\xE3\x81\x8B"), L"\u304b"},
        {L"shift_jis", base64("\x82\xA9\x8A\xBF"), L"\u304b\u6f22"},
        {L"iso-2022-jp", base64("a\x1B$B$+4A\x1B(Bb"), L"a\u304b\u6f22b"},
        {L"iso-2022-kr", base64("\x1B$)C\x0E\x47\x51\x0F"), L"\ud55c"},
        {L"big5", base64("\xA4\xA4"), L"\u4e2d"},
        {L"koi8-r", base64("\xF0\xD2"), L"\u041f\u0440"},
        {L"windows-1251", base64("\xCF\xF0"), L"\u041f\u0440"},
        {L"iso-8859-1", base64("caf\xE9"), L"caf\u00e9"},
        {L"utf-16", base64(std::string("\xFF\xFE\x5C\xD5", 4)), L"\ud55c"},
        // None declared: UTF-8 when the bytes pass for it, else the ANSI code page.
        {L"", base64("\xED\x95\x9C"), L"\ud55c"},
        {L"us-ascii", base64("plain"), L"plain"},
    };
    for (const auto& [charset, body, text] : cases)
    {
        const CString type = charset.empty() ? CString(L"text/plain") : L"text/plain; charset=" + CString(charset);
        const CString message = L"Content-Type: " + type + L"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + body;
        CMimeParser parser(message);
        ASSERT_TRUE(parser.SaveParts()) << ToUtf8(message);
        CString html;
        ASSERT_TRUE(parser.WriteHtmlPart(html));
        EXPECT_EQ(html, L"<div>" + CString(text) + L"</div>") << ToUtf8(message);
        ASSERT_TRUE(parser.WriteHtmlPart());
        EXPECT_EQ(ReadHtml(parser.GetHtmlPartPath()), text) << ToUtf8(message);
    }

    CMimeParser quoted(L"Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
                       L"a <b> & c\r\n\r\n  two=\r\n lines=E2=80=A6\r\n");
    ASSERT_TRUE(quoted.SaveParts());
    CString html;
    ASSERT_TRUE(quoted.WriteHtmlPart(html));
    EXPECT_EQ(html, L"<div>a &lt;b&gt; &amp; c</div><div><br>&nbsp;&nbsp;two lines\u2026</div>");
}

TEST(MimeParserTest, ShowsThePartThatTheSenderMeant)
{
    const CString plain = L"Content-Type: text/plain\r\n\r\nplain";
    const CString html = L"Content-Type: text/html\r\n\r\n<p>html</p>";
    const CString watch = L"Content-Type: text/watch-html\r\n\r\n<p>watch</p>";
    const CString related = L"Content-Type: multipart/related; boundary=\"r\"\r\n\r\n--r\r\n" + html +
                            L"\r\n--r\r\nContent-Type: image/gif\r\n\r\nGIF\r\n--r--";
    const CString status = L"Content-Type: message/delivery-status\r\n\r\nReporting-MTA: dns; x";
    const CString attached = L"Content-Type: text/plain\r\nContent-Disposition: attachment\r\n\r\nattached";
    const std::tuple<std::wstring_view, std::vector<CString>, std::wstring_view> cases[] = {
        {L"multipart/alternative", {plain, html}, L"<p>html</p>"},
        {L"multipart/alternative", {plain, watch, related}, L"<p>html</p>"},
        {L"multipart/alternative", {html, plain}, L"<p>html</p>"},
        {L"multipart/alternative", {plain, watch}, L"plain"},
        {L"multipart/alternative", {plain, L"Content-Type: text/plain\r\n\r\nlater"}, L"later"},
        {L"multipart/report", {L"\r\nno header, so plain text", status}, L"no header, so plain text"},
        {L"multipart/report", {status, plain}, L"plain"},
        {L"multipart/mixed", {attached, plain, html}, L"plain"},
        {L"multipart/signed",
         {L"Content-Type: multipart/alternative; boundary=\"in\"\r\n\r\n--in\r\n" + plain + L"\r\n--in\r\n" + html +
              L"\r\n--in--",
          L"Content-Type: application/pgp-signature\r\n\r\nsig"},
         L"<p>html</p>"},
        {L"multipart/x-unknown", {L"Content-Type: image/gif\r\n\r\nGIF", plain}, L"plain"},
        // Nothing to show: the first part, as the message's only content.
        {L"multipart/mixed", {L"Content-Type: image/gif\r\n\r\nGIF", status}, L"GIF"},
    };
    for (const auto& [type, parts, shown] : cases)
    {
        std::vector<std::wstring_view> views(parts.begin(), parts.end());
        CString message = L"Content-Type: " + CString(type) + L"; boundary=\"b\"\r\n\r\n";
        for (const CString& part : parts)
            message += L"--b\r\n" + part + L"\r\n";
        message += L"--b--\r\n";
        CMimeParser parser(message);
        ASSERT_TRUE(parser.IsParsed()) << ToUtf8(message);
        EXPECT_EQ(parser.GetMainPart()->GetBody(), shown) << ToUtf8(message);
    }
}

// As many mail programs still send them: no MIME-Version and no Content-Type.
TEST(MimeParserTest, APartWithoutATypeIsPlainText)
{
    CMimeParser plain(L"From nobody Mon May  2 16:07:05 2005\nFrom: a@example.test\nTo: b@example.test\n"
                      L"Subject: hello\n\nThis is a message\n\njust to say hello.\n");
    ASSERT_TRUE(plain.IsParsed());
    const CMimePart* root = plain.GetMainPart();
    EXPECT_EQ(root->GetContentType(), L"text/plain");
    EXPECT_EQ(root->GetCharset(), L"");
    EXPECT_EQ(root->GetBody(), L"This is a message\r\n\r\njust to say hello.\r\n");

    for (const std::wstring_view text :
         {std::wstring_view(L"hello\r\n\r\nworld"), std::wstring_view(L""), std::wstring_view(L"<html>\r\n\r\n<body>")})
        EXPECT_FALSE(CMimeParser(text).IsParsed()) << ToUtf8(text);
    // A header alone is a message without a body.
    for (const std::wstring_view text :
         {std::wstring_view(L"Content-Type: text/html"), std::wstring_view(L"Content-Type: text/html\r\n\r\n\r\n")})
    {
        const CMimeParser empty(text);
        ASSERT_TRUE(empty.IsParsed()) << ToUtf8(text);
        EXPECT_EQ(empty.GetMainPart()->GetContentType(), L"text/html");
        EXPECT_EQ(Trimmed(empty.GetMainPart()->GetBody()), L"");
    }
}

// Without a type line a part's text is read as that of a part of plain text that names no charset, as a message or as
// a part of one: characters that a host passed, also beside quoted-printable escapes, and eight-bit text alike.
TEST(MimeParserTest, APartWithoutATypeIsReadLikePlainTextWithoutACharset)
{
    const std::tuple<std::wstring_view, std::wstring_view, std::wstring_view> cases[] = {
        {L"quoted-printable", L"caf=C3=A9 \ud55c\uae00=\r\n=E2=80=A6", L"caf\u00e9 \ud55c\uae00\u2026"},
        {L"quoted-printable", L"caf=E9 =3D", L"caf\u00e9 ="},
        {L"8bit", L"caf\u00e9 \ud55c\uae00", L"caf\u00e9 \ud55c\uae00"},
        {L"7bit", L"caf\u00c3\u00a9", L"caf\u00e9"},
    };
    for (const auto& [encoding, body, text] : cases)
        for (const std::wstring_view type : {std::wstring_view(), std::wstring_view(L"Content-Type: text/plain\r\n")})
        {
            const CString part =
                CString(type) + L"Content-Transfer-Encoding: " + CString(encoding) + L"\r\n\r\n" + CString(body);
            for (const CString& message :
                 {L"From: a@example.test\r\n" + part,
                  L"Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n" + part + L"\r\n--b--\r\n"})
            {
                CMimeParser parser(message);
                ASSERT_TRUE(parser.SaveParts()) << ToUtf8(message);
                EXPECT_EQ(parser.GetMainPart()->GetCharset(), L"") << ToUtf8(message);
                CString html;
                ASSERT_TRUE(parser.WriteHtmlPart(html));
                EXPECT_EQ(html, L"<div>" + CString(text) + L"</div>") << ToUtf8(message);
            }
        }
}

TEST(MimeParserTest, RefusesWhatItCannotRead)
{
    // A part with neither a type nor a body is left out, and so is what follows the closing delimiter.
    CMimeParser parser(Mail(L"b", {L"Content-Type: text/html\r\n\r\n<p>", L""}) +
                       L"--b\r\nContent-Type: image/gif\r\n\r\nafter the end");
    ASSERT_TRUE(parser.IsParsed());
    EXPECT_EQ(parser.GetMainPart()->GetNext(), nullptr);

    CString deep = L"Content-Type: text/html\r\n\r\n<p>deep</p>";
    for (int level = 0; level < 40; ++level)
        deep = L"Content-Type: multipart/mixed; boundary=\"L" + CString::FromInt(level) + L"\"\r\n\r\n--L" +
               CString::FromInt(level) + L"\r\n" + deep + L"\r\n--L" + CString::FromInt(level) + L"--\r\n";
    EXPECT_FALSE(CMimeParser(deep).IsParsed());
}

// A message cut before its closing delimiter, as a broken download or a careless sender leaves it, keeps its last
// part to the end of the text, at the top and inside a nested part.
TEST(MimeParserTest, KeepsALastPartWhoseClosingDelimiterIsMissing)
{
    const CString head =
        L"From: a@example.test\r\nSubject: cut\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n";
    const CString onlyPart = head + L"--b\r\nContent-Type: text/plain\r\n\r\nwhat arrived\r\nand more";
    CMimeParser only(onlyPart);
    ASSERT_TRUE(only.IsParsed());
    EXPECT_EQ(only.GetMainPart()->GetBody(), L"what arrived\r\nand more");

    CMimeParser last(head + L"--b\r\nContent-Type: text/html\r\n\r\n<p>text</p>\r\n--b\r\n"
                            L"Content-Type: text/plain; name=\"a.txt\"\r\n\r\nattached\r\n");
    ASSERT_TRUE(last.IsParsed());
    EXPECT_EQ(last.GetMainPart()->GetBody(), L"<p>text</p>");
    ASSERT_NE(last.GetMainPart()->GetNext(), nullptr);
    EXPECT_EQ(last.GetMainPart()->GetNext()->GetParameter(L"name"), L"a.txt");
    EXPECT_EQ(last.GetMainPart()->GetNext()->GetBody(), L"attached\r\n");

    // The inner part lost its end, the outer one did not: the inner part stops at the outer delimiter.
    CMimeParser nested(head + L"--b\r\nContent-Type: multipart/alternative; boundary=\"i\"\r\n\r\n--i\r\n"
                              L"Content-Type: text/plain\r\n\r\nplain\r\n--i\r\nContent-Type: text/html\r\n\r\n"
                              L"<p>rich</p>\r\n--b\r\nContent-Type: text/plain; name=\"n.txt\"\r\n\r\nn\r\n--b--\r\n");
    ASSERT_TRUE(nested.IsParsed());
    EXPECT_EQ(nested.GetMainPart()->GetBody(), L"<p>rich</p>");
    const CMimePart* alternative = nested.GetMainPart()->GetParent();
    ASSERT_NE(alternative, nullptr);
    ASSERT_NE(alternative->GetNext(), nullptr);
    EXPECT_EQ(alternative->GetNext()->GetParameter(L"name"), L"n.txt");

    // A delimiter line and nothing after it is still no part: the message is an empty one.
    const CMimeParser cut(head + L"--b\r\n");
    ASSERT_TRUE(cut.IsParsed());
    EXPECT_EQ(cut.GetTreeRoot()->FirstChild(), nullptr);
    EXPECT_EQ(cut.GetMainPart()->GetBody(), L"");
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

// A large part goes to its file piece by piece and comes out as the whole would: no escape, soft line break or group
// of four is cut where a piece ends, and the decoding still ends where the whole's does.
TEST(MimeParserTest, DecodesLargePartsPieceByPieceAsAWhole)
{
    constexpr size_t kPartChars = 3u << 16;
    constexpr std::wstring_view kPieces[] = {L"a", L"=3D", L"=\r\n", L"=\r\n\r\n", L"= \t\r\n", L"=G1", L"==",
                                             L"=", L" ",   L"\r\n",  L"\t",        L"=e9",      L"b\rc"};
    std::mt19937 random(5);
    std::wstring quoted;
    while (quoted.size() < kPartChars)
        quoted += kPieces[random() % std::size(kPieces)];
    ByteVector noise(kPartChars / 2 + 1);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    // Groups of four straddle the pieces; after its "=" the rest is no data.
    const CString base64 = L"*" + Base64Encode(noise) + L"!*QUJD";
    // The NUL ends quoted-printable as it ends the whole.
    const std::wstring cut = quoted.substr(0, kPartChars / 2) + L'\0' + quoted.substr(kPartChars / 2);

    const CString message =
        Mail(L"b",
             {L"Content-Type: text/html\r\n\r\n<p>page</p>",
              L"Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: quoted-printable\r\n"
              L"Content-Disposition: attachment; filename=\"q.bin\"\r\n\r\n" +
                  CString(quoted),
              L"Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
              L"Content-Disposition: attachment; filename=\"b.bin\"\r\n\r\n" +
                  base64,
              L"Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: Quoted-Printable\r\n"
              L"Content-Disposition: attachment; filename=\"n.bin\"\r\n\r\n" +
                  CString(cut)},
             L"multipart/mixed");
    const CTempFolder folder;
    CMimeParser parser(message);
    ASSERT_TRUE(parser.SaveParts(folder.GetPath()));
    const std::vector<CString> paths = parser.GetAttachmentPaths();
    ASSERT_EQ(paths.size(), 3u);
    const auto wholeQuoted = [](std::wstring_view text) {
        ByteVector bytes(text.size() + 1);
        bytes.resize(static_cast<size_t>(QuotedPrintableDecode(text, bytes, QpMalformed::KeepLiteral)));
        return std::string(AsChars(bytes));
    };
    EXPECT_TRUE(ReadText(paths[0]) == wholeQuoted(quoted));
    EXPECT_TRUE(ReadText(paths[1]) == std::string(AsChars(noise)));
    EXPECT_TRUE(ReadText(paths[2]) == wholeQuoted(cut));
    EXPECT_LT(ReadText(paths[2]).size(), kPartChars / 2);
}

// A message of many parts, more than one folder takes: each part is saved whole under a path of its own, and the page
// names each by a path that reaches it from the page's folder.
TEST(MimeParserTest, ManyPartsAreEachSavedAndReachedFromThePage)
{
    constexpr int kParts = 300;
    CString page = L"Content-Type: text/html\r\n\r\n<p>";
    for (int i = 0; i < kParts; ++i)
        page += L"<img src=\"cid:p" + CString::FromInt(i) + L"\">";
    CString message =
        L"From: a@example.test\r\nContent-Type: multipart/related; boundary=\"b\"\r\n\r\n--b\r\n" + page + L"</p>\r\n";
    for (int i = 0; i < kParts; ++i)
    {
        // Every other part has the same name, the rest none.
        const CString name = i % 2 ? CString(L"; name=\"same.gif\"") : CString();
        message += L"--b\r\nContent-Type: image/gif" + name + L"\r\nContent-ID: <p" + CString::FromInt(i) +
                   L">\r\n\r\nGIF89a " + CString::FromInt(i) + L"\r\n";
    }
    message += L"--b--\r\n";
    CMimeParser parser(message);
    ASSERT_TRUE(parser.IsParsed());
    ASSERT_TRUE(parser.SaveParts());
    ASSERT_TRUE(parser.WriteHtmlPart());
    const CString folder = GetFolderOf(parser.GetHtmlPartPath());
    const CString html = ReadHtml(parser.GetHtmlPartPath());

    std::set<CString> paths;
    std::map<CString, int> filesInFolder;
    int start = 0;
    for (int i = 0; i < kParts; ++i)
    {
        start = html.Find(L"src=\"./", start);
        ASSERT_GE(start, 0) << i;
        start += 7;
        CString reference = html.Mid(start, html.Find(L'"', start) - start);
        reference.Replace(L'/', L'\\');
        const CString path = folder + reference;
        EXPECT_EQ(ReadText(path), "GIF89a " + std::to_string(i)) << ToUtf8(path);
        EXPECT_TRUE(paths.insert(ToLower(path)).second) << ToUtf8(path);
        ++filesInFolder[GetFolderOf(path)];
    }
    // No folder holds them all, so that saving each costs the same.
    EXPECT_GT(filesInFolder.size(), 1u);
    for (const auto& [each, count] : filesInFolder)
        EXPECT_LT(count, kParts / 2) << ToUtf8(each);
}
