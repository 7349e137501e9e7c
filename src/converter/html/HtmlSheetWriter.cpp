#include "converter/html/HtmlSheetWriter.h"

#include "converter/html/CellStyles.h"
#include "converter/html/HtmlOutput.h"
#include "converter/html/SheetTable.h"
#include "converter/workbook/Workbook.h"
#include "framework/core/Numeric.h"

namespace
{
constexpr std::string_view kDocumentStart = "<html xmlns:v=\"urn:schemas-microsoft-com:vml\"\r\n"
                                            "xmlns:b=\"urn:schemas-kestrane-com:tavox\"\r\n"
                                            "xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
                                            "xmlns:w=\"urn:schemas-microsoft-com:office:word\">\r\n"
                                            "\t<head>\r\n"
                                            "<meta http-equiv=Content-Type content=\"text/html;charset=utf-8\">\r\n"
                                            "<style>\r\n"
                                            "v\\:* {behavior:url(#default#VML);}\r\n"
                                            "o\\:* {behavior:url(#default#VML);}\r\n"
                                            "w\\:* {behavior:url(#default#VML);}\r\n"
                                            "</style>\r\n"
                                            "</head>\r\n"
                                            "<body>\r\n";
constexpr std::string_view kDocumentEnd = "\t</body>\r\n</html>\r\n";
} // namespace

void CHtmlSheetWriter::WriteHtml(const CString& path, const HtmlOptions& options)
{
    CHtmlOutput out(path);
    CCellStyles styles(m_workbook);
    out << kDocumentStart;
    for (int index = 0, visibleCount = 0; index < CountOf(m_workbook.GetSheets()); ++index)
    {
        CSheet& sheet = m_workbook.GetSheets()[index];
        if (sheet.IsHidden())
            continue;
        if (const int visibleIndex = visibleCount++; options.onlySheet.value_or(visibleIndex) != visibleIndex)
            continue;
        CSheetDrawings drawings(m_workbook, sheet, index);
        CSheetTable(out, styles, m_workbook, sheet, drawings).Write(options.gridLines);
    }
    out << kDocumentEnd;
    out.Commit();
}
