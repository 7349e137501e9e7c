#include "net/Paths.h"

#include "framework/core/CodePage.h"
#include "framework/core/File.h"

#include "framework/core/Module.h"
#include "resources/ids/NetIds.h"

#include <bcrypt.h>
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

// A browser in protected mode may write only below "LocalLow".
CString ToLowIntegrityFolder(const CString& folder)
{
    constexpr std::wstring_view kLocal = L"\\local";
    const size_t start = (ToLower(folder) + L'\\').View().rfind((CString(kLocal) + L'\\').View());
    if (start == std::wstring_view::npos)
        return folder;
    return folder.Left(static_cast<int>(start)) + L"\\LocalLow" + folder.Mid(static_cast<int>(start + kLocal.size()));
}

// ---- Removing what stands at a name, and never what it leads to

// Where the handle ends, after every link on the way; empty when the system cannot say.
CString GetFinalPath(HANDLE handle)
{
    wchar_t path[kPathCapacity] = {};
    const DWORD length = GetFinalPathNameByHandleW(handle, path, kPathCapacity, FILE_NAME_NORMALIZED);
    return length > 0 && length < kPathCapacity ? CString(path) : CString();
}

CString GetFinalPathOf(const CString& path)
{
    const CKernelHandle handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return handle ? GetFinalPath(handle.Get()) : CString();
}

// An entry of a folder, opened for deletion on the entry itself.
struct OpenedEntry
{
    CKernelHandle handle;
    bool isLink = false;   // a symbolic link, a junction or another reparse point: it goes, and nothing behind it
    bool isFolder = false; // a real folder, to be emptied before it goes
    CString finalPath;
};

// Nothing when the entry cannot be opened, or when the system opened something other than the entry: some systems
// follow every link whatever they are asked, and show the link only in the path that the handle ends at. Such an
// entry cannot be removed, and is left as it stands. `folderFinal` is the final path of the entry's folder.
std::optional<OpenedEntry> OpenEntryItself(const CString& path, std::wstring_view name, const CString& folderFinal)
{
    CKernelHandle handle(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    FILE_ATTRIBUTE_TAG_INFO attributes{};
    if (!handle || !GetFileInformationByHandleEx(handle.Get(), FileAttributeTagInfo, &attributes, sizeof attributes))
        return std::nullopt;
    if (attributes.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return OpenedEntry{.handle = std::move(handle), .isLink = true, .isFolder = false, .finalPath = {}};
    const CString final = GetFinalPath(handle.Get());
    if (folderFinal.IsEmpty() || !EqualsNoCase(final, folderFinal + L'\\' + name))
        return std::nullopt;
    const bool isFolder = attributes.FileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    return OpenedEntry{.handle = std::move(handle), .isLink = false, .isFolder = isFolder, .finalPath = final};
}

bool DeleteThroughHandle(HANDLE handle)
{
    FILE_DISPOSITION_INFO disposition{.DeleteFile = TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

bool RemoveEntry(const CString& path, std::wstring_view name, const CString& folderFinal);

// True when everything in the folder went. `folderFinal` is the folder's own final path.
bool EmptyFolder(const CString& folder, const CString& folderFinal)
{
    bool removedAll = true;
    for (CFileFind find(folder + L"\\*.*"); find.Next();)
        removedAll = RemoveEntry(find.GetFilePath(), find.GetFileName().View(), folderFinal) && removedAll;
    return removedAll;
}

// A link goes itself; a folder goes with everything in it.
bool RemoveEntry(const CString& path, std::wstring_view name, const CString& folderFinal)
{
    std::optional<OpenedEntry> entry = OpenEntryItself(path, name, folderFinal);
    if (!entry)
        return false;
    if (entry->isFolder)
    {
        // A folder open for deletion cannot be listed everywhere; it is opened and checked again once it is empty.
        const CString finalPath = std::move(entry->finalPath);
        entry.reset();
        if (!EmptyFolder(path, finalPath))
            return false;
        entry = OpenEntryItself(path, name, folderFinal);
        if (!entry)
            return false;
    }
    return DeleteThroughHandle(entry->handle.Get());
}

// The entry at a path that names it within its folder ("C:\\a\\b", not "C:\\" nor "b").
bool RemovePath(const CString& path)
{
    const int slash = path.ReverseFind(L'\\');
    if (slash <= 0)
        return false;
    return RemoveEntry(path, path.View().substr(static_cast<size_t>(slash) + 1), GetFinalPathOf(path.Left(slash)));
}

// A file that stands in the folder's place is deleted. The folder may be a link: the user may have moved the
// temporary folder.
bool EnsureFolder(const CString& folder)
{
    if (FolderExists(folder))
        return true;
    DeleteFileW(folder.c_str());
    return CreateDirectoryW(folder.c_str(), nullptr);
}

// Whether what stands at the path is a folder (or a file), no link, and is where its path says: some systems show
// a link only by where a handle opened through it ends.
bool IsPlainEntry(const CString& path, bool isFolder)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const int slash = path.ReverseFind(L'\\');
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) || slash <= 0 ||
        ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != isFolder)
        return false;
    const CString final = GetFinalPathOf(path);
    return !final.IsEmpty() && EqualsNoCase(final, GetFinalPathOf(path.Left(slash)) + L'\\' + path.Mid(slash + 1));
}

bool IsRealFolder(const CString& folder)
{
    return IsPlainEntry(folder, true);
}

bool IsOwnFile(const CString& path)
{
    return IsPlainEntry(path, false);
}

// What stands at the name otherwise, a file or a link, is removed first.
bool EnsureOwnFolder(const CString& folder)
{
    if (IsRealFolder(folder))
        return true;
    if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES && !RemovePath(folder))
        return false;
    return CreateDirectoryW(folder.c_str(), nullptr);
}

