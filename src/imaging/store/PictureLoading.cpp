#include "imaging/store/PictureLoading.h"

#include "document/TavoWordDoc.h"
#include "framework/core/File.h"
#include "framework/core/NamedPaths.h"
#include "framework/core/Numeric.h"
#include "framework/net/Internet.h"
#include "framework/window/CommonControls.h"
#include "framework/window/WinApp.h"
#include "model/CurrentDocument.h"
#include "net/Urls.h"
#include "net/download/DownloadList.h"
#include "ui/bars/MainStatusBar.h"

#include <wininet.h>

namespace
{
constexpr size_t kFtpReadChunk = 64 << 10;
constexpr const wchar_t* kFtpAgent = L"FTP Image Load";

CInternetHandle OwnInternet(HINTERNET handle)
{
    if (!handle)
        throw CInternetException(GetLastError());
    return CInternetHandle(handle);
}

// The browser's cache may still hold an address whose file the download list has lost.
CString CachedFileOf(const CString& address)
{
    DWORD size = 0;
    GetUrlCacheEntryInfoW(address.c_str(), nullptr, &size);
    if (size < sizeof(INTERNET_CACHE_ENTRY_INFOW))
        return {};
    std::vector<uint8_t> record(size);
    auto* info = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(record.data());
    if (!GetUrlCacheEntryInfoW(address.c_str(), info, &size) || !info->lpszLocalFileName)
        return {};
    return info->lpszLocalFileName;
}

CString LocalFileOfDownload(const CString& address)
{
    if (!g_pCurrentDoc)
        return {};
    CDownloadList& downloads = g_pCurrentDoc->GetDownloadList();
    CString local = downloads.GetLocalPath(address);
    if (local.IsEmpty() || FileExists(local))
        return local;
    local = CachedFileOf(address);
    if (!local.IsEmpty())
        downloads.SetLocalPath(address, local);
    return local;
}

CDecodedPicture Decode(CPictureRequest& request, PictureType typeHint)
{
    DecodeResult result = DecodePicture(typeHint, request.data.Get(), request.requestedSize, DecodeProgress::Shown);
    request.transparent = result.transparent;
    return std::move(result.picture);
}

CDecodedPicture LoadFromCache(CPictureRequest& request)
{
    const CWaitCursor wait;
    const CString local = LocalFileOfDownload(request.path);
    const std::optional<ByteVector> bytes = local.IsEmpty() ? std::nullopt : ReadFileBytes(local);
    // A server's error page is cached like a picture: only a known signature counts.
    if (!bytes || bytes->empty() || DetectPictureType(*bytes) == PictureType::Unknown)
        return {};
    request.data = CopyToGlobalMemory(*bytes);
    return Decode(request, GetPictureTypeByName(local.View()));
}

// The whole remote file, however long its listing said it was. The status bar shows how much of the announced
// length has come.
std::optional<ByteVector> ReadFtpFile(HINTERNET file)
{
    DWORD high = 0;
    const DWORD low = FtpGetFileSize(file, &high);
    const int64_t announced = low == INVALID_FILE_SIZE ? 0 : int64_t{high} << 32 | low;
    CMainStatusBar* statusBar = g_pCurrentDoc && announced > 0 ? g_pCurrentDoc->GetStatusBar() : nullptr;
    const CProgressScope scope(statusBar, ProgressKind::Download);
    constexpr int kDownloadSteps = 100;
    const CProgressCtrl* bar = scope.GetCtrl();
    if (bar)
        bar->SetRange(0, kDownloadSteps);
    // A read waits until its whole chunk has come, so the announced length is read in about a hundred of them.
    const size_t chunk =
        announced > 0 ? std::clamp<size_t>(static_cast<size_t>(announced / (kDownloadSteps - 1)), 1, kFtpReadChunk)
                      : kFtpReadChunk;
    ByteVector bytes;
    for (;;)
    {
        if (bar)
        {
            bar->SetPos(
                static_cast<int>(std::min(static_cast<int64_t>(bytes.size()), announced) * kDownloadSteps / announced));
            // The download holds this thread: the bar shows only what is painted now.
            statusBar->UpdateWindow();
            bar->UpdateWindow();
        }
        const size_t held = bytes.size();
        // Past the announced length nothing is left to show, and the rest comes in large reads.
        const size_t wanted = static_cast<int64_t>(held) < announced ? chunk : kFtpReadChunk;
        bytes.resize(held + wanted);
        DWORD read = 0;
        if (!InternetReadFile(file, bytes.data() + held, static_cast<DWORD>(wanted), &read))
            return std::nullopt;
        bytes.resize(held + read);
        if (read == 0)
            return bytes;
    }
}
} // namespace

