#pragma once

#include "framework/core/String.h"

class CRecordArchive;

// The files attached to a document, as full paths or "http://" addresses. Two spellings of one path (other case,
// slashes, a relative or ".." form) are one entry.
class CAttachFileList
{
public:
    // The index of the new entry; -1 for a file that does not exist, an address that names no file, and a duplicate.
    // A path is kept whole, with backslashes.
    int AddFile(const CString& pathOrAddress);
    // The index of the entry for a path in any spelling, or for an address in any case; -1 when none has it.
    int Find(const CString& pathOrAddress) const;
    void RemoveAt(int index);
    void RemoveAll();

    int GetCount() const { return static_cast<int>(m_paths.size()); }
    bool IsEmpty() const { return m_paths.empty(); }
    const CString& GetAt(int index) const { return m_paths.at(index); }
    auto begin() const { return m_paths.begin(); }
    auto end() const { return m_paths.end(); }

    // Loading adds through AddFile, so files that have gone since are dropped. What it adds came with the file, not
    // from the user or the host: it waits for the user's confirmation before it is sent.
    void SerializeRecord(CRecordArchive& archive);

    // The entries that came with an opened file and that the user has not yet confirmed, in their order.
    std::vector<CString> GetUnconfirmed() const;
    bool IsConfirmed(const CString& pathOrAddress) const { return !m_unconfirmed.contains(ToLower(pathOrAddress)); }
    void ConfirmAll() { m_unconfirmed.clear(); }

private:
    std::vector<CString> m_paths;
    std::unordered_set<CString> m_keys;
    std::unordered_set<CString> m_unconfirmed; // in lower case
};