// A folder made now, where nothing stood: what stood at its name before is removed, and when something stands
// there all the same, the folder is not made.
bool MakeFreshFolder(const CString& folder)
{
    if (GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES && !RemovePath(folder))
        return false;
    return CreateDirectoryW(folder.c_str(), nullptr);
}

// The integrity level of the process, SECURITY_MANDATORY_LOW_RID and the like; nothing on a system without levels.
std::optional<DWORD> ReadIntegrityLevel()
{
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened))
        return std::nullopt;
    const CKernelHandle token(opened);
    DWORD size = 0;
    GetTokenInformation(token.Get(), TokenIntegrityLevel, nullptr, 0, &size);
    if (size < sizeof(TOKEN_MANDATORY_LABEL))
        return std::nullopt;
    // Held as whole labels, so that the label and the identifier behind it are aligned as the system wrote them.
    std::vector<TOKEN_MANDATORY_LABEL> label((size + sizeof(TOKEN_MANDATORY_LABEL) - 1) /
                                             sizeof(TOKEN_MANDATORY_LABEL));
    size = static_cast<DWORD>(label.size() * sizeof(TOKEN_MANDATORY_LABEL));
    if (!GetTokenInformation(token.Get(), TokenIntegrityLevel, label.data(), size, &size))
        return std::nullopt;
    const PSID sid = label.front().Label.Sid;
    if (!IsValidSid(sid) || *GetSidSubAuthorityCount(sid) == 0)
        return std::nullopt;
    return *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1U);
}

