#pragma once

#include "framework/core/ComPtr.h"
#include "framework/core/Handle.h"
#include "framework/core/String.h"

#include <urlmon.h>

#include <atomic>

// What a download reports to the user-interface thread while it runs on its worker, and how it is told to stop.
// The fields are shared between the two threads. It also hears the server's status, so that an error page does not
// pass for the file.
class CDownloadCallback final : public IBindStatusCallback, public IAuthenticate, public IHttpNegotiate
{
public:
    // With one reference, which the creator owns.
    CDownloadCallback() = default;

    // 0 to 100.
    int GetPercent() const { return m_percent.load(); }
    // GetTickCount of the last request sent or cached copy used; 0 while none has been.
    DWORD GetRequestTime() const { return m_requestTime.load(); }
    bool HasReceivedData() const { return m_bytesReceived.load() != 0; }
    // A download that has received data is not stopped.
    void Abort() { m_abort.store(true); }
    // Whether the server answered with an error status.
    bool WasRefused() const { return m_status.load() >= kFirstErrorStatus; }
    // The server's status, 0 until it has answered.
    DWORD GetResponseStatus() const { return m_status.load(); }
    bool WasAborted() const { return m_abort.load(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE OnStartBinding(DWORD reserved, IBinding* binding) override;
    HRESULT STDMETHODCALLTYPE GetPriority(LONG* priority) override;
    HRESULT STDMETHODCALLTYPE OnLowResource(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnProgress(ULONG progress, ULONG maximum, ULONG status, LPCWSTR text) override;
    HRESULT STDMETHODCALLTYPE OnStopBinding(HRESULT result, LPCWSTR error) override;
    HRESULT STDMETHODCALLTYPE GetBindInfo(DWORD* flags, BINDINFO* info) override;
    HRESULT STDMETHODCALLTYPE OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnObjectAvailable(REFIID, IUnknown*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE Authenticate(HWND* window, LPWSTR* user, LPWSTR* password) override;

    HRESULT STDMETHODCALLTYPE BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders) override;
    HRESULT STDMETHODCALLTYPE OnResponse(DWORD status, LPCWSTR, LPCWSTR, LPWSTR* additionalHeaders) override;

private:
    static constexpr DWORD kFirstErrorStatus = 400;

    ~CDownloadCallback() = default;

    std::atomic<ULONG> m_references{1};
    CComPtr<IBinding> m_binding; // used on the worker only
    std::atomic<int> m_percent{0};
    std::atomic<DWORD> m_requestTime{0};
    std::atomic<ULONG> m_bytesReceived{0};
    std::atomic<bool> m_abort{false};
    std::atomic<DWORD> m_status{0};
};

enum class DownloadTarget
{
    File,  // the job's target path
    Cache, // the browser's cache; the job receives the path
};

// One download on one worker thread. The worker and its starter share it, so that a worker that is given up can
// still finish with it.
struct CDownloadJob
{
    CComPtr<IUnknown> caller; // may be null
    CString address;
    CString targetPath; // for DownloadTarget::File
    DownloadTarget target = DownloadTarget::Cache;
    CComPtr<CDownloadCallback> callback; // may be null
    // Written by the worker; read once the thread has ended.
    CString cachePath;
    // The file is ours, not the cache's, and goes when it is no longer needed.
    bool ownsCachePath = false;
    std::atomic<bool> succeeded{false};
};

// The worker's routine: 0 on success, 1 on failure.
DWORD WINAPI DownloadThreadProc(void* job);
// A suspended worker for the job; empty when none can be made.
CKernelHandle CreateDownloadThread(const std::shared_ptr<CDownloadJob>& job);
