#include "net/download/DownloadJob.h"

#include "framework/core/File.h"
#include "net/Paths.h"
#include "net/Urls.h"

#include <shlobj.h>

namespace
{
constexpr DWORD kCachePathCapacity = 2048;
constexpr DWORD kBindFlags = BINDF_ASYNCHRONOUS | BINDF_ASYNCSTORAGE | BINDF_GETNEWESTVERSION;
// What a cache file's path may add to the cache folder and the address: the container's folder, a random part of
// the name and a counter, with room to spare.
constexpr int kCacheNameOverhead = 48;
constexpr std::wstring_view kFetchFolder = L"\\tvwfetch";

CString GetInternetCacheFolder()
{
    wchar_t folder[MAX_PATH] = {};
    return SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_INTERNET_CACHE, nullptr, SHGFP_TYPE_CURRENT, folder)) ? folder
                                                                                                           : L"";
}

// Some systems' cache names its file after the address's tail and writes that name into a path buffer of MAX_PATH
// characters without a bound, so a long address overruns the stack inside the URL library. Only an address whose
// every tail fits such a path is handed to the cache.
bool CacheCanName(const CString& address)
{
    static const CString folder = GetInternetCacheFolder();
    return !folder.IsEmpty() && folder.GetLength() + address.GetLength() + kCacheNameOverhead < MAX_PATH;
}

bool DownloadToFile(CDownloadJob& job, const CString& address, const CString& path)
{
    const bool existed = FileExists(path);
    const bool fetched =
        URLDownloadToFileW(job.caller.Get(), address.c_str(), path.c_str(), 0, job.callback.Get()) == S_OK;
    if (fetched && !(job.callback && job.callback->WasRefused()))
        return true;
    if (!existed)
        DeleteFileW(path.c_str());
    return false;
}

// Into a file of our own, for an address that the cache cannot take.
bool DownloadBesideCache(CDownloadJob& job, const CString& address)
{
    const CString temp = GetTempFolder();
    if (temp.IsEmpty())
        return false;
    const CString folder = temp + kFetchFolder;
    if (!FolderExists(folder))
        CreateDirectoryW(folder.c_str(), nullptr);
    // The file that names it stays while the picture comes, so that a download running beside this one is given
    // another name.
    wchar_t claimed[MAX_PATH] = {};
    if (!GetTempFileNameW(folder.c_str(), L"tvw", 0, claimed))
        return false;
    const CString path = claimed;
    if (!DownloadToFile(job, address, path))
    {
        DeleteFileW(path.c_str());
        return false;
    }
    job.cachePath = path;
    job.ownsCachePath = true;
    return true;
}

bool Download(CDownloadJob& job)
{
    const CString address = IsUrlEncodingUtf8() ? EscapeUrlUtf8(job.address) : job.address;
    IBindStatusCallback* callback = job.callback.Get();
    const auto isRefused = [&job] { return job.callback && job.callback->WasRefused(); };
    if (job.target == DownloadTarget::File)
        return DownloadToFile(job, address, job.targetPath);
    if (!CacheCanName(address))
        return DownloadBesideCache(job, address);
    std::vector<wchar_t> path(kCachePathCapacity);
    URLDownloadToCacheFileW(job.caller.Get(), address.c_str(), path.data(), kCachePathCapacity, 0, callback);
    path.back() = 0;
    if (!isRefused())
        job.cachePath = path.data();
    if (!job.cachePath.IsEmpty())
        return true;
    // The cache may refuse a name that it makes from the address itself, before any request is sent.
    const bool reachedServer = job.callback && (job.callback->GetResponseStatus() != 0 || job.callback->WasAborted());
    return !reachedServer && DownloadBesideCache(job, address);
}
} // namespace