CString FindTempFolder()
{
    CString folder = GetUserTempFolder();
    if (folder.IsEmpty())
        folder = GetSystemTempFolder();
    folder.TrimRight(L"\\");
    if (const CString low = ChooseTempFolder(folder, GetIntegrityLevel()); low != folder && EnsureFolder(low))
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

// Beside each numbered folder, open while the folder is held, so that other claims pass over it.
constexpr std::wstring_view kLockExtension = L".lock";
// A file of this name in a numbered folder marks one making of it.
constexpr std::wstring_view kMarkPrefix = L"~made-";

// Empty when the folder is held already, by this process or another. The lock is made new; one that a process left
// behind when it ended is taken over, but never a link or a folder that stands at its name.
CKernelHandle LockFolder(const CString& folder)
{
    const CString lock = folder + kLockExtension;
    constexpr DWORD kFlags = FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT;
    CKernelHandle made(CreateFileW(lock.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, kFlags, nullptr));
    if (made || GetLastError() != ERROR_FILE_EXISTS || !IsOwnFile(lock))
        return made;
    return CKernelHandle(CreateFileW(lock.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, kFlags, nullptr));
}

// The next numbered folder in turn that is free, made fresh, with `file` behind it; empty when none can be had.
CTempFolderClaim ClaimNumberedFolder(const NumberedFolders& kind, std::wstring_view file)
{
    const CString temp = GetTempFolder();
    if (temp.IsEmpty())
        return {};
    const CString folder = temp + kind.folder;
    if (!EnsureOwnFolder(folder))
        return {};
    for (int tried = 0; tried < kind.count; ++tried)
    {
        const int number = *kind.counter % kind.count + 1;
        ++*kind.counter;
        const CString numbered = CString::Formatted(L"%s\\%02d", folder, number);
        if (g_isTempFolderInUse && g_isTempFolderInUse(numbered))
            continue;
        CKernelHandle lock = LockFolder(numbered);
        if (!lock || !MakeFreshFolder(numbered))
            continue;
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
    // Without a temporary folder the system would take the current one.
    const CString in = folder.IsEmpty() ? GetTempFolder() : folder;
    wchar_t path[MAX_PATH] = {};
    if (in.IsEmpty() || !GetTempFileNameW(in.c_str(), L"tvword", 0, path))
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
    const CString folder = GetTempFolder();
    wchar_t path[MAX_PATH] = {};
    if (folder.IsEmpty() || !GetTempFileNameW(folder.c_str(), L"tvword", 0, path))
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

CString DescribeUnclaimedFolder()
{
    return LoadText(GetTempFolder().IsEmpty() ? IDS_NO_TEMP_FOLDER : IDS_NO_FREE_TEMP_FOLDER);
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
    // When the folder goes too, a folder left standing is a failure: its caller wanted it gone, not only emptied.
    if (removeFolder)
        return RemovePath(folder);
    // A link's target is not the folder's contents.
    return IsRealFolder(folder) && EmptyFolder(folder, GetFinalPathOf(folder));
}

std::optional<DWORD> GetIntegrityLevel()
{
    static const std::optional<DWORD> level = ReadIntegrityLevel();
    return level;
}

CString ChooseTempFolder(const CString& folder, std::optional<DWORD> integrityLevel)
{
    const bool isLow = integrityLevel && *integrityLevel < SECURITY_MANDATORY_MEDIUM_RID;
    return isLow ? ToLowIntegrityFolder(folder) : folder;
}

CString MarkTempFolder(const CString& folder)
{
    constexpr ULONG kMarkBytes = 16;
    uint8_t random[kMarkBytes];
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, random, kMarkBytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return {};
    CString mark(kMarkPrefix);
    for (const uint8_t byte : random)
        mark.AppendFormat(L"%02x", byte);
    const CKernelHandle file(CreateFileW((folder + L'\\' + mark).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_HIDDEN, nullptr));
    return file ? mark : CString();
}

bool RemoveMarkedTempFolder(const CString& folder, const CString& mark)
{
    const CKernelHandle lock = LockFolder(folder);
    if (!lock || mark.IsEmpty() || !FileExists(folder + L'\\' + mark))
        return false;
    if (g_isTempFolderInUse && g_isTempFolderInUse(folder))
        return false;
    return RemovePath(folder);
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
    // Every offset is tried, so a match that overlaps a failed partial one ("aab" in "aaab") is still found.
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
