#include "support/FileAccessLog.h"

#include "framework/core/NamedPaths.h"

#include <mutex>

namespace
{
// Other threads of the program may call while a log ends, so what it records outlives it.
std::mutex g_mutex;
bool g_isRecording = false;
std::vector<CString> g_paths;
std::vector<CString> g_removals;

void Record(const wchar_t* path)
{
    const std::scoped_lock lock(g_mutex);
    if (g_isRecording && path)
        g_paths.emplace_back(path);
}

// Without the "\\?\" of a final path.
CString WithoutLongPrefix(CString path)
{
    if (path.StartsWith(L"\\\\?\\"))
        path.Delete(0, 4);
    return path;
}

CString FinalPathOf(HANDLE handle)
{
    wchar_t path[MAX_PATH * 4] = {};
    const DWORD length = GetFinalPathNameByHandleW(handle, path, static_cast<DWORD>(std::size(path)), 0);
    return length > 0 && length < std::size(path) ? WithoutLongPrefix(path) : CString();
}

using AttributesQuery = DWORD(WINAPI*)(LPCWSTR);
using AttributesExQuery = BOOL(WINAPI*)(LPCWSTR, GET_FILEEX_INFO_LEVELS, LPVOID);
using FileOpener = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
using FileCopier = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, BOOL);
using PathRemover = BOOL(WINAPI*)(LPCWSTR);
using FileMover = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);
using HandleInformationSetter = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);

AttributesQuery g_getAttributes = nullptr;
AttributesExQuery g_getAttributesEx = nullptr;
FileOpener g_createFile = nullptr;
FileCopier g_copyFile = nullptr;
PathRemover g_deleteFile = nullptr;
PathRemover g_removeDirectory = nullptr;
FileMover g_moveFile = nullptr;
HandleInformationSetter g_setInformation = nullptr;

void RecordRemovalOf(HANDLE handle)
{
    CString path = FinalPathOf(handle);
    const std::scoped_lock lock(g_mutex);
    if (g_isRecording && !path.IsEmpty())
        g_removals.push_back(std::move(path));
}

// Where the path leads now; the path itself when it leads nowhere.
void RecordRemoval(const wchar_t* path)
{
    if (!path)
        return;
    const HANDLE handle =
        g_createFile(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    CString final = handle != INVALID_HANDLE_VALUE ? FinalPathOf(handle) : CString();
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    const std::scoped_lock lock(g_mutex);
    if (g_isRecording)
        g_removals.push_back(final.IsEmpty() ? CString(path) : std::move(final));
}

DWORD WINAPI LoggedGetAttributes(LPCWSTR path)
{
    Record(path);
    return g_getAttributes(path);
}

BOOL WINAPI LoggedGetAttributesEx(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID information)
{
    Record(path);
    return g_getAttributesEx(path, level, information);
}

HANDLE WINAPI LoggedCreateFile(LPCWSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE model)
{
    Record(path);
    const HANDLE handle = g_createFile(path, access, sharing, security, disposition, flags, model);
    // What the handle opened goes when it closes.
    if (handle != INVALID_HANDLE_VALUE && (flags & FILE_FLAG_DELETE_ON_CLOSE))
        RecordRemovalOf(handle);
    return handle;
}

BOOL WINAPI LoggedDeleteFile(LPCWSTR path)
{
    RecordRemoval(path);
    return g_deleteFile(path);
}

BOOL WINAPI LoggedRemoveDirectory(LPCWSTR path)
{
    RecordRemoval(path);
    return g_removeDirectory(path);
}

BOOL WINAPI LoggedMoveFile(LPCWSTR from, LPCWSTR to, DWORD flags)
{
    RecordRemoval(from);
    return g_moveFile(from, to, flags);
}

BOOL WINAPI LoggedSetInformation(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information, DWORD size)
{
    const bool deletes =
        (kind == FileDispositionInfo && static_cast<FILE_DISPOSITION_INFO*>(information)->DeleteFile) ||
        kind == FileRenameInfo;
    if (deletes)
        RecordRemovalOf(handle);
    return g_setInformation(handle, kind, information, size);
}

BOOL WINAPI LoggedCopyFile(LPCWSTR from, LPCWSTR to, BOOL failIfExists)
{
    Record(from);
    Record(to);
    return g_copyFile(from, to, failIfExists);
}

// The import slots of the program that hold the function: the program calls the system through them.
std::vector<void**> FindImportSlots(void* function)
{
    std::vector<void**> slots;
    auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return slots;
    for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); library->Name;
         ++library)
    {
        for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk); slot->u1.Function; ++slot)
        {
            if (reinterpret_cast<void*>(slot->u1.Function) == function)
                slots.push_back(reinterpret_cast<void**>(&slot->u1.Function));
        }
    }
    return slots;
}

