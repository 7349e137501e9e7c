#pragma once

#include "framework/core/String.h"

class CHtmlElement;
class CTavoWordDoc;

// The remote pictures and style sheets of the loaded page, and their local copies.
class CDownloadList
{
public:
    // Replaces the list by the addresses that the tree refers to, fetches them and gives their number.
    int CollectAndDownload(CTavoWordDoc& document, CHtmlElement& root);
    // Adds an address with no local path yet, "&amp;" read as "&"; false when it is listed already.
    bool AddAddress(const CString& address);
    // Empty for an address that is not listed or could not be fetched.
    CString GetLocalPath(const CString& address) const;
    // False for an address that is not listed.
    bool SetLocalPath(const CString& address, const CString& path);

private:
    struct Entry
    {
        CString address;
        CString localPath;
    };

    std::vector<Entry> m_entries;
};
