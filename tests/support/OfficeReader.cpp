#include "support/OfficeReader.h"

#include "framework/core/CodePage.h"
#include "framework/core/File.h"

namespace
{
constexpr char kOfficeProgram[] = "/usr/bin/soffice";
constexpr DWORD kConversionTimeout = 120000; // milliseconds
constexpr DWORD kExitGrace = 5000;           // the reader may hand the work to another of its processes

// A program of the host system sees files by their host names.
std::string HostPath(const CString& path)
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
} // namespace

bool HasOfficeReader()
{
    return GetFileAttributesW(L"Z:\\usr\\bin\\soffice") != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> ConvertWithOffice(const CTempFolder& folder, std::wstring_view name,
                                             const std::string& filter, std::wstring_view extension)
{
    const std::string command = std::string(kOfficeProgram) + " -env:UserInstallation=file://" +
                                HostPath(folder.PathOf(L"profile")) + " --headless --convert-to \"" + filter +
                                "\" --outdir \"" + HostPath(folder.PathOf(L"office")) + "\" \"" +
                                HostPath(folder.PathOf(name)) + "\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    CString wide = FromUtf8(command);
    if (!CreateProcessW(nullptr, wide.GetBuffer(wide.GetLength()), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &process))
        return std::nullopt;
    CloseHandle(process.hThread);
    CString base(name);
    base = base.Left(base.ReverseFind(L'.'));
    const CString result = folder.PathOf(L"office\\" + std::wstring(base.c_str()) + std::wstring(extension));
    std::optional<ByteVector> bytes;
    // The file appears once the conversion has ended.
    for (const DWORD start = GetTickCount(); GetTickCount() - start < kConversionTimeout;)
    {
        if (WaitForSingleObject(process.hProcess, 200) == WAIT_OBJECT_0 || GetTickCount() - start > kExitGrace)
        {
            bytes = ReadFileBytes(result);
            if (bytes && !bytes->empty())
                break;
        }
    }
    CloseHandle(process.hProcess);
    if (!bytes)
        return std::nullopt;
    std::string text(AsChars(*bytes));
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    std::erase(text, '\r');
    return text;
}
