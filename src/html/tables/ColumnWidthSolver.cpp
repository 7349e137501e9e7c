#include "html/tables/ColumnWidthSolver.h"

#include "html/tables/HtmlTable.h"
#include "model/frame/FrameType.h"

namespace
{
// MulDiv, with a zero divisor giving 0 in place of -1.
int Scale(int value, int numerator, int denominator)
{
    return denominator == 0 ? 0 : MulDiv(value, numerator, denominator);
}

} // namespace

// ---- Targets

void CHtmlTableGrid::ComputeColumnTargets()
{
    const int available = table ? table->availableWidth : availableWidth;
    const int declared = table ? table->width : kHtmlLengthUnset;
    if (declared == kHtmlLengthUnset)
    {
        tableWidth = available;
        widthKind = HtmlSizeKind::None;
    }
    else if (declared < 0)
    {
        tableWidth = available; // already that share of the container
        widthKind = HtmlSizeKind::Percent;
    }
    else
    {
        tableWidth = PixelsToFrameTwips(declared);
        widthKind = HtmlSizeKind::Absolute;
    }
    ForEachCell([](CHtmlGridCell& cell) {
        const int width = cell.widthAttribute;
        cell.widthKind = width != kHtmlLengthUnset && width < 0   ? HtmlSizeKind::Percent
                         : width != kHtmlLengthUnset && width > 0 ? HtmlSizeKind::Absolute
                                                                  : HtmlSizeKind::None;
    });
}

void CHtmlTableGrid::ComputeRowTargets()
{
    const int available = table ? table->availableHeight : availableHeight;
    const int declared = table ? table->height : kHtmlLengthUnset;
    const int gridHeight = declared == kHtmlLengthUnset || declared < 0 ? available : PixelsToFrameTwips(declared);
    tableHeight = gridHeight;
    const int rowCount = GetRowCount();
    // The row edges; pushing one moves it and every later edge, so they are kept as sums of growths (a Fenwick tree).
    std::vector<long long> growth(rowCount + 1, 0);
    auto edgeAt = [&](int row) {
        long long sum = 0;
        for (int i = row + 1; i > 0; i -= i & -i)
            sum += growth[i];
        return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    };
    auto grow = [&](int row, int amount) {
        for (int i = row + 1; i <= rowCount; i += i & -i)
            growth[i] += amount;
    };
    std::vector<HtmlSizeKind> kinds(rowCount, HtmlSizeKind::None);
    auto push = [&](int row, int length, int baseRow) {
        if (row < 0 || row >= rowCount)
            return;
        const long long base = baseRow >= 0 && baseRow < rowCount ? edgeAt(baseRow) : 0;
        // No edge passes the longest frame, so that the rows' heights and any sum of them stay within an int.
        const long long amount = std::min<long long>(base + length, kLongestFrameSide) - edgeAt(row);
        if (amount > 0)
            grow(row, static_cast<int>(std::min<long long>(amount, INT_MAX)));
    };
    // The records beyond the grid's rows (fillers of one row) have no target of their own.
    for (int i = 0; i < static_cast<int>(rows.size()) && i < rowCount; ++i)
    {
        CHtmlGridRow& record = *rows[i];
        const int height = record.heightAttribute;
        if (height != kHtmlLengthUnset)
        {
            const bool percent = height < 0;
            const int length = percent ? MulDiv(height, gridHeight, -100) : PixelsToTwips(height);
            const HtmlSizeKind kind = percent ? HtmlSizeKind::Percent : HtmlSizeKind::Absolute;
            if (kind == HtmlSizeKind::Percent || kinds[i] == HtmlSizeKind::None)
            {
                push(i, length, i - 1);
                kinds[i] = kind;
            }
        }
        record.heightKind = kinds[i];
        for (const auto& cell : record.cells)
            if (cell->heightAttribute != kHtmlLengthUnset && cell->heightAttribute < 0 && cell->lastRow >= 0)
            {
                cell->heightKind = HtmlSizeKind::Percent;
                push(cell->lastRow, MulDiv(cell->heightAttribute, gridHeight, -100), cell->firstRow - 1);
                kinds[std::min(cell->lastRow, rowCount - 1)] = HtmlSizeKind::Percent;
            }
    }
    ForEachCell([&](CHtmlGridCell& cell) {
        if (cell.heightAttribute == kHtmlLengthUnset || cell.heightAttribute == 0)
        {
            cell.heightKind = HtmlSizeKind::None;
            return;
        }
        if (cell.heightAttribute < 0 || cell.lastRow < 0 || cell.lastRow >= rowCount)
            return;
        cell.heightKind = HtmlSizeKind::Absolute;
        if (kinds[cell.lastRow] == HtmlSizeKind::Percent)
            return;
        push(cell.lastRow, PixelsToTwips(cell.heightAttribute), cell.firstRow - 1);
        kinds[cell.lastRow] = HtmlSizeKind::Absolute;
    });
    slots.rowHeights.assign(rowCount, 0);
    slots.rowHeightKinds.assign(rowCount, 0);
    int previous = 0;
    for (int r = 0; r < rowCount; ++r)
    {
        const int edge = edgeAt(r);
        slots.rowHeights[r] = static_cast<unsigned>(std::max(edge - previous, 0));
        previous = edge;
        slots.rowHeightKinds[r] = static_cast<unsigned>(kinds[r]);
    }
}

