// Workbooks are opened by way of the HTML that the converter program makes of them.

#include "document/EditorOptions.h"
#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "framework/core/CodePage.h"
#include "framework/core/File.h"
#include "framework/core/Module.h"
#include "framework/core/ScopeGuard.h"
#include "net/Paths.h"

namespace
{
constexpr const wchar_t* kConverterName = L"Gridcast.exe";

// Spreadsheet programs also write web pages under the workbook extension.
bool IsHtmlInDisguise(const CString& path)
{
    constexpr std::wstring_view kStart = L"<html xmlns:";
    try
    {
        return EqualsNoCase(FromLatin1(AsChars(CFile(path, FileMode::Read).ReadAtMost(kStart.size()))), kStart);
    }
    catch (const CFileException&)
    {
        return false;
    }
}

// Empty when there is no temporary folder.
CString MakeTempHtmlName()
{
    const CString path = MakeTempFilePath();
    return path.IsEmpty() ? path : path + L".htm";
}

// This process's environment with TMP and TEMP naming `tempFolder`, as CreateProcessW takes it.
std::vector<wchar_t> MakeEnvironmentWithTempFolder(const CString& tempFolder)
{
    std::vector<wchar_t> block;
    const auto add = [&block](std::wstring_view entry) {
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back(0);
    };
    if (wchar_t* const strings = GetEnvironmentStringsW())
    {
        const CScopeGuard freeStrings([strings] { FreeEnvironmentStringsW(strings); });
        for (const wchar_t* entry = strings; *entry; entry += std::wcslen(entry) + 1)
        {
            const std::wstring_view text(entry);
            if (!StartsWithNoCase(text, L"TMP=") && !StartsWithNoCase(text, L"TEMP="))
                add(text);
        }
    }
    add((L"TMP=" + tempFolder).View());
    add((L"TEMP=" + tempFolder).View());
    block.push_back(0);
    return block;
}

constexpr DWORD kMillisecondsPerSecond = 1000;

DWORD GetConverterTimeLimit()
{
    const int seconds = GetEditorOptions().converter.timeLimitSeconds;
    return static_cast<DWORD>(std::clamp(seconds, 1, INT_MAX / static_cast<int>(kMillisecondsPerSecond))) *
           kMillisecondsPerSecond;
}

// With `askForSheets` the converter shows its sheet dialog, which waits for the user, so there is no time limit.
// Without it the converter writes every visible sheet, and one that has not finished in time is ended: the host
// waits for the call and nobody is there to close a dialog. Its temporary files, the pictures of the page among them,
// go to `tempFolder`.
bool RunConverter(const CString& workbook, const CString& output, const CString& tempFolder, bool askForSheets)
{
    // Without the control's own path the bare name would be looked up, and started, from the current folder.
    const CString module = GetModulePath();
    if (module.IsEmpty())
        return false;
    const CString converter = GetFolderOf(module) + kConverterName;
    if (!FileExists(converter))
        return false;

    CString commandLine = CString::Formatted(L"\"%s\" \"%s\" \"%s\" -g", converter, workbook, output);
    if (askForSheets)
        commandLine += L" -d";
    std::vector<wchar_t> environment = MakeEnvironmentWithTempFolder(tempFolder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // The converter is named as the program as well as in the command line, so that no other program that Windows
    // would find first on its search path is started in its place.
    if (!CreateProcessW(converter.c_str(), commandLine.GetBuffer(commandLine.GetLength()), nullptr, nullptr, FALSE,
                        CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr, &startup, &started))
        return false;

    const CKernelHandle process(started.hProcess);
    const CKernelHandle thread(started.hThread);
    if (WaitForSingleObject(process.Get(), askForSheets ? INFINITE : GetConverterTimeLimit()) == WAIT_OBJECT_0)
        return true;
    // A page that it left half written is not opened.
    TerminateProcess(process.Get(), ERROR_TIMEOUT);
    WaitForSingleObject(process.Get(), INFINITE);
    return false;
}
} // namespace

bool CTavoWordDoc::OpenWorkbook(const CString& path)
{
    SetFlag(DF_FROM_HTML);
    if (IsHtmlInDisguise(path))
    {
        const CString copy = MakeTempHtmlName();
        if (CopyFileW(path.c_str(), copy.c_str(), FALSE))
        {
            const CScopeGuard deleteCopy([&] {
                SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(copy.c_str());
            });
            return OpenHtml(copy);
        }
    }
    SetFlag(DF_FROM_SPREADSHEET);
    return ConvertSpreadsheet(path);
}

bool CTavoWordDoc::ConvertSpreadsheet(const CString& path)
{
    // The path goes to the converter between quotes on its command line; a quote inside it would end the argument
    // there and hand the rest over as other arguments.
    if (!EndsWithNoCase(path, L"xls") || path.Contains(L'"'))
        return false;
    // The page and its pictures are read into the document, so the folder that the converter wrote goes whole.
    const CString folder = MakeTempFilePath();
    if (folder.IsEmpty() || !CreateDirectoryW(folder.c_str(), nullptr))
        return false;
    const CScopeGuard deleteFolder([&] { DeleteFolderContents(folder, true); });
    const CString title = GetUniqueTempName(folder);
    const CString output = folder + L"\\" + title + L".htm";
    return !title.IsEmpty() && RunConverter(GetFullPath(path), output, folder, GetEditorState().enableMsgBox) &&
           FileExists(output) && OpenHtml(output);
}
