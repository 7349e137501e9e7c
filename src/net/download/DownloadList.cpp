#include "net/download/DownloadList.h"

#include "control/TavoXCtrl.h"
#include "document/TavoWordDoc.h"
#include "html/tree/HtmlElement.h"
#include "net/Paths.h"
#include "net/download/DownloadJob.h"

namespace
{
// How often the batch looks at the clock while no worker ends.
constexpr DWORD kPollMs = 200;

CString WithoutAmpersandEntities(const CString& address)
{
    CString plain = address;
    plain.Replace(L"&amp;", L"&");
    return plain;
}

struct RunningDownload
{
    CKernelHandle thread;
    std::shared_ptr<CDownloadJob> job;
    CString* localPath;
    bool* ownsLocalPath;
};

bool HasWaitedTooLong(const CDownloadJob& job, DWORD batchStart, DWORD now)
{
    if (job.callback->HasReceivedData())
        return false;
    // The worker may stamp its request after `now` was read.
    const auto since = [now](DWORD then) { return static_cast<int32_t>(now - then); };
    const DWORD requestTime = job.callback->GetRequestTime();
    return requestTime ? since(requestTime) > static_cast<int32_t>(CDownloadList::kRequestTimeoutMs)
                       : since(batchStart) > static_cast<int32_t>(CDownloadList::kStartTimeoutMs);
}

// Waits on the running workers only, with a short limit, so that one silent server holds up no more than its own
// time-out. A worker that is given up keeps its job and ends by itself.
void RunBatch(std::vector<RunningDownload>& batch)
{
    for (RunningDownload& download : batch)
        ResumeThread(download.thread.Get());
    const DWORD start = GetTickCount();
    while (!batch.empty())
    {
        std::vector<HANDLE> handles;
        for (const RunningDownload& download : batch)
            handles.push_back(download.thread.Get());
        WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, kPollMs);
        const DWORD now = GetTickCount();
        std::erase_if(batch, [&](RunningDownload& download) {
            if (WaitForSingleObject(download.thread.Get(), 0) == WAIT_OBJECT_0)
            {
                if (download.job->succeeded.load())
                {
                    *download.localPath = download.job->cachePath;
                    *download.ownsLocalPath = download.job->ownsCachePath;
                }
                return true;
            }
            if (!HasWaitedTooLong(*download.job, start, now))
                return false;
            download.job->callback->Abort();
            return true;
        });
    }
}
} // namespace

int CDownloadList::CollectAndDownload(CTavoWordDoc& document, CHtmlElement& root)
{
    RemoveAll();
    root.CollectResourceUrls(&document, this);
    CTavoXCtrl* control = document.GetControl();
    DownloadAll(control ? &control->GetControllingUnknown() : nullptr);
    return GetCount();
}

bool CDownloadList::AddAddress(const CString& address)
{
    const CString plain = WithoutAmpersandEntities(address);
    if (plain.IsEmpty() || Find(plain) >= 0)
        return false;
    m_indexByAddress.emplace(plain, m_entries.size());
    m_entries.push_back({plain, {}});
    return true;
}

void CDownloadList::DownloadAll(IUnknown* caller)
{
    std::vector<RunningDownload> batch;
    for (size_t index = 0; index < m_entries.size(); ++index)
    {
        Entry& entry = m_entries[index];
        if (!IsInternetUrl(entry.address))
            entry.localPath = entry.address;
        else
        {
            entry.ForgetLocalPath();
            auto job = std::make_shared<CDownloadJob>();
            job->caller = caller;
            job->address = entry.address;
            job->target = DownloadTarget::Cache;
            job->callback = CComPtr<CDownloadCallback>::Adopt(new CDownloadCallback());
            if (CKernelHandle thread = CreateDownloadThread(job))
                batch.push_back({std::move(thread), std::move(job), &entry.localPath, &entry.ownsLocalPath});
        }
        if (batch.size() == kBatchSize || (index + 1 == m_entries.size() && !batch.empty()))
            RunBatch(batch);
    }
}

CDownloadList::~CDownloadList()
{
    RemoveAll();
}

void CDownloadList::Entry::ForgetLocalPath()
{
    if (ownsLocalPath)
        DeleteFileW(localPath.c_str());
    ownsLocalPath = false;
    localPath.Empty();
}

void CDownloadList::RemoveAll()
{
    for (Entry& entry : m_entries)
        entry.ForgetLocalPath();
    m_entries.clear();
    m_indexByAddress.clear();
}

CString CDownloadList::GetLocalPath(const CString& address) const
{
    const int index = Find(WithoutAmpersandEntities(address));
    return index < 0 ? CString() : m_entries[static_cast<size_t>(index)].localPath;
}

bool CDownloadList::IsListed(const CString& address) const
{
    return Find(WithoutAmpersandEntities(address)) >= 0;
}

bool CDownloadList::SetLocalPath(const CString& address, const CString& path)
{
    const int index = Find(WithoutAmpersandEntities(address));
    if (index < 0)
        return false;
    Entry& entry = m_entries[static_cast<size_t>(index)];
    if (entry.localPath != path)
        entry.ForgetLocalPath();
    entry.localPath = path;
    return true;
}

int CDownloadList::Find(const CString& address) const
{
    const auto found = m_indexByAddress.find(address);
    return found == m_indexByAddress.end() ? -1 : static_cast<int>(found->second);
}
