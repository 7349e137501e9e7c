#include "document/AttachFileList.h"

#include "framework/core/File.h"
#include "framework/core/NamedPaths.h"
#include "model/record/RecordArchive.h"

namespace
{
constexpr std::wstring_view kHttpPrefix = L"http://";
constexpr int kRefused = -1;

bool NamesRemoteFile(const CString& address)
{
    return address.Find(L'/', static_cast<int>(kHttpPrefix.size())) >= 0 && address.Last() != L'/';
}

// The position of the last backslash before `end`, or -1.
int FindBackslashBefore(const CString& path, int end)
{
    return path.Left(end).ReverseFind(L'\\');
}

// "profiles\user\folder\file" may be shown to the user while it really is "profiles\All Users\folder\file".
// Only systems with a profile folder for each user are supported, so the shared copy is looked for there alone.
std::optional<CString> FindInSharedProfile(const CString& path)
{
    const int folderStart = FindBackslashBefore(path, path.ReverseFind(L'\\'));
    const int userStart = FindBackslashBefore(path, folderStart);
    if (userStart < 0)
        return std::nullopt;
    const CString shared = path.Left(userStart) + L"\\All Users" + path.Mid(folderStart);
    return FileExists(shared) ? std::optional(shared) : std::nullopt;
}

bool IsAddress(const CString& pathOrAddress)
{
    return StartsWithNoCase(pathOrAddress, kHttpPrefix);
}

// A path as the file system tells files apart: whole, with backslashes and without "." and "..". An address stays.
CString Normalise(const CString& pathOrAddress)
{
    return IsAddress(pathOrAddress) || pathOrAddress.IsEmpty() ? pathOrAddress : GetFullPath(pathOrAddress);
}

// The file systems of the local disks ignore case.
CString KeyOf(const CString& entry)
{
    return ToLower(entry);
}

std::optional<CString> Locate(const CString& pathOrAddress)
{
    if (IsAddress(pathOrAddress))
        return NamesRemoteFile(pathOrAddress) ? std::optional(pathOrAddress) : std::nullopt;
    // A share that a stored document names is not even looked at; the entry is left out like a missing file. A
    // relative path is looked at where it leads.
    const CString path = Normalise(pathOrAddress);
    if (path.IsEmpty() || !MayOpenNamedPath(pathOrAddress.View()) || !MayOpenNamedPath(path.View()))
        return std::nullopt;
    return FileExists(path) ? path : FindInSharedProfile(path);
}
} // namespace

int CAttachFileList::AddFile(const CString& pathOrAddress)
{
    const std::optional<CString> path = Locate(pathOrAddress);
    if (!path || !m_keys.insert(KeyOf(*path)).second)
        return kRefused;
    m_paths.push_back(*path);
    return GetCount() - 1;
}

int CAttachFileList::Find(const CString& pathOrAddress) const
{
    const CString key = KeyOf(Normalise(pathOrAddress));
    const auto entry = std::ranges::find_if(m_paths, [&](const CString& path) { return KeyOf(path) == key; });
    return entry == m_paths.end() ? kRefused : static_cast<int>(entry - m_paths.begin());
}

void CAttachFileList::RemoveAt(int index)
{
    m_keys.erase(KeyOf(GetAt(index)));
    m_unconfirmed.erase(KeyOf(GetAt(index)));
    m_paths.erase(m_paths.begin() + index);
}

void CAttachFileList::RemoveAll()
{
    m_paths.clear();
    m_keys.clear();
    m_unconfirmed.clear();
}

void CAttachFileList::SerializeRecord(CRecordArchive& archive)
{
    const int count = archive.ExchangeCount(RecordTag::StringArray, m_paths.size()).value_or(0);
    for (int index = 0; index < count; ++index)
    {
        auto byteCount = static_cast<uint16_t>(archive.IsStoring() ? AsBytes(m_paths[index].View()).size() : 0);
        archive.ExchangeValues(byteCount);
        if (archive.IsStoring())
            archive.Write(m_paths[index].c_str(), byteCount);
        else if (const int added = AddFile(archive.ReadText(byteCount));
                 added != kRefused && !StartsWithNoCase(GetAt(added), kHttpPrefix))
            m_unconfirmed.insert(KeyOf(GetAt(added)));
    }
}

std::vector<CString> CAttachFileList::GetUnconfirmed() const
{
    std::vector<CString> waiting;
    std::ranges::copy_if(m_paths, std::back_inserter(waiting),
                         [this](const CString& path) { return !IsConfirmed(path); });
    return waiting;
}
