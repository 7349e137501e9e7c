#include "converter/charts/SeriesDataLink.h"

void CSeriesDataLink::Resolve(const CWorkbook& workbook)
{
    for (int slot = 0; slot < SlotCount; ++slot)
        if (m_tokens[slot])
            m_operands[slot] = m_tokens[slot]->Resolve(workbook);

    const CRefOperand& categories = m_operands[Categories];
    m_hasTextCategories = false;
    for (int index = 0; index < categories.GetCount() && !m_hasTextCategories; ++index)
        m_hasTextCategories = categories.GetCellAt(index).GetType() == CellType::Text;
}
