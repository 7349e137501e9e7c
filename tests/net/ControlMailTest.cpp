#include "control/TavoXCtrl.h"
#include "document/AttachFileList.h"
#include "document/TavoWordDoc.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "imaging/store/PictureStore.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/text/Line.h"
#include "net/Peer.h"
#include "net/mime/TextCodecs.h"
#include "support/HostedEditor.h"
#include "support/Printers.h"

namespace
{
using ControlMailTest = CEditorTest;

// The format of the first text cell of the body that holds the character; null when none does.
const CCharFormat* FormatOf(const CTavoWordDoc& document, wchar_t code)
{
    const CCharFormatTable& formats = document.GetCharFormats();
    for (const CLine* line = document.GetFirstLine(); line; line = line->GetNextInFlow())
        for (const CCharCell& cell : line->GetCells())
            if (cell.code == code && cell.IsText(formats))
                return &formats.GetAt(cell.formatIndex);
    return nullptr;
}
} // namespace

// Pictures as related parts are shown with the writer and the reader themselves.
TEST_F(ControlMailTest, TheDocumentGoesOutAsAMessageAndComesBack)
{
    editor.PutHtml(L"<p>\ud55c\uae00\U0001F600</p>");
    editor.Call<int>(L"AddAttachFile", folder.Write(L"a;b.txt", "same bytes"));
    editor.Call<int>(L"AddAttachFile", folder.Write(L"\ud55c\uae00.txt", "same bytes"));
    const CString message = editor.Call<CString>(L"GetMimeValue");

    const CString saved = folder.Write(L"message.eml", ToUtf8(message));
    CPeer parser("mime_check.py", {CPeer::GetHostPath(saved)});
    const std::vector<std::string> tree = parser.ReadUntil("end");
    ASSERT_EQ(tree.size(), 7u) << testing::PrintToString(tree);
    EXPECT_TRUE(tree[0].starts_with("part 0 multipart/mixed"));
    EXPECT_TRUE(tree[1].starts_with("part 1 text/html utf-8"));
    EXPECT_EQ(tree[2], "html-start efbbbf");
    EXPECT_TRUE(tree[4].starts_with("part 1 text/plain - a;b.txt"));
    EXPECT_TRUE(tree[5].starts_with("part 1 text/plain - \xED\x95\x9C\xEA\xB8\x80.txt"));
    EXPECT_EQ(tree[4].substr(tree[4].rfind(' ')), tree[5].substr(tree[5].rfind(' ')));
    EXPECT_EQ(tree[6], "defects 0");

    CHostedEditor second;
    ASSERT_TRUE(second.Call<bool>(L"PutMimeValue", message));
    EXPECT_TRUE(second.GetText().Contains(L"\ud55c\uae00\U0001F600")) << ToUtf8(second.GetText());
    const CAttachFileList& attached = second.GetDocument().GetAttachments();
    ASSERT_EQ(attached.GetCount(), 2);
    // The attachments stay while the numbered folders come round again.
    for (int call = 0; call < 40; ++call)
        second.Call<CString>(L"GetHtmlSrc");
    const CString again = second.Call<CString>(L"GetMimeValue");
    EXPECT_TRUE(again.Contains(L"filename=\"a;b.txt\""));
    EXPECT_TRUE(again.Contains(L"filename=\"=?utf-8?B?7ZWc6riALnR4dA==?=\""));
}

