#include "net/smtp/SmtpSocket.h"

#include "document/MessageBoxes.h"
#include "framework/core/Module.h"
#include "framework/net/Socket.h"
#include "framework/net/TlsChannel.h"
#include "model/util/Charset.h"
#include "net/Paths.h"
#include "net/mime/TextCodecs.h"
#include "net/smtp/MailAddress.h"
#include "resources/ids/NetIds.h"

#include <winsock2.h>

namespace
{
constexpr int kReplyCodeLength = 3;
constexpr size_t kReceiveCapacity = 1023;
// A reply that grows beyond this without its last line comes from a server that will never end it.
constexpr size_t kLongestReply = 64 * 1024;
constexpr int kLongestShownReply = 512;
constexpr std::wstring_view kCrLf = L"\r\n";
constexpr std::wstring_view kMimeVersion = L"MIME-Version: 1.0";
constexpr std::wstring_view kFirstBoundary = L"_NextPart_000_";
// From "_NextPart_" to the closing quote of the boundary parameter.
constexpr int kBoundaryRest = 37;
constexpr std::wstring_view kPreamble = L"This is a multi-part message in MIME format.";
// The headers that the client writes itself, and that a message's own header block must not repeat.
constexpr std::wstring_view kOwnHeaders[] = {L"from", L"to", L"cc", L"bcc", L"subject", L"date", L"x-mailer"};
constexpr std::wstring_view kStartTlsKeyword = L"STARTTLS";
constexpr std::wstring_view kBadSender = L"송신자의 주소가 잘못되었습니다.";
constexpr std::wstring_view kBadRecipient = L"수신자의 주소가 잘못되었습니다.";

enum SmtpCode
{
    kServiceReady = 220,
    kAuthSucceeded = 235,
    kOk = 250,
    kWillForward = 251,
    kAuthChallenge = 334,
    kStartMailInput = 354,
    kSyntaxError = 501,
    kUnknownAuth = 505,
};

CString GetLocalHostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof(name)) != 0)
        return L"localhost";
    return FromLatin1(name);
}

CString MailerLine()
{
    return L"X-Mailer: TavoWord ActiveX Control " + GetFileVersionString() + L"\r\n";
}

SmtpAuthKind ReadAuthKind(const CString& reply)
{
    const int start = reply.Find(L"AUTH ");
    if (start < 0)
        return SmtpAuthKind::None;
    const int end = reply.Find(L'\n', start);
    const CString line = reply.Mid(start, end < 0 ? INT_MAX : end - start);
    if (line.Contains(L"LOGIN"))
        return SmtpAuthKind::Login;
    const bool gssapi = line.Contains(L"GSSAPI");
    const bool ntlm = line.Contains(L"NTLM");
    if (gssapi && ntlm)
        return SmtpAuthKind::Windows;
    if (gssapi || ntlm)
        return gssapi ? SmtpAuthKind::Gssapi : SmtpAuthKind::Ntlm;
    return SmtpAuthKind::Unusable;
}

// The reply as the user reads it: its lines without their ends, cut to a length that a message box shows; the
// fallback when the server said nothing more than its code.
CString ServerText(const CString& reply, const CString& fallback)
{
    CString text = reply.Left(kLongestShownReply);
    text.Replace(L"\r\n", L"\n");
    text.TrimRight(L"\r\n ");
    return text.GetLength() > kReplyCodeLength ? text : fallback;
}

// Whether a line of the EHLO reply, after its code and separator, is the STARTTLS keyword.
bool OffersStartTls(const CString& reply)
{
    for (const CString& line : Split(reply.View(), L'\n'))
    {
        const std::wstring_view keyword =
            line.GetLength() > kReplyCodeLength ? Trimmed(line.View().substr(kReplyCodeLength + 1)) : L"";
        if (EqualsNoCase(keyword, kStartTlsKeyword))
            return true;
    }
    return false;
}

