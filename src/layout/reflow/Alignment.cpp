// The paragraph's alignment, applied to each free segment of a line.

#include "layout/reflow/ReflowContext.h"

#include "framework/core/Numeric.h"
#include "layout/flow/LineTraits.h"
#include "model/text/Line.h"

namespace
{
// Stored alignments above this one are not applied.
constexpr int kLastAlignment = 7;
} // namespace

void CReflowContext::AlignSegments()
{
    if (m_format.alignment == ParaAlign::Left || ToNumber(m_format.alignment) > kLastAlignment || m_indentOverridden)
        return;
    for (size_t index = 0; index < m_stretches.size(); ++index)
        AlignSegment(m_stretches[index],
                     index + 1 < m_stretches.size() ? m_stretches[index + 1].firstCell : CellCount());
    m_positions.back() = m_positions[CellCount() - 1] + m_measures[CellCount() - 1].width;
}

// Aligns the cells of a stretch, which end before `end`.
void CReflowContext::AlignSegment(const Stretch& stretch, int end)
{
    const CCharCellArray& cells = Cells();
    const int first = stretch.firstCell;
    int last = end - 1;
    // A final paragraph end or line break and the spaces before it draw nothing, for every alignment: counted,
    // they would stop a distributed or spread line's last word short of the margin by their width.
    while (last >= first && (IsHardBreak(cells[last]) || IsSpace(cells[last])))
        --last;
    const int textEnd = last >= first ? m_positions[last] + m_measures[last].width : stretch.start;
    const int room = stretch.start + stretch.width - textEnd;
    if (room <= 0 || first >= end)
        return;

    if (m_format.alignment == ParaAlign::Right || m_format.alignment == ParaAlign::Center)
        return ShareRoom(stretch, end, m_format.alignment == ParaAlign::Right ? room : room / 2, {first - 1});
    if (m_format.alignment == ParaAlign::Justify && end == CellCount() && EndsWithHardBreak(*m_pLine))
        return;

    std::vector<int> gapsAfter;
    for (int index = first; index < last; ++index)
    {
        if (m_format.alignment == ParaAlign::Spread ||
            std::binary_search(m_stretchSpaces.begin(), m_stretchSpaces.end(), index))
            gapsAfter.push_back(index);
    }
    if (!gapsAfter.empty())
        ShareRoom(stretch, end, room, gapsAfter);
}

// Widens the gaps after the given cells alike, the first ones by what does not divide. Blanks that this would push
// beyond the stretch gather at the end of its text.
void CReflowContext::ShareRoom(const Stretch& stretch, int end, int room, const std::vector<int>& gapsAfter)
{
    const int count = CountOf(gapsAfter);
    int gaps = 0;
    for (int index = stretch.firstCell; index < end; ++index)
    {
        if (gaps < count && gapsAfter[gaps] < index)
            ++gaps;
        m_positions[index] += gaps * (room / count) + std::min(gaps, room % count);
        if (index > stretch.firstCell && m_positions[index] >= stretch.start + stretch.width)
        {
            const int textEnd = m_positions[index - 1] + m_measures[index - 1].width;
            std::fill(m_positions.begin() + index, m_positions.begin() + end, textEnd);
            return;
        }
    }
}
