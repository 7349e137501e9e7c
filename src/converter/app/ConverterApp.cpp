#include "converter/app/ConverterApp.h"

#include "converter/app/SheetSelectDlg.h"
#include "converter/html/HtmlSheetWriter.h"
#include "converter/workbook/Workbook.h"
#include "framework/core/CodePage.h"
#include "framework/core/Handle.h"
#include "framework/core/Module.h"
#include "resources/ids/ConverterIds.h"

namespace
{
struct CommandLine
{
    std::optional<CString> input;
    std::optional<CString> output;
    bool gridLines = false;
    bool asksForSheet = false;
};

CommandLine ParseCommandLine(const std::vector<CString>& arguments)
{
    CommandLine line;
    for (const CString& argument : arguments)
    {
        if (EqualsNoCase(argument, L"-G"))
            line.gridLines = true;
        else if (EqualsNoCase(argument, L"-D"))
            line.asksForSheet = true;
        else
            (line.input ? line.output : line.input) = argument;
    }
    return line;
}

std::vector<CString> GetVisibleSheetNames(const CWorkbook& workbook)
{
    std::vector<CString> names;
    for (const CSheet& sheet : workbook.GetSheets())
        if (!sheet.IsHidden())
            names.push_back(sheet.GetName());
    return names;
}

bool IsUsable(HANDLE handle)
{
    return handle && handle != INVALID_HANDLE_VALUE;
}

// On the standard error that the caller gave, or else on the console of the program that started this one. Started
// with neither, from the desktop, there is nobody to read it.
void WriteToConsoleUser(const CString& text)
{
    HANDLE out = GetStdHandle(STD_ERROR_HANDLE);
    CKernelHandle console;
    if (!IsUsable(out) && AttachConsole(ATTACH_PARENT_PROCESS))
    {
        console = CKernelHandle(CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
        out = console.Get();
    }
    if (!IsUsable(out))
        return;
    DWORD mode = 0, written = 0;
    if (GetConsoleMode(out, &mode))
    {
        WriteConsoleW(out, text.c_str(), static_cast<DWORD>(text.GetLength()), &written, nullptr);
        return;
    }
    // A pipe or a file takes UTF-8.
    const std::string bytes = ToUtf8(text);
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Whether the output file was written.
bool Convert(const CommandLine& line)
{
    if (!line.input || !line.output)
    {
        // Started by hand without its paths, the converter says how to run it rather than end in silence; a host
        // always passes both, so it never sees this text.
        WriteToConsoleUser(LoadText(IDS_USAGE));
        return false;
    }
    CWorkbook workbook;
    if (!workbook.Open(*line.input))
        return false;
    HtmlOptions options{.gridLines = line.gridLines};
    if (line.asksForSheet)
    {
        CSheetSelectDlg dialog(*line.input, GetVisibleSheetNames(workbook));
        if (dialog.DoModal() != IDOK)
            return false;
        options.onlySheet = dialog.GetChosenSheet();
    }
    CHtmlSheetWriter(workbook).WriteHtml(*line.output, options);
    return true;
}
} // namespace

bool CConverterApp::InitInstance()
{
    try
    {
        m_wroteOutput = Convert(ParseCommandLine(m_arguments));
    }
    catch (const std::exception&)
    {
        // The missing file tells the caller, and so does the exit code.
        m_wroteOutput = false;
    }
    return false;
}
