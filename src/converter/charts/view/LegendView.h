#pragma once

#include "converter/charts/view/ChartView.h"

// The legend's entries, each a key and a text. Arrange them, then place the whole.
class CLegendView
{
public:
    explicit CLegendView(const CChartView& view);

    // These two give the size that the entries need.
    CSize ArrangeInColumn();
    CSize ArrangeInRows(int availableWidth);
    void ArrangeInGrid(CSize size);
    void Place(const CRectObject& rect);
    void Draw() const;

private:
    struct Entry
    {
        const CSeries* series;
        const CDataPoint* point; // null for the entry of a whole series
        CString text;
        CPoint origin; // of the key's column and the text's top, within the legend
    };

    int CountRows(int availableWidth) const;
    void DrawEntry(const Entry& entry) const;

    const CChartView& m_view;
    CChartLegend& m_legend;
    std::vector<Entry> m_entries;
    CRectObject m_rect;
    CSize m_entrySize;
    int m_ascent = 0;
};
