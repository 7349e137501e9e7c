#include "framework/net/Internet.h"

#include "framework/core/CodePage.h"
#include "framework/window/WinApp.h"

#include <wininet.h>

namespace
{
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

CString GetAnonymousFtpPassword()
{
    return AfxGetApp().GetProfileString(CString(kFtpLoginSection), CString(kAnonymousFtpPasswordEntry),
                                        CString(kDefaultAnonymousFtpPassword));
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
    const bool anonymous = user.IsEmpty();
    const CString login = anonymous ? CString(kAnonymousFtpUser) : user;
    const CString secret = anonymous ? GetAnonymousFtpPassword() : password;
    return CFtpConnection(Own(InternetConnectW(m_handle.Get(), server.c_str(), port, login.c_str(), secret.c_str(),
                                               INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0)));
}

namespace
{
constexpr DWORD kUrlCapacity = 2048;
constexpr std::wstring_view kFileScheme = L"file:";

bool IsDrivePath(std::wstring_view path)
{
    return path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
}

bool IsUncPath(std::wstring_view path)
{
    return path.size() > 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/');
}

// Folds "." and ".." in the part after the root; ".." never climbs above it.
CString FoldLocalPath(CString path, int rootLength)
{
    path.Replace(L'/', L'\\');
    std::vector<CString> kept;
    for (CString& piece : Split(path.View().substr(rootLength), L'\\'))
    {
        if (piece == L".")
            continue;
        if (piece == L"..")
        {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(std::move(piece));
    }
    for (size_t index = 0; index + 1 < kept.size(); ++index)
    {
        if (kept[index].IsEmpty())
            kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(index--));
    }
    return path.Left(rootLength) + Join(kept, L"\\");
}

std::optional<CParsedUrl> ParseLocalPath(const CString& path)
{
    CParsedUrl parsed;
    parsed.service = InternetService::File;
    if (IsDrivePath(path))
    {
        constexpr int kDriveRootLength = 3;
        CString root = path.Left(kDriveRootLength);
        root.SetAt(2, L'\\');
        parsed.object = FoldLocalPath(root + path.Mid(kDriveRootLength), kDriveRootLength);
        return parsed;
    }
    const int serverEnd = CString(path).FindOneOf(L"\\/", 2);
    if (serverEnd == 2 || path.GetLength() <= 2)
        return std::nullopt;
    CString root = L"\\\\" + (serverEnd < 0 ? path.Mid(2) : path.Mid(2, serverEnd - 2)) + L'\\';
    parsed.object = serverEnd < 0 ? root : FoldLocalPath(root + path.Mid(serverEnd + 1), root.GetLength());
    return parsed;
}

CString DecodeFilePercents(const CString& text)
{
    std::string bytes = ToUtf8(text);
    std::string decoded;
    for (size_t index = 0; index < bytes.size(); ++index)
    {
        if (bytes[index] == '%' && index + 2 < bytes.size() && HexDigitValue(bytes[index + 1]) >= 0 &&
            HexDigitValue(bytes[index + 2]) >= 0)
        {
            decoded += static_cast<char>(HexDigitValue(bytes[index + 1]) * 16 + HexDigitValue(bytes[index + 2]));
            index += 2;
            continue;
        }
        decoded += bytes[index];
    }
    const CString wide = FromUtf8(decoded);
    return wide.IsEmpty() ? text : wide;
}

// "file:///C:/a", "file://C:/a", "file://server/share/a" and "file:C:\a".
std::optional<CParsedUrl> ParseFileAddress(const CString& address)
{
    CString rest = DecodeFilePercents(address.Mid(static_cast<int>(kFileScheme.size())));
    int slashes = 0;
    while (slashes < rest.GetLength() && (rest[slashes] == L'/' || rest[slashes] == L'\\'))
        ++slashes;
    const CString path = rest.Mid(slashes);
    if (IsDrivePath(path))
        return ParseLocalPath(path);
    if (slashes == 2 && !path.IsEmpty())
        return ParseLocalPath(L"\\\\" + path);
    return std::nullopt;
}

InternetService ToService(INTERNET_SCHEME scheme)
{
    switch (scheme)
    {
    case INTERNET_SCHEME_FTP: return InternetService::Ftp;
    case INTERNET_SCHEME_GOPHER: return InternetService::Gopher;
    case INTERNET_SCHEME_HTTP: return InternetService::Http;
    case INTERNET_SCHEME_HTTPS: return InternetService::Https;
    default: return InternetService::Unknown;
    }
}

std::optional<CParsedUrl> ParseNetworkAddress(const CString& address)
{
    // Canonicalised without decoding, so that the query stays as it was written.
    CString canonical;
    DWORD length = kUrlCapacity;
    if (!InternetCanonicalizeUrlW(address.c_str(), canonical.GetBuffer(kUrlCapacity), &length,
                                  ICU_BROWSER_MODE | ICU_NO_ENCODE))
        return std::nullopt;
    canonical.ReleaseBuffer();

    wchar_t scheme[kUrlCapacity], server[kUrlCapacity], user[kUrlCapacity], password[kUrlCapacity], path[kUrlCapacity],
        extra[kUrlCapacity];
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof(parts);
    parts.lpszScheme = scheme;
    parts.dwSchemeLength = kUrlCapacity;
    parts.lpszHostName = server;
    parts.dwHostNameLength = kUrlCapacity;
    parts.lpszUserName = user;
    parts.dwUserNameLength = kUrlCapacity;
    parts.lpszPassword = password;
    parts.dwPasswordLength = kUrlCapacity;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = kUrlCapacity;
    parts.lpszExtraInfo = extra;
    parts.dwExtraInfoLength = kUrlCapacity;
    if (!InternetCrackUrlW(canonical.c_str(), 0, 0, &parts) || parts.dwSchemeLength == 0)
        return std::nullopt;

    CParsedUrl parsed;
    parsed.service = ToService(parts.nScheme);
    parsed.server = CString(server, static_cast<int>(parts.dwHostNameLength));
    parsed.object =
        CString(path, static_cast<int>(parts.dwUrlPathLength)) + std::wstring_view(extra, parts.dwExtraInfoLength);
    parsed.port = parts.nPort;
    parsed.user = CString(user, static_cast<int>(parts.dwUserNameLength));
    parsed.password = CString(password, static_cast<int>(parts.dwPasswordLength));
    if (parsed.object.IsEmpty() && parsed.service != InternetService::Unknown)
        parsed.object = L"/";
    return parsed;
}
} // namespace

std::optional<CParsedUrl> AfxParseURLEx(const CString& address)
{
    const CString text = Trimmed(address);
    if (text.IsEmpty() || text.GetLength() >= static_cast<int>(kUrlCapacity))
        return std::nullopt;
    if (IsDrivePath(text) || IsUncPath(text))
        return ParseLocalPath(text);
    if (StartsWithNoCase(text, kFileScheme))
        return ParseFileAddress(text);
    const int schemeEnd = text.Find(L':');
    if (schemeEnd <= 0 || !std::ranges::all_of(text.View().substr(0, schemeEnd), [](wchar_t unit) {
            return IsAsciiLetter(unit) || IsAsciiDigit(unit) || unit == L'+' || unit == L'-' || unit == L'.';
        }))
        return std::nullopt;
    return ParseNetworkAddress(text);
}

std::optional<CParsedUrl> AfxParseURL(const CString& address)
{
    std::optional<CParsedUrl> parsed = AfxParseURLEx(address);
    if (parsed)
    {
        parsed->user.Empty();
        parsed->password.Empty();
    }
    return parsed;
}
