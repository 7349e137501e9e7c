#pragma once

#include "html/tables/HtmlTableGrid.h"

// How the width of a span of columns is given.
enum class SpanKind : std::uint8_t
{
    None = 0,
    Auto = 1,
    Fixed = 2,
    Percent = 3,
};

struct SpanEntry
{
    int firstColumn = 0;
    int lastColumn = 0;
    int width = 0; // twips for a fixed span, percent for a percent span
    int minWidth = 0;
    int maxWidth = 0;
    SpanKind kind = SpanKind::None;
    bool own = false;                    // stronger than both its parts
    SpanKind strongest = SpanKind::None; // of the span and its parts
    bool columnCell = false;             // a single column of it holds a cell of exactly that column
};

// Solves the column edges of one imported table from the widths that its cells ask for and their content needs.
// Spans of more columns than a cell can span have no entry: no cell gives them a width, so their minimum is that of the
// best cut into shorter spans, which the solver takes from those.
class CColumnWidthSolver
{
public:
    static constexpr int kMinColumnWidth = 60; // twips, for a column without content

    CColumnWidthSolver(const CHtmlTableGrid& grid, int columnCount);

    void Solve();
    // The distance from the table's left edge to the right edge of each column.
    const std::vector<int>& GetEdges() const { return m_edges; }
    int GetTargetWidth() const { return m_target; }
    // The narrowest the table can be without cutting a cell below its content's minimum.
    int GetMinimumWidth() const { return m_minimum; }
    SpanEntry* FindEntry(int first, int last);

private:
    enum class Mode
    {
        Auto = 1,
        Fixed = 2,
        Percent = 3,
    };
    using EntryList = std::vector<SpanEntry*>;

    int& Edge(int k) { return m_edges[k]; }
    int EdgeBefore(int first) const { return first > 0 ? m_edges[first - 1] : 0; }
    int SpanMinimum(int first, int last);
    void ComputeSpanFlags();
    EntryList Partition(bool includeWhole, int lo, int hi);
    void DistributeSpan(int first, int last, int width);
    void SplitEqually(int first, int last, int width);
    void SplitEntries(const EntryList& entries);
    void Distribute(int base, int first, int last, int target, const EntryList& list);
    void ShareAuto(const EntryList& list, std::vector<int>& values, int width);
    void ShareFixed(const EntryList& list, std::vector<int>& values, int width, int total);
    void SharePercent(const EntryList& list, std::vector<int>& values, int base, int width, int total);
    int FixedTotal(const EntryList& list) const;
    int PercentTotal(const EntryList& list, int base) const;
    void CoverCellMinimums();

    const CHtmlTableGrid& m_grid;
    int m_columns;
    int m_maxSpan;
    std::vector<SpanEntry> m_spans; // by first column, then by length up to m_maxSpan
    std::vector<int> m_edges;
    int m_target = 0;
    int m_width = 0;   // the table width W of the solution
    int m_minimum = 0; // the minimum of all columns together
    Mode m_mode = Mode::Auto;
};