// ---- Span table

CColumnWidthSolver::CColumnWidthSolver(const CHtmlTableGrid& grid, int columnCount)
    : m_grid(grid), m_columns(std::max(columnCount, 0))
{
    int longest = 1;
    grid.ForEachCell([&](const CHtmlGridCell& cell) { longest = std::max(longest, cell.GetColumnSpan()); });
    m_maxSpan = std::min(std::max(m_columns, 1), longest);
    m_spans.resize(static_cast<size_t>(m_columns) * m_maxSpan);
    for (int i = 0; i < m_columns; ++i)
        for (int length = 1; length <= m_maxSpan && i + length <= m_columns; ++length)
        {
            SpanEntry& entry = m_spans[static_cast<size_t>(i) * m_maxSpan + length - 1];
            entry.firstColumn = i;
            entry.lastColumn = i + length - 1;
        }
    m_target = grid.tableWidth == kHtmlLengthUnset ? 0 : grid.tableWidth;
    m_mode = grid.widthKind == HtmlSizeKind::Absolute  ? Mode::Fixed
             : grid.widthKind == HtmlSizeKind::Percent ? Mode::Percent
                                                       : Mode::Auto;
    // The columns share the longest frame, so that no sum of their widths leaves an int.
    const int widest = kLongestFrameSide / std::max(m_columns, 1);

    grid.ForEachCell([&](const CHtmlGridCell& cell) {
        SpanEntry* entry = FindEntry(cell.firstColumn, cell.lastColumn);
        if (!entry)
            return;
        switch (cell.widthKind)
        {
        case HtmlSizeKind::Percent:
        {
            const int percent = -cell.widthAttribute;
            if (entry->kind == SpanKind::Percent)
                entry->width = std::max(entry->width, percent);
            else
            {
                entry->kind = SpanKind::Percent;
                entry->width = percent;
            }
            break;
        }
        case HtmlSizeKind::Absolute:
        {
            const int twips = std::min(PixelsToFrameTwips(cell.widthAttribute), widest);
            if (entry->kind == SpanKind::None || entry->kind == SpanKind::Auto)
            {
                entry->kind = SpanKind::Fixed;
                entry->width = twips;
            }
            else if (entry->kind == SpanKind::Fixed)
                entry->width = std::max(entry->width, twips);
            break;
        }
        default:
            if (entry->kind == SpanKind::None)
                entry->kind = SpanKind::Auto;
            break;
        }
        entry->minWidth = std::max(entry->minWidth, std::min(cell.minWidth, widest));
        entry->maxWidth = std::max(entry->maxWidth, std::min(cell.maxWidth, widest));
    });

    for (int length = 1; length <= m_maxSpan; ++length)
        for (int i = 0; i + length <= m_columns; ++i)
        {
            SpanEntry& entry = *FindEntry(i, i + length - 1);
            for (int k = i + 1; k <= entry.lastColumn; ++k)
                entry.minWidth =
                    std::max(entry.minWidth, FindEntry(i, k - 1)->minWidth + FindEntry(k, entry.lastColumn)->minWidth);
            if (entry.minWidth == 0)
                entry.minWidth = kMinColumnWidth;
        }

    // The minimum of each leading span, as the best cut into spans that have entries.
    m_edges.assign(m_columns, 0);
    for (int k = 0; k < m_columns; ++k)
        for (int m = std::max(0, k - m_maxSpan + 1); m <= k; ++m)
            m_edges[k] = std::max(m_edges[k], EdgeBefore(m) + FindEntry(m, k)->minWidth);
    m_minimum = m_columns > 0 ? m_edges[m_columns - 1] : 0;
}

SpanEntry* CColumnWidthSolver::FindEntry(int first, int last)
{
    const int length = last - first + 1;
    if (first < 0 || last >= m_columns || length < 1 || length > m_maxSpan)
        return nullptr;
    return &m_spans[static_cast<size_t>(first) * m_maxSpan + length - 1];
}

