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
std::optional<CString> FindInSharedProfile(const CString& path)
{
    const int folderStart = FindBackslashBefore(path, path.ReverseFind(L'\\'));
    const int userStart = FindBackslashBefore(path, folderStart);
    if (userStart < 0)
        return std::nullopt;
    const CString shared = path.Left(userStart) + L"\\All Users" + path.Mid(folderStart);
    return FileExists(shared) ? std::optional(shared) : std::nullopt;
}

std::optional<CString> Locate(const CString& pathOrAddress)
{
    if (StartsWithNoCase(pathOrAddress, kHttpPrefix))
        return NamesRemoteFile(pathOrAddress) ? std::optional(pathOrAddress) : std::nullopt;
    // A share that a stored document names is not even looked at; the entry is left out like a missing file.
    if (!MayOpenNamedPath(pathOrAddress.View()))
        return std::nullopt;
    return FileExists(pathOrAddress) ? pathOrAddress : FindInSharedProfile(pathOrAddress);
}
} // namespace

int CAttachFileList::AddFile(const CString& pathOrAddress)
{
    const std::optional<CString> path = Locate(pathOrAddress);
    if (!path || !m_lowerCasePaths.insert(ToLower(*path)).second)
        return kRefused;
    m_paths.push_back(*path);
    return GetCount() - 1;
}

void CAttachFileList::RemoveAt(int index)
{
    m_lowerCasePaths.erase(ToLower(GetAt(index)));
    m_unconfirmed.erase(ToLower(GetAt(index)));
    m_paths.erase(m_paths.begin() + index);
}

void CAttachFileList::RemoveAll()
{
    m_paths.clear();
    m_lowerCasePaths.clear();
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
            m_unconfirmed.insert(ToLower(GetAt(added)));
    }
}

std::vector<CString> CAttachFileList::GetUnconfirmed() const
{
    std::vector<CString> waiting;
    std::ranges::copy_if(m_paths, std::back_inserter(waiting),
                         [this](const CString& path) { return !IsConfirmed(path); });
    return waiting;
}
