#pragma once

#include "framework/core/String.h"

// A local file that belongs to an export or a transfer.
struct CLocalFileEntry
{
    CString name; // the key, compared without case
    CString localPath;
    CString contentType;
    CString contentId;
    bool isAttachment = false;
};

// The files of one export or transfer, in the order of their adding.
class CLocalFileList
{
public:
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    void RemoveAll() { m_entries.clear(); }
    // -1 when no file exists at `path`; the index of the entry with this key (without case) when there is one; else
    // the index of a new entry.
    int AddFile(const CString& key, const CString& path);
    // The first entry with this key, without case; -1 when there is none or the key is empty.
    int FindByName(std::wstring_view key) const;
    // Null outside the list.
    const CLocalFileEntry* GetAt(int index) const;

private:
    std::deque<CLocalFileEntry> m_entries;
};
