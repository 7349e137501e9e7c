#pragma once

#include "framework/core/String.h"

class CWorkbook;

struct HtmlOptions
{
    bool gridLines = false;
    std::optional<int> onlySheet; // its index among the visible sheets
};

// Writes a workbook's visible sheets as the tables of one HTML file.
class CHtmlSheetWriter
{
public:
    explicit CHtmlSheetWriter(CWorkbook& workbook) : m_workbook(workbook) {}

    // A failure throws and leaves no new file.
    void WriteHtml(const CString& path, const HtmlOptions& options);

private:
    CWorkbook& m_workbook;
};