// The reply's last line is its code followed by a blank or the line end.
bool IsLastReplyLine(std::string_view line)
{
    return line.size() >= kReplyCodeLength &&
           std::all_of(line.begin(), line.begin() + kReplyCodeLength, [](char unit) { return IsAsciiDigit(unit); }) &&
           (line.size() == kReplyCodeLength || line[kReplyCodeLength] == ' ');
}

// A whole reply from the front of the received bytes; nothing while its last line has not come.
std::optional<std::string> TakeReply(std::string& received)
{
    for (size_t start = 0, end; (end = received.find('\n', start)) != std::string::npos; start = end + 1)
    {
        std::string_view line(received.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (IsLastReplyLine(line))
        {
            std::string reply = received.substr(0, end + 1);
            received.erase(0, end + 1);
            return reply;
        }
    }
    return std::nullopt;
}

// The socket, and the TLS channel over it once the dialogue has asked for one.
class CSocketConnection : public CSmtpConnection
{
public:
    explicit CSocketConnection(CBlockingSocket& socket) : m_socket(socket) {}

    std::optional<std::string> Receive(size_t capacity) override
    {
        return m_tls ? m_tls->Receive(capacity) : m_socket.Receive(capacity);
    }
    bool Send(std::string_view bytes) override { return m_tls ? m_tls->Send(bytes) : m_socket.Send(bytes); }
    bool StartTls(const CString& server) override
    {
        m_tls = std::make_unique<CTlsChannel>(m_socket);
        return m_tls->Handshake(server);
    }
    CString GetErrorText() const override
    {
        return CSmtpSocket::WinsockErrorText(m_tls ? static_cast<int>(m_tls->GetError()) : m_socket.GetError());
    }

private:
    CBlockingSocket& m_socket;
    std::unique_ptr<CTlsChannel> m_tls;
};

bool IsHeaderLine(std::wstring_view line)
{
    const size_t colon = line.find(L':');
    return colon != std::wstring_view::npos && colon > 0 &&
           std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(colon),
                       [](wchar_t unit) { return unit > L' ' && unit < 0x7F; });
}

// The header lines of a message that the client does not write itself, each with its continuation lines.
CString KeepForeignHeaders(std::wstring_view headers)
{
    CString kept;
    bool keeping = false;
    for (const CString& line : Split(headers, L'\n'))
    {
        CString text = line;
        text.TrimRight(L"\r");
        if (text.IsEmpty())
            continue;
        if (text[0] == L' ' || text[0] == L'\t')
        {
            if (keeping)
                kept += text + kCrLf;
            continue;
        }
        const CString name = ToLower(Trimmed(text.Left(text.Find(L':'))));
        keeping = std::ranges::find(kOwnHeaders, name.View()) == std::end(kOwnHeaders);
        if (keeping)
            kept += text + kCrLf;
    }
    return kept;
}

// The header lines and the body of a message that lacks the shape of the MIME writer's multipart messages.
std::pair<CString, CString> SplitForeignMessage(const CString& message)
{
    const int end = std::max(message.Find(L"\r\n\r\n"), -1);
    const int bareEnd = message.Find(L"\n\n");
    const int blank = end >= 0 && (bareEnd < 0 || end < bareEnd) ? end : bareEnd;
    const int bodyStart = blank < 0 ? -1 : blank + (blank == end ? 4 : 2);
    const int firstLineEnd = message.FindOneOf(L"\r\n");
    if (bodyStart < 0 || !IsHeaderLine(message.Left(firstLineEnd < 0 ? message.GetLength() : firstLineEnd)))
        return {{}, message};
    return {KeepForeignHeaders(message.Left(blank)), message.Mid(bodyStart)};
}

