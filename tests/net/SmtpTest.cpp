#include "document/EditorState.h"
#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"
#include "net/Peer.h"
#include "net/mime/TextCodecs.h"
#include "net/smtp/SmtpSocket.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::wstring_view kSingleMessage = L"MIME-Version: 1.0\r\nX-Mailer: TavoWord ActiveX Control 1\r\n"
                                             L"Content-Type: text/html;\r\n\tcharset=\"utf-8\"\r\n"
                                             L"Content-Transfer-Encoding: base64\r\n\r\nPGI+aGk8L2I+";

struct Sent
{
    bool succeeded;
    std::vector<std::string> commands;
    std::string mail;
    CString error;
};

Sent SendTo(std::string_view manner, const CString& to, const CString& bcc, const CString& subject,
            std::wstring_view message = kSingleMessage, const CString& user = L"user")
{
    // The outcome would wait in a message box.
    const CScopedValue quiet(GetEditorState().enableMsgBox, false);
    CPeer server("smtp_peer.py", {std::string(manner)});
    EXPECT_NE(server.GetPort(), 0);
    CSmtpSocket client;
    client.SetServer(L"127.0.0.1", user, L"secret", server.GetPort());
    client.SetMessage(L"a@example.test", to, L"", bcc, subject, CString(message));
    Sent sent{client.Send(), {}, {}, client.GetErrorText()};
    for (const std::string& line : server.ReadLines(0, 300))
    {
        if (line.starts_with("C "))
            sent.commands.push_back(line.substr(2));
        else if (line.starts_with("MAIL "))
            sent.mail = std::string(AsChars(Base64Decode(FromUtf8(line.substr(5)))));
    }
    return sent;
}
} // namespace

TEST(SmtpTest, SendsTheMailWithLoginAndEveryRecipient)
{
    const Sent sent = SendTo("login", L"b@example.test;c@example.test;", L"d@example.test", L"\ud55c\uae00");
    EXPECT_TRUE(sent.succeeded) << ToUtf8(sent.error);
    ASSERT_EQ(sent.commands.size(), 10u) << testing::PrintToString(sent.commands);
    EXPECT_TRUE(sent.commands[0].starts_with("ehlo "));
    EXPECT_EQ(sent.commands[1], "AUTH LOGIN");
    EXPECT_EQ(sent.commands[2], "dXNlcg==");
    EXPECT_EQ(sent.commands[3], "c2VjcmV0");
    EXPECT_EQ(sent.commands[4], "MAIL FROM: a@example.test");
    EXPECT_EQ(sent.commands[5], "RCPT TO: b@example.test");
    EXPECT_EQ(sent.commands[6], "RCPT TO: c@example.test");
    EXPECT_EQ(sent.commands[7], "RCPT TO: d@example.test");
    EXPECT_EQ(sent.commands[8], "DATA");
    EXPECT_EQ(sent.commands[9], "QUIT");

    EXPECT_TRUE(sent.mail.starts_with("From: <a@example.test>\r\nTo: <b@example.test>,\r\n\t<c@example.test>\r\n"
                                      "Cc: \r\nSubject: =?utf-8?B?7ZWc6riA?=\r\nDate: "))
        << sent.mail;
    EXPECT_EQ(sent.mail.find("Bcc"), std::string::npos);
    EXPECT_EQ(sent.mail.find("d@example.test"), std::string::npos);
    EXPECT_NE(sent.mail.find("\r\nMIME-Version: 1.0\r\nContent-Type: text/html;\r\n\tcharset=\"utf-8\"\r\n"
                             "Content-Transfer-Encoding: base64\r\nX-Mailer: TavoWord ActiveX Control "),
              std::string::npos)
        << sent.mail;
    EXPECT_EQ(sent.mail.find("X-Mailer: TavoWord ActiveX Control 1\r\n"), std::string::npos);
    EXPECT_TRUE(sent.mail.ends_with("\r\n\r\nPGI+aGk8L2I+\r\n")) << sent.mail;
}

TEST(SmtpTest, AServerWithoutAUsableLoginGetsNone)
{
    const Sent plain = SendTo("plain", L"b@example.test", L"", L"s");
    EXPECT_FALSE(plain.succeeded);
    EXPECT_EQ(plain.error, L"Not support authentication method of this SMTP server.");
    ASSERT_EQ(plain.commands.size(), 1u);
    EXPECT_TRUE(plain.commands[0].starts_with("ehlo "));

    const Sent anonymous = SendTo("plain", L"b@example.test", L"", L"s", kSingleMessage, L"");
    EXPECT_TRUE(anonymous.succeeded) << ToUtf8(anonymous.error);
    ASSERT_GE(anonymous.commands.size(), 2u);
    EXPECT_EQ(anonymous.commands[1], "MAIL FROM: a@example.test");

    const Sent none = SendTo("none", L"b@example.test", L"", L"s");
    EXPECT_TRUE(none.succeeded) << ToUtf8(none.error);
    ASSERT_GE(none.commands.size(), 3u);
    EXPECT_EQ(none.commands[1], "AUTH LOGIN");
    EXPECT_EQ(none.commands[2], "MAIL FROM: a@example.test");
}

