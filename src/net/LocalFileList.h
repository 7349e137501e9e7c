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

private:
    std::deque<CLocalFileEntry> m_entries;
};
