#pragma once

#include "framework/core/String.h"

enum class SmtpRecipientKind
{
    To = 1,
    Cc = 2,
    Bcc = 3,
};

struct SmtpRecipient
{
    CString address;
    SmtpRecipientKind kind;
};

// What the server's EHLO reply offers after "AUTH ".
enum class SmtpAuthKind
{
    None,     // no AUTH line
    Login,    // LOGIN among others
    Gssapi,   // GSSAPI without NTLM
    Ntlm,     // NTLM without GSSAPI
    Windows,  // both
    Unusable, // none of them
};

// What the dialogue with an SMTP server runs over: the connection, in the clear until StartTls.
class CSmtpConnection
{
public:
    virtual ~CSmtpConnection() = default;

    // Up to `capacity` bytes as they come; empty when the server has closed, nothing on an error.
    virtual std::optional<std::string> Receive(size_t capacity) = 0;
    virtual bool Send(std::string_view bytes) = 0;
    // Speaks TLS from here on, with the certificate checked against the server's name.
    virtual bool StartTls(const CString& server) = 0;
    // Why the last call failed, as the user is told.
    virtual CString GetErrorText() const = 0;
};

// Sends one mail to an SMTP server: EHLO, STARTTLS and AUTH LOGIN when there is a login, the sender, each recipient
// and the mail text, whose MIME structure and body come from a message of the MIME writer. The user hears of the
// outcome only through the message boxes that the host has enabled.
//
// A password goes only to a server that offers LOGIN, and only over TLS, with the server's certificate checked: on
// the TLS port the connection speaks TLS from its first byte, elsewhere the server must offer STARTTLS. With a password
// given, a server without TLS gets neither the password nor the mail, whatever login it offers, unless the host allows
// a plain login; a refused TLS ends the send. A login that the server refuses ends it too, with the server's own text.
class CSmtpSocket
{
public:
    // How long a reply may take.
    static constexpr DWORD kReplyTimeoutMs = 60000;
    // The port of mail submission over TLS from the first byte.
    static constexpr uint16_t kTlsPort = 465;

    // The port is the low 16 bits of the value given. An empty user name sends without logging in.
    void SetServer(const CString& server, const CString& user, const CString& password, int port);
    // Lets the password go unencrypted to a server that offers no TLS.
    void AllowPlainLogin(bool allowed) { m_plainLoginAllowed = allowed; }
    // Addresses are separated by ";". `message` is the message text, with or without its own headers.
    void SetMessage(const CString& from, const CString& to, const CString& cc, const CString& bcc,
                    const CString& subject, const CString& message);
    // True once the server has taken the mail. Tells the user why it failed.
    bool Send();

    // Why the last dialogue failed; empty when no reason is known.
    const CString& GetErrorText() const { return m_errorText; }
    // The text sent after DATA, ending with the line ".".
    CString BuildMailText() const;

    static CString WinsockErrorText(int error);

    // The dialogue that Send holds once it is connected: reads the server's replies and answers each. True once the
    // server has taken the mail. `secured`: the connection already speaks TLS.
    bool RunDialogue(CSmtpConnection& connection, bool secured = false);

private:
    enum class State
    {
        Connected,
        Ehlo,
        StartTls,
        AuthLogin,
        User,
        Password,
        MailFrom,
        RcptTo,
        Data,
        MailText,
        Quit,
    };

    // The command for the reply, or nothing when the dialogue ends; the state moves on.
    std::optional<CString> Answer(int code, const CString& reply);
    std::optional<CString> Fail(const CString& text);
    CString NextRecipientCommand();
    bool HasLogin() const { return !m_user.IsEmpty() || !m_password.IsEmpty(); }
    void SplitRecipients(const CString& list, SmtpRecipientKind kind);
    // Why an address cannot be sent to; empty when every one can.
    CString CheckAddresses() const;

    CString m_server;
    CString m_user;
    CString m_password;
    uint16_t m_port = 0;
    CString m_from;
    CString m_subject;
    CString m_message;
    std::vector<SmtpRecipient> m_recipients;
    size_t m_nextRecipient = 0;
    State m_state = State::Connected;
    SmtpAuthKind m_authKind = SmtpAuthKind::None;
    // The connection speaks TLS, from the start or since the server agreed to STARTTLS.
    bool m_secured = false;
    bool m_plainLoginAllowed = false;
    bool m_accepted = false;
    CString m_errorText;
};

// "Mon, 02 Jan 2006 15:04:05 +0900", in the local time and the offset in force.
CString MakeMailDate();
// One encoded word of UTF-8 when the subject is not ASCII; CR and LF become blanks.
CString EncodeSubject(const CString& subject);
