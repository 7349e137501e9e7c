#include "document/EditorState.h"
#include "framework/core/CodePage.h"
#include "framework/core/ScopeGuard.h"
#include "net/Peer.h"
#include "net/mime/Base64.h"
#include "net/mime/TextCodecs.h"
#include "net/smtp/MailAddress.h"
#include "net/smtp/SmtpSocket.h"
#include "support/Printers.h"

#include <gtest/gtest.h>
#include <winsock2.h>

namespace
{
constexpr std::wstring_view kSingleMessage = L"MIME-Version: 1.0\r\nX-Mailer: TavoWord ActiveX Control 1\r\n"
                                             L"Content-Type: text/html;\r\n\tcharset=\"utf-8\"\r\n"
                                             L"Content-Transfer-Encoding: base64\r\n\r\nPGI+aGk8L2I+";

constexpr std::string_view kPasswordLine = "c2VjcmV0";

struct Sent
{
    bool succeeded;
    std::vector<std::string> commands;
    std::string mail;
    CString error;
    // The commands that came over TLS, and what the server said of its handshake.
    std::vector<std::string> secureCommands;
    std::vector<std::string> handshake;
};

struct Dialogue
{
    std::string manner;
    CString to = L"b@example.test";
    CString bcc;
    CString subject = L"s";
    std::wstring_view message = kSingleMessage;
    CString user = L"user";
    CString password = L"secret";
    CString from = L"a@example.test";
    // The name that the certificate of a secure server bears.
    CString server = L"127.0.0.1";
    bool trusted = false;
    // Most servers here speak no TLS; their login goes as a host with such a server allows it.
    bool allowPlainLogin = true;
    // The server's own port, for a trusted one; any free port when empty.
    std::string port;
};

Sent Converse(const Dialogue& dialogue)
{
    // The outcome would wait in a message box.
    const CScopedValue quiet(GetEditorState().enableMsgBox, false);
    std::vector<std::string> arguments{dialogue.manner};
    if (dialogue.trusted)
        arguments.push_back(GetTrustedCertificateFolder());
    if (!dialogue.port.empty())
        arguments.push_back(dialogue.port);
    CPeer server("smtp_peer.py", arguments);
    EXPECT_NE(server.GetPort(), 0);
    if (dialogue.trusted)
    {
        EXPECT_TRUE(TrustCertificateOf(server));
    }
    CSmtpSocket client;
    client.SetServer(dialogue.server, dialogue.user, dialogue.password, server.GetPort());
    client.AllowPlainLogin(dialogue.allowPlainLogin);
    client.SetMessage(dialogue.from, dialogue.to, L"", dialogue.bcc, dialogue.subject, CString(dialogue.message));
    Sent sent{client.Send(), {}, {}, client.GetErrorText(), {}, {}};
    for (const std::string& line : server.ReadLines(0, 300))
    {
        if (line.starts_with("C "))
            sent.commands.push_back(line.substr(2));
        else if (line.starts_with("S "))
            sent.secureCommands.push_back(line.substr(2));
        else if (line.starts_with("TLS"))
            sent.handshake.push_back(line);
        else if (line.starts_with("MAIL "))
            sent.mail = std::string(AsChars(Base64Decode(FromUtf8(line.substr(5)))));
    }
    return sent;
}

Sent SendTo(std::string_view manner, const CString& to, const CString& bcc, const CString& subject,
            std::wstring_view message = kSingleMessage, const CString& user = L"user")
{
    return Converse({std::string(manner), to, bcc, subject, message, user});
}

// Whether a server of the tests can take the port on the loopback interface.
bool CanListenOn(uint16_t port)
{
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return false;
    const CScopeGuard cleanUp([] { WSACleanup(); });
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET)
        return false;
    const CScopeGuard close([listener] { closesocket(listener); });
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

bool SentInTheClear(const Sent& sent, std::string_view line)
{
    return std::ranges::find(sent.commands, line) != sent.commands.end();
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
    EXPECT_EQ(sent.commands[4], "MAIL FROM:<a@example.test>");
    EXPECT_EQ(sent.commands[5], "RCPT TO:<b@example.test>");
    EXPECT_EQ(sent.commands[6], "RCPT TO:<c@example.test>");
    EXPECT_EQ(sent.commands[7], "RCPT TO:<d@example.test>");
    EXPECT_EQ(sent.commands[8], "DATA");
    EXPECT_EQ(sent.commands[9], "QUIT");

    EXPECT_TRUE(sent.mail.starts_with("From: <a@example.test>\r\nTo: <b@example.test>,\r\n\t<c@example.test>\r\n"
                                      "Subject: =?utf-8?B?7ZWc6riA?=\r\nDate: "))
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
    // Only PLAIN: the client speaks none of it, with or without a user name.
    for (const wchar_t* user : {L"user", L""})
    {
        const Sent plain = SendTo("plain", L"b@example.test", L"", L"s", kSingleMessage, user);
        EXPECT_FALSE(plain.succeeded);
        EXPECT_EQ(plain.error, L"Not support authentication method of this SMTP server.");
        ASSERT_EQ(plain.commands.size(), 1u);
        EXPECT_TRUE(plain.commands[0].starts_with("ehlo "));
    }

    // No AUTH at all: the mail goes without a login, and no password.
    for (const wchar_t* user : {L"user", L""})
    {
        const Sent none = SendTo("none", L"b@example.test", L"", L"s", kSingleMessage, user);
        EXPECT_TRUE(none.succeeded) << ToUtf8(none.error);
        ASSERT_GE(none.commands.size(), 2u);
        EXPECT_EQ(none.commands[1], "MAIL FROM:<a@example.test>");
        EXPECT_FALSE(SentInTheClear(none, kPasswordLine));
    }
}

TEST(SmtpTest, ALoginGoesOnlyOverTlsWhenTheServerOffersIt)
{
    // The password goes inside TLS, to the server that the certificate names, after a second EHLO.
    const Sent secure = Converse({.manner = "starttls", .server = L"localhost", .trusted = true});
    EXPECT_TRUE(secure.succeeded) << ToUtf8(secure.error);
    EXPECT_EQ(secure.handshake, std::vector<std::string>{"TLS"});
    ASSERT_EQ(secure.commands.size(), 2u) << testing::PrintToString(secure.commands);
    EXPECT_TRUE(secure.commands[0].starts_with("ehlo "));
    EXPECT_EQ(secure.commands[1], "STARTTLS");
    ASSERT_GE(secure.secureCommands.size(), 5u) << testing::PrintToString(secure.secureCommands);
    EXPECT_TRUE(secure.secureCommands[0].starts_with("ehlo "));
    EXPECT_EQ(
        std::vector(secure.secureCommands.begin() + 1, secure.secureCommands.begin() + 5),
        (std::vector<std::string>{"AUTH LOGIN", "dXNlcg==", std::string(kPasswordLine), "MAIL FROM:<a@example.test>"}));
    EXPECT_TRUE(secure.mail.starts_with("From: <a@example.test>\r\n")) << secure.mail;

    // A certificate that no root vouches for, or that names another host, ends the send before the login.
    for (const Dialogue& dialogue : {Dialogue{.manner = "starttls", .server = L"localhost"},
                                     Dialogue{.manner = "starttls", .server = L"127.0.0.1", .trusted = true}})
    {
        const Sent refused = Converse(dialogue);
        EXPECT_FALSE(refused.succeeded);
        EXPECT_EQ(refused.error, L"A secure connection to the server could not be made.") << ToUtf8(dialogue.server);
        EXPECT_EQ(refused.commands.size(), 2u) << testing::PrintToString(refused.commands);
        EXPECT_TRUE(refused.secureCommands.empty()) << testing::PrintToString(refused.secureCommands);
        EXPECT_TRUE(refused.mail.empty());
    }

    // A server that offers TLS and then refuses it gets no login in the clear.
    const Sent withdrawn = Converse({.manner = "refusetls"});
    EXPECT_FALSE(withdrawn.succeeded);
    EXPECT_EQ(withdrawn.error, L"A secure connection to the server could not be made.");
    EXPECT_EQ(withdrawn.commands.size(), 2u) << testing::PrintToString(withdrawn.commands);
    EXPECT_FALSE(SentInTheClear(withdrawn, kPasswordLine));
}

// A password goes unencrypted only where the host allowed it, and a refused login never becomes a sent mail.
TEST(SmtpTest, ALoginIsPlainOnlyWhenAllowedAndARefusedOneEndsTheSend)
{
    // With a password and no TLS nothing goes, whether or not the server offers a login: the STARTTLS that a server
    // without AUTH leaves out may have been taken out on the way.
    for (const Dialogue& dialogue :
         {Dialogue{.manner = "login", .allowPlainLogin = false}, Dialogue{.manner = "none", .allowPlainLogin = false},
          Dialogue{.manner = "none", .user = L"", .allowPlainLogin = false}})
    {
        const Sent plain = Converse(dialogue);
        EXPECT_FALSE(plain.succeeded) << dialogue.manner;
        EXPECT_EQ(plain.error, L"The server offers no secure connection, so the password was not sent.");
        ASSERT_EQ(plain.commands.size(), 1u) << testing::PrintToString(plain.commands);
        EXPECT_TRUE(plain.commands[0].starts_with("ehlo "));
        EXPECT_TRUE(plain.mail.empty());
    }
    // Without a password a server that offers no login relays the mail as it is.
    const Sent relayed = Converse({.manner = "none", .user = L"", .password = L"", .allowPlainLogin = false});
    EXPECT_TRUE(relayed.succeeded) << ToUtf8(relayed.error);
    EXPECT_FALSE(relayed.mail.empty());

    const Sent refused = Converse({.manner = "badlogin"});
    EXPECT_FALSE(refused.succeeded);
    EXPECT_EQ(refused.error, L"535 5.7.8 Authentication credentials invalid");
    ASSERT_EQ(refused.commands.size(), 4u) << testing::PrintToString(refused.commands);
    EXPECT_EQ(refused.commands[3], kPasswordLine);
    EXPECT_TRUE(refused.mail.empty());
}

// The port of submission over TLS speaks TLS from its first byte, and the login goes inside it.
TEST(SmtpTest, TheTlsPortIsSecureFromTheStart)
{
    if (!CanListenOn(CSmtpSocket::kTlsPort))
        GTEST_SKIP() << "the port of submission over TLS is taken or needs more rights here";
    const Sent sent = Converse({.manner = "tls",
                                .server = L"localhost",
                                .trusted = true,
                                .allowPlainLogin = false,
                                .port = std::to_string(CSmtpSocket::kTlsPort)});
    EXPECT_TRUE(sent.succeeded) << ToUtf8(sent.error);
    EXPECT_EQ(sent.handshake, std::vector<std::string>{"TLS"});
    EXPECT_TRUE(sent.commands.empty()) << testing::PrintToString(sent.commands);
    ASSERT_GE(sent.secureCommands.size(), 5u) << testing::PrintToString(sent.secureCommands);
    EXPECT_EQ(
        std::vector(sent.secureCommands.begin() + 1, sent.secureCommands.begin() + 5),
        (std::vector<std::string>{"AUTH LOGIN", "dXNlcg==", std::string(kPasswordLine), "MAIL FROM:<a@example.test>"}));
}

TEST(SmtpTest, AnAddressThatIsNotOneAddressSendsNothing)
{
    const struct
    {
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* error;
    } kCases[] = {
        {L"a@example.test", L"bob@example.test>, <evil@example.test", L"수신자의 주소가 잘못되었습니다."},
        {L"a@example.test", L"Bob <bob@example.test", L"수신자의 주소가 잘못되었습니다."},
        {L"a@example.test", L"<<bob@example.test>>", L"수신자의 주소가 잘못되었습니다."},
        {L"a@example.test", L"evil@example.test, Bob <bob@example.test>", L"수신자의 주소가 잘못되었습니다."},
        {L"a@example.test", L"b@example.test\rRSET", L"수신자의 주소가 잘못되었습니다."},
        {L"a@example.test", L"bob", L"수신자의 주소가 잘못되었습니다."},
        {L"a@example.test>\r\nRCPT TO: <evil@example.test", L"b@example.test", L"송신자의 주소가 잘못되었습니다."},
        {L"A <a@example.test> <b@example.test>", L"b@example.test", L"송신자의 주소가 잘못되었습니다."},
    };
    for (const auto& bad : kCases)
    {
        const Sent sent = Converse({.manner = "login", .to = bad.to, .from = bad.from});
        EXPECT_FALSE(sent.succeeded) << ToUtf8(bad.to);
        EXPECT_EQ(sent.error, bad.error) << ToUtf8(bad.to);
        EXPECT_TRUE(sent.commands.empty()) << testing::PrintToString(sent.commands);
    }

    // A display name and brackets are one address: the envelope names the mailbox, the header the whole.
    const Sent named = Converse({.manner = "login",
                                 .to = L"\"Doe, John\" <john@example.test>; <kim@[192.0.2.1]>; x.y+z@sub.example.test",
                                 .from = L"Ann Lee <a@example.test>"});
    EXPECT_TRUE(named.succeeded) << ToUtf8(named.error);
    EXPECT_EQ(std::vector(named.commands.begin() + 4, named.commands.begin() + 8),
              (std::vector<std::string>{"MAIL FROM:<a@example.test>", "RCPT TO:<john@example.test>",
                                        "RCPT TO:<kim@[192.0.2.1]>", "RCPT TO:<x.y+z@sub.example.test>"}));
    EXPECT_TRUE(named.mail.starts_with("From: Ann Lee <a@example.test>\r\nTo: \"Doe, John\" <john@example.test>,\r\n"
                                       "\t<kim@[192.0.2.1]>,\r\n\t<x.y+z@sub.example.test>\r\nSubject: "))
        << named.mail;
}

// A server that keeps to the letter refuses an envelope address outside angle brackets, and a header without a value.
TEST(SmtpTest, AStrictServerTakesTheEnvelopeAndTheHeaders)
{
    const Sent sent = Converse({.manner = "strict", .to = L"b@example.test; Bob <c@example.test>", .user = L""});
    EXPECT_TRUE(sent.succeeded) << ToUtf8(sent.error);
    EXPECT_FALSE(sent.mail.empty()) << testing::PrintToString(sent.commands);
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
    EXPECT_EQ(CSmtpSocket::WinsockErrorText(10045), L"socket is not of type SOCK_STREAM.");
    EXPECT_EQ(CSmtpSocket::WinsockErrorText(10041), L"알 수 없는 에러 발생");
    EXPECT_EQ(CSmtpSocket::WinsockErrorText(1), L"알 수 없는 에러 발생");
}
