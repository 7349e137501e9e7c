#include "support/TempFolder.h"

#include "framework/core/File.h"

namespace
{
void RemoveTree(const CString& folder)
{
    for (CFileFind find(folder + L"\\*"); find.Next();)
    {
        const CString path = find.GetFilePath();
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (find.IsDirectory())
            RemoveTree(path);
        else
            DeleteFileW(path.c_str());
    }
    RemoveDirectoryW(folder.c_str());
}
} // namespace

CTempFolder::CTempFolder()
{
    wchar_t root[MAX_PATH];
    GetTempPathW(MAX_PATH, root);
    for (int number = 0;; ++number)
    {
        m_path.Format(L"%sskrivo-test-%lu-%d", root, GetCurrentProcessId(), number);
        if (CreateDirectoryW(m_path.c_str(), nullptr))
            return;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw CFileException(GetLastError(), m_path);
    }
}

CTempFolder::~CTempFolder()
{
    RemoveTree(m_path);
}

CString CTempFolder::Write(std::wstring_view name, ByteSpan bytes) const
{
    CFile(PathOf(name), FileMode::Create).WriteBytes(bytes);
    return PathOf(name);
}

std::string CTempFolder::Read(std::wstring_view name) const
{
    return std::string(AsChars(ReadFileBytes(PathOf(name)).value_or(ByteVector())));
}

std::vector<CString> CTempFolder::List() const
{
    std::vector<CString> names;
    for (CFileFind find(PathOf(L"*")); find.Next();)
        names.push_back(find.GetFileName());
    std::ranges::sort(names);
    return names;
}
