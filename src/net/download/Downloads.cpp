#include "net/download/Downloads.h"

#include "framework/window/CommonControls.h"
#include "framework/window/DataExchange.h"
#include "framework/window/Dialog.h"
#include "net/Urls.h"
#include "net/download/DownloadJob.h"
#include "resources/ids/NetIds.h"

namespace
{
constexpr UINT_PTR kProgressTimer = 500;
constexpr UINT kProgressPeriodMs = 300;
constexpr std::wstring_view kLocalFilePrefix = L"file:///";

// Shows the address being fetched and how far it has come. It is modeless and has no Cancel.
class CDlgDownload : public CDialog
{
public:
    explicit CDlgDownload(const CString& address) : m_address(address) { Create(IDD_DOWNLOAD); }
    ~CDlgDownload() override { DestroyWindow(); }

    void SetPercent(int percent) { m_percent = percent; }

protected:
    void DoDataExchange(CDataExchange& exchange) override
    {
        DDX_Control(exchange, IDC_DOWNLOAD_BAR, m_bar);
        DDX_Text(exchange, IDC_DOWNLOAD_ADDRESS, m_address);
    }

    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CenterWindow();
        m_bar.SetRange(0, 100);
        m_bar.SetPos(0);
        SetTimer(kProgressTimer, kProgressPeriodMs);
        return true;
    }

    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == WM_TIMER && wParam == kProgressTimer)
        {
            m_bar.SetPos(m_percent);
            Invalidate(true);
        }
        else if (message == WM_DESTROY)
            KillTimer(kProgressTimer);
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }

    void OnOK() override {}
    void OnCancel() override {}

private:
    CProgressCtrl m_bar;
    CString m_address;
    int m_percent = 0;
};

CString GetShownAddress(const CString& address)
{
    return UnescapeUrl(
        StartsWithNoCase(address, kLocalFilePrefix) ? address.Mid(static_cast<int>(kLocalFilePrefix.size())) : address);
}

// Pumps every message meanwhile when the progress is shown; the caller must expect to be entered again. The thread
// wakes at the progress timer's ticks, and then dispatches all that has come in since.
void WaitForDownload(HANDLE thread, CDlgDownload* dialog, const CDownloadCallback* callback)
{
    if (!dialog)
    {
        WaitForSingleObject(thread, INFINITE);
        return;
    }
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_TIMER) != WAIT_OBJECT_0)
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        {
            dialog->SetPercent(callback->GetPercent());
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Files fetched beside the browser's cache for callers that keep the path; they go with the process.
class CFilesRemovedAtExit
{
public:
    ~CFilesRemovedAtExit()
    {
        for (const CString& path : m_paths)
            DeleteFileW(path.c_str());
    }
    void Add(const CString& path) { m_paths.push_back(path); }

private:
    std::vector<CString> m_paths;
};

void RemoveAtExit(const CString& path)
{
    static CFilesRemovedAtExit files;
    files.Add(path);
}

std::shared_ptr<CDownloadJob> RunDownload(IUnknown* caller, const CString& address, DownloadTarget target,
                                          const CString& path, DownloadProgress progress)
{
    auto job = std::make_shared<CDownloadJob>();
    job->caller = caller;
    job->address = address;
    job->target = target;
    job->targetPath = path;
    // The callback also tells an error page from the file.
    job->callback = CComPtr<CDownloadCallback>::Adopt(new CDownloadCallback());
    std::unique_ptr<CDlgDownload> dialog;
    if (progress == DownloadProgress::Shown)
    {
        dialog = std::make_unique<CDlgDownload>(GetShownAddress(address));
        dialog->ShowWindow(SW_SHOW);
    }
    const CKernelHandle thread = CreateDownloadThread(job);
    if (!thread)
        return nullptr;
    ResumeThread(thread.Get());
    WaitForDownload(thread.Get(), dialog.get(), job->callback.Get());
    return job;
}
} // namespace

CString DownloadUrlToCache(IUnknown* caller, const CString& address, DownloadProgress progress)
{
    const std::shared_ptr<CDownloadJob> job = RunDownload(caller, address, DownloadTarget::Cache, {}, progress);
    if (!job || !job->succeeded.load())
        return {};
    if (job->ownsCachePath)
        RemoveAtExit(job->cachePath);
    return job->cachePath;
}

bool DownloadUrlToFile(IUnknown* caller, const CString& address, const CString& path, DownloadProgress progress)
{
    const std::shared_ptr<CDownloadJob> job = RunDownload(caller, address, DownloadTarget::File, path, progress);
    return job && job->succeeded.load();
}