void CColumnWidthSolver::ComputeSpanFlags()
{
    for (int length = 1; length <= m_maxSpan; ++length)
        for (int i = 0; i + length <= m_columns; ++i)
        {
            SpanEntry& entry = *FindEntry(i, i + length - 1);
            if (length == 1)
            {
                entry.own = true;
                entry.strongest = entry.kind;
                entry.columnCell = entry.kind != SpanKind::None;
                continue;
            }
            const SpanEntry& left = *FindEntry(i, entry.lastColumn - 1);
            const SpanEntry& right = *FindEntry(i + 1, entry.lastColumn);
            const SpanKind parts = std::max(left.strongest, right.strongest);
            entry.own = entry.kind > parts;
            entry.strongest = entry.own ? entry.kind : parts;
            entry.columnCell = left.columnCell || right.columnCell;
        }
}

CColumnWidthSolver::EntryList CColumnWidthSolver::Partition(bool includeWhole, int lo, int hi)
{
    // Ranges still to cover, and entries to emit, in the order they are to appear; worked from the back.
    struct Item
    {
        int lo;
        int hi;
        bool includeWhole;
        SpanEntry* entry; // set for an entry to emit
    };
    EntryList result;
    std::vector<Item> work{{lo, hi, includeWhole, nullptr}};
    while (!work.empty())
    {
        const Item item = work.back();
        work.pop_back();
        if (item.entry)
        {
            result.push_back(item.entry);
            continue;
        }
        if (item.lo > item.hi)
            continue;
        const int range = item.hi - item.lo + 1;
        SpanEntry* chosen = nullptr;
        for (int length = std::min(range, m_maxSpan); length >= 1 && !chosen; --length)
        {
            if (length == range && !item.includeWhole)
                continue;
            for (int i = item.lo; i + length - 1 <= item.hi; ++i)
                if (SpanEntry* entry = FindEntry(i, i + length - 1); entry && entry->own)
                {
                    chosen = entry;
                    break;
                }
        }
        if (!chosen)
            continue;
        work.push_back({chosen->lastColumn + 1, item.hi, true, nullptr});
        work.push_back({0, 0, false, chosen});
        work.push_back({item.lo, chosen->firstColumn - 1, true, nullptr});
    }
    return result;
}

// ---- Solving

void CColumnWidthSolver::Solve()
{
    if (m_columns == 0)
        return;
    int width = std::max(m_target, m_edges[m_columns - 1]);
    ComputeSpanFlags();
    const EntryList whole = Partition(true, 0, m_columns - 1);
    if (m_mode != Mode::Fixed)
    {
        int autoSum = 0;
        int fixedSum = 0;
        int autos = 0;
        int fixeds = 0;
        for (const SpanEntry* entry : whole)
        {
            if (entry->kind == SpanKind::Auto)
            {
                autoSum += std::max(entry->maxWidth, entry->minWidth);
                ++autos;
            }
            else if (entry->kind == SpanKind::Fixed)
            {
                fixedSum += entry->width;
                ++fixeds;
            }
        }
        const int count = static_cast<int>(whole.size());
        if (fixeds == count)
            width = fixedSum;
        else if (autos == count)
            width = std::min(width, autoSum);
        else if (autos + fixeds == count)
            width = std::min(width, autoSum + fixedSum);
        // With percent or uncovered columns the table keeps the width it is given (or its minimum): widening it by
        // the autos' slack up to the paper's width would lay it past the room it has.
    }
    m_width = width;
    m_edges[m_columns - 1] = width;
    Distribute(width, 0, m_columns - 1, width, whole);
    SplitEntries(whole);
    CoverCellMinimums();
}

void CColumnWidthSolver::SplitEntries(const EntryList& entries)
{
    for (SpanEntry* entry : entries)
    {
        if (entry->firstColumn >= entry->lastColumn)
            continue;
        const int width = m_edges[entry->lastColumn] - EdgeBefore(entry->firstColumn);
        if (entry->columnCell)
            DistributeSpan(entry->firstColumn, entry->lastColumn, width);
        else
            SplitEqually(entry->firstColumn, entry->lastColumn, width);
    }
}

void CColumnWidthSolver::DistributeSpan(int first, int last, int width)
{
    const EntryList parts = Partition(false, first, last);
    m_edges[last] = EdgeBefore(first) + width;
    if (!parts.empty())
        Distribute(m_width, first, last, width, parts);
    SplitEntries(parts);
}

