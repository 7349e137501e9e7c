#include "converter/workbook/ColumnRowInfo.h"

#include "framework/core/Numeric.h"

const CColumnRowEntry& CColumnRowInfo::GetEntry(int index) const
{
    static const CColumnRowEntry kPlain;
    return IsValidIndex(m_entries, index) ? m_entries[index] : kPlain;
}

int CColumnRowInfo::GetSize(int index) const
{
    const CColumnRowEntry& entry = GetEntry(index);
    return entry.isHidden ? 0 : entry.size.value_or(m_defaultSize);
}

void CColumnRowInfo::SetRange(int first, int last, const CColumnRowEntry& entry)
{
    last = std::min(last, m_count - 1);
    if (first > last)
        return;
    m_entries.resize(std::max(CountOf(m_entries), last + 1));
    std::fill(m_entries.begin() + first, m_entries.begin() + last + 1, entry);
}

// A default of zero would hide every column or row without a size of its own, and the converted sheet would show
// nothing: a stored zero is taken as no default.
void CColumnRowInfo::SetDefault(int size)
{
    if (size > 0)
        m_defaultSize = size;
}