// The server here speaks no TLS: the host's configuration lets the password go to it unencrypted.
TEST_F(ControlMailTest, SendMailHandsTheDocumentToTheServer)
{
    CHostedEditor mailer(
        {.properties = {{L"InitFilePath", folder.Write(L"mail.ini", "[Mail]\r\nAllowPlainLogin=1\r\n")}}});
    mailer.PutHtml(L"<p>mail body</p>");
    CPeer server("smtp_peer.py", {"login"});
    ASSERT_NE(server.GetPort(), 0);
    const CString message = mailer.Call<CString>(L"GetMimeValue");
    dialogs.Expect([](CWindow box) { CDialogWatcher::PressButton(box, IDOK); });
    mailer.Call<bool>(L"SendMail", CString(L"127.0.0.1"), static_cast<short>(server.GetPort()), CString(L"user"),
                      CString(L"secret"), CString(L"a@example.test"), CString(L"b@example.test;c@example.test;"),
                      CString(), CString(L"d@example.test"), CString(L"\ud55c\uae00"), message);
    ASSERT_FALSE(dialogs.GetSeen().empty());
    EXPECT_TRUE(dialogs.GetSeen().back().text.Contains(L"Sending mail finished."));
    std::vector<std::string> commands;
    std::string mail;
    for (const std::string& line : server.ReadLines(11))
    {
        if (line.starts_with("C "))
            commands.push_back(line.substr(2));
        else if (line.starts_with("MAIL "))
            mail = std::string(AsChars(Base64Decode(FromUtf8(line.substr(5)))));
    }
    ASSERT_EQ(commands.size(), 10u) << testing::PrintToString(commands);
    EXPECT_TRUE(commands[0].starts_with("ehlo "));
    EXPECT_EQ(commands[2], "dXNlcg==");
    EXPECT_EQ(commands[7], "RCPT TO:<d@example.test>");
    EXPECT_NE(mail.find("Subject: =?utf-8?B?7ZWc6riA?=\r\n"), std::string::npos);
    EXPECT_EQ(mail.find("Bcc"), std::string::npos);
    const size_t body = mail.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos);
    const std::string html(AsChars(Base64Decode(FromUtf8(mail.substr(body + 4)))));
    EXPECT_NE(html.find("mail body"), std::string::npos) << html;

    // A server that refuses the login gets no mail, and the user reads why.
    CPeer refusing("smtp_peer.py", {"badlogin"});
    ASSERT_NE(refusing.GetPort(), 0);
    dialogs.Expect([](CWindow box) { CDialogWatcher::PressButton(box, IDOK); });
    mailer.Call<bool>(L"SendMail", CString(L"127.0.0.1"), static_cast<short>(refusing.GetPort()), CString(L"user"),
                      CString(L"wrong"), CString(L"a@example.test"), CString(L"b@example.test"), CString(), CString(),
                      CString(L"s"), message);
    const CString refused = dialogs.GetSeen().back().text;
    EXPECT_TRUE(refused.Contains(L"535 5.7.8 Authentication credentials invalid")) << ToUtf8(refused);
    EXPECT_FALSE(refused.Contains(L"Sending mail finished.")) << ToUtf8(refused);
    const std::vector<std::string> lines = refusing.ReadLines(4);
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& line) { return line.starts_with("C MAIL"); }), 0)
        << testing::PrintToString(lines);
}

// Servers with and without STARTTLS and AUTH, through the control's member: no password in the clear, also to a
// server that offers a login without TLS, no mail in the clear where a password was given, and nothing at all for an
// address that would forge a recipient.
TEST_F(ControlMailTest, SendMailSendsNoPasswordInTheClearAndNothingToAForgedAddress)
{
    const struct
    {
        const char* manner;
        const wchar_t* server;
        const wchar_t* to;
        const wchar_t* outcome;
    } kCases[] = {
        {"starttls", L"localhost", L"b@example.test", L"Sending mail finished."},
        {"refusetls", L"127.0.0.1", L"b@example.test", L"A secure connection to the server could not be made."},
        {"none", L"127.0.0.1", L"b@example.test",
         L"The server offers no secure connection, so the password was not sent."},
        {"plain", L"127.0.0.1", L"b@example.test", L"Not support authentication method of this SMTP server."},
        {"login", L"127.0.0.1", L"b@example.test",
         L"The server offers no secure connection, so the password was not sent."},
        {"login", L"127.0.0.1", L"bob@example.test>, <evil@example.test", L"수신자의 주소가 잘못되었습니다."},
    };
    editor.PutHtml(L"<p>mail body</p>");
    const CString message = editor.Call<CString>(L"GetMimeValue");
    for (const auto& server : kCases)
    {
        CPeer peer("smtp_peer.py", {server.manner, GetTrustedCertificateFolder()});
        ASSERT_NE(peer.GetPort(), 0);
        if (std::string_view(server.manner) == "starttls")
        {
            EXPECT_TRUE(TrustCertificateOf(peer));
        }
        dialogs.Expect([](CWindow box) { CDialogWatcher::PressButton(box, IDOK); });
        const size_t boxes = dialogs.GetSeen().size();
        editor.Call<bool>(L"SendMail", CString(server.server), static_cast<short>(peer.GetPort()), CString(L"user"),
                          CString(L"secret"), CString(L"a@example.test"), CString(server.to), CString(), CString(),
                          CString(L"s"), message);
        ASSERT_EQ(dialogs.GetSeen().size(), boxes + 1) << server.manner;
        EXPECT_TRUE(dialogs.GetSeen().back().text.Contains(server.outcome))
            << server.manner << ": " << ToUtf8(dialogs.GetSeen().back().text);
        const std::vector<std::string> lines = peer.ReadLines(0, 300);
        EXPECT_EQ(std::ranges::count(lines, "C c2VjcmV0"), 0) << server.manner << testing::PrintToString(lines);
        const bool mailed =
            std::ranges::any_of(lines, [](const std::string& line) { return line.starts_with("MAIL "); });
        EXPECT_EQ(mailed, std::wstring_view(server.outcome) == L"Sending mail finished.") << server.manner;
        // The forged address is refused before the connection.
        if (std::wstring_view(server.to) != L"b@example.test")
        {
            EXPECT_TRUE(lines.empty()) << testing::PrintToString(lines);
        }
    }
}

