#include "converter/charts/view/RoundSeriesLists.h"

#include "framework/core/Numeric.h"

#include <numbers>

namespace
{
constexpr double kFullTurn = 360, kTwelveOClock = -90;

double ToRadians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// The larger the square, the finer the steps. A negative sweep runs anticlockwise.
void AppendArc(std::vector<CPoint>& points, const CRectObject& square, int radius, double start, double sweep)
{
    constexpr int kCoarsestStep = 12, kFinestStep = 3, kPixelsPerDegree = 20;
    const int step = std::clamp(kCoarsestStep - square.width / kPixelsPerDegree, kFinestStep, kCoarsestStep);
    const auto append = [&](double degrees) {
        const double angle = ToRadians(degrees);
        points.push_back(square.GetCenter() +
                         CSize(RoundToInt(radius * std::cos(angle)), RoundToInt(radius * std::sin(angle))));
    };
    for (int turned = 0; turned < std::abs(sweep); turned += step)
        append(start + turned * SignOf(sweep));
    append(start + sweep);
}

int PercentOf(int percent, int length)
{
    return (percent * length + length / 2) / 100;
}
} // namespace

std::vector<CPoint> GetCirclePolygon(const CRectObject& square)
{
    std::vector<CPoint> points;
    AppendArc(points, square, square.width / 2, kTwelveOClock, kFullTurn);
    return points;
}

void CPolygonSeriesList::Draw() const
{
    for (const auto& [point, polygon] : m_items)
    {
        m_view.GetContext().line = point->format.area.line;
        m_view.SetPointFill(*point);
        m_view.GetContext().Polygon(polygon);
    }
}

CPieGroupView::CPieGroupView(const CChartView& view, const CRectObject& rect) : CChartPlotView(view, rect)
{
    const int side = std::min(rect.width, rect.height) - 2 * CChartView::kOuterMargin;
    if (side <= 0)
        return;
    const CRectObject square{rect.left + (rect.width - side) / 2, rect.top + (rect.height - side) / 2, side, side};
    if (view.GetModel().GetChartType() == ChartType::Pie)
        AddPie(*GetSeries().GetAll().front(), square);
    else
        for (const auto& series : GetSeries().GetAll())
            AddRing(*series, square);
}

std::vector<CPieGroupView::Slice> CPieGroupView::GetSlices(CSeries& series) const
{
    std::vector<Slice> slices;
    double start = kTwelveOClock + GetSeries().firstSliceAngle;
    for (auto& [index, point] : series.GetPoints())
        if (point.AllValuesValid() && series.GetAbsTotal() > 0)
            start +=
                slices.emplace_back(point, start, std::abs(point.GetValue()) / series.GetAbsTotal() * kFullTurn).sweep;
    return slices;
}

// A pie is drawn smaller than the square as its total is smaller than the largest.
void CPieGroupView::AddPie(CSeries& series, CRectObject square)
{
    const int inset = ToPixels(square.width * (1 - ShareOf(series.GetAbsTotal(), GetSeries().GetMaxSeriesTotal())) / 2);
    square = square.Inflated(-inset, -inset);
    // The rounding of the distance would push slices of an unexploded pie of 400 pixels or more apart.
    const int explosion = series.GetExplosion() > 0 ? PercentOf(series.GetExplosion(), square.width) / 2 : 0;
    auto list = std::make_unique<CPolygonSeriesList>(GetView());
    for (const Slice& slice : GetSlices(series))
    {
        const double middle = ToRadians(slice.start + slice.sweep / 2);
        CRectObject box = square.Inflated(-explosion, -explosion);
        box.Offset(ToPixels(std::cos(middle) * explosion + 0.5), ToPixels(std::sin(middle) * explosion + 0.5));
        std::vector<CPoint> polygon{box.GetCenter()};
        AppendArc(polygon, box, box.width / 2, slice.start, slice.sweep);
        if (CDataLabelView* label = AddLabel(slice.point))
            label->PlaceLabelAtSlice(box.GetCenter(), polygon[polygon.size() / 2]);
        list->Add(slice.point, std::move(polygon));
    }
    AddSeriesList(std::move(list));
}

// The first series is the innermost ring.
void CPieGroupView::AddRing(CSeries& series, CRectObject square)
{
    const int rings = CountOf(GetSeries().GetAll());
    const int diameter = square.width - PercentOf(series.GetExplosion(), square.width);
    const int thickness = (diameter - PercentOf(GetSeries().holeSize, diameter)) / (2 * rings);
    const int inset = (rings - series.GetIndex() - 1) * thickness;
    square = square.Inflated(-inset, -inset);
    auto list = std::make_unique<CPolygonSeriesList>(GetView());
    for (const Slice& slice : GetSlices(series))
    {
        std::vector<CPoint> polygon;
        AppendArc(polygon, square, square.width / 2, slice.start, slice.sweep);
        AppendArc(polygon, square, square.width / 2 - thickness, slice.start + slice.sweep, -slice.sweep);
        if (CDataLabelView* label = AddLabel(slice.point))
            label->PlaceLabelAtSlice(polygon[polygon.size() * 3 / 4], polygon[polygon.size() / 4]);
        list->Add(slice.point, std::move(polygon));
    }
    AddSeriesList(std::move(list));
}
