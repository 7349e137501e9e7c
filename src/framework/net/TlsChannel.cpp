#include "framework/net/TlsChannel.h"

#include "framework/net/Socket.h"

#define SECURITY_WIN32
#include <schannel.h>
#include <security.h>
#include <wincrypt.h>

namespace
{
constexpr size_t kReadSize = 16 * 1024;
// A handshake message larger than this comes from no real server.
constexpr size_t kLongestHandshake = 256 * 1024;
// TLS 1.2, which every mail server speaks; the client offers no older version.
constexpr DWORD kProtocols = SP_PROT_TLS1_2_CLIENT;
constexpr ULONG kContextFlags = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                                ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM | ISC_REQ_MANUAL_CRED_VALIDATION;

SecBuffer MakeBuffer(unsigned long type, void* data = nullptr, size_t size = 0)
{
    return {static_cast<unsigned long>(size), type, data};
}

// A token that the provider allocated.
struct ProviderBuffer
{
    SecBuffer buffer = MakeBuffer(SECBUFFER_TOKEN);
    ProviderBuffer() = default;
    ProviderBuffer(const ProviderBuffer&) = delete;
    ProviderBuffer& operator=(const ProviderBuffer&) = delete;
    ~ProviderBuffer()
    {
        if (buffer.pvBuffer)
            FreeContextBuffer(buffer.pvBuffer);
    }
    std::string_view View() const { return {static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer}; }
};
} // namespace

struct CTlsChannel::Session
{
    CredHandle credentials{};
    CtxtHandle context{};
    bool hasCredentials = false;
    bool hasContext = false;
    SecPkgContext_StreamSizes sizes{};

    ~Session()
    {
        if (hasContext)
            DeleteSecurityContext(&context);
        if (hasCredentials)
            FreeCredentialsHandle(&credentials);
    }
};

CTlsChannel::CTlsChannel(CBlockingSocket& socket) : m_socket(socket) {}

CTlsChannel::~CTlsChannel() = default;

bool CTlsChannel::ReceiveMore()
{
    const std::optional<std::string> bytes = m_socket.Receive(kReadSize);
    if (!bytes || bytes->empty())
    {
        m_closed = bytes.has_value();
        m_error = m_closed ? 0 : m_socket.GetError();
        return false;
    }
    m_sealed += *bytes;
    return true;
}

bool CTlsChannel::Handshake(const CString& host)
{
    m_session = std::make_unique<Session>();
    Session& session = *m_session;
    SCHANNEL_CRED settings{};
    settings.dwVersion = SCHANNEL_CRED_VERSION;
    settings.grbitEnabledProtocols = kProtocols;
    // The certificate is checked below, against the name that was dialled.
    settings.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
    std::wstring provider(UNISP_NAME_W);
    m_error = AcquireCredentialsHandleW(nullptr, provider.data(), SECPKG_CRED_OUTBOUND, nullptr, &settings, nullptr,
                                        nullptr, &session.credentials, nullptr);
    if (m_error != SEC_E_OK)
        return false;
    session.hasCredentials = true;

    std::wstring target(host.View());
    for (;;)
    {
        SecBuffer input[2] = {MakeBuffer(SECBUFFER_TOKEN, m_sealed.data(), m_sealed.size()),
                              MakeBuffer(SECBUFFER_EMPTY)};
        SecBufferDesc inputs{SECBUFFER_VERSION, 2, input};
        ProviderBuffer token;
        SecBufferDesc outputs{SECBUFFER_VERSION, 1, &token.buffer};
        ULONG attributes = 0;
        const bool first = !session.hasContext;
        const SECURITY_STATUS status = InitializeSecurityContextW(
            &session.credentials, first ? nullptr : &session.context, target.data(), kContextFlags, 0, 0,
            first ? nullptr : &inputs, 0, &session.context, &outputs, &attributes, nullptr);
        if (first && (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED))
            session.hasContext = true;
        if (token.buffer.cbBuffer > 0 && token.buffer.pvBuffer && !m_socket.Send(token.View()))
        {
            m_error = m_socket.GetError();
            return false;
        }
        if (status == SEC_E_INCOMPLETE_MESSAGE)
        {
            if (m_sealed.size() > kLongestHandshake || !ReceiveMore())
                return false;
            continue;
        }
        if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED)
        {
            m_error = status;
            return false;
        }
        // What the provider did not take belongs to the next message.
        const size_t offered = m_sealed.size();
        if (!first && input[1].BufferType == SECBUFFER_EXTRA && input[1].cbBuffer <= m_sealed.size())
            m_sealed.erase(0, m_sealed.size() - input[1].cbBuffer);
        else if (!first)
            m_sealed.clear();
        if (status == SEC_E_OK)
            break;
        // A provider that took nothing waits for more.
        if ((m_sealed.empty() || m_sealed.size() == offered) && (offered > kLongestHandshake || !ReceiveMore()))
            return false;
    }
    m_error = QueryContextAttributesW(&session.context, SECPKG_ATTR_STREAM_SIZES, &session.sizes);
    if (m_error != SEC_E_OK)
        return false;
    return CheckCertificate(host);
}