// Every line ends with CR LF, and a line that begins with "." gets another, so that no line ends the mail early.
CString ToMailBody(std::wstring_view body)
{
    CString text;
    text.GetBuffer(static_cast<int>(body.size() + body.size() / 64 + 8));
    text.ReleaseBuffer(0);
    bool atLineStart = true;
    for (size_t index = 0; index < body.size(); ++index)
    {
        const wchar_t unit = body[index];
        if (unit == L'\r' || unit == L'\n')
        {
            if (unit == L'\r' && index + 1 < body.size() && body[index + 1] == L'\n')
                ++index;
            text += kCrLf;
            atLineStart = true;
            continue;
        }
        if (atLineStart && unit == L'.')
            text += L'.';
        text += unit;
        atLineStart = false;
    }
    if (!atLineStart)
        text += kCrLf;
    return text;
}

// An address as a header names it. One that was never checked keeps the plain form.
CString HeaderAddress(const CString& text)
{
    const std::optional<MailAddress> address = ParseMailAddress(text.View());
    return address ? HeaderText(*address) : L"<" + text + L">";
}

CString EnvelopeAddress(const CString& text)
{
    const std::optional<MailAddress> address = ParseMailAddress(text.View());
    return address ? EnvelopeText(*address) : L"<" + text + L">";
}

CString AddressLines(std::wstring_view name, const std::vector<SmtpRecipient>& recipients, SmtpRecipientKind kind)
{
    std::vector<const SmtpRecipient*> listed;
    for (const SmtpRecipient& recipient : recipients)
    {
        if (recipient.kind == kind)
            listed.push_back(&recipient);
    }
    CString lines = CString(name);
    if (listed.empty())
        return kind == SmtpRecipientKind::Cc ? CString() : lines + kCrLf;
    for (size_t index = 0; index < listed.size(); ++index)
    {
        lines += (index == 0 ? L"" : L"\t") + HeaderAddress(listed[index]->address);
        lines += index + 1 < listed.size() ? L",\r\n" : L"\r\n";
    }
    return lines;
}
} // namespace

void CSmtpSocket::SetServer(const CString& server, const CString& user, const CString& password, int port)
{
    m_server = server;
    m_user = user;
    m_password = password;
    m_port = static_cast<uint16_t>(port & 0xFFFF);
}

void CSmtpSocket::SetMessage(const CString& from, const CString& to, const CString& cc, const CString& bcc,
                             const CString& subject, const CString& message)
{
    m_from = from;
    m_subject = subject;
    m_message = message;
    m_recipients.clear();
    SplitRecipients(to, SmtpRecipientKind::To);
    SplitRecipients(cc, SmtpRecipientKind::Cc);
    SplitRecipients(bcc, SmtpRecipientKind::Bcc);
}

void CSmtpSocket::SplitRecipients(const CString& list, SmtpRecipientKind kind)
{
    for (const CString& piece : Split(list, L';'))
    {
        const CString address = Trimmed(piece);
        if (!address.IsEmpty())
            m_recipients.push_back({address, kind});
    }
}

CString CSmtpSocket::CheckAddresses() const
{
    if (!ParseMailAddress(m_from.View()))
        return CString(kBadSender);
    const bool recipientsValid = std::ranges::all_of(
        m_recipients, [](const SmtpRecipient& to) { return ParseMailAddress(to.address.View()).has_value(); });
    return recipientsValid ? CString() : CString(kBadRecipient);
}

