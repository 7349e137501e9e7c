#pragma once

#include "framework/core/String.h"

class CHtmlElement;
class CTavoWordDoc;

// The remote pictures and style sheets of the loaded page, and their local copies.
class CDownloadList
{
public:
    // The longest a download may wait for its server: from its request, and from the start of its batch while it has
    // sent none. A download that has received data goes on.
    static constexpr DWORD kRequestTimeoutMs = 20000;
    static constexpr DWORD kStartTimeoutMs = 25000;
    // The most downloads that run at once.
    static constexpr size_t kBatchSize = 63;

    CDownloadList() = default;
    CDownloadList(const CDownloadList&) = delete;
    CDownloadList& operator=(const CDownloadList&) = delete;
    // Removes the files that it fetched beside the browser's cache.
    ~CDownloadList();

    // Replaces the list by the addresses that the tree refers to, fetches them and gives their number.
    int CollectAndDownload(CTavoWordDoc& document, CHtmlElement& root);
    // Adds an address with no local path yet, "&amp;" read as "&"; false when it is listed already.
    bool AddAddress(const CString& address);
    // Fetches every internet address into the browser's cache, in batches; any other address is its own local path.
    // `caller` may be null.
    void DownloadAll(IUnknown* caller);
    void RemoveAll();

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Empty for an address that is not listed or could not be fetched; "&amp;" is read as "&".
    CString GetLocalPath(const CString& address) const;
    // Whether the address was fetched with the page, whatever came of it.
    bool IsListed(const CString& address) const;
    // False for an address that is not listed.
    bool SetLocalPath(const CString& address, const CString& path);

private:
    struct Entry
    {
        // Deletes a file of ours; the browser's cache keeps its own.
        void ForgetLocalPath();

        CString address;
        CString localPath;
        bool ownsLocalPath = false;
    };

    int Find(const CString& address) const;

    std::vector<Entry> m_entries;
    std::unordered_map<CString, size_t> m_indexByAddress;
};
