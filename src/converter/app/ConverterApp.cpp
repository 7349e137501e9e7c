#include "converter/app/ConverterApp.h"

#include "converter/app/SheetSelectDlg.h"
#include "converter/html/HtmlSheetWriter.h"
#include "converter/workbook/Workbook.h"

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

// Whether the output file was written.
bool Convert(const CommandLine& line)
{
    CWorkbook workbook;
    if (!line.output || !workbook.Open(*line.input))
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
