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

    // In passive mode. An empty user logs in anonymously, and port 0 is the usual one.
    CFtpConnection GetFtpConnection(const CString& server, const CString& user, const CString& password, uint16_t port);

private:
    CInternetHandle m_handle;
};
