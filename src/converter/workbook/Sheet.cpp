#include "converter/workbook/Sheet.h"

const CCellValue* CSheetRow::FindCell(int column) const
{
    const auto found = std::ranges::lower_bound(m_cells, column, {}, &Entry::column);
    return found != m_cells.end() && found->column == column ? &found->cell : nullptr;
}

CCellValue& CSheetRow::GetOrCreateCell(int column)
{
    auto place = std::ranges::lower_bound(m_cells, column, {}, &Entry::column);
    if (place == m_cells.end() || place->column != column)
        place = m_cells.insert(place, {column});
    return place->cell;
}

const CSheetRow* CSheet::FindRow(int row) const
{
    const auto found = m_rows.find(row);
    return found != m_rows.end() ? &found->second : nullptr;
}

const CCellValue* CSheet::FindCell(int row, int column) const
{
    const CSheetRow* found = FindRow(row);
    return found ? found->FindCell(column) : nullptr;
}

CSheetRow& CSheet::GetOrCreateRow(int row)
{
    return m_rows[row];
}
