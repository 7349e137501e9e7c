#include "converter/workbook/FormulaReferences.h"

#include "converter/workbook/Workbook.h"
#include "framework/core/ByteReader.h"
#include "framework/core/Numeric.h"

namespace
{
constexpr int kColumnBits = 0x00FF, kBiff5RowBits = 0x3FFF;
constexpr int kNoSheet = -2;
} // namespace

void CRefOperand::SetArea(const CSheet& sheet, int row1, int column1, int row2, int column2)
{
    const int rows = std::abs(row2 - row1) + 1, columns = std::abs(column2 - column1) + 1;
    m_sheet = &sheet;
    m_row = std::min(row1, row2);
    m_column = std::min(column1, column2);
    m_count = std::max(rows, columns);
    m_runsAlongRow = columns > rows;
}

int CValueMatrix::GetColumnCount() const
{
    int columns = 0;
    for (const std::vector<CCellValue>& row : m_rows)
        columns = std::max(columns, CountOf(row));
    return columns;
}

CCellValue CValueMatrix::GetAt(int row, int column) const
{
    if (!IsValidIndex(m_rows, row) || !IsValidIndex(m_rows[row], column))
        return {};
    return m_rows[row][column];
}

std::optional<CellError> CRefOperand::GetError() const
{
    return m_value.GetType() == CellType::Error ? std::optional(static_cast<CellError>(m_value.GetNumber()))
                                                : std::nullopt;
}

int CRefOperand::GetCount() const
{
    if (m_sheet)
        return m_count;
    if (m_values)
        return std::max(m_values->GetRowCount(), m_values->GetColumnCount());
    return m_value.GetType() == CellType::Text || m_value.GetType() == CellType::Number;
}

CCellValue CRefOperand::GetCellAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    if (m_values)
    {
        const bool runsDown = m_values->GetRowCount() >= m_values->GetColumnCount();
        return runsDown ? m_values->GetAt(index, 0) : m_values->GetAt(0, index);
    }
    if (!m_sheet)
        return m_value;
    const CCellValue* cell =
        m_runsAlongRow ? m_sheet->FindCell(m_row, m_column + index) : m_sheet->FindCell(m_row + index, m_column);
    return cell ? *cell : CCellValue();
}

CRefOperand CArea3DToken::Resolve(const CWorkbook& workbook) const
{
    CRefOperand operand;
    const bool namesOwnSheets = range.isOwnBook && range.firstSheet >= 0 && range.lastSheet >= 0;
    if (!namesOwnSheets || !IsValidIndex(workbook.GetSheets(), range.firstSheet))
        operand.SetError(CellError::Reference);
    else if (range.firstSheet == range.lastSheet)
        operand.SetArea(workbook.GetSheets()[range.firstSheet], firstRow, firstColumn, lastRow, lastColumn);
    return operand;
}

const CSheetRange& CReferenceTable::FindOrAddRange(bool isOwnBook, int firstSheet, int lastSheet)
{
    const CSheetRange range{isOwnBook, firstSheet, lastSheet};
    const auto [found, isNew] = m_indexes.try_emplace(range, m_ranges.size());
    if (isNew)
        m_ranges.push_back(range);
    return m_ranges[found->second];
}

std::unique_ptr<CFormulaDecoder> CReferenceTable::CreateDecoder(BiffVersion version)
{
    return std::make_unique<CFormulaDecoder>(*this, version);
}

void CFormulaDecoder::AddXti(int supportingBook, int firstSheet, int lastSheet)
{
    const bool isOwnBook = IsValidIndex(m_isOwnBook, supportingBook) && m_isOwnBook[supportingBook];
    m_ranges.push_back(m_table.FindOrAddRange(isOwnBook, firstSheet, lastSheet));
}

// A negative index names sheets of the workbook itself. Any other one names an entry of the document's own list of
// sheets, which no reference reads: it resolves as one into another book does.
CSheetRange CFormulaDecoder::ReadBiff5Range(CByteReader& data)
{
    const bool isOwnBook = data.Read<int16_t>() < 0;
    data.Skip(8);
    const int first = data.Read<int16_t>(), last = data.Read<int16_t>();
    if (!isOwnBook)
        return {false, first, last};
    return m_table.FindOrAddRange(true, std::min(first, last), std::max(first, last));
}

void CFormulaDecoder::AddExternSheet(int document, int sheetNumber, ExternSheetKind kind)
{
    if (document != m_externDocument)
    {
        m_externSheets.clear();
        m_externDocument = document;
    }
    CSheetRange& range = m_externSheets.emplace_back(CSheetRange{.isOwnBook = kind != ExternSheetKind::AddIn});
    using enum ExternSheetKind;
    if (kind == OwnSheet || kind == SelfReference || kind == AddIn)
        range.firstSheet = range.lastSheet = sheetNumber < 0 ? kNoSheet : sheetNumber;
}

// A chart's references count from A1, so a relative one reads like an absolute one.
std::optional<CArea3DToken> CFormulaDecoder::DecodeRef3D(ByteSpan formula)
{
    constexpr int kClassBits = 0x60, kCell = 0x1A, kArea = 0x1B;
    try
    {
        CByteReader data(formula);
        const int code = data.ReadU8(), kind = code & ~kClassBits;
        if (!(code & kClassBits) || (kind != kCell && kind != kArea))
            return std::nullopt;

        CArea3DToken token;
        if (!m_isBiff8)
            token.range = ReadBiff5Range(data);
        else if (const int entry = data.ReadU16(); IsValidIndex(m_ranges, entry))
            token.range = m_ranges[entry];
        else
            token.range = m_table.FindOrAddRange(true, 0, 0);
        const auto readRow = [&] { return m_isBiff8 ? data.ReadU16() : data.ReadU16() & kBiff5RowBits; };
        const auto readColumn = [&] { return m_isBiff8 ? data.ReadU16() & kColumnBits : data.ReadU8(); };
        token.firstRow = readRow();
        token.lastRow = kind == kArea ? readRow() : token.firstRow;
        token.firstColumn = readColumn();
        token.lastColumn = kind == kArea ? readColumn() : token.firstColumn;
        return token;
    }
    catch (const CArchiveException&)
    {
        return std::nullopt;
    }
}
