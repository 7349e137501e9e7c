#include "converter/charts/view/AxisSeriesLists.h"

#include "converter/charts/view/Marker.h"
#include "converter/charts/view/RoundSeriesLists.h"

namespace
{
struct SeriesPlace
{
    // The middle of the point's category, or its x value; and its value, stacked when the chart is.
    CPoint GetPosition(const CDataPoint& point) const
    {
        if (series.GetValueCount() > 1)
            return {categories.ValuePos(point.GetValue(XValue)), values.ValuePos(point.GetValue())};
        return {categories.CategoryPos(point.GetIndex()), values.ValuePos(series.GetStackExtent(point, false).top)};
    }

    // An area has a place for a point without a value too.
    std::vector<CDataPoint*> GetPlottedPoints() const
    {
        std::vector<CDataPoint*> points;
        for (auto& [index, point] : series.GetPoints())
            if (series.IsArea() || point.AllValuesValid())
                points.push_back(&point);
        return points;
    }

    void AddLabel(CDataPoint& point, CPoint position, int radius) const
    {
        if (CDataLabelView* label = plot.AddLabel(point))
            label->PlaceLabel(position, radius);
    }

    CChartPlotView& plot;
    CSeries& series;
    const CAxisView& categories;
    const CAxisView& values;
};

class CColumnSeriesList : public CSeriesList
{
public:
    explicit CColumnSeriesList(const SeriesPlace& place) : m_view(place.plot.GetView())
    {
        const CSeriesCollection& collection = place.plot.GetSeries();
        int count = 0, before = 0;
        for (const auto& other : collection.GetAll())
            if (other->IsColumnOrBar() && other->axisGroup == place.series.axisGroup)
            {
                ++count;
                before += other->GetIndex() < place.series.GetIndex();
            }
        // All in widths of one bar.
        const double pitch = 1 - collection.overlap / 100.0, gap = collection.gapWidth / 100.0;
        const double band = 1 + pitch * (count - 1) + gap, offset = gap / 2 + before * pitch;
        for (CDataPoint* point : place.GetPlottedPoints())
        {
            const double width = ShareOf(place.categories.CategoryWidth(point->GetIndex()), band);
            AddBar(place, *point, ToPixels(offset * width + kRoundingNoise),
                   ToPixels(std::ceil(width - kRoundingNoise)));
        }
    }

    void Draw() const override
    {
        for (const auto& [point, rect] : m_bars)
        {
            m_view.GetContext().line = point->format.area.line;
            m_view.SetPointFill(*point);
            m_view.DrawRect(rect);
        }
    }

private:
    static constexpr double kRoundingNoise = 1e-9;

    void AddBar(const SeriesPlace& place, CDataPoint& point, int offset, int width)
    {
        const bool isColumn = place.plot.GetSeries().IsVertical();
        const int edge = place.categories.CategoryEdge(point.GetIndex());
        const int side = isColumn != place.categories.IsReversed() ? edge + offset : edge - offset - width;
        const CSeries::StackExtent stack = place.series.GetStackExtent(point, true);
        const int base = place.values.ValuePos(stack.base), end = place.values.ValuePos(stack.top);
        const int start = std::min(base, end), length = std::abs(end - base);
        const CRectObject rect =
            isColumn ? CRectObject{side, start, width, length} : CRectObject{start, side, length, width};
        m_bars.emplace_back(&point, rect);
        if (CDataLabelView* label = place.plot.AddLabel(point))
            label->PlaceLabelAtBar(rect, isColumn ? base < end : end < base);
    }

