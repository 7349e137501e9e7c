#include "converter/charts/view/LegendView.h"

#include "converter/workbook/ColumnRowInfo.h"
#include "framework/core/Numeric.h"

namespace
{
int DivideUp(int count, int divisor)
{
    return divisor > 0 ? (count + divisor - 1) / divisor : count;
}
} // namespace

CLegendView::CLegendView(const CChartView& view) : m_view(view), m_legend(view.GetModel().legend)
{
    const CSeriesCollection& plot = view.GetModel().GetSeries();
    if (view.GetModel().LegendListsSeries())
        for (const auto& series : plot.GetAll())
            m_entries.push_back({series.get(), nullptr, series->GetNameText()});
    else
        for (const auto& [index, point] : plot.GetAll().front()->GetPoints())
            m_entries.push_back({&point.GetSeries(), &point, plot.GetCategoryText(index)});

    const CTextMeasurer measurer = view.SelectFont(m_legend.format.font);
    m_ascent = measurer.GetAscent();
    m_entrySize.cy = measurer.GetLineHeight();
    for (const Entry& entry : m_entries)
        m_entrySize.cx = std::max<int>(m_entrySize.cx, measurer.RunWidth(entry.text) + 2 * m_ascent);
}

CSize CLegendView::ArrangeInColumn()
{
    const CSize size(m_entrySize.cx, m_entrySize.cy * CountOf(m_entries));
    ArrangeInGrid(size);
    return size;
}

CSize CLegendView::ArrangeInRows(int availableWidth)
{
    const int rows = CountRows(availableWidth);
    const CSize size(m_entrySize.cx * DivideUp(CountOf(m_entries), rows), m_entrySize.cy * rows);
    ArrangeInGrid(size);
    return size;
}

int CLegendView::CountRows(int availableWidth) const
{
    return DivideUp(CountOf(m_entries), availableWidth / std::max<int>(m_entrySize.cx, 1));
}

void CLegendView::ArrangeInGrid(CSize size)
{
    if (m_entries.empty())
        return;
    const int rows = CountRows(size.cx), columns = DivideUp(CountOf(m_entries), rows);
    const CSize cell(size.cx / columns, std::max(size.cy / rows, m_entrySize.cy));
    const CPoint first(m_ascent / 2 + (cell.cx - m_entrySize.cx) / 2, (cell.cy - m_entrySize.cy) / 2);
    for (int index = 0; Entry & entry : m_entries)
    {
        entry.origin = first + CSize(index % columns * cell.cx, index / columns * cell.cy);
        ++index;
    }
}

void CLegendView::Place(const CRectObject& rect)
{
    m_rect = rect;
    m_legend.size = {rect.width * kTwipsPerPixel / kTwipsPerPoint, rect.height * kTwipsPerPixel / kTwipsPerPoint};
}

void CLegendView::Draw() const
{
    if (!m_view.IsVisible(m_rect.ToRect()))
        return;
    m_view.DrawFrame(m_legend.format.area, m_rect);
    m_view.SetTextFormat(m_legend.format.font);
    for (const Entry& entry : m_entries)
        DrawEntry(entry);
}

// The key is a square that stands on the text's base line.
void CLegendView::DrawEntry(const Entry& entry) const
{
    constexpr int kKeyPercent = 75;
    CRenderContext& context = m_view.GetContext();
    const CPoint origin = entry.origin + m_rect.GetOrigin();
    const int side = m_ascent * kKeyPercent / 100 - 1;
    const CRectObject key{origin.x, origin.y + m_ascent - side - 1, side, side};
    if (entry.series->GetType() == ChartType::Line || entry.series->GetType() == ChartType::Scatter)
    {
        entry.point ? m_view.SetPointLine(*entry.point) : m_view.SetSeriesLine(*entry.series);
        context.Line({key.left, key.GetCenterY()}, {key.GetRight(), key.GetCenterY()});
    }
    else
    {
        context.line = (entry.point ? entry.point->format : entry.series->format).area.line;
        entry.point ? m_view.SetPointFill(*entry.point) : m_view.SetSeriesFill(*entry.series);
        m_view.DrawRect(key);
    }
    context.TextOutAt(entry.text, {key.GetRight() + m_ascent / 2, origin.y});
}
