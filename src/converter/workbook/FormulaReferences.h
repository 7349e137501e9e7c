#pragma once

#include "converter/workbook/BiffRecord.h"
#include "converter/workbook/CellValue.h"
#include "framework/core/Bytes.h"
#include "framework/core/Numeric.h"

class CByteReader;
class CSheet;
class CWorkbook;

// No formula is ever evaluated. The only ones that are read are the references by which a chart names its cells.

// A list of values given in a formula itself, by rows.
class CValueMatrix
{
public:
    explicit CValueMatrix(std::vector<std::vector<CCellValue>> rows) : m_rows(std::move(rows)) {}

    int GetRowCount() const { return CountOf(m_rows); }
    int GetColumnCount() const;
    // Empty outside the list.
    CCellValue GetAt(int row, int column) const;

private:
    std::vector<std::vector<CCellValue>> m_rows;
};

// The cells that a chart reads for one purpose: a run of cells of a sheet, or a list of values, or one number or
// text, or an error, or nothing.
class CRefOperand
{
public:
    void SetNumber(double number) { m_value.SetNumber(number); }
    void SetText(CString text) { m_value.SetText(std::move(text)); }
    // A reference that names no sheet of the workbook; it has no cells.
    void SetError(CellError error) { m_value.SetError(error); }
    // The run goes along the longer side of the area.
    void SetArea(const CSheet& sheet, int row1, int column1, int row2, int column2);
    // The run goes down a list that has at least as many rows as columns, and along its first row otherwise.
    void SetValues(CValueMatrix values) { m_values = std::move(values); }

    std::optional<CellError> GetError() const;
    int GetCount() const;
    // Empty where there is none.
    CCellValue GetCellAt(int index) const;

private:
    CCellValue m_value; // a number, a text or an error
    std::optional<CValueMatrix> m_values;
    const CSheet* m_sheet = nullptr;
    int m_row = 0;
    int m_column = 0;
    int m_count = 0;
    bool m_runsAlongRow = false;
};

// What the first character of a BIFF5 EXTERNSHEET name says of it.
enum class ExternSheetKind : uint8_t
{
    OwnSheet = 0x02,
    SelfReference = 0x04,
    AddIn = 0x3A,
    Unnamed = 0x56, // the name is not read
};

struct CSheetRange
{
    bool isOwnBook = true; // else another book
    int firstSheet = 0;
    int lastSheet = 0;

    auto operator<=>(const CSheetRange&) const = default;
};

// A reference to an area, or to a single cell, which is kept as an area of one cell: the two resolve alike.
struct CArea3DToken
{
    // Another book and a deleted sheet give #REF!; several sheets give no cells.
    CRefOperand Resolve(const CWorkbook& workbook) const;

    CSheetRange range;
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
};

class CFormulaDecoder;

// Every sheet range that the references of a workbook name, once each, in the order in which they were first named.
// It holds what reading references needs, and nothing for the formulas that are never evaluated.
class CReferenceTable
{
public:
    const CSheetRange& FindOrAddRange(bool isOwnBook, int firstSheet, int lastSheet);
    // Null past the end.
    const CSheetRange* GetRange(size_t index) const { return index < m_ranges.size() ? &m_ranges[index] : nullptr; }
    size_t GetCount() const { return m_ranges.size(); }
    std::unique_ptr<CFormulaDecoder> CreateDecoder(BiffVersion version);

private:
    std::deque<CSheetRange> m_ranges; // its elements stay where they are
    std::map<CSheetRange, size_t> m_indexes;
};

class CFormulaDecoder
{
public:
    CFormulaDecoder(CReferenceTable& table, BiffVersion version)
        : m_table(table), m_isBiff8(version == BiffVersion::Biff8)
    {
    }

    void AddSupportingBook(bool isOwnBook) { m_isOwnBook.push_back(isOwnBook); }
    // The next entry of the table by which references name their sheets.
    void AddXti(int supportingBook, int firstSheet, int lastSheet);
    // The next entry of a BIFF5 document's own list of the sheets it refers to. The list starts again for each document
    // that refers, which is a sheet, or none (-1) for the globals.
    void AddExternSheet(int document, int sheetNumber, ExternSheetKind kind);
    std::span<const CSheetRange> GetExternSheets() const { return m_externSheets; }
    // Nothing unless the formula starts with a whole reference that names its sheet.
    std::optional<CArea3DToken> DecodeRef3D(ByteSpan formula);

private:
    CSheetRange ReadBiff5Range(CByteReader& data);

    CReferenceTable& m_table;
    bool m_isBiff8;
    std::vector<bool> m_isOwnBook;
    std::vector<CSheetRange> m_ranges; // by entry number
    std::optional<int> m_externDocument;
    std::vector<CSheetRange> m_externSheets;
};