TEST(SmtpTest, FailuresAreReportedAndAnAcceptedMailIsSent)
{
    const Sent closed = SendTo("close", L"b@example.test", L"", L"s");
    EXPECT_FALSE(closed.succeeded);
    EXPECT_EQ(closed.error, L"The connection was finished.");

    const Sent hungUp = SendTo("quit", L"b@example.test", L"", L"s");
    EXPECT_TRUE(hungUp.succeeded);

    const Sent endless = SendTo("endless", L"b@example.test", L"", L"s");
    EXPECT_FALSE(endless.succeeded);
    ASSERT_EQ(endless.commands.size(), 1u);
    EXPECT_TRUE(endless.commands[0].starts_with("ehlo "));

    const CScopedValue quiet(GetEditorState().enableMsgBox, false);
    CSmtpSocket nobody;
    nobody.SetServer(L"127.0.0.1", L"", L"", 1);
    nobody.SetMessage(L"a@example.test", L" ; ", L"", L"", L"s", L"text");
    EXPECT_FALSE(nobody.Send());
}

TEST(SmtpTest, NoLineBreakCanAddCommandsOrHeaders)
{
    const Sent injected = SendTo("login", L"b@example.test\r\nRCPT TO: evil@example.test", L"", L"s");
    EXPECT_FALSE(injected.succeeded);
    EXPECT_TRUE(injected.commands.empty());

    const Sent sent =
        SendTo("login", L"b@example.test", L"", L"a\r\nBcc: evil@example.test", L"plain line\n.\n..two\r\nend");
    EXPECT_TRUE(sent.succeeded);
    EXPECT_NE(sent.mail.find("Subject: a  Bcc: evil@example.test\r\n"), std::string::npos) << sent.mail;
    EXPECT_TRUE(sent.mail.ends_with("\r\n\r\nplain line\r\n..\r\n...two\r\nend\r\n")) << sent.mail;

    // The same for the header lines of a message that brings its own.
    const Sent headed = SendTo("login", L"b@example.test", L"", L"s", L"X-Test: a\n.\nRSET\r\n\r\nbody");
    EXPECT_TRUE(headed.succeeded);
    EXPECT_EQ(std::ranges::count(headed.commands, "RSET"), 0) << testing::PrintToString(headed.commands);
    EXPECT_NE(headed.mail.find("\r\nX-Test: a\r\n..\r\nRSET\r\nX-Mailer: "), std::string::npos) << headed.mail;
    EXPECT_TRUE(headed.mail.ends_with("\r\n\r\nbody\r\n")) << headed.mail;
}

TEST(SmtpTest, MultipartMessagesKeepTheirHeaderLine)
{
    const CString message = L"MIME-Version: 1.0\r\nContent-Type: multipart/mixed; \tboundary=\""
                            L"----=_NextPart_000_0001_01234567.89ABCDEF\"\r\nX-Mailer: x\r\n\r\n"
                            L"This is a multi-part message in MIME format.\r\n\r\n"
                            L"------=_NextPart_000_0001_01234567.89ABCDEF--\r\n\r\n";
    CSmtpSocket client;
    client.SetMessage(L"a@example.test", L"b@example.test", L"c@example.test", L"", L"", message);
    const CString text = client.BuildMailText();
    EXPECT_TRUE(text.Contains(L"Cc: <c@example.test>\r\nSubject: \r\nDate: "));
    EXPECT_TRUE(text.Contains(L"\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; \tboundary=\"----=_NextPart_"
                              L"000_0001_01234567.89ABCDEF\"\r\nX-Mailer: TavoWord ActiveX Control "));
    EXPECT_TRUE(text.EndsWith(L"\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n"
                              L"------=_NextPart_000_0001_01234567.89ABCDEF--\r\n\r\n.\r\n"))
        << ToUtf8(text);
}

TEST(SmtpTest, DatesCarryTheOffsetInForce)
{
    const CString date = MakeMailDate();
    ASSERT_EQ(date.GetLength(), 31) << ToUtf8(date);
    EXPECT_EQ(date[3], L',');
    TIME_ZONE_INFORMATION zone{};
    const DWORD kind = GetTimeZoneInformation(&zone);
    const LONG bias = zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias);
    const LONG magnitude = std::abs(bias);
    EXPECT_EQ(date.Right(5),
              CString::Formatted(L"%c%02d%02d", bias <= 0 ? L'+' : L'-', magnitude / 60, magnitude % 60));
    EXPECT_EQ(EncodeSubject(L"caf\u00e9"), L"=?utf-8?B?Y2Fmw6k=?=");
    EXPECT_EQ(EncodeSubject(L"plain"), L"plain");
    EXPECT_EQ(CSmtpSocket::WinsockErrorText(10054), L"The virtual circuit was reset by the remote side. ");
    EXPECT_EQ(CSmtpSocket::WinsockErrorText(1), L"알 수 없는 에러 발생");
}