TEST_F(ControlMailTest, ForeignMessagesBecomeHtmlWithTheirFiles)
{
    const CString message = L"Received: from elsewhere\nContent-Type: multipart/related;\n\tboundary=\"rel\"\n\n--rel\n"
                            L"Content-Type: text/html; charset=euc-kr\nContent-Transfer-Encoding: quoted-printable\n\n"
                            L"<p>=C7=D1</p><img src=3D\"cid:img1\"><img src=3D\"cid:img10\">\n"
                            L"--rel\nContent-Type: image/gif; name=\"a.gif\"\nContent-ID: <img1>\n\nGIF1\n"
                            L"--rel\nContent-Type: image/gif; name=\"a.gif\"\nContent-ID: <img10>\n\nGIF10\n"
                            L"--rel\nContent-Type: text/plain; name=\"../../x.txt\"\n\nx\n--rel--\n";
    const CString html = editor.Call<CString>(L"MimeToHtml", message);
    const int first = html.Find(L"src=\"") + 5;
    const CString one = html.Mid(first, html.Find(L'"', first) - first);
    const int second = html.Find(L"src=\"", first) + 5;
    const CString ten = html.Mid(second, html.Find(L'"', second) - second);
    EXPECT_TRUE(html.StartsWith(L"<p>\ud55c</p>")) << ToUtf8(html);
    EXPECT_EQ(GetFileNameOf(one), L"a.gif");
    EXPECT_EQ(GetFileNameOf(ten), L"a(1).gif");
    EXPECT_EQ(ReadFileBytes(one).value_or(ByteVector()), (ByteVector{'G', 'I', 'F', '1'}));
    EXPECT_EQ(ReadFileBytes(ten).value_or(ByteVector()), (ByteVector{'G', 'I', 'F', '1', '0'}));
    EXPECT_TRUE(FileExists(GetFolderOf(one) + L"x.txt"));

    EXPECT_EQ(editor.Call<CString>(L"MimeToHtml", CString(L"Content-Type: text/html")), L"");
}

// A message may have nothing but its header: it opens as an empty message. Text that is no message at all does not
// open, and the document stays.
TEST_F(ControlMailTest, AMessageWithoutABodyOpensEmpty)
{
    const wchar_t* const empty[] = {
        L"From: a@example.test\r\nSubject: nothing\r\n\r\n",
        L"Subject: no line after the header",
        L"Content-Type: text/html",
        L"Content-Type: text/html; charset=utf-8\n\n\n",
        L"Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b--\r\n",
        L"Content-Type: multipart/alternative;\r\n\tboundary=\"b\"\r\n\r\n",
    };
    const CString before = L"Content-Type: text/plain\r\n\r\nbefore";
    for (const wchar_t* message : empty)
    {
        ASSERT_TRUE(editor.Call<bool>(L"PutMimeValue", before));
        EXPECT_TRUE(editor.Call<bool>(L"PutMimeValue", CString(message))) << ToUtf8(message);
        EXPECT_EQ(Trimmed(editor.GetText().View()), L"") << ToUtf8(message);
    }
    ASSERT_TRUE(editor.Call<bool>(L"PutMimeValue", before));
    for (const wchar_t* notAMessage : {L"\r\n\r\n", L"just words\r\n\r\nmore words"})
    {
        EXPECT_FALSE(editor.Call<bool>(L"PutMimeValue", CString(notAMessage)));
        EXPECT_EQ(Trimmed(editor.GetText().View()), L"before");
    }
}

