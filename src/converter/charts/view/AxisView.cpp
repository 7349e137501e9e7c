#include "converter/charts/view/AxisView.h"

#include "framework/core/Numeric.h"

namespace
{
constexpr int kLabelGap = 2;
constexpr int kTitleMargin = 5;
} // namespace

CAxisView::CAxisView(const CChartView& view, CChartAxis& axis, bool isVertical, bool isOnFarSide)
    : m_view(view), m_axis(axis), m_values(axis.GetValueScale()), m_categories(axis.GetCategoryScale()),
      m_isVertical(isVertical), m_isOnFarSide(isOnFarSide),
      m_isBetween(m_categories && m_categories->IsBetween(view.GetModel().PlotsOnTicks()))
{
}

void CAxisView::PlaceAxisLine(const CRectObject& box)
{
    m_start = m_isVertical ? box.top : box.left;
    m_end = m_isVertical ? box.GetBottom() : box.GetRight();
    m_across = m_isVertical ? (m_isOnFarSide ? box.GetRight() : box.left) : (m_isOnFarSide ? box.top : box.GetBottom());
}

void CAxisView::BuildMarks()
{
    constexpr int kLabelPitchPercent = 120;
    if (m_values)
        return m_values->AutoScaleToAxis(AxisLength(), [&] { return MaxLabelSize(!m_isVertical); });
    const int count = GetLabelCount();
    const int64_t pitch = MaxLabelSize(!m_isVertical) * kLabelPitchPercent / 100;
    m_labelInterval = m_categories->labelInterval;
    while (m_labelInterval <= count && count / m_labelInterval * pitch > AxisLength())
        ++m_labelInterval;
}

void CAxisView::MakeRoomFor(const CAxisView& other, int otherPosition)
{
    if (!other.IsVisible())
        return;
    const int missing = std::max(other.LabelExtent() - std::abs(otherPosition - GetEnd(other.m_isOnFarSide)), 0);
    if (other.m_isOnFarSide == m_isVertical)
        m_start += missing;
    else
        m_end -= missing;
}

void CAxisView::JoinCategoryExtents(const CAxisView& other)
{
    m_start = std::max(m_start, other.m_start);
    m_end = std::min(m_end, other.m_end);
    m_labelInterval = std::max(m_labelInterval, other.m_labelInterval);
}

void CAxisView::SpanLike(const CAxisView& other)
{
    m_start = other.m_start;
    m_end = other.m_end;
}

int CAxisView::GetBandCount() const
{
    return std::max(CountOf(m_categories->categories) - (m_isBetween ? 0 : 1), 1);
}

int CAxisView::ToPosition(int distanceFromOrigin) const
{
    return m_isVertical == IsReversed() ? m_start + distanceFromOrigin : m_end - distanceFromOrigin;
}

int CAxisView::CategoryEdge(int index) const
{
    return ToPosition(Rescale(index, AxisLength(), GetBandCount()));
}

int CAxisView::ValuePos(double value) const
{
    return ToPosition(std::max(std::min(ToPixels(AxisLength() * m_values->GetFraction(value)), AxisLength()), 0));
}

int CAxisView::CrossPosition() const
{
    if (m_values)
        return ValuePos(m_values->crossesAtMaximum ? m_values->GetMaximum() : m_values->crossValue.value_or(0));
    return CategoryEdge(m_categories->crossesAtMaximum ? GetBandCount()
                                                       : std::min(m_categories->crossingCategory - 1, GetBandCount()));
}

int CAxisView::GetLabelCount() const
{
    return m_values ? CountOf(m_values->GetMajorValues()) : CountOf(m_categories->categories);
}

CString CAxisView::GetLabelText(int index) const
{
    const CSeriesCollection& plot = m_view.GetModel().GetSeries();
    return m_values ? plot.GetLabelText(m_axis, m_values->GetMajorValues()[index]) : plot.GetCategoryText(index);
}

int CAxisView::MaxLabelSize(bool wantsWidth) const
{
    const CTextMeasurer measurer = m_view.SelectFont(m_axis.labelFont);
    if (!wantsWidth)
        return measurer.GetLineHeight();
    int widest = 0;
    for (int index = 0; index < GetLabelCount(); ++index)
        widest = std::max(widest, measurer.RunWidth(GetLabelText(index)));
    return widest;
}

