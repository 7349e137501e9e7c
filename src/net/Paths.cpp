#include "net/Paths.h"

#include "framework/core/CodePage.h"
#include "framework/core/File.h"

#include "framework/core/Module.h"
#include "layout/render/PrimitiveTable.h"

#include <shlwapi.h>

namespace
{
// Types that run when they are opened, beyond what PATHEXT names: installers, screen savers, shortcuts, control panel
// items, script hosts, registry files and compiled help.
constexpr std::wstring_view kRunnableExtensions[] = {
    L".exe", L".com", L".bat", L".cmd", L".pif",         L".scr",       L".cpl",    L".msi",
    L".msp", L".mst", L".msc", L".hta", L".vbs",         L".vbe",       L".js",     L".jse",
    L".wsf", L".wsh", L".ws",  L".ps1", L".psm1",        L".jar",       L".lnk",    L".url",
    L".scf", L".reg", L".inf", L".chm", L".application", L".appref-ms", L".gadget", L".settingcontent-ms",
};

bool IsDirectionMark(wchar_t unit)
{
    return unit == 0x200E || unit == 0x200F || (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
}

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
    if (const CString low = ToLowIntegrityFolder(folder); GetPlatformInfo().isVistaOrLater && EnsureFolder(low))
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

// A numbered folder kind: "\\tvwtemp1\\01" to "\\tvwtemp1\\29" and the file in each.
struct NumberedFolders
{
    std::wstring_view folder;
    std::wstring_view file;
    int count;
    int* counter;
};

int g_htmlFolderCounter = 0;
int g_clipFolderCounter = 0;
constexpr int kHtmlFolderCount = 29;
constexpr int kClipFolderCount = 19;
const NumberedFolders kHtmlFolders{L"\\tvwtemp1", L"\\tavotemp.htm", kHtmlFolderCount, &g_htmlFolderCounter};
const NumberedFolders kClipFolders{L"\\tvwclip1", L"\\tavoclip.htm", kClipFolderCount, &g_clipFolderCounter};

// Open while the folder is held, so that other claims pass over it.
constexpr std::wstring_view kLockFileName = L"~inuse.lock";

// Empty when the folder is held already, by this process or another.
CKernelHandle LockFolder(const CString& folder)
{
    return CKernelHandle(CreateFileW((folder + L'\\' + kLockFileName).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
}

bool DeleteFolderContentsExcept(const CString& folder, bool removeFolder, std::wstring_view kept)
{
    bool deletedAll = true;
    for (CFileFind find(folder + L"\\*.*"); find.Next();)
    {
        if (find.IsDirectory())
            deletedAll = DeleteFolderContentsExcept(find.GetFilePath(), true, {}) && deletedAll;
        else if (!EqualsNoCase(find.GetFileName(), kept))
            deletedAll = DeleteFileW(find.GetFilePath().c_str()) && deletedAll;
    }
    if (removeFolder)
        RemoveDirectoryW(folder.c_str());
    return deletedAll;
}

// The next numbered folder in turn that is free, emptied, with `file` behind it; empty when none can be had.
CTempFolderClaim ClaimNumberedFolder(const NumberedFolders& kind, std::wstring_view file)
{
    const CString folder = GetTempFolder() + kind.folder;
    if (!EnsureFolder(folder))
        return {};
    for (int tried = 0; tried < kind.count; ++tried)
    {
        const int number = *kind.counter % kind.count + 1;
        ++*kind.counter;
        const CString numbered = CString::Formatted(L"%s\\%02d", folder, number);
        if (!EnsureFolder(numbered))
            return {};
        if (g_isTempFolderInUse && g_isTempFolderInUse(numbered))
            continue;
        CKernelHandle lock = LockFolder(numbered);
        if (!lock)
            continue;
        DeleteFolderContentsExcept(numbered, false, kLockFileName);
        return CTempFolderClaim(numbered + file, std::move(lock));
    }
    return {};
}

CString FindFileVersion()
{
    wchar_t module[MAX_PATH] = {};
    if (!GetModuleFileNameW(AfxGetInstanceHandle(), module, MAX_PATH))
        return {};
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(module, &ignored);
    ByteVector info(size);
    if (size == 0 || !GetFileVersionInfoW(module, 0, size, info.data()))
        return {};
    struct Translation
    {
        WORD language;
        WORD codePage;
    };
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &value, &length) || length < sizeof(Translation))
        return {};
    const auto* translation = static_cast<const Translation*>(value);
    const CString key =
        CString::Formatted(L"\\StringFileInfo\\%04hX%04hX\\FileVersion", translation->language, translation->codePage);
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0)
        return {};
    CString version(static_cast<const wchar_t*>(value));
    version.Replace(L',', L'.');
    version.Remove(L' ');
    return version;
}

bool IsAsciiEqualNoCase(uint8_t byte, wchar_t unit)
{
    return ToLower(static_cast<wchar_t>(byte)) == ToLower(static_cast<wchar_t>(unit & 0xFF));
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

CTempFileClaim::CTempFileClaim()
{
    wchar_t path[MAX_PATH] = {};
    if (!GetTempFileNameW(GetTempFolder().c_str(), L"tvword", 0, path))
        return;
    m_claim = path;
    m_path = m_claim.Left(m_claim.ReverseFind(L'.'));
}

CTempFileClaim::~CTempFileClaim()
{
    if (!m_claim.IsEmpty())
        DeleteFileW(m_claim.c_str());
}

CString GetIeDefaultScriptFont()
{
    static CString face;
    if (face.IsEmpty())
        face = FindBrowserFont();
    return face;
}

CTempFolderClaim GetTempHtmlPath()
{
    return ClaimNumberedFolder(kHtmlFolders, kHtmlFolders.file);
}

CTempFolderClaim GetClipHtmlPath()
{
    return ClaimNumberedFolder(kClipFolders, kClipFolders.file);
}

CTempFolderClaim GetTempHtmlFolder()
{
    return ClaimNumberedFolder(kHtmlFolders, {});
}

bool DeleteFolderContents(const CString& folder, bool removeFolder)
{
    return DeleteFolderContentsExcept(folder, removeFolder, {});
}

CString ResolveRelativePath(const CString& base, const CString& relative)
{
    if (base.IsEmpty())
        return relative;
    if (relative.IsEmpty())
        return base;
    CString folder = base;
    CString rest = relative;
    for (const wchar_t separator : {L'/', L'\\'})
    {
        const wchar_t parent[] = {L'.', L'.', separator, 0};
        const wchar_t current[] = {L'.', separator, 0};
        if (rest.StartsWith(parent))
        {
            folder.TrimRight(std::wstring_view(&separator, 1));
            if (const int cut = folder.ReverseFind(separator); cut >= 0)
                folder.Truncate(cut);
            rest.TrimLeft(L".");
            break;
        }
        if (rest.StartsWith(current))
        {
            const wchar_t skipped[] = {L'.', separator, 0};
            rest.TrimLeft(skipped);
            break;
        }
    }
    const auto isSeparator = [](wchar_t unit) { return unit == L'/' || unit == L'\\'; };
    if (!folder.IsEmpty() && isSeparator(folder.Last()) && isSeparator(rest[0]))
        rest.Delete(0);
    return folder + rest;
}

bool HasPathSeparator(std::wstring_view text)
{
    return text.find_first_of(L"/\\") != std::wstring_view::npos;
}

bool IsInternetUrl(std::wstring_view text)
{
    return StartsWithNoCase(text, L"http://") || StartsWithNoCase(text, L"https://") ||
           StartsWithNoCase(text, L"ftp://");
}

int FindAsciiNoCase(std::string_view text, std::wstring_view word, int start, int end)
{
    int limit = static_cast<int>(text.size());
    if (end != -1 && end + 1 < limit)
        limit = end + 1;
    if (word.empty() || start < 0)
        return -1;
    const int wordLength = static_cast<int>(word.size());
    for (int offset = start; offset + wordLength <= limit; ++offset)
    {
        bool matches = true;
        for (int index = 0; index < wordLength && matches; ++index)
            matches = IsAsciiEqualNoCase(static_cast<uint8_t>(text[offset + index]), word[index]);
        if (matches)
            return offset;
    }
    return -1;
}

CString GetMimeType(const CString& nameOrPath)
{
    const int dot = nameOrPath.ReverseFind(L'.');
    if (dot < 0 || dot + 1 == nameOrPath.GetLength())
        return {};
    const CString extension = nameOrPath.Mid(dot);
    wchar_t type[MAX_PATH] = {};
    DWORD size = sizeof(type);
    if (RegGetValueW(HKEY_CLASSES_ROOT, extension.c_str(), L"Content Type", RRF_RT_REG_SZ, nullptr, type, &size) ==
            ERROR_SUCCESS &&
        type[0])
        return type;
    static constexpr std::pair<std::wstring_view, std::wstring_view> kTypes[] = {
        {L".gif", L"image/gif"},       {L".jpg", L"image/jpeg"},      {L".jpeg", L"image/jpeg"},
        {L".htm", L"text/html"},       {L".html", L"text/html"},      {L".txt", L"text/plain"},
        {L".tvs", L"application/tvs"}, {L".tvd", L"application/tvd"},
    };
    for (const auto& [known, mimeType] : kTypes)
    {
        if (EqualsNoCase(extension, known))
            return CString(mimeType);
    }
    return {};
}

int GetOsPlatformId()
{
    OSVERSIONINFOEXW extended{};
    extended.dwOSVersionInfoSize = sizeof(extended);
    if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&extended)))
        return static_cast<int>(extended.dwPlatformId);
    OSVERSIONINFOW basic{};
    basic.dwOSVersionInfoSize = sizeof(basic);
    return GetVersionExW(&basic) ? static_cast<int>(basic.dwPlatformId) : -1;
}