// A tracking picture's address of some hundred characters once overran a buffer inside the system's URL library and
// ended the host. Each picture that the server has arrives; one that nobody serves is missing; the text is whole.
TEST_F(ControlMailTest, LongPictureAddressesOpenWithTheTextAndTheOtherPictures)
{
    CPeer server("http_peer.py");
    ASSERT_NE(server.GetPort(), 0);
    const CString served = CString::Formatted(L"http://127.0.0.1:%d/gif/", server.GetPort());
    const int lengths[] = {265, 285, 300, 1500};
    CString html = L"<p>a<img src=\"" + served + L"short.gif\">";
    for (const int length : lengths)
    {
        const CString query = CString(L"open?upn=") + CString(std::wstring(static_cast<size_t>(length), L'x'));
        html += L"<img src=\"" + served + query + L"\"><img src=\"http://127.0.0.1:9/" + query + L"\">";
    }
    editor.PutHtml(html + L"</p><p>end</p>");
    const CString text = editor.GetText();
    EXPECT_TRUE(text.StartsWith(L"a") && text.Contains(L"end")) << ToUtf8(text);
    EXPECT_EQ(std::ranges::count_if(editor.GetDocument().GetPictures().GetEntries(),
                                    [](const auto& entry) { return entry->GetType() == PictureType::Gif; }),
              std::size(lengths) + 1);
}

// A page's background address was joined to the page's folder even when it was a whole address: the picture never
// came, and a long one, handed to the URL library as a local path, overran its stack and ended the host.
TEST_F(ControlMailTest, ABackgroundIsFetchedFromItsOwnAddressWhateverItsLength)
{
    CPeer server("http_peer.py");
    ASSERT_NE(server.GetPort(), 0);
    const auto message = [](const CString& address) {
        return L"Content-Type: text/html; charset=utf-8\r\n\r\n<body background=\"" + address +
               L"\"><p>first</p><p>last</p></body>";
    };
    ASSERT_TRUE(editor.Call<bool>(L"PutMimeValue",
                                  message(CString::Formatted(L"http://127.0.0.1:%d/gif/back.gif", server.GetPort()))));
    EXPECT_NE(editor.GetDocument().GetBackgroundPictureId(), 0);

    const CString unserved = L"http://127.0.0.1:9/" + CString(std::wstring(2100, L'x'));
    ASSERT_TRUE(editor.Call<bool>(L"PutMimeValue", message(unserved)));
    EXPECT_EQ(editor.GetText(), L"first\r\nlast\r\n");
}

TEST_F(ControlMailTest, PicturesOfPutHtmlAreFetchedOnceAndASilentServerHoldsNothingUp)
{
    CPeer server("http_peer.py");
    ASSERT_NE(server.GetPort(), 0);
    editor.Set(L"BaseURL", CString::Formatted(L"http://127.0.0.1:%d/gif/page.htm", server.GetPort()));
    CString html = L"<p>pictures</p>";
    for (int index = 0; index < 130; ++index)
        html += L"<img src=\"p" + CString::FromInt(index) + L".gif\">";
    html += L"<img src=\"p7.gif\"><img src=\"/silent/s.gif\">";
    const DWORD start = GetTickCount();
    editor.PutHtml(html);
    EXPECT_LT(GetTickCount() - start, 30000u);
    EXPECT_TRUE(editor.GetText().StartsWith(L"pictures"));

    const std::vector<std::string> requests = server.ReadLines(131);
    EXPECT_EQ(std::ranges::count(requests, "GET /gif/p7.gif"), 1);
    EXPECT_EQ(std::ranges::count(requests, "GET /gif/p129.gif"), 1);
    EXPECT_EQ(std::ranges::count(requests, "GET /silent/s.gif"), 1);
    EXPECT_EQ(requests.size(), 131u);
    // Each picture has its own colour, so each arrived picture is an entry of its own.
    EXPECT_EQ(std::ranges::count_if(editor.GetDocument().GetPictures().GetEntries(),
                                    [](const auto& entry) { return entry->GetType() == PictureType::Gif; }),
              130);
}

