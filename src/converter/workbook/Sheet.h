#pragma once

#include "converter/shapes/DrawingObject.h"
#include "converter/workbook/CellValue.h"
#include "converter/workbook/ColumnRowInfo.h"

// The cells that a row has, in the order of their columns.
class CSheetRow
{
public:
    struct Entry
    {
        int column = 0;
        CCellValue cell;
    };

    const std::vector<Entry>& GetCells() const { return m_cells; }
    const CCellValue* FindCell(int column) const;
    // The reference holds until the row gets another cell.
    CCellValue& GetOrCreateCell(int column);

private:
    std::vector<Entry> m_cells;
};

enum class SheetVisibility
{
    Visible,
    Hidden,
    VeryHidden, // the user cannot show it again
};

// How the sheet's window shows it. Rows and columns are numbered from 0.
struct SheetWindow
{
    bool gridLines = true;
    int topRow = 0; // the first one shown, right of or below the frozen panes
    int leftColumn = 0;
    int frozenTopRow = 0; // the first one of the frozen panes
    int frozenLeftColumn = 0;
    int splitColumns = 0; // how many are frozen
    int splitRows = 0;
    int zoom = 100; // per cent
};

class CSheet
{
public:
    // Of a row in the default font, once the sheet has any row that is not of its own height; twips.
    static constexpr int kStandardRowHeight = 255;

    CSheet(CString name, SheetVisibility visibility) : m_name(std::move(name)), m_visibility(visibility) {}

    const CString& GetName() const { return m_name; }
    SheetVisibility GetVisibility() const { return m_visibility; }
    bool IsHidden() const { return m_visibility != SheetVisibility::Visible; }
    SheetWindow& GetWindow() { return m_window; }
    const SheetWindow& GetWindow() const { return m_window; }

    // The rows that some record has named.
    const std::map<int, CSheetRow>& GetRows() const { return m_rows; }
    const CSheetRow* FindRow(int row) const;
    const CCellValue* FindCell(int row, int column) const;
    CSheetRow& GetOrCreateRow(int row);

    CColumnRowInfo& GetRowInfo() { return m_rowInfo; }
    const CColumnRowInfo& GetRowInfo() const { return m_rowInfo; }
    CColumnRowInfo& GetColumnInfo() { return m_columnInfo; }
    const CColumnRowInfo& GetColumnInfo() const { return m_columnInfo; }

    const std::vector<CCellRect>& GetMergedRanges() const { return m_mergedRanges; }
    void AddMergedRange(const CCellRect& range) { m_mergedRanges.push_back(range); }

    // Without the groups, but with their members.
    DrawingObjects& GetDrawingObjects() { return m_drawingObjects; }
    const DrawingObjects& GetDrawingObjects() const { return m_drawingObjects; }
    // Each comes before the groups inside it.
    DrawingObjects& GetGroups() { return m_groups; }

private:
    static constexpr int kDefaultRowHeight = 270;
    static constexpr int kDefaultColumnWidth = 1200;

    CString m_name;
    SheetVisibility m_visibility;
    SheetWindow m_window;
    std::map<int, CSheetRow> m_rows;
    CColumnRowInfo m_rowInfo{kSheetRows, kDefaultRowHeight};
    CColumnRowInfo m_columnInfo{kSheetColumns, kDefaultColumnWidth};
    std::vector<CCellRect> m_mergedRanges;
    DrawingObjects m_drawingObjects;
    DrawingObjects m_groups;
};
