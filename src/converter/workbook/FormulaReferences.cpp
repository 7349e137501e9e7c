#include "converter/workbook/FormulaReferences.h"

#include "converter/workbook/Workbook.h"
#include "framework/core/ByteReader.h"
#include "framework/core/Numeric.h"

namespace
{
constexpr int kColumnBits = 0x00FF, kBiff5RowBits = 0x3FFF;
constexpr int kNoSheet = -2;

CSheetRange ReadBiff5Range(CByteReader& data)
{
    const bool isOwnBook = data.Read<int16_t>() < 0;
    data.Skip(8);
    const int first = data.Read<int16_t>(), last = data.Read<int16_t>();
    return {isOwnBook, std::min(first, last), std::max(first, last)};
}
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

CCellValue CRefOperand::GetCellAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    if (!m_sheet)
        return m_text;
    const CCellValue* cell =
        m_runsAlongRow ? m_sheet->FindCell(m_row, m_column + index) : m_sheet->FindCell(m_row + index, m_column);
    return cell ? *cell : CCellValue();
}

CRefOperand CArea3DToken::Resolve(const CWorkbook& workbook) const
{
    CRefOperand operand;
    if (range.isOwnBook && range.firstSheet == range.lastSheet && IsValidIndex(workbook.GetSheets(), range.firstSheet))
        operand.SetArea(workbook.GetSheets()[range.firstSheet], firstRow, firstColumn, lastRow, lastColumn);
    return operand;
}

void CFormulaDecoder::AddXti(int supportingBook, int firstSheet, int lastSheet)
{
    m_ranges.push_back(
        {IsValidIndex(m_isOwnBook, supportingBook) && m_isOwnBook[supportingBook], firstSheet, lastSheet});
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
std::optional<CArea3DToken> CFormulaDecoder::DecodeRef3D(ByteSpan formula) const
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
