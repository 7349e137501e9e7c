#include "framework/net/Internet.h"

#include <wininet.h>

namespace
{
const wchar_t* NullIfEmpty(const CString& text)
{
    return text.IsEmpty() ? nullptr : text.c_str();
}

CInternetHandle Own(HINTERNET handle)
{
    if (!handle)
        throw CInternetException(GetLastError());
    return CInternetHandle(handle);
}
} // namespace

CInternetException::CInternetException(DWORD error)
    : CException(GetSystemErrorText(error, GetModuleHandleW(L"wininet.dll"))), m_error(error)
{
}

void CloseInternetHandle(void* handle)
{
    InternetCloseHandle(handle);
}

bool CFtpConnection::SetCurrentDirectory(const CString& folder)
{
    return FtpSetCurrentDirectoryW(m_handle.Get(), folder.c_str());
}

bool CFtpConnection::CreateDirectory(const CString& folder)
{
    return FtpCreateDirectoryW(m_handle.Get(), folder.c_str());
}

bool CFtpConnection::RemoveDirectory(const CString& folder)
{
    return FtpRemoveDirectoryW(m_handle.Get(), folder.c_str());
}

bool CFtpConnection::PutFile(const CString& localPath, const CString& remoteName)
{
    return FtpPutFileW(m_handle.Get(), localPath.c_str(), remoteName.c_str(), FTP_TRANSFER_TYPE_BINARY, 0);
}

CInternetSession::CInternetSession(const CString& agent)
    : m_handle(Own(InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)))
{
}

CFtpConnection CInternetSession::GetFtpConnection(const CString& server, const CString& user, const CString& password,
                                                  uint16_t port)
{
    return CFtpConnection(Own(InternetConnectW(m_handle.Get(), server.c_str(), port, NullIfEmpty(user),
                                               user.IsEmpty() ? nullptr : password.c_str(), INTERNET_SERVICE_FTP,
                                               INTERNET_FLAG_PASSIVE, 0)));
}