bool CSmtpSocket::Send()
{
    const UINT missing = m_recipients.empty() ? IDS_SMTP_NO_MESSAGE
                         : m_server.IsEmpty() ? IDS_SMTP_NO_SERVER
                         : m_from.IsEmpty()   ? IDS_SMTP_NO_SENDER
                                              : 0;
    if (missing)
    {
        MessageBoxIdIfEnabled(missing);
        return false;
    }
    // An address that is not one address would name other recipients in the header than in the envelope.
    m_errorText = CheckAddresses();
    if (!m_errorText.IsEmpty())
    {
        MessageBoxIfEnabled(LoadText(IDS_SMTP_FAILED_BECAUSE) + m_errorText);
        return false;
    }

    CBlockingSocket socket(kReplyTimeoutMs);
    if (!socket.Connect(m_server, m_port))
    {
        m_errorText = WinsockErrorText(socket.GetError());
        MessageBoxIdIfEnabled(IDS_SMTP_NOT_CONNECTED);
        return false;
    }
    CSocketConnection connection(socket);
    const bool tlsFromStart = m_port == kTlsPort;
    bool sent = false;
    if (tlsFromStart && !connection.StartTls(m_server))
        m_errorText = LoadText(IDS_SMTP_TLS_FAILED);
    else
        sent = RunDialogue(connection, tlsFromStart);
    socket.Close();
    if (sent)
        MessageBoxIdIfEnabled(IDS_SMTP_SENT);
    else if (m_errorText.IsEmpty())
        MessageBoxIdIfEnabled(IDS_SMTP_UNKNOWN_ERROR);
    else
        MessageBoxIfEnabled(LoadText(IDS_SMTP_FAILED_BECAUSE) + m_errorText);
    return sent;
}

bool CSmtpSocket::RunDialogue(CSmtpConnection& connection, bool secured)
{
    m_state = State::Connected;
    m_accepted = false;
    m_secured = secured;
    m_errorText.Empty();
    bool tlsStarted = secured;
    std::string received;
    for (;;)
    {
        std::optional<std::string> reply = TakeReply(received);
        if (!reply)
        {
            const std::optional<std::string> bytes = connection.Receive(kReceiveCapacity);
            if (!bytes || bytes->empty())
            {
                // The mail counts as sent once its text was taken, whatever becomes of QUIT.
                if (!m_accepted)
                    m_errorText = bytes ? LoadText(IDS_SMTP_CONNECTION_CLOSED) : connection.GetErrorText();
                return m_accepted;
            }
            received += *bytes;
            if (received.size() > kLongestReply)
                return m_accepted;
            continue;
        }
        const CString text = DecodeText(*reply, CP_ACP);
        const int code = ParseInt(text.Left(kReplyCodeLength));
        if (code == 0)
            continue;
        const std::optional<CString> command = Answer(code, text);
        if (!command)
            return m_accepted;
        if (m_secured && !tlsStarted)
        {
            // Bytes that came in the clear after the server's go-ahead were never part of the secure session.
            received.clear();
            tlsStarted = true;
            if (!connection.StartTls(m_server))
            {
                m_errorText = LoadText(IDS_SMTP_TLS_FAILED);
                return false;
            }
        }
        if (!connection.Send(WideToCp949(*command)))
        {
            if (!m_accepted)
                m_errorText = connection.GetErrorText();
            return m_accepted;
        }
    }
}

std::optional<CString> CSmtpSocket::Fail(const CString& text)
{
    m_errorText = text;
    return std::nullopt;
}

CString CSmtpSocket::NextRecipientCommand()
{
    return L"RCPT TO:" + EnvelopeAddress(m_recipients[m_nextRecipient++].address) + kCrLf;
}

