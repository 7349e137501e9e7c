#include "net/LocalFileList.h"

#include "framework/core/File.h"
#include "net/Paths.h"
#include "net/mime/TextCodecs.h"

void CLocalFileEntry::Clear()
{
    *this = CLocalFileEntry();
}

bool CLocalFileEntry::SetPath(const CString& path)
{
    const int slash = path.ReverseFind(L'\\');
    if (slash < 0 || slash + 1 == path.GetLength())
    {
        Clear();
        return false;
    }
    localPath = path;
    folder = path.Left(slash);
    fileName = path.Mid(slash + 1);
    const int dot = fileName.ReverseFind(L'.');
    title = dot < 0 ? fileName : fileName.Left(dot);
    if (dot >= 0)
        extension = fileName.Mid(dot + 1);
    contentType = GetMimeType(fileName);
    contentId = MakeContentId();
    return true;
}

void CLocalFileEntry::SetFlags(bool attachment, int reservedValue)
{
    isAttachment = attachment;
    reserved = reservedValue;
}

int CLocalFileList::AddFile(const CString& name, const CString& path, bool attachment, int reserved)
{
    if (path.IsEmpty() || !CFileFind(path).Next())
        return -1;
    return AddEntry(name, path, attachment, reserved);
}

int CLocalFileList::AddWrittenFile(const CString& name, const CString& path)
{
    return path.IsEmpty() ? -1 : AddEntry(name, path, false, 0);
}

int CLocalFileList::AddEntry(const CString& name, const CString& path, bool attachment, int reserved)
{
    if (const int existing = FindByName(name); existing >= 0)
        return existing;
    CLocalFileEntry entry;
    entry.name = name;
    // A path without a folder is made full, or the entry would have no file name to send.
    entry.SetPath(GetFullPath(path));
    entry.SetFlags(attachment, reserved);
    return Append(std::move(entry));
}

int CLocalFileList::AddCopy(const CLocalFileEntry& entry)
{
    return Append(entry);
}

void CLocalFileList::AppendCopies(const CLocalFileList& other)
{
    for (const CLocalFileEntry& entry : other)
        AddCopy(entry);
}

int CLocalFileList::FindByName(const CString& name) const
{
    if (name.IsEmpty())
        return -1;
    const auto found = m_firstByLowerName.find(ToLower(name));
    return found == m_firstByLowerName.end() ? -1 : found->second;
}

const CLocalFileEntry* CLocalFileList::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? &m_entries[static_cast<size_t>(index)] : nullptr;
}

void CLocalFileList::RemoveAll()
{
    m_entries.clear();
    m_firstByLowerName.clear();
}

int CLocalFileList::Append(CLocalFileEntry entry)
{
    const int index = GetCount();
    if (!entry.name.IsEmpty())
        m_firstByLowerName.emplace(ToLower(entry.name), index);
    m_entries.push_back(std::move(entry));
    return index;
}
