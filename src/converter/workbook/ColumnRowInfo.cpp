#include "converter/workbook/ColumnRowInfo.h"

#include "framework/core/Numeric.h"

int CColumnRowInfo::GetSize(int index) const
{
    return IsValidIndex(m_sizes, index) ? m_sizes[index].value_or(m_defaultSize) : m_defaultSize;
}

void CColumnRowInfo::SetRange(int first, int last, int size)
{
    last = std::min(last, m_count - 1);
    if (first > last)
        return;
    m_sizes.resize(std::max(CountOf(m_sizes), last + 1));
    std::fill(m_sizes.begin() + first, m_sizes.begin() + last + 1, size);
}

void CColumnRowInfo::SetDefault(int size)
{
    if (size > 0)
        m_defaultSize = size;
}
