// Workbooks are opened by way of the HTML that the converter program makes of them.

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

// There is no time limit, since the converter's dialog waits for the user.
bool RunConverter(const CString& workbook, const CString& output)
{
    const CString converter = GetFolderOf(GetModulePath()) + kConverterName;
    if (!FileExists(converter))
        return false;

    CString commandLine = CString::Formatted(L"\"%s\" \"%s\" \"%s\" -g -d", converter, workbook, output);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(converter.c_str(), commandLine.GetBuffer(commandLine.GetLength()), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &started))
        return false;

    const CKernelHandle process(started.hProcess);
    const CKernelHandle thread(started.hThread);
    WaitForSingleObject(process.Get(), INFINITE);
    return true;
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
    if (!EndsWithNoCase(path, L"xls") || path.Contains(L'"'))
        return false;
    const CString output = MakeTempHtmlName();
    if (output.IsEmpty() || (FileExists(output) && !DeleteFileW(output.c_str())))
        return false;

    const CScopeGuard deleteOutput([&] { DeleteFileW(output.c_str()); });
    return RunConverter(GetFullPath(path), output) && FileExists(output) && OpenHtml(output);
}
