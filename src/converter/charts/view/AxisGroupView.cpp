#include "converter/charts/view/AxisGroupView.h"

namespace
{
constexpr int kSecondAxisGroup = 1;
}

CAxisGroupView::CAxisGroupView(const CChartView& view, const CRectObject& rect, int axisGroup)
    : m_view(view), m_plot(view.GetModel().GetSeries()), m_rect(rect), m_axisGroup(axisGroup),
      m_categories(view, m_plot.GetCategoryAxis(), !m_plot.IsVertical(),
                   m_plot.GetValueAxis(axisGroup).GetScale().FlipsOtherAxis()),
      m_values(view, m_plot.GetValueAxis(axisGroup), m_plot.IsVertical(),
               m_plot.GetCategoryAxis().GetScale().FlipsOtherAxis())
{
    if (axisGroup == 0 && m_plot.GetValueAxisCount() > kSecondAxisGroup)
        m_secondValues.emplace(view, m_plot.GetValueAxis(kSecondAxisGroup), m_plot.IsVertical(),
                               !m_values.IsOnFarSide());
    FitAxes();
}

std::vector<CAxisView*> CAxisGroupView::GetAxes()
{
    std::vector axes{&m_categories, &m_values};
    if (m_secondValues)
        axes.push_back(&*m_secondValues);
    return axes;
}

void CAxisGroupView::FitAxes()
{
    int verticalInset = CChartView::kOuterMargin;
    for (const CAxisView* axis : GetAxes())
        if (m_plot.IsVertical() && axis != &m_categories && axis->IsVisible())
            verticalInset = std::max(verticalInset, axis->GetLineHeight() / 2);
    for (CAxisView* axis : GetAxes())
    {
        axis->PlaceAxisLine(m_rect.Inflated(-CChartView::kOuterMargin, -verticalInset));
        axis->BuildMarks();
    }
    m_categories.MakeRoomFor(m_values, m_categories.CrossPosition());
    if (m_secondValues)
        m_categories.MakeRoomFor(*m_secondValues, m_categories.GetEnd(m_secondValues->IsOnFarSide()));
    m_values.MakeRoomFor(m_categories, m_values.CrossPosition());
    m_categories.BuildMarks(); // for the length that is left
}

void CAxisGroupView::CrossAxes()
{
    m_categories.MoveTo(m_values.CrossPosition());
    m_values.MoveTo(m_categories.CrossPosition());
    if (!m_secondValues)
        return;
    m_secondValues->SpanLike(m_values);
    m_secondValues->MoveTo(m_categories.GetEnd(m_secondValues->IsOnFarSide()));
}

void CAxisGroupView::PlaceLabels()
{
    for (CAxisView* axis : GetAxes())
        axis->PlaceLabels(axis == &m_categories ? m_values : m_categories, m_rect);
    if (m_plot.hasDropBars || m_plot.highLowLines.IsVisible() || m_plot.dropLines.IsVisible())
        PlaceLineExtras();
}

const CAxisView* CAxisGroupView::GetValueAxisView(const CSeries& series) const
{
    if (m_secondValues && series.axisGroup == kSecondAxisGroup)
        return &*m_secondValues;
    return series.axisGroup == m_axisGroup ? &m_values : nullptr;
}

void CAxisGroupView::PlaceLineExtras()
{
    std::map<int, std::vector<int>> positionsByCategory;
    int lineSeries = 0;
    for (const auto& series : m_plot.GetAll())
    {
        const CAxisView* values = GetValueAxisView(*series);
        if (!values || series->GetType() != ChartType::Line)
            continue;
        ++lineSeries;
        for (const auto& [index, point] : series->GetPoints())
            if (point.AllValuesValid())
                positionsByCategory[index].push_back(values->ValuePos(series->GetStackExtent(point, false).top));
    }
    for (const auto& [category, positions] : positionsByCategory)
        AddLineExtras(category, positions, lineSeries > 1);
}

void CAxisGroupView::AddLineExtras(int category, std::span<const int> positions, bool hasSeveralSeries)
{
    const int x = m_categories.CategoryPos(category), axis = m_values.CrossPosition();
    const auto [highest, lowest] = std::ranges::minmax(positions);
    m_dropLines.Add({{x, std::min(highest, axis)}, {x, std::max(lowest, axis)}});
    if (!hasSeveralSeries)
        return;
    m_highLowLines.Add({{x, highest}, {x, lowest}});
    if (!m_plot.hasDropBars)
        return;
    const int first = positions.front(), last = positions.back();
    const int width = ToPixels(m_categories.CategoryWidth(category) / (m_plot.gapWidth / 100.0 + 1));
    (last < first ? m_upBars : m_downBars)
        .push_back({x - width / 2, std::min(first, last), width, std::abs(last - first)});
}

void CAxisGroupView::DrawBack() const
{
    const CAxisView& across = m_plot.IsVertical() ? m_categories : m_values;
    const CAxisView& upright = m_plot.IsVertical() ? m_values : m_categories;
    m_view.SetAreaFormat(m_plot.plotArea);
    m_view.DrawRect({across.GetStart(), upright.GetStart(), across.AxisLength(), upright.AxisLength()});
    m_categories.DrawGridlines();
    m_values.DrawGridlines();
    if (m_secondValues)
        m_secondValues->DrawGridlines();
    m_highLowLines.Draw(m_view.GetContext(), m_plot.highLowLines);
    m_dropLines.Draw(m_view.GetContext(), m_plot.dropLines);
}

void CAxisGroupView::DrawFront() const
{
    const auto drawBars = [&](const std::vector<CRectObject>& bars, CChartAreaFormat area) {
        if (area.fill.isAuto)
            area.fill.foreColor = CColorPalette::kBlack;
        for (const CRectObject& bar : bars)
            m_view.DrawFrame(area, bar);
    };
    drawBars(m_upBars, m_plot.upBars);
    drawBars(m_downBars, m_plot.downBars);
    m_categories.DrawLabels();
    m_values.DrawLabels();
    if (m_secondValues)
        m_secondValues->DrawLabels();
}
