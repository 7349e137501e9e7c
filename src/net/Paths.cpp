#include "net/Paths.h"

#include "framework/core/CodePage.h"
#include "framework/core/File.h"

#include <versionhelpers.h>

namespace
{
constexpr int kPathCapacity = 2048;

// Empty when the user's settings lack the value or hold one of another type.
ByteVector ReadUserSetting(const CString& key, const wchar_t* name, DWORD acceptedTypes)
{
    ByteVector value(kPathCapacity * sizeof(wchar_t));
    auto size = static_cast<DWORD>(value.size());
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, acceptedTypes, nullptr, value.data(), &size) !=
        ERROR_SUCCESS)
        size = 0;
    value.resize(size);
    return value;
}

// References to environment variables are expanded, where the variables exist.
CString ReadUserText(const CString& key, const wchar_t* name)
{
    const ByteVector value = ReadUserSetting(key, name, RRF_RT_REG_SZ);
    return value.empty() ? L"" : reinterpret_cast<const wchar_t*>(value.data());
}

CString GetUserTempFolder()
{
    const CString setting = ReadUserText(L"Environment", L"TEMP");
    wchar_t path[kPathCapacity] = {};
    if (ExpandEnvironmentStringsW(setting.c_str(), path, kPathCapacity) > kPathCapacity)
        return {};
    const bool namesUnknownVariable = std::ranges::count(std::wstring_view(path), L'%') >= 2;
    return namesUnknownVariable ? L"" : path;
}

CString GetSystemTempFolder()
{
    wchar_t path[kPathCapacity] = {};
    GetTempPathW(kPathCapacity - 1, path);
    GetLongPathNameW(path, path, kPathCapacity);
    return path;
}

// A file that stands in the folder's place is deleted.
bool EnsureFolder(const CString& folder)
{
    if (FolderExists(folder))
        return true;
    DeleteFileW(folder.c_str());
    return CreateDirectoryW(folder.c_str(), nullptr);
}

// A browser in protected mode may write only below "LocalLow".
CString ToLowIntegrityFolder(const CString& folder)
{
    constexpr std::wstring_view kLocal = L"\\local";
    const size_t start = (ToLower(folder) + L'\\').View().rfind((CString(kLocal) + L'\\').View());
    if (start == std::wstring_view::npos)
        return folder;
    return folder.Left(static_cast<int>(start)) + L"\\LocalLow" + folder.Mid(static_cast<int>(start + kLocal.size()));
}

CString FindTempFolder()
{
    CString folder = GetUserTempFolder();
    if (folder.IsEmpty())
        folder = GetSystemTempFolder();
    folder.TrimRight(L"\\");
    if (const CString low = ToLowIntegrityFolder(folder); IsWindowsVistaOrGreater() && EnsureFolder(low))
        return low;
    return EnsureFolder(folder) ? folder : CString();
}

CString FindBrowserFont()
{
    const CString scripts = L"Software\\Microsoft\\Internet Explorer\\International\\Scripts";
    const ByteVector script = ReadUserSetting(scripts, L"Default_Script", RRF_RT_REG_BINARY);
    if (script.empty())
        return {};
    const CString face = ReadUserText(scripts + L'\\' + CString::FromInt(script[0]), L"IEPropFontName");
    return GetACP() == kCodePageKorean && EqualsNoCase(face, L"gulim") ? L"굴림" : face;
}
} // namespace

CString GetTempFolder()
{
    static CString folder;
    if (folder.IsEmpty())
        folder = FindTempFolder();
    return folder;
}

CString GetUniqueTempName(const CString& folder)
{
    wchar_t path[MAX_PATH] = {};
    if (!GetTempFileNameW((folder.IsEmpty() ? GetTempFolder() : folder).c_str(), L"tvword", 0, path))
        return {};
    DeleteFileW(path);
    const CString name = GetFileNameOf(path);
    return name.Left(name.ReverseFind(L'.'));
}

CString MakeTempFilePath(const CString& folder)
{
    const CString name = GetUniqueTempName(folder);
    return name.IsEmpty() ? name : (folder.IsEmpty() ? GetTempFolder() : folder) + L'\\' + name;
}

CString GetIeDefaultScriptFont()
{
    static CString face;
    if (face.IsEmpty())
        face = FindBrowserFont();
    return face;
}