PictureSourceKind GetPictureSourceKind(const CString& pathOrAddress)
{
    const std::optional<UrlParts> parts = ParseUrl(pathOrAddress);
    if (!parts)
        return PictureSourceKind::LocalFile;
    if (parts->service == UrlService::Ftp)
        return PictureSourceKind::Ftp;
    if (parts->service == UrlService::Http || parts->service == UrlService::Https)
        return PictureSourceKind::Http;
    return PictureSourceKind::LocalFile;
}

// Fetches an FTP address into the request's data; decodes it when asked. A refused connection gives nothing, like
// a missing or empty file.
CDecodedPicture FtpLoadPicture(CPictureRequest& request, bool decode)
{
    const std::optional<UrlParts> parts = ParseUrlEx(request.path);
    if (!parts || parts->service != UrlService::Ftp || parts->server.IsEmpty())
        return {};
    // A login written into the address is what its writer meant the server to be asked with; a server that wants
    // one would refuse the anonymous login that stands in when neither names one.
    const CString& named = request.userName.IsEmpty() ? parts->user : request.userName;
    const CString& namedPassword = request.userName.IsEmpty() ? parts->password : request.password;
    const CString user = named.IsEmpty() ? CString(kAnonymousFtpUser) : named;
    const CString password = named.IsEmpty() ? GetAnonymousFtpPassword() : namedPassword;
    const uint16_t port = request.port != 0 ? request.port : parts->port;
    std::optional<ByteVector> bytes;
    try
    {
        const CWaitCursor wait;
        const CInternetHandle session =
            OwnInternet(InternetOpenW(kFtpAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
        const CInternetHandle connection =
            OwnInternet(InternetConnectW(session.Get(), parts->server.c_str(), port, user.c_str(), password.c_str(),
                                         INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0));
        // The file is opened rather than looked up in a listing first: servers list in formats of their own, and a
        // listing's size may be wrong. A missing file still fails to open, and an empty one delivers no bytes.
        const HINTERNET opened = FtpOpenFileW(connection.Get(), parts->object.c_str(), GENERIC_READ,
                                              FTP_TRANSFER_TYPE_BINARY | INTERNET_FLAG_RELOAD, 0);
        if (!opened)
            return {};
        const CInternetHandle file(opened);
        bytes = ReadFtpFile(file.Get());
    }
    catch (const CInternetException&)
    {
        return {};
    }
    if (!bytes || bytes->empty())
        return {};
    request.data = CopyToGlobalMemory(*bytes);
    return decode ? Decode(request, GetPictureTypeByName(parts->object.View())) : CDecodedPicture();
}

CDecodedPicture LoadFetchedPicture(CPictureRequest& request)
{
    request.type = GetPictureTypeByName(request.path.View());
    request.sourceKind = PictureSourceKind::LocalFile;
    request.data = ReadFileToGlobal(request.path);
    return request.data ? Decode(request, request.type) : CDecodedPicture();
}

CDecodedPicture LoadPicture(CPictureRequest& request)
{
    request.type = GetPictureTypeByName(request.path.View());
    request.sourceKind = GetPictureSourceKind(request.path);
    switch (request.sourceKind)
    {
    case PictureSourceKind::LocalFile:
        // A share that a document names stays unopened, and the picture shows as missing.
        if (!MayOpenNamedPath(request.path.View()))
            return {};
        return LoadFetchedPicture(request);
    case PictureSourceKind::Http: return LoadFromCache(request);
    case PictureSourceKind::Ftp: return FtpLoadPicture(request, true);
    }
    return {};
}
