#pragma once

#include "converter/html/SheetDrawings.h"
#include "framework/core/String.h"

class CCellStyles;
class CCellValue;
class CHtmlOutput;
class CSheet;
class CWorkbook;
struct CellStyle;

// Writes one sheet as a table.
class CSheetTable
{
public:
    CSheetTable(CHtmlOutput& out, CCellStyles& styles, const CWorkbook& workbook, const CSheet& sheet,
                CSheetDrawings& drawings);

    // Nothing for a sheet with nothing to show.
    void Write(bool gridLines);

private:
    // A cell as it is shown. Without a style there is no cell.
    struct Content
    {
        const CCellValue* cell = nullptr;
        const CellStyle* style = nullptr;
        CString text;
    };

    bool FindUsedRange();
    bool IsRowShown(int row) const;
    void PrepareMergedRanges();
    void UpdateMergedColumns(int row);

    void WriteRow(int row);
    void WriteMergedCell(const CCellRect& range);
    // Gives the last column that the cell's text covers.
    int WritePlainCell(int row, int column);
    int FindOverflowEnd(int row, int column, const Content& content);
    Content GetContent(int row, int column);
    void WriteTagStart(const Content& content);
    void WriteParagraph(const Content& content);

    CHtmlOutput& m_out;
    CCellStyles& m_styles;
    const CWorkbook& m_workbook;
    const CSheet& m_sheet;
    CSheetDrawings& m_drawings;
    int m_lastRow = 0;
    int m_lastColumn = 0;
    std::set<int> m_usedRows; // those with something to show; the last row is one
    // How many of those before an index are shown.
    std::vector<int> m_shownRows;
    std::vector<int> m_shownColumns;

    std::vector<CCellRect> m_merged;           // cut to the used range
    std::multimap<int, size_t> m_mergeChanges; // the rows at which each range starts and stops to count
    std::set<size_t> m_activeMerges;
    std::vector<const CCellRect*> m_mergedByColumn; // in the current row
};