void CColumnWidthSolver::SplitEqually(int first, int last, int width)
{
    const EntryList parts = Partition(false, first, last);
    m_edges[last] = EdgeBefore(first) + width;
    if (parts.empty())
        return;
    const int share = width / static_cast<int>(parts.size());
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        m_edges[parts[i]->lastColumn] = EdgeBefore(parts[i]->firstColumn) + share;
}

int CColumnWidthSolver::FixedTotal(const EntryList& list) const
{
    int total = 0;
    for (const SpanEntry* entry : list)
        if (entry->kind == SpanKind::Fixed)
            total += std::max(entry->minWidth, entry->width);
    return total;
}

int CColumnWidthSolver::PercentTotal(const EntryList& list, int base) const
{
    int total = 0;
    int shares = 0;
    for (const SpanEntry* entry : list)
        if (entry->kind == SpanKind::Percent)
        {
            const int share = std::min(MulDiv(base, entry->width, 100), base - shares);
            shares += std::max(share, 0);
            total += std::max(std::max(share, 0), entry->minWidth);
        }
    return total;
}

void CColumnWidthSolver::Distribute(int base, int first, int last, int target, const EntryList& list)
{
    (void)first;
    (void)last;
    int percents = 0;
    int fixeds = 0;
    int autos = 0;
    int minimums = 0;
    int autoMinimums = 0;
    int fixedMinimums = 0;
    for (SpanEntry* entry : list)
    {
        if (entry->kind == SpanKind::None)
        {
            entry->kind = SpanKind::Auto;
            entry->maxWidth = entry->minWidth;
        }
        minimums += entry->minWidth;
        if (entry->kind == SpanKind::Percent)
            ++percents;
        else if (entry->kind == SpanKind::Fixed)
        {
            ++fixeds;
            fixedMinimums += entry->minWidth;
        }
        else
        {
            ++autos;
            autoMinimums += entry->minWidth;
        }
    }
    std::vector<int> values(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        values[i] = list[i]->minWidth;
    if (target > minimums)
    {
        const int fixedTotal = FixedTotal(list);
        const int percentTotal = PercentTotal(list, base);
        if (percents == 0 && fixeds == 0)
            ShareAuto(list, values, target);
        else if (percents == 0 && autos == 0)
            ShareFixed(list, values, target, fixedTotal);
        else if (fixeds == 0 && autos == 0)
            SharePercent(list, values, base, target, percentTotal);
        else if (percents == 0)
        {
            const int rest = target - fixedTotal;
            if (rest > autoMinimums)
            {
                ShareFixed(list, values, fixedTotal, fixedTotal);
                ShareAuto(list, values, rest);
            }
            else if (rest == autoMinimums)
                ShareFixed(list, values, fixedTotal, fixedTotal);
            else
                ShareFixed(list, values, target - autoMinimums, fixedTotal);
        }
        else if (fixeds == 0)
        {
            const int rest = target - percentTotal;
            if (rest > autoMinimums)
            {
                SharePercent(list, values, base, percentTotal, percentTotal);
                ShareAuto(list, values, rest);
            }
            else if (rest == autoMinimums)
                SharePercent(list, values, base, percentTotal, percentTotal);
            else
                SharePercent(list, values, base, target - autoMinimums, percentTotal);
        }
        else if (autos == 0)
        {
            const int rest = target - percentTotal;
            if (rest > fixedMinimums)
            {
                SharePercent(list, values, base, percentTotal, percentTotal);
                ShareFixed(list, values, rest, fixedTotal);
            }
            else if (rest == fixedMinimums)
                SharePercent(list, values, base, percentTotal, percentTotal);
            else
                SharePercent(list, values, base, target - fixedMinimums, percentTotal);
        }
        else
        {
            const int rest = target - percentTotal - autoMinimums;
            if (rest > fixedMinimums)
            {
                SharePercent(list, values, base, percentTotal, percentTotal);
                const int afterFixed = target - percentTotal - fixedTotal;
                if (afterFixed > autoMinimums)
                {
                    ShareFixed(list, values, fixedTotal, fixedTotal);
                    ShareAuto(list, values, afterFixed);
                }
                else if (afterFixed == autoMinimums)
                    ShareFixed(list, values, fixedTotal, fixedTotal);
                else
                    ShareFixed(list, values, rest, fixedTotal);
            }
            else if (rest == fixedMinimums)
                SharePercent(list, values, base, percentTotal, percentTotal);
            else
                SharePercent(list, values, base, target - autoMinimums - fixedMinimums, percentTotal);
        }
    }
    // The last entry ends where the caller put the edge.
    for (size_t i = 0; i + 1 < list.size(); ++i)
        m_edges[list[i]->lastColumn] = EdgeBefore(list[i]->firstColumn) + values[i];
}

void CColumnWidthSolver::ShareAuto(const EntryList& list, std::vector<int>& values, int width)
{
    int minimums = 0;
    int maximums = 0;
    for (const SpanEntry* entry : list)
        if (entry->kind == SpanKind::Auto)
        {
            minimums += entry->minWidth;
            maximums += entry->maxWidth;
        }
    for (size_t i = 0; i < list.size(); ++i)
    {
        const SpanEntry& entry = *list[i];
        if (entry.kind != SpanKind::Auto)
            continue;
        if (width < maximums && maximums > minimums)
            values[i] = entry.minWidth + Scale(width - minimums, entry.maxWidth - entry.minWidth, maximums - minimums);
        else if (width < maximums)
            values[i] =
                width == minimums ? entry.minWidth : entry.minWidth + Scale(width - minimums, entry.maxWidth, maximums);
        else
            values[i] =
                width == maximums ? entry.maxWidth : entry.maxWidth + Scale(entry.maxWidth, width - maximums, maximums);
    }
}

void CColumnWidthSolver::ShareFixed(const EntryList& list, std::vector<int>& values, int width, int total)
{
    int minimums = 0;
    for (const SpanEntry* entry : list)
        if (entry->kind == SpanKind::Fixed)
            minimums += entry->minWidth;
    std::vector<bool> pinned(list.size(), true);
    for (size_t i = 0; i < list.size(); ++i)
    {
        const SpanEntry& entry = *list[i];
        if (entry.kind != SpanKind::Fixed)
            continue;
        values[i] = entry.minWidth;
        if (minimums < width && entry.width > entry.minWidth)
        {
            values[i] = entry.width;
            pinned[i] = false;
        }
    }
    if (minimums >= width)
        return;
    if (width > total)
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->kind == SpanKind::Fixed)
                values[i] = Scale(values[i], width, total);
        return;
    }
    if (width == total)
        return;
    for (bool pinnedAny = true; pinnedAny;)
    {
        pinnedAny = false;
        int pinnedSum = 0;
        int flexibleSum = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->kind == SpanKind::Fixed)
                (pinned[i] ? pinnedSum : flexibleSum) += pinned[i] ? list[i]->minWidth : values[i];
        if (flexibleSum == 0)
            break;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->kind == SpanKind::Fixed && !pinned[i])
                values[i] = Scale(width - pinnedSum, values[i], flexibleSum);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->kind == SpanKind::Fixed && !pinned[i] && values[i] <= list[i]->minWidth)
            {
                values[i] = list[i]->minWidth;
                pinned[i] = true;
                pinnedAny = true;
            }
    }
}