// Text parts in base64, quoted-printable and eight bits, each in its own charset, through every way in which a
// message comes in; the header is never text of the document.
TEST_F(ControlMailTest, ReceivedTextKeepsTheCharactersOfItsCharset)
{
    const auto base64 = [](std::string_view bytes) { return Base64Encode(AsBytes(bytes)); };
    const std::tuple<std::wstring_view, std::wstring_view, CString, std::wstring_view> cases[] = {
        {L"text/plain; charset=euc-kr", L"base64", base64("\xC7\xD1\xB1\xDB \xB8\xDE\xC0\xCF"),
         L"\ud55c\uae00 \uba54\uc77c"},
        {L"text/plain; charset=\"UTF-8\"", L"quoted-printable", L"=E3=81=8B=E3=81=AA <b>&amp;</b>",
         L"\u304b\u306a <b>&amp;</b>"},
        {L"text/plain; charset=Shift_JIS", L"Base64;", base64("\x82\xA9\x82\xC8 \x8A\xBF\x8E\x9A"),
         L"\u304b\u306a \u6f22\u5b57"},
        {L"text/plain; charset=iso-2022-jp", L"7bit", L"\x1B$B$+$J\x1B(B kana", L"\u304b\u306a kana"},
        {L"text/html; charset=ks_c_5601-1987", L"base64", base64("<p>\xC7\xD1\xB1\xDB</p>"), L"\ud55c\uae00"},
        // Neither a type nor MIME at all: plain text, in UTF-8 since its bytes pass for it.
        {L"", L"", FromLatin1("Envoy\xC3\xA9 par le service"), L"Envoy\u00e9 par le service"},
    };
    for (const auto& [type, encoding, body, text] : cases)
    {
        CString message = L"Received: from elsewhere\r\nFrom: a@example.test\r\nSubject: greeting\r\n";
        if (!type.empty())
            message += L"MIME-Version: 1.0\r\nContent-Type: " + CString(type) + L"\r\nContent-Transfer-Encoding: " +
                       CString(encoding) + L"\r\n";
        message += L"\r\n" + body + L"\r\n";
        const std::string trace = ToUtf8(message);

        CHostedEditor reader;
        ASSERT_TRUE(reader.Call<bool>(L"PutMimeValue", message)) << trace;
        EXPECT_TRUE(reader.GetText().Contains(text)) << trace << ToUtf8(reader.GetText());
        EXPECT_FALSE(reader.GetText().Contains(L"greeting")) << trace;

        EXPECT_TRUE(reader.Call<CString>(L"MimeToHtml", message).Contains(text.substr(0, 2))) << trace;

        reader.PutHtml(L"<p>kept</p>");
        reader.Call<bool>(L"AddMimeValue", message, false);
        EXPECT_TRUE(reader.GetText().StartsWith(L"kept")) << trace;
        EXPECT_TRUE(reader.GetText().Contains(text)) << trace << ToUtf8(reader.GetText());

        std::string bytes(static_cast<size_t>(message.GetLength()), '\0');
        std::ranges::transform(message, bytes.begin(), [](wchar_t unit) { return static_cast<char>(unit); });
        ASSERT_TRUE(reader.Call<bool>(L"OpenFileDirect", folder.Write(L"message.eml", bytes))) << trace;
        EXPECT_TRUE(reader.GetText().Contains(text)) << trace << ToUtf8(reader.GetText());
        EXPECT_FALSE(reader.GetText().Contains(L"greeting")) << trace;
    }

    // A message file in UTF-16 of either order, with or without a byte-order mark.
    const std::wstring saved = L"From: a@example.test\r\nSubject: greeting\r\nContent-Type: text/plain; "
                               L"charset=UTF-8\r\n\r\nEnvoy\u00e9 \ud55c\uae00\r\n";
    for (const bool bigEndian : {false, true})
        for (const bool marked : {false, true})
        {
            std::string bytes = marked ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
            for (const wchar_t unit : saved)
            {
                const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
                bytes += bigEndian ? std::string{high, low} : std::string{low, high};
            }
            CHostedEditor reader;
            ASSERT_TRUE(reader.Call<bool>(L"OpenFileDirect", folder.Write(L"wide.eml", bytes))) << bigEndian << marked;
            EXPECT_TRUE(reader.GetText().Contains(L"Envoy\u00e9 \ud55c\uae00")) << bigEndian << marked;
            EXPECT_FALSE(reader.GetText().Contains(L"greeting")) << bigEndian << marked;
        }

    // Plain text keeps its lines, blanks and markup characters, as a document and added to one.
    const CString lines = L"From: a@example.test\r\n\r\none\r\n\r\n  two <b> & three\r\n";
    CHostedEditor reader;
    ASSERT_TRUE(reader.Call<bool>(L"PutMimeValue", lines));
    EXPECT_EQ(reader.GetText(), L"one\r\n\r\n  two <b> & three\r\n");
    reader.Set(L"HTMLText", CString(L"<p>kept</p>"));
    // Not at the front: in front of the paragraph that holds the caret at the end, the one paragraph here.
    reader.Call<bool>(L"AddMimeValue", lines, false);
    EXPECT_EQ(reader.GetText(), L"one\r\n\r\n  two <b> & three\r\nkept\r\n");
}

