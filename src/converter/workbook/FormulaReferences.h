#pragma once

#include "converter/workbook/BiffRecord.h"
#include "converter/workbook/CellValue.h"
#include "framework/core/Bytes.h"

class CSheet;
class CWorkbook;

// No formula is ever evaluated. The only ones that are read are the references by which a chart names its cells.

// The cells that a chart reads for one purpose: a run of cells of a sheet, or one text, or nothing.
class CRefOperand
{
public:
    void SetText(CString text) { m_text.SetText(std::move(text)); }
    // The run goes along the longer side of the area.
    void SetArea(const CSheet& sheet, int row1, int column1, int row2, int column2);

    int GetCount() const { return m_sheet ? m_count : m_text.GetType() == CellType::Text; }
    // Empty where there is none.
    CCellValue GetCellAt(int index) const;

private:
    CCellValue m_text;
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
    bool isOwnBook = true;
    int firstSheet = 0;
    int lastSheet = 0;
};

// A reference to an area, or to a single cell.
struct CArea3DToken
{
    // Another book, a deleted sheet and several sheets give no cells.
    CRefOperand Resolve(const CWorkbook& workbook) const;

    CSheetRange range;
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
};

class CFormulaDecoder
{
public:
    explicit CFormulaDecoder(BiffVersion version) : m_isBiff8(version == BiffVersion::Biff8) {}

    void AddSupportingBook(bool isOwnBook) { m_isOwnBook.push_back(isOwnBook); }
    // The next entry of the table by which references name their sheets.
    void AddXti(int supportingBook, int firstSheet, int lastSheet);
    // The next entry of a BIFF5 document's own list of the sheets it refers to. The list starts again for each document
    // that refers, which is a sheet, or none (-1) for the globals.
    void AddExternSheet(int document, int sheetNumber, ExternSheetKind kind);
    std::span<const CSheetRange> GetExternSheets() const { return m_externSheets; }
    // Nothing unless the formula starts with a whole reference that names its sheet.
    std::optional<CArea3DToken> DecodeRef3D(ByteSpan formula) const;

private:
    bool m_isBiff8;
    std::vector<bool> m_isOwnBook;
    std::vector<CSheetRange> m_ranges;
    std::optional<int> m_externDocument;
    std::vector<CSheetRange> m_externSheets;
};
