#include "net/Peer.h"

#include "framework/core/CodePage.h"
#include "framework/core/File.h"

namespace
{
// The folder of the scripts, as the Python of the host system sees it. The tests run in the project's folder; a
// program started elsewhere finds them beside its source.
std::string GetScriptFolder()
{
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    if (FileExists(CString(current) + L"\\tests\\net\\peers\\peer.py"))
        return CPeer::GetHostPath(current) + "/tests/net/peers/";
    std::string source = __FILE__;
    return source.substr(0, source.find_last_of("/\\") + 1) + "peers/";
}

std::string Quoted(const std::string& argument)
{
    return '"' + argument + '"';
}
} // namespace

// A program of the host system sees files by their host names.
std::string CPeer::GetHostPath(const CString& path)
{
    using ToHostName = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<ToHostName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* name = convert ? convert(path.c_str()) : nullptr;
    const std::string hostPath = name ? name : "";
    if (name)
        HeapFree(GetProcessHeap(), 0, name);
    return hostPath;
}

CPeer::CPeer(std::string_view script, std::vector<std::string> arguments)
{
    wchar_t folder[MAX_PATH] = {};
    wchar_t report[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    if (!GetTempFileNameW(folder, L"per", 0, report))
        return;
    m_reportPath = report;

    std::string command = "/usr/bin/python3 -u " + Quoted(GetScriptFolder() + std::string(script)) + ' ' +
                          Quoted(GetHostPath(m_reportPath));
    for (const std::string& argument : arguments)
        command += ' ' + Quoted(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    CString wide = FromUtf8(command);
    if (!CreateProcessW(nullptr, wide.GetBuffer(wide.GetLength()), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &process))
        return;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    const std::vector<std::string> first = ReadLines(1, 15000);
    if (!first.empty())
        m_port = static_cast<uint16_t>(std::stoi(first[0]));
}

// The server ends when its report file has gone.
CPeer::~CPeer()
{
    DeleteFileW(m_reportPath.c_str());
}

std::vector<std::string> CPeer::ReadLines(size_t count, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;)
    {
        std::vector<std::string> lines;
        const std::optional<ByteVector> bytes = ReadFileBytes(m_reportPath);
        std::string_view text = bytes ? AsChars(*bytes) : std::string_view();
        for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
            lines.emplace_back(text.substr(0, end));
        // The port does not count.
        if (m_port != 0 && !lines.empty())
            lines.erase(lines.begin());
        if (lines.size() >= count || GetTickCount() - start >= timeoutMs)
            return lines;
        Sleep(20);
    }
}

std::vector<std::string> CPeer::ReadUntil(std::string_view last, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (size_t count = 1;; ++count)
    {
        std::vector<std::string> lines = ReadLines(count, timeoutMs - std::min(timeoutMs, GetTickCount() - start));
        if (const auto found = std::ranges::find(lines, last); found != lines.end())
        {
            lines.erase(found, lines.end());
            return lines;
        }
        if (lines.size() < count)
            return lines;
    }
}