// A message cut before its closing delimiter opens with what arrived: its only part, or its last attachment.
TEST_F(ControlMailTest, AMessageCutBeforeItsClosingDelimiterOpensWithWhatArrived)
{
    const CString head = L"From: a@example.test\r\nSubject: cut\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; "
                         L"boundary=\"cut\"\r\n\r\n--cut\r\n";
    const CString only = head + L"Content-Type: text/plain; charset=utf-8\r\n\r\nwhat arrived\r\n";
    CHostedEditor reader;
    ASSERT_TRUE(reader.Call<bool>(L"PutMimeValue", only));
    EXPECT_EQ(reader.GetText(), L"what arrived\r\n");
    CHostedEditor opener;
    ASSERT_TRUE(opener.Call<bool>(L"OpenFileDirect", folder.Write(L"cut.eml", ToUtf8(only))));
    EXPECT_EQ(opener.GetText(), L"what arrived\r\n");

    const CString attached = head + L"Content-Type: text/html\r\n\r\n<p>body</p>\r\n--cut\r\nContent-Type: "
                                    L"text/plain; name=\"a.txt\"\r\nContent-Disposition: attachment; "
                                    L"filename=\"a.txt\"\r\n\r\nattached";
    ASSERT_TRUE(reader.Call<bool>(L"PutMimeValue", attached));
    EXPECT_EQ(reader.GetText(), L"body\r\n");
    const CAttachFileList& files = reader.GetDocument().GetAttachments();
    ASSERT_EQ(files.GetCount(), 1);
    EXPECT_EQ(ReadFileBytes(files.GetAt(0)).value_or(ByteVector()),
              (ByteVector{'a', 't', 't', 'a', 'c', 'h', 'e', 'd'}));
}

// A message that is only a picture, in a mixed part or on its own, shows the picture, never its bytes as text.
TEST_F(ControlMailTest, AMessageOfOnlyAPictureShowsThePicture)
{
    constexpr std::string_view kGif = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00!\xF9\x04\x01\x00\x00"
                                      "\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    const CString part =
        L"Content-Disposition: inline;\r\n\tfilename*=ISO-8859-1''a%20b.gif\r\nContent-Type: "
        L"image/gif;\r\n\tname=\"=?ISO-8859-1?Q?a_b.gif?=\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
        Base64Encode(AsBytes(kGif)) + L"\r\n";
    const CString messages[] = {
        L"From: a@example.test\r\nSubject: picture\r\nContent-Type: multipart/mixed; "
        L"boundary=pic\r\n\r\n\r\n--pic\r\n" +
            part + L"--pic--\r\n",
        L"From: a@example.test\r\nSubject: picture\r\nMIME-Version: 1.0\r\n" + part,
    };
    const auto gifCount = [](CHostedEditor& reader) {
        return std::ranges::count_if(reader.GetDocument().GetPictures().GetEntries(),
                                     [](const auto& entry) { return entry->GetType() == PictureType::Gif; });
    };
    for (const CString& message : messages)
    {
        const std::string trace = ToUtf8(message);
        CHostedEditor reader;
        ASSERT_TRUE(reader.Call<bool>(L"PutMimeValue", message)) << trace;
        EXPECT_FALSE(reader.GetText().Contains(L"GIF89a")) << trace << ToUtf8(reader.GetText());
        EXPECT_EQ(gifCount(reader), 1) << trace;

        const CString html = reader.Call<CString>(L"MimeToHtml", message);
        const int start = html.Find(L"<img src=\"") + 10;
        ASSERT_GE(start, 10) << ToUtf8(html);
        const CString path = html.Mid(start, html.Find(L'"', start) - start);
        EXPECT_EQ(GetFileNameOf(path), L"a b.gif");
        EXPECT_EQ(ReadFileBytes(path).value_or(ByteVector()), ByteVector(kGif.begin(), kGif.end()));

        CHostedEditor adder;
        adder.PutHtml(L"<p>kept</p>");
        ASSERT_TRUE(adder.Call<bool>(L"AddMimeValue", message, false)) << trace;
        EXPECT_TRUE(adder.GetText().Contains(L"kept")) << trace;
        EXPECT_FALSE(adder.GetText().Contains(L"GIF89a")) << trace;
        EXPECT_EQ(gifCount(adder), 1) << trace;

        std::string bytes(static_cast<size_t>(message.GetLength()), '\0');
        std::ranges::transform(message, bytes.begin(), [](wchar_t unit) { return static_cast<char>(unit); });
        CHostedEditor opener;
        ASSERT_TRUE(opener.Call<bool>(L"OpenFileDirect", folder.Write(L"picture.eml", bytes))) << trace;
        EXPECT_FALSE(opener.GetText().Contains(L"GIF89a")) << trace << ToUtf8(opener.GetText());
        EXPECT_EQ(gifCount(opener), 1) << trace;
    }
}