// How far the ticks, the labels and the title reach out from the line.
int CAxisView::LabelExtent() const
{
    int extent = MaxLabelSize(m_isVertical) + (m_isVertical ? kLabelGap : 0) +
                 std::max(m_axis.majorTicks.GetExtent(), m_values ? m_axis.minorTicks.GetExtent() : 0);
    if (!m_axis.title.IsEmpty())
        extent += m_isVertical ? m_view.SelectFont(m_axis.labelFont).RunWidth(m_axis.title) + 2 * kTitleMargin
                               : GetLineHeight();
    return extent;
}

// The lower and the higher coordinate of a mark, across the axis.
std::pair<int, int> CAxisView::GetTickSpan(const CAxisTicks& ticks) const
{
    if (m_isVertical == m_isOnFarSide)
        return {m_across - ticks.GetDepth(), m_across + ticks.GetExtent()};
    return {m_across - ticks.GetExtent(), m_across + ticks.GetDepth()};
}

void CAxisView::AddMark(int position, const CAxisView& crossingAxis, bool isMajor)
{
    if (const CAxisTicks& ticks = isMajor ? m_axis.majorTicks : m_axis.minorTicks; ticks.IsSet())
    {
        const auto [low, high] = GetTickSpan(ticks);
        m_marks.Add({ToPoint(position, low), ToPoint(position, high)});
    }
    (isMajor ? m_majorGridlines : m_minorGridlines)
        .Add({ToPoint(position, crossingAxis.m_start), ToPoint(position, crossingAxis.m_end)});
}

void CAxisView::PlaceLabels(const CAxisView& crossingAxis, const CRectObject& plot)
{
    if (!IsVisible())
        return;
    m_marks.Add({ToPoint(m_start, m_across), ToPoint(m_end + 1, m_across)});
    if (m_values)
    {
        for (const double value : m_values->GetMajorValues())
            AddMark(ValuePos(value), crossingAxis, true);
        for (const double value : m_values->GetMinorValues())
            AddMark(ValuePos(value), crossingAxis, false);
    }
    else
        for (int index = 0; index <= GetBandCount(); index += m_categories->tickInterval)
            AddMark(CategoryEdge(index), crossingAxis, true);

    const CTextMeasurer measurer = m_view.SelectFont(m_axis.labelFont);
    const int height = measurer.GetLineHeight();
    const auto [low, high] = GetTickSpan(m_axis.majorTicks);
    for (int index = 0; index < GetLabelCount(); index += m_labelInterval)
    {
        const int position = m_values ? ValuePos(m_values->GetMajorValues()[index]) : CategoryPos(index);
        CString text = GetLabelText(index);
        const int width = measurer.RunWidth(text);
        const CPoint origin =
            m_isVertical ? CPoint(m_isOnFarSide ? high + kLabelGap : low - kLabelGap - width, position - height / 2)
                         : CPoint(position - width / 2, m_isOnFarSide ? low - height : high);
        m_labels.push_back({std::move(text), origin});
    }
    if (!m_axis.title.IsEmpty() && !m_labels.empty())
        PlaceTitle(measurer, plot);
}

void CAxisView::PlaceTitle(const CTextMeasurer& measurer, const CRectObject& plot)
{
    const int width = measurer.RunWidth(m_axis.title), height = measurer.GetLineHeight();
    const CPoint origin =
        m_isVertical
            ? CPoint(m_isOnFarSide ? plot.GetRight() - kTitleMargin - width : plot.left + kTitleMargin,
                     m_start + (AxisLength() - height) / 2)
            : CPoint(m_start + (AxisLength() - width) / 2, m_labels[0].origin.y + (m_isOnFarSide ? -height : height));
    m_labels.push_back({m_axis.title, origin});
}

void CAxisView::DrawGridlines() const
{
    m_majorGridlines.Draw(m_view.GetContext(), m_axis.majorGridline);
    m_minorGridlines.Draw(m_view.GetContext(), m_axis.minorGridline);
}

void CAxisView::DrawLabels() const
{
    m_view.SetTextFormat(m_axis.labelFont);
    for (const Label& label : m_labels)
        m_view.GetContext().TextOutAt(label.text, label.origin);
    m_marks.Draw(m_view.GetContext(), m_axis.line);
}