CString GetFileVersionString()
{
    static CString version;
    if (version.IsEmpty())
        version = FindFileVersion();
    return version;
}

CString MakeRandomName()
{
    constexpr std::wstring_view kLetters = L"abcdefghijklmnopqrstuvwxyz";
    constexpr int kLetterCount = 4;
    CString name = L"i";
    for (int index = 0; index < kLetterCount; ++index)
        name += kLetters[static_cast<size_t>(rand()) % kLetters.size()];
    return name;
}

int CompareInts(const void* first, const void* second)
{
    // The sign of the difference, which cannot overflow.
    const int32_t a = *static_cast<const int32_t*>(first);
    const int32_t b = *static_cast<const int32_t*>(second);
    return (a > b) - (a < b);
}

bool IsRunnableFile(std::wstring_view nameOrPath)
{
    // The file system drops trailing dots and blanks, so "a.exe." runs as "a.exe".
    CString name = WithoutDirectionMarks(nameOrPath);
    name.TrimRight(L". ");
    const int dot = name.ReverseFind(L'.');
    if (dot < 0 || dot < std::max(name.ReverseFind(L'\\'), name.ReverseFind(L'/')))
        return false;
    const CString extension = name.Mid(dot);
    if (std::ranges::any_of(kRunnableExtensions,
                            [&](std::wstring_view known) { return EqualsNoCase(known, extension); }))
        return true;
    constexpr size_t kPathExtCapacity = 1024;
    wchar_t pathExt[kPathExtCapacity] = {};
    const DWORD length = GetEnvironmentVariableW(L"PATHEXT", pathExt, static_cast<DWORD>(std::size(pathExt)));
    if (length > 0 && length < std::size(pathExt))
    {
        for (const CString& listed : Split(std::wstring_view(pathExt, length), L';'))
            if (EqualsNoCase(Trimmed(listed.View()), extension))
                return true;
    }
    return AssocIsDangerous(extension.c_str()) != FALSE;
}

CString WithoutDirectionMarks(std::wstring_view name)
{
    CString kept;
    for (const wchar_t unit : name)
        if (!IsDirectionMark(unit))
            kept += unit;
    return kept;
}