// A mail reader shows plain text as it was sent: its lines, in a fixed-pitch face, so that columns stay columns.
TEST_F(ControlMailTest, PlainTextIsShownInTheFixedPitchFaceAndAPageIsNot)
{
    const CString plain = L"From: a@example.test\r\nSubject: s\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                          L"Name   Value\r\nalpha  1\r\n";
    const CString page = L"From: a@example.test\r\nSubject: s\r\nContent-Type: text/html; charset=utf-8\r\n\r\n"
                         L"<p>Page text</p>\r\n";
    CHostedEditor reader;
    ASSERT_TRUE(reader.Call<bool>(L"PutMimeValue", page));
    const CCharFormat* html = FormatOf(reader.GetDocument(), L'P');
    ASSERT_TRUE(html);
    const CCharFormat shown = *html;
    EXPECT_NE(reader.GetDocument().GetFonts().GetFaceName(shown.latinFont), L"Courier New");

    const auto expectFixedPitch = [&](wchar_t code, const char* how) {
        SCOPED_TRACE(how);
        const CTavoWordDoc& document = reader.GetDocument();
        const CCharFormat* format = FormatOf(document, code);
        ASSERT_TRUE(format);
        EXPECT_EQ(document.GetFonts().GetFaceName(format->latinFont), L"Courier New");
        EXPECT_EQ(format->latinSize, MulDiv(shown.latinSize, 13, 16));
    };
    ASSERT_TRUE(reader.Call<bool>(L"PutMimeValue", plain));
    EXPECT_EQ(reader.GetText(), L"Name   Value\r\nalpha  1\r\n");
    expectFixedPitch(L'N', "opened");

    reader.PutHtml(L"<p>kept</p>");
    reader.Call<bool>(L"AddMimeValue", plain, false);
    expectFixedPitch(L'N', "added");
    // The text of the document around it keeps its face.
    const CCharFormat* kept = FormatOf(reader.GetDocument(), L'k');
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->latinFont, shown.latinFont);
}