std::optional<CString> CSmtpSocket::Answer(int code, const CString& reply)
{
    const CString mailFrom = L"MAIL FROM:" + EnvelopeAddress(m_from) + kCrLf;
    const CString ehlo = L"ehlo " + GetLocalHostName() + kCrLf;
    switch (m_state)
    {
    case State::Connected:
        if (code != kServiceReady)
            return Fail(L"서버와 연결이 되지않습니다.");
        m_state = State::Ehlo;
        return ehlo;
    case State::Ehlo:
        if (code != kOk)
            return Fail(L"서버가 이 컴퓨터의 연결을 거부합니다.");
        m_authKind = ReadAuthKind(reply);
        // A login goes over TLS wherever the server offers it; the reply after TLS says what it offers then.
        if (HasLogin() && !m_secured && OffersStartTls(reply))
        {
            m_state = State::StartTls;
            return CString(L"STARTTLS\r\n");
        }
        if (m_authKind == SmtpAuthKind::Unusable)
            return Fail(LoadText(IDS_SMTP_AUTH_NOT_SUPPORTED));
        // A password was given for a server that should see it only inside TLS. Without TLS the mail itself would go
        // in the clear to whoever took STARTTLS out of the reply on the way, so it does not go unless the host
        // allows a server without TLS.
        if (!m_password.IsEmpty() && !m_secured && !m_plainLoginAllowed)
            return Fail(LoadText(IDS_SMTP_NO_SECURE_LOGIN));
        // Only LOGIN carries the password; a server that offers no login, or none that the client speaks, is used
        // without one, and a relay without accounts as it is.
        if (m_user.IsEmpty() || m_authKind != SmtpAuthKind::Login)
        {
            m_state = State::MailFrom;
            return mailFrom;
        }
        if (!m_secured && !m_plainLoginAllowed)
            return Fail(LoadText(IDS_SMTP_NO_SECURE_LOGIN));
        m_state = State::AuthLogin;
        return CString(L"AUTH LOGIN\r\n");
    case State::StartTls:
        if (code != kServiceReady)
            return Fail(LoadText(IDS_SMTP_TLS_FAILED));
        m_secured = true;
        m_state = State::Ehlo;
        return ehlo;
    case State::AuthLogin:
        if (code != kAuthChallenge)
            return Fail(L"SMTP 서버에서 알 수 없는 인증 방식을 사용합니다.");
        m_state = State::User;
        return Base64EncodeUtf8(m_user) + kCrLf;
    case State::User:
        if (code != kAuthChallenge)
            return Fail(LoadText(IDS_SMTP_BAD_ACCOUNT));
        m_state = State::Password;
        return Base64EncodeUtf8(m_password) + kCrLf;
    case State::Password:
        // A refused login is the end of the send, whatever the server would say to MAIL FROM.
        if (code != kAuthSucceeded)
            return Fail(ServerText(reply, LoadText(IDS_SMTP_AUTH_FAILED)));
        m_state = State::MailFrom;
        return mailFrom;
    case State::MailFrom:
        if (code == kOk)
        {
            m_nextRecipient = 0;
            m_state = State::RcptTo;
            return NextRecipientCommand();
        }
        if (code == kUnknownAuth)
            return Fail(m_authKind == SmtpAuthKind::None || m_authKind == SmtpAuthKind::Login
                            ? L"계정이름이나 암호가 정확하지 않습니다."
                            : L"프로그램이 Windows 보안 패키지 인증방식을 지원하지 않습니다.");
        if (code == kSyntaxError)
            return Fail(CString(kBadSender));
        return Fail({});
    case State::RcptTo:
        if (code == kOk || code == kWillForward)
        {
            if (m_nextRecipient < m_recipients.size())
                return NextRecipientCommand();
            m_state = State::Data;
            return CString(L"DATA\r\n");
        }
        if (code == kSyntaxError)
            return Fail(CString(kBadRecipient));
        return Fail({});
    case State::Data:
        if (code != kStartMailInput)
            return Fail(L"프로그램 내부 에러로 전송이 실패했습니다.");
        m_state = State::MailText;
        return BuildMailText();
    case State::MailText:
        if (code != kOk)
            return Fail(L"서버가 메시지를 받아들이지 않습니다.");
        m_accepted = true;
        m_state = State::Quit;
        return CString(L"QUIT\r\n");
    case State::Quit: return std::nullopt;
    }
    return std::nullopt;
}

