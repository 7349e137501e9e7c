#pragma once

#include "framework/core/String.h"

class CBlockingSocket;

// TLS over a connected socket, through the system's security provider. The server's certificate must chain to a
// root that the system trusts and name the host that was dialled; a channel that fails either check is never used.
class CTlsChannel
{
public:
    explicit CTlsChannel(CBlockingSocket& socket);
    CTlsChannel(const CTlsChannel&) = delete;
    CTlsChannel& operator=(const CTlsChannel&) = delete;
    ~CTlsChannel();

    // Negotiates the session as a client of `host`. False when the handshake or the certificate check fails.
    bool Handshake(const CString& host);
    // All of the bytes, encrypted.
    bool Send(std::string_view bytes);
    // Up to `capacity` decrypted bytes; an empty result when the peer has closed the session or the connection.
    std::optional<std::string> Receive(size_t capacity);

    // The security status or socket error of the last failure.
    long GetError() const { return m_error; }

private:
    struct Session;

    bool ReceiveMore();
    bool CheckCertificate(const CString& host);

    CBlockingSocket& m_socket;
    std::unique_ptr<Session> m_session;
    // Bytes received and not yet decrypted, and bytes decrypted and not yet read.
    std::string m_sealed;
    std::string m_open;
    long m_error = 0;
    bool m_closed = false;
};
