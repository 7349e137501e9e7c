#include "tables/editor/EdgeSpans.h"

void CEdgeSpans::Add(int line, int from, int to)
{
    auto next = m_ends.upper_bound({line, to});
    while (next != m_ends.begin())
    {
        const auto touched = std::prev(next);
        if (touched->first.first != line || touched->second < from)
            break;
        from = std::min(from, touched->first.second);
        to = std::max(to, touched->second);
        m_ends.erase(touched);
    }
    m_ends[{line, from}] = to;
}

bool CEdgeSpans::Covers(int line, int from, int to) const
{
    return FindEndBefore(line, from + 1) >= to;
}

bool CEdgeSpans::Overlaps(int line, int from, int to) const
{
    return FindEndBefore(line, to) > from;
}

std::optional<int> CEdgeSpans::FindEndBefore(int line, int position) const
{
    const auto next = m_ends.lower_bound({line, position});
    if (next == m_ends.begin() || std::prev(next)->first.first != line)
        return std::nullopt;
    return std::prev(next)->second;
}
