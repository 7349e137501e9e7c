#pragma once

#include "framework/core/String.h"

// A local file that belongs to an export or a transfer.
class CLocalFileEntry
{
public:
    // Every text empty, the flags cleared.
    void Clear();
    // Splits a full path into its parts and draws a new content id. False, with the entry cleared, for a path
    // without a backslash or ending in one.
    bool SetPath(const CString& path);
    void SetFlags(bool attachment, int reserved = 0);
    void CopyFrom(const CLocalFileEntry& other) { *this = other; }

    const CString& GetName() const { return name; }
    const CString& GetLocalPath() const { return localPath; }
    const CString& GetFileName() const { return fileName; }
    const CString& GetContentType() const { return contentType; }
    const CString& GetContentId() const { return contentId; }
    bool IsAttachment() const { return isAttachment; }

    CString name; // the key, compared without case
    CString localPath;
    CString fileName;  // after the last backslash
    CString extension; // after the last dot of the file name, without it
    CString title;     // before that dot
    CString folder;    // without a closing backslash
    CString contentType;
    CString contentId; // what HTML refers to after "cid:"
    bool isAttachment = false;
    int reserved = 0;
};

// The files of one export or transfer, in the order of their adding.
class CLocalFileList
{
public:
    // The index of the entry for the name: an entry that has it already stays as it is. -1, with nothing added,
    // when no file exists at the path. An empty name always adds.
    int AddFile(const CString& name, const CString& path, bool attachment, int reserved = 0);
    // As AddFile, for a file that the caller has just written: the file system is not asked again.
    int AddWrittenFile(const CString& name, const CString& path);
    int AddCopy(const CLocalFileEntry& entry);
    void AppendCopies(const CLocalFileList& other);
    // The first entry of the name in any case; -1 for an empty name.
    int FindByName(const CString& name) const;

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Null outside the list.
    const CLocalFileEntry* GetAt(int index) const;
    // The cursor and the base name stay.
    void RemoveAll();
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    // A walk: MoveFirst, then GetCurrent until it gives null, with MoveNext after each entry.
    void MoveFirst() { m_cursor = 0; }
    void MoveNext() { ++m_cursor; }
    const CLocalFileEntry* GetCurrent() const { return GetAt(m_cursor); }

    void SetBaseName(const CString& name) { m_baseName = name; }

private:
    int AddEntry(const CString& name, const CString& path, bool attachment, int reserved);
    int Append(CLocalFileEntry entry);

    std::deque<CLocalFileEntry> m_entries;
    std::unordered_map<CString, int> m_firstByLowerName;
    CString m_baseName;
    int m_cursor = -1;
};