void CColumnWidthSolver::SharePercent(const EntryList& list, std::vector<int>& values, int base, int width, int total)
{
    int minimums = 0;
    for (const SpanEntry* entry : list)
        if (entry->kind == SpanKind::Percent)
            minimums += entry->minWidth;
    if (minimums >= width)
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->kind == SpanKind::Percent)
                values[i] = list[i]->minWidth;
        return;
    }
    std::vector<int> shares(list.size(), 0);
    int shareSum = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->kind == SpanKind::Percent)
        {
            shares[i] = std::max(std::min(MulDiv(base, list[i]->width, 100), base - shareSum), 0);
            shareSum += shares[i];
            values[i] = std::max(shares[i], list[i]->minWidth);
        }
    if (width == total)
        return;
    std::vector<bool> pinned(list.size(), false);
    for (bool pinnedAny = true; pinnedAny && shareSum > 0;)
    {
        pinnedAny = false;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->kind == SpanKind::Percent && !pinned[i])
                values[i] = Scale(width, shares[i], shareSum);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->kind == SpanKind::Percent && !pinned[i] && values[i] < list[i]->minWidth)
            {
                values[i] = list[i]->minWidth;
                pinned[i] = true;
                pinnedAny = true;
                width -= list[i]->minWidth;
            }
        shareSum = 0;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->kind == SpanKind::Percent && !pinned[i])
                shareSum += shares[i];
    }
}

void CColumnWidthSolver::CoverCellMinimums()
{
    m_grid.ForEachCell([&](const CHtmlGridCell& cell) {
        const SpanEntry* entry = FindEntry(cell.firstColumn, cell.lastColumn);
        if (!entry)
            return;
        const int deficit = entry->minWidth - (m_edges[cell.lastColumn] - EdgeBefore(cell.firstColumn));
        if (deficit > 0)
            for (int k = cell.lastColumn; k < m_columns; ++k)
                m_edges[k] += deficit;
    });
}