HRESULT CDownloadCallback::QueryInterface(REFIID id, void** object)
{
    if (!object)
        return E_POINTER;
    if (id == IID_IUnknown || id == IID_IBindStatusCallback)
        *object = static_cast<IBindStatusCallback*>(this);
    else if (id == IID_IAuthenticate)
        *object = static_cast<IAuthenticate*>(this);
    else if (id == IID_IHttpNegotiate)
        *object = static_cast<IHttpNegotiate*>(this);
    else
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CDownloadCallback::Release()
{
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CDownloadCallback::OnStartBinding(DWORD, IBinding* binding)
{
    m_binding = binding;
    return S_OK;
}

HRESULT CDownloadCallback::GetPriority(LONG* priority)
{
    if (!priority)
        return E_INVALIDARG;
    *priority = THREAD_PRIORITY_NORMAL;
    return S_OK;
}

HRESULT CDownloadCallback::OnProgress(ULONG progress, ULONG maximum, ULONG status, LPCWSTR)
{
    if (status == BINDSTATUS_USINGCACHEDCOPY || status == BINDSTATUS_SENDINGREQUEST)
        m_requestTime.store(std::max<DWORD>(GetTickCount(), 1));
    if (m_bytesReceived.load() == 0 && m_abort.load())
        return E_ABORT;
    constexpr int kWhole = 100;
    switch (status)
    {
    case BINDSTATUS_BEGINDOWNLOADDATA:
        m_bytesReceived.store(progress);
        m_percent.store(0);
        break;
    case BINDSTATUS_DOWNLOADINGDATA:
        m_bytesReceived.store(progress);
        m_percent.store(maximum ? static_cast<int>(std::min<uint64_t>(uint64_t{progress} * kWhole / maximum, kWhole))
                                : 0);
        break;
    case BINDSTATUS_ENDDOWNLOADDATA:
        m_bytesReceived.store(std::max<ULONG>(progress, 1));
        m_percent.store(kWhole);
        break;
    default: break;
    }
    return S_OK;
}

HRESULT CDownloadCallback::OnStopBinding(HRESULT, LPCWSTR)
{
    m_binding = nullptr;
    return S_OK;
}

HRESULT CDownloadCallback::GetBindInfo(DWORD* flags, BINDINFO* info)
{
    if (!flags || !info || info->cbSize == 0)
        return E_INVALIDARG;
    *flags = kBindFlags;
    const ULONG size = info->cbSize;
    std::memset(info, 0, size);
    info->cbSize = size;
    info->dwBindVerb = BINDVERB_GET;
    return S_OK;
}

// No login is given: a server that asks for one fails the download without a dialog.
HRESULT CDownloadCallback::Authenticate(HWND* window, LPWSTR* user, LPWSTR* password)
{
    if (window)
        *window = nullptr;
    if (user)
        *user = nullptr;
    if (password)
        *password = nullptr;
    return S_OK;
}

HRESULT CDownloadCallback::BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders)
{
    if (additionalHeaders)
        *additionalHeaders = nullptr;
    return S_OK;
}

HRESULT CDownloadCallback::OnResponse(DWORD status, LPCWSTR, LPCWSTR, LPWSTR* additionalHeaders)
{
    m_status.store(status);
    if (additionalHeaders)
        *additionalHeaders = nullptr;
    return S_OK;
}

DWORD WINAPI DownloadThreadProc(void* parameter)
{
    const std::unique_ptr<std::shared_ptr<CDownloadJob>> owner(static_cast<std::shared_ptr<CDownloadJob>*>(parameter));
    CDownloadJob& job = **owner;
    bool succeeded = false;
    const HRESULT initialized = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    try
    {
        succeeded = Download(job);
    }
    catch (...)
    {
        succeeded = false;
    }
    job.succeeded.store(succeeded);
    if (SUCCEEDED(initialized))
        CoUninitialize();
    return succeeded ? 0 : 1;
}

CKernelHandle CreateDownloadThread(const std::shared_ptr<CDownloadJob>& job)
{
    auto owner = std::make_unique<std::shared_ptr<CDownloadJob>>(job);
    CKernelHandle thread(CreateThread(nullptr, 0, DownloadThreadProc, owner.get(), CREATE_SUSPENDED, nullptr));
    if (thread)
        owner.release();
    return thread;
}