// Opening a received message and saving it must not lose who sent it, to whom, its subject, or the thread that a
// reply belongs to; the saved header still reads as one message, and the fields the writer makes are not written
// twice.
TEST_F(ControlMailTest, AReceivedMessageSavedAgainKeepsItsOwnHeaderFields)
{
    const std::string received = "Return-Path: <kim@example.com>\r\n"
                                 "Received: from mx.example.com\r\n"
                                 "\tby inbox.example.com; Tue, 29 Dec 2026 09:00:02 +0900\r\n"
                                 "Message-ID: <b2@example.com>\r\n"
                                 "From: =?utf-8?B?6rmA?= <kim@example.com>\r\n"
                                 "User-Agent: Another Mailer 2.0\r\n"
                                 "To: lee@example.com,\r\n"
                                 "\tpark@example.com\r\n"
                                 "Subject: =?utf-8?B?7ZqM7J2YIOydvOyglQ==?=\r\n"
                                 "Date: Tue, 29 Dec 2026 09:00:00 +0900\r\n"
                                 "MIME-Version: 1.0\r\n"
                                 "References: <a0@example.com>\r\n"
                                 " <a1@example.com>\r\n"
                                 "In-Reply-To: <a1@example.com>\r\n"
                                 "Content-Type: text/html;\r\n"
                                 "\tcharset=\"utf-8\"\r\n"
                                 "Content-Transfer-Encoding: 7bit\r\n"
                                 "X-Mailer: Another Mailer 1.0\r\n"
                                 "X-Accept-Language: ko, en\r\n"
                                 "\r\n"
                                 "<p>agenda</p>\r\n";
    ASSERT_TRUE(editor.Call<bool>(L"OpenFileDirect", folder.Write(L"received.eml", received)));
    const CString saved = folder.PathOf(L"saved.eml");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", saved, CString(L"MHT")));
    const std::string text = folder.Read(L"saved.eml");
    // The fields the writer does not make, in their order and with their folded lines.
    const std::string kept = "Return-Path: <kim@example.com>\r\n"
                             "Received: from mx.example.com\r\n"
                             "\tby inbox.example.com; Tue, 29 Dec 2026 09:00:02 +0900\r\n"
                             "Message-ID: <b2@example.com>\r\n"
                             "From: =?utf-8?B?6rmA?= <kim@example.com>\r\n"
                             "User-Agent: Another Mailer 2.0\r\n"
                             "To: lee@example.com,\r\n"
                             "\tpark@example.com\r\n"
                             "Subject: =?utf-8?B?7ZqM7J2YIOydvOyglQ==?=\r\n"
                             "Date: Tue, 29 Dec 2026 09:00:00 +0900\r\n"
                             "References: <a0@example.com>\r\n"
                             " <a1@example.com>\r\n"
                             "In-Reply-To: <a1@example.com>\r\n"
                             "X-Accept-Language: ko, en\r\n"
                             "MIME-Version: 1.0\r\n";
    EXPECT_TRUE(text.starts_with(kept)) << text;
    EXPECT_EQ(text.find("Another Mailer 1.0"), std::string::npos) << text;
    EXPECT_EQ(text.find("7bit"), std::string::npos) << text;
    for (const char* field : {"MIME-Version", "Content-Type", "Content-Transfer-Encoding"})
        EXPECT_EQ(text.find(field), text.rfind(field)) << field << "\n" << text;

    CPeer parser("mime_check.py", {CPeer::GetHostPath(saved)});
    const std::vector<std::string> tree = parser.ReadUntil("end");
    ASSERT_FALSE(tree.empty());
    EXPECT_TRUE(tree[0].starts_with("part 0 text/html")) << testing::PrintToString(tree);
    EXPECT_EQ(tree.back(), "defects 0") << testing::PrintToString(tree);

    // Another document has no such header of its own.
    editor.Call<bool>(L"NewDocument");
    editor.PutHtml(L"<p>new</p>");
    ASSERT_TRUE(editor.Call<bool>(L"SaveFileDirect", folder.PathOf(L"new.eml"), CString(L"MHT")));
    EXPECT_EQ(folder.Read(L"new.eml").find("From:"), std::string::npos);
}

// A received picture that the page shows and that is attached too, in one part, is saved as it came: opened again, the
// attachment keeps its name, and the picture is in the message once.
TEST_F(ControlMailTest, APictureShownAndAttachedKeepsItsNameWhenSavedAndOpenedAgain)
{
    constexpr std::string_view kGif = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00!\xF9\x04\x01\x00\x00"
                                      "\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    const std::string received = "From: a@example.test\r\nSubject: harbour\r\nMIME-Version: 1.0\r\n"
                                 "Content-Type: multipart/related; boundary=\"rel\"\r\n\r\n"
                                 "--rel\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n"
                                 "<p>noon</p><p><img src=\"cid:pic@example.test\"></p>\r\n"
                                 "--rel\r\nContent-Type: image/gif\r\nContent-Transfer-Encoding: base64\r\n"
                                 "Content-Disposition: attachment; filename=\"harbour.gif\"\r\n"
                                 "Content-Id: <pic@example.test>\r\n\r\n" +
                                 ToUtf8(Base64Encode(AsBytes(kGif))) + "\r\n--rel--\r\n";
    CString path = folder.Write(L"harbour.eml", received);
    for (int round = 0; round < 2; ++round)
    {
        CHostedEditor reader;
        ASSERT_TRUE(reader.Call<bool>(L"OpenFileDirect", path)) << round;
        const CAttachFileList& attached = reader.GetDocument().GetAttachments();
        ASSERT_EQ(attached.GetCount(), 1) << round;
        EXPECT_EQ(GetFileNameOf(attached.GetAt(0)), L"harbour.gif") << round;
        EXPECT_EQ(reader.GetDocument().GetPictures().GetEntries().size(), 1u) << round;

        path = folder.PathOf(round == 0 ? L"saved.eml" : L"again.eml");
        ASSERT_TRUE(reader.Call<bool>(L"SaveFileDirect", path, CString(L"MHT"))) << round;
        CPeer parser("mime_check.py", {CPeer::GetHostPath(path)});
        const std::vector<std::string> tree = parser.ReadUntil("end");
        const auto pictures = std::ranges::count_if(
            tree, [](const std::string& line) { return line.find(" image/gif - harbour.gif ") != std::string::npos; });
        EXPECT_EQ(pictures, 1) << round << testing::PrintToString(tree);
        EXPECT_EQ(tree.back(), "defects 0") << round;
    }
}