CString CSmtpSocket::BuildMailText() const
{
    CString text = L"From: " + (m_from.IsEmpty() ? CString() : HeaderAddress(m_from)) + kCrLf;
    text += AddressLines(L"To: ", m_recipients, SmtpRecipientKind::To);
    text += AddressLines(L"Cc: ", m_recipients, SmtpRecipientKind::Cc);
    // Bcc addresses go only into RCPT TO.
    text += L"Subject: " + EncodeSubject(m_subject) + kCrLf;
    text += L"Date: " + MakeMailDate() + kCrLf;

    const int mimeStart = m_message.Find(kMimeVersion);
    const int boundary = m_message.Find(kFirstBoundary);
    const int preamble = m_message.Find(kPreamble);
    CString body;
    if (mimeStart >= 0 && boundary > mimeStart && preamble > boundary)
    {
        CString headers = m_message.Mid(mimeStart, boundary - mimeStart + kBoundaryRest);
        text += ToMailBody(headers);
        body = m_message.Mid(preamble);
    }
    else
    {
        auto [headers, rest] = SplitForeignMessage(m_message);
        // A line of the host's header block that begins with "." would end the mail as well.
        text += ToMailBody(headers);
        body = std::move(rest);
    }
    text += MailerLine() + kCrLf;
    return text + ToMailBody(body) + L".\r\n";
}

CString CSmtpSocket::WinsockErrorText(int error)
{
    static const std::pair<int, std::wstring_view> kTexts[] = {
        {WSAEACCES, L"broadcast address, but flag was not set."},
        {WSAEFAULT, L"The lpBuf argument is not in a valid part of the user address space."},
        {WSAEINVAL, L"The socket has not been bound with Bind."},
        {WSAEWOULDBLOCK, L"The socket is marked as nonblocking and the requested operation would block."},
        {WSAEINPROGRESS, L"A blocking Sockets is in progress."},
        {WSAENOTSOCK, L"The descriptor is not a socket."},
        {WSAEMSGSIZE, L"datagram이 SOCK_DGRAM 형태에서 지원하는 값보다 크다."},
        {WSAEOPNOTSUPP, L"socket is not of type SOCK_STREAM."},
        {WSAENETDOWN, L"Network subsystem failed."},
        {WSAENETRESET, L"연결을 재설정 하십시요."},
        {WSAECONNABORTED, L"가상 aborted due to timeout or other failure."},
        {WSAECONNRESET, L"The virtual circuit was reset by the remote side. "},
        {WSAENOBUFS, L"a buffer deadlock."},
        {WSAENOTCONN, L"The socket is not connected."},
        {WSAESHUTDOWN, L"The socket has been shut down"},
        {WSANOTINITIALISED, L"소켓 초기화가 되지 않았습니다."},
    };
    for (const auto& [code, text] : kTexts)
    {
        if (code == error)
            return CString(text);
    }
    return L"알 수 없는 에러 발생";
}

CString MakeMailDate()
{
    static constexpr std::wstring_view kDays[] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
    static constexpr std::wstring_view kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                    L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    SYSTEMTIME now;
    GetLocalTime(&now);
    TIME_ZONE_INFORMATION zone{};
    const DWORD kind = GetTimeZoneInformation(&zone);
    // Minutes west of UTC, with daylight saving time when it is in force.
    LONG bias = zone.Bias;
    if (kind == TIME_ZONE_ID_DAYLIGHT)
        bias += zone.DaylightBias;
    else if (kind == TIME_ZONE_ID_STANDARD)
        bias += zone.StandardBias;
    constexpr int kMinutesPerHour = 60;
    const LONG magnitude = std::abs(bias);
    return CString::Formatted(L"%s, %02d %s %4d %02d:%02d:%02d %c%04d", kDays[now.wDayOfWeek % 7], now.wDay,
                              kMonths[(now.wMonth + 11) % 12], now.wYear, now.wHour, now.wMinute, now.wSecond,
                              bias <= 0 ? L'+' : L'-',
                              static_cast<int>(magnitude / kMinutesPerHour * 100 + magnitude % kMinutesPerHour));
}

CString EncodeSubject(const CString& subject)
{
    CString text = subject;
    text.Replace(L'\r', L' ');
    text.Replace(L'\n', L' ');
    // Any letter beyond ASCII, for the mail goes out in code page 949.
    const bool isAscii = std::ranges::all_of(text, [](wchar_t unit) { return unit < 0x80; });
    return isAscii ? text : L"=?utf-8?B?" + Base64EncodeUtf8(text) + L"?=";
}