bool CTlsChannel::CheckCertificate(const CString& host)
{
    PCCERT_CONTEXT certificate = nullptr;
    m_error = QueryContextAttributesW(&m_session->context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate);
    if (m_error != SEC_E_OK || !certificate)
        return false;
    const std::unique_ptr<const CERT_CONTEXT, decltype(&CertFreeCertificateContext)> owned(certificate,
                                                                                           CertFreeCertificateContext);
    char serverAuthentication[] = szOID_PKIX_KP_SERVER_AUTH;
    LPSTR usages[] = {serverAuthentication};
    CERT_CHAIN_PARA request{};
    request.cbSize = sizeof(request);
    request.RequestedUsage.dwType = USAGE_MATCH_TYPE_OR;
    request.RequestedUsage.Usage.cUsageIdentifier = 1;
    request.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    if (!CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &request, 0, nullptr, &chain))
    {
        m_error = static_cast<long>(GetLastError());
        return false;
    }
    const std::unique_ptr<const CERT_CHAIN_CONTEXT, decltype(&CertFreeCertificateChain)> ownedChain(
        chain, CertFreeCertificateChain);
    std::wstring name(host.View());
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA server{};
    server.cbSize = sizeof(server);
    server.dwAuthType = AUTHTYPE_SERVER;
    server.pwszServerName = name.data();
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof(policy);
    policy.pvExtraPolicyPara = &server;
    CERT_CHAIN_POLICY_STATUS verdict{};
    verdict.cbSize = sizeof(verdict);
    if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &verdict))
    {
        m_error = static_cast<long>(GetLastError());
        return false;
    }
    m_error = static_cast<long>(verdict.dwError);
    return verdict.dwError == 0;
}

bool CTlsChannel::Send(std::string_view bytes)
{
    if (!m_session)
        return false;
    const SecPkgContext_StreamSizes& sizes = m_session->sizes;
    std::string record;
    while (!bytes.empty())
    {
        const size_t count = std::min<size_t>(bytes.size(), sizes.cbMaximumMessage);
        record.assign(sizes.cbHeader + count + sizes.cbTrailer, '\0');
        std::memcpy(record.data() + sizes.cbHeader, bytes.data(), count);
        SecBuffer parts[4] = {
            MakeBuffer(SECBUFFER_STREAM_HEADER, record.data(), sizes.cbHeader),
            MakeBuffer(SECBUFFER_DATA, record.data() + sizes.cbHeader, count),
            MakeBuffer(SECBUFFER_STREAM_TRAILER, record.data() + sizes.cbHeader + count, sizes.cbTrailer),
            MakeBuffer(SECBUFFER_EMPTY)};
        SecBufferDesc message{SECBUFFER_VERSION, 4, parts};
        m_error = EncryptMessage(&m_session->context, 0, &message, 0);
        if (m_error != SEC_E_OK)
            return false;
        const size_t sealedSize = parts[0].cbBuffer + parts[1].cbBuffer + parts[2].cbBuffer;
        if (!m_socket.Send(std::string_view(record.data(), std::min(sealedSize, record.size()))))
        {
            m_error = m_socket.GetError();
            return false;
        }
        bytes.remove_prefix(count);
    }
    return true;
}

std::optional<std::string> CTlsChannel::Receive(size_t capacity)
{
    if (!m_session)
        return std::nullopt;
    while (m_open.empty())
    {
        if (m_sealed.empty() && !ReceiveMore())
            return m_closed ? std::optional<std::string>(std::string()) : std::nullopt;
        SecBuffer parts[4] = {MakeBuffer(SECBUFFER_DATA, m_sealed.data(), m_sealed.size()), MakeBuffer(SECBUFFER_EMPTY),
                              MakeBuffer(SECBUFFER_EMPTY), MakeBuffer(SECBUFFER_EMPTY)};
        SecBufferDesc message{SECBUFFER_VERSION, 4, parts};
        const SECURITY_STATUS status = DecryptMessage(&m_session->context, &message, 0, nullptr);
        if (status == SEC_E_INCOMPLETE_MESSAGE)
        {
            if (!ReceiveMore())
                return m_closed ? std::optional<std::string>(std::string()) : std::nullopt;
            continue;
        }
        if (status == SEC_I_CONTEXT_EXPIRED)
            return std::string();
        if (status != SEC_E_OK)
        {
            m_error = status;
            return std::nullopt;
        }
        std::string extra;
        for (const SecBuffer& part : parts)
        {
            if (part.BufferType == SECBUFFER_DATA && part.pvBuffer)
                m_open.append(static_cast<const char*>(part.pvBuffer), part.cbBuffer);
            else if (part.BufferType == SECBUFFER_EXTRA && part.pvBuffer)
                extra.assign(static_cast<const char*>(part.pvBuffer), part.cbBuffer);
        }
        // The decrypted bytes lay inside the sealed ones, so they were copied out before these are replaced.
        m_sealed = std::move(extra);
    }
    std::string bytes = m_open.substr(0, capacity);
    m_open.erase(0, bytes.size());
    return bytes;
}
