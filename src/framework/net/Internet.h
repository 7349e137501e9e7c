#pragma once

#include "framework/core/Exception.h"
#include "framework/core/Handle.h"

class CInternetException : public CException
{
public:
    explicit CInternetException(DWORD error);

    DWORD GetError() const { return m_error; }
    const char* what() const noexcept override { return "CInternetException"; }

private:
    DWORD m_error;
};

void CloseInternetHandle(void* handle);
using CInternetHandle = CUniqueHandle<void*, CloseInternetHandle>;

// The login of an anonymous FTP user. The system's own anonymous login would send this machine's user name as the
// password; this one names nobody.
constexpr std::wstring_view kAnonymousFtpUser = L"anonymous";
// Every anonymous login gives the one password of the profile's setting, so that a site that asks for another
// (a mail address) is served by every connection, not only by some.
constexpr std::wstring_view kFtpLoginSection = L"FTP";
constexpr std::wstring_view kAnonymousFtpPasswordEntry = L"Anonymous Password";
constexpr std::wstring_view kDefaultAnonymousFtpPassword = L"guestpwd";
CString GetAnonymousFtpPassword();

// A connection to an FTP server. It must end before its session. Transfers are binary.
class CFtpConnection
{
public:
    explicit CFtpConnection(CInternetHandle handle) : m_handle(std::move(handle)) {}

    bool SetCurrentDirectory(const CString& folder);
    bool CreateDirectory(const CString& folder);
    bool RemoveDirectory(const CString& folder);
    bool PutFile(const CString& localPath, const CString& remoteName);

private:
    CInternetHandle m_handle;
};

// A use of the system's internet functions with the user's proxy settings. Failures throw CInternetException.
class CInternetSession
{
public:
    explicit CInternetSession(const CString& agent);

    // In passive mode. An empty user logs in as the anonymous user, and port 0 is the usual one.
    CFtpConnection GetFtpConnection(const CString& server, const CString& user, const CString& password, uint16_t port);

private:
    CInternetHandle m_handle;
};

// The kinds of address that the system's internet functions tell apart.
enum class InternetService : DWORD
{
    Ftp = 1,
    Gopher = 2,
    Http = 3,
    Unknown = 0x1000,
    File = 0x1001,
    Https = 0x100B,
};

struct CParsedUrl
{
    InternetService service = InternetService::Unknown;
    CString server;
    CString object;    // the path with its query, undecoded; a local path with backslashes
    uint16_t port = 0; // the scheme's usual port when the address names none
    CString user;
    CString password;
};

// Splits an absolute address, after folding its "./" and "../". A drive path, a UNC path and a "file:" address give
// the service File and a local path. Nothing for a relative reference or an address that cannot be read.
std::optional<CParsedUrl> AfxParseURLEx(const CString& address);
// The same without the login.
std::optional<CParsedUrl> AfxParseURL(const CString& address);
