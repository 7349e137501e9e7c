#include "support/PlantedLink.h"

#include "framework/core/CodePage.h"
#include "framework/core/Handle.h"

namespace
{
// Wine's own conversions between its paths and the host's, where Wine runs the program.
using ToHostPath = char*(CDECL*)(LPCWSTR);
using FromHostPath = WCHAR*(CDECL*)(const char*);

std::string HostPathOf(const CString& path)
{
    const auto convert = reinterpret_cast<ToHostPath>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* const converted = convert ? convert(path.c_str()) : nullptr;
    if (!converted)
        return {};
    std::string hostPath = converted;
    HeapFree(GetProcessHeap(), 0, converted);
    return hostPath;
}

// A host program by its host path ("/bin/ln"), as a path that the system can start.
CString ProgramPathOf(const char* hostPath)
{
    const auto convert = reinterpret_cast<FromHostPath>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    WCHAR* const converted = convert ? convert(hostPath) : nullptr;
    if (!converted)
        return {};
    CString path = converted;
    HeapFree(GetProcessHeap(), 0, converted);
    return path;
}

// Starts a host program on host paths. Wine does not say when it ends, nor how.
void StartHostProgram(const char* program, std::initializer_list<std::string> arguments)
{
    const CString path = ProgramPathOf(program);
    if (path.IsEmpty())
        return;
    CString commandLine = CString(L"\"") + path + L'"';
    for (const std::string& argument : arguments)
        commandLine += L" \"" + FromUtf8(argument) + L'"';
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(path.c_str(), commandLine.GetBuffer(commandLine.GetLength()), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &started))
        return;
    const CKernelHandle process(started.hProcess);
    const CKernelHandle thread(started.hThread);
}

bool Exists(const CString& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Whether the path came to exist, or to be gone, within a few seconds.
bool AwaitExistence(const CString& path, bool exists)
{
    constexpr int kTries = 500;
    constexpr DWORD kPause = 10;
    for (int tried = 0; tried < kTries && Exists(path) != exists; ++tried)
        Sleep(kPause);
    return Exists(path) == exists;
}
} // namespace

CPlantedLink::CPlantedLink(CString link, const CString& target) : m_link(std::move(link))
{
    const DWORD kind = GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_DIRECTORY ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    // Wine says that it made the link, and makes none.
    if (CreateSymbolicLinkW(m_link.c_str(), target.c_str(), kind | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        Exists(m_link))
        m_made = Made::BySystem;
    else if (const std::string hostLink = HostPathOf(m_link), hostTarget = HostPathOf(target);
             !hostLink.empty() && !hostTarget.empty() && !Exists(m_link))
    {
        StartHostProgram("/bin/ln", {"-s", hostTarget, hostLink});
        if (AwaitExistence(m_link, true))
            m_made = Made::ByHost;
    }
}

CPlantedLink::~CPlantedLink()
{
    switch (m_made)
    {
    case Made::No: break;
    case Made::BySystem:
        if (GetFileAttributesW(m_link.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
            RemoveDirectoryW(m_link.c_str());
        else
            DeleteFileW(m_link.c_str());
        break;
    // Wine's calls would remove what the link leads to.
    case Made::ByHost:
        StartHostProgram("/bin/rm", {"-f", HostPathOf(m_link)});
        AwaitExistence(m_link, false);
        break;
    }
}