    const CChartView& m_view;
    std::vector<std::pair<const CDataPoint*, CRectObject>> m_bars;
};

// Also of a stepped area, which is flat across each category.
class CAreaSeriesList : public CSeriesList
{
public:
    explicit CAreaSeriesList(const SeriesPlace& place) : m_view(place.plot.GetView()), m_series(place.series)
    {
        std::vector<CPoint> lowerEdge;
        for (CDataPoint* point : place.GetPlottedPoints())
        {
            const CPoint top = place.GetPosition(*point);
            const int bottom = place.values.ValuePos(m_series.GetStackExtent(*point, false).base);
            const auto addCorners = [&](int x) {
                m_outline.emplace_back(x, top.y);
                lowerEdge.emplace_back(x, bottom);
            };
            if (m_series.GetType() == ChartType::SteppedArea)
                for (const int edge : {point->GetIndex(), point->GetIndex() + 1})
                    addCorners(place.categories.CategoryEdge(edge));
            else
                addCorners(top.x);
            place.AddLabel(*point, top, 0);
        }
        m_outline.insert(m_outline.end(), lowerEdge.rbegin(), lowerEdge.rend());
    }

    void Draw() const override
    {
        if (m_outline.size() < 3)
            return;
        m_view.GetContext().line = m_series.format.area.line;
        m_view.SetSeriesFill(m_series);
        m_view.GetContext().Polygon(m_outline);
    }

private:
    const CChartView& m_view;
    const CSeries& m_series;
    std::vector<CPoint> m_outline;
};

// Also of a scatter chart.
class CLineSeriesList : public CSeriesList
{
public:
    explicit CLineSeriesList(const SeriesPlace& place) : m_view(place.plot.GetView())
    {
        for (CDataPoint* point : place.GetPlottedPoints())
        {
            const CMarkerFormat marker = point->format.marker.Resolved(place.series.GetIndex());
            const Item& item = m_items.emplace_back(point, marker, GetMarkerRect(marker, place.GetPosition(*point)));
            place.AddLabel(*point, item.rect.GetCenter(), item.rect.width / 2);
        }
    }

    void Draw() const override
    {
        for (size_t index = 1; index < m_items.size(); ++index)
        {
            m_view.SetPointLine(*m_items[index].point);
            m_view.GetContext().Line(m_items[index - 1].rect.GetCenter(), m_items[index].rect.GetCenter());
        }
        for (const Item& item : m_items)
            DrawMarker(m_view, item.marker, item.rect);
    }

private:
    struct Item
    {
        const CDataPoint* point;
        CMarkerFormat marker;
        CRectObject rect;
    };

    const CChartView& m_view;
    std::vector<Item> m_items;
};

// At 100 per cent, the largest bubble of the chart spans a quarter of the shorter axis.
std::unique_ptr<CSeriesList> CreateBubbles(const SeriesPlace& place)
{
    const CSeriesCollection& collection = place.plot.GetSeries();
    const double largest = std::max(collection.GetLargestBubble(), 0.0);
    const double fullDiameter =
        collection.bubbleSizeRatio / 100.0 * std::min(place.categories.AxisLength(), place.values.AxisLength()) / 4;
    auto bubbles = std::make_unique<CPolygonSeriesList>(place.plot.GetView());
    for (CDataPoint* point : place.GetPlottedPoints())
    {
        const CPoint center = place.GetPosition(*point);
        const int diameter = std::max(ToPixels(ShareOf(point->GetValue(BubbleSize), largest) * fullDiameter), 0);
        const CRectObject box{center.x - diameter / 2, center.y - diameter / 2, diameter, diameter};
        bubbles->Add(*point, GetCirclePolygon(box));
        place.plot.AddToExtent(box);
        place.AddLabel(*point, center, diameter / 2);
    }
    return bubbles;
}
} // namespace

std::unique_ptr<CSeriesList> CreateSeriesList(CChartPlotView& plot, CSeries& series, const CAxisView& categories,
                                              const CAxisView& values)
{
    const SeriesPlace place{plot, series, categories, values};
    switch (series.GetType())
    {
    case ChartType::Line:
    case ChartType::Scatter: return std::make_unique<CLineSeriesList>(place);
    case ChartType::Area:
    case ChartType::SteppedArea: return std::make_unique<CAreaSeriesList>(place);
    case ChartType::Bubble: return CreateBubbles(place);
    default: return std::make_unique<CColumnSeriesList>(place);
    }
}
