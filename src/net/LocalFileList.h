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
    // -1 when the file does not exist; the index of an entry of the same name, compared without case; else the index
    // of the new entry.
    int AddFile(const CString& name, const CString& localPath, bool isAttachment = false);
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Null outside the list.
    const CLocalFileEntry* GetAt(int index) const
    {
        return index >= 0 && index < GetCount() ? &m_entries[static_cast<size_t>(index)] : nullptr;
    }
    void RemoveAll() { m_entries.clear(); }

private:
    std::deque<CLocalFileEntry> m_entries;
};