void WriteSlot(void** slot, void* value)
{
    DWORD protection = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}
} // namespace

CFileAccessLog::CFileAccessLog()
{
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto patch = [&](const char* name, auto& original, auto replacement) {
        original = reinterpret_cast<std::remove_reference_t<decltype(original)>>(
            reinterpret_cast<void*>(GetProcAddress(kernel, name)));
        for (void** slot : FindImportSlots(reinterpret_cast<void*>(original)))
        {
            m_patches.push_back({slot, *slot});
            WriteSlot(slot, reinterpret_cast<void*>(replacement));
        }
    };
    {
        const std::scoped_lock lock(g_mutex);
        g_paths.clear();
        g_removals.clear();
        g_isRecording = true;
    }
    patch("GetFileAttributesW", g_getAttributes, &LoggedGetAttributes);
    patch("GetFileAttributesExW", g_getAttributesEx, &LoggedGetAttributesEx);
    patch("CreateFileW", g_createFile, &LoggedCreateFile);
    patch("CopyFileW", g_copyFile, &LoggedCopyFile);
    patch("DeleteFileW", g_deleteFile, &LoggedDeleteFile);
    patch("RemoveDirectoryW", g_removeDirectory, &LoggedRemoveDirectory);
    patch("MoveFileExW", g_moveFile, &LoggedMoveFile);
    patch("SetFileInformationByHandle", g_setInformation, &LoggedSetInformation);
}

CFileAccessLog::~CFileAccessLog()
{
    for (const Patch& patch : m_patches)
        WriteSlot(patch.slot, patch.original);
    const std::scoped_lock lock(g_mutex);
    g_isRecording = false;
    g_paths.clear();
    g_removals.clear();
}

std::vector<CString> CFileAccessLog::RemovalsIn(const CString& folder) const
{
    const HANDLE handle =
        g_createFile(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const CString final = handle != INVALID_HANDLE_VALUE ? FinalPathOf(handle) : CString();
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    const auto isIn = [](const CString& path, const CString& within) {
        return !within.IsEmpty() && (EqualsNoCase(path, within) || StartsWithNoCase(path, within + L'\\'));
    };
    const std::scoped_lock lock(g_mutex);
    std::vector<CString> found;
    for (const CString& path : g_removals)
    {
        if (isIn(path, folder) || isIn(path, final))
            found.push_back(path);
    }
    return found;
}

std::vector<CString> CFileAccessLog::PathsOnMachine(std::wstring_view machine) const
{
    const std::scoped_lock lock(g_mutex);
    std::vector<CString> found;
    for (const CString& path : g_paths)
    {
        if (GetMachineOf(path.View()) == machine)
            found.push_back(path);
    }
    return found;
}

std::vector<CString> CFileAccessLog::PathsNamed(std::wstring_view fileName) const
{
    const std::scoped_lock lock(g_mutex);
    std::vector<CString> found;
    for (const CString& path : g_paths)
    {
        const std::wstring_view view = path.View();
        if (EqualsNoCase(view.substr(view.find_last_of(L"\\/") + 1), fileName))
            found.push_back(path);
    }
    return found;
}
