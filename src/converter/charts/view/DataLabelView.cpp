#include "converter/charts/view/DataLabelView.h"

namespace
{
constexpr int kGap = CChartView::kClampMargin;
constexpr int kLeaderGap = 3;
} // namespace

CDataLabelView::CDataLabelView(const CChartView& view, const CRectObject& plot, CDataPoint& point)
    : m_view(view), m_plotSize(plot.width, plot.height), m_format(point.format.label.format),
      m_placement(point.GetLabelPlacement()), m_text(point.BuildLabelText())
{
    constexpr int kWidthPercent = 25;
    m_rect.SetSize(view.MeasureText(m_text, m_format.font, kWidthPercent));
}

void CDataLabelView::PlaceLabelAtSlice(CPoint center, CPoint edge)
{
    const int percent = m_placement == LabelPlacement::InsideEnd ? 75
                        : m_placement == LabelPlacement::Center  ? 50
                                                                 : 100;
    const CSize radius = edge - center;
    Settle(CenteredOn(edge), CenteredOn(center + CSize(radius.cx * percent / 100, radius.cy * percent / 100)), edge);
}

void CDataLabelView::PlaceLabel(CPoint point, int radius)
{
    const CPoint centered = CenteredOn(point), right(point.x + kGap + radius, centered.y);
    CPoint placed = right;
    switch (m_placement)
    {
    case LabelPlacement::Center: placed = centered; break;
    case LabelPlacement::Above: placed = {centered.x, point.y - kGap - radius - m_rect.height}; break;
    case LabelPlacement::Below: placed = {centered.x, point.y + kGap + radius}; break;
    case LabelPlacement::Left: placed = {point.x - kGap - radius - m_rect.width, centered.y}; break;
    default: break;
    }
    Settle(right, placed, radius > 0 ? point : point - CSize(0, kLeaderGap));
}

void CDataLabelView::PlaceLabelAtBar(const CRectObject& bar, bool pointsBackwards)
{
    const bool isColumn = m_view.GetModel().GetSeries().IsVertical();
    const int direction = isColumn == pointsBackwards ? 1 : -1; // from the base to the end
    const int low = isColumn ? bar.top : bar.left, high = isColumn ? bar.GetBottom() : bar.GetRight();
    const int end = direction > 0 ? high : low, base = direction > 0 ? low : high;
    const auto withValueCoordinate = [&](CPoint point, int value) {
        (isColumn ? point.y : point.x) = value;
        return point;
    };
    const CPoint centered = CenteredOn(bar.GetCenter());
    const auto beside = [&](int edge, int side) {
        const int length = isColumn ? m_rect.height : m_rect.width;
        return withValueCoordinate(centered, side > 0 ? edge + kGap : edge - kGap - length);
    };
    const CPoint outside = beside(end, direction);
    Settle(outside,
           m_placement == LabelPlacement::InsideEnd    ? beside(end, -direction)
           : m_placement == LabelPlacement::InsideBase ? beside(base, direction)
           : m_placement == LabelPlacement::Center     ? centered
                                                       : outside,
           withValueCoordinate(bar.GetCenter(), end + direction * kLeaderGap), pointsBackwards);
}

void CDataLabelView::Settle(CPoint defaultOrigin, CPoint placedOrigin, CPoint anchor, bool pointsBackwards)
{
    CChartFrame& frame = m_format.frame;
    m_anchor = anchor;
    m_rect.SetPosition(frame.autoPosition ? placedOrigin : defaultOrigin);
    if (!frame.autoPosition)
        ApplyManualOffset(frame.rect.value_or(CRectObject()), pointsBackwards);
    StoreFrame(defaultOrigin, frame.autoPosition, pointsBackwards);
}

// Keeps where the label went, inside the chart, so that applying the offset again gives the same place.
void CDataLabelView::StoreFrame(CPoint defaultOrigin, bool isAuto, bool pointsBackwards)
{
    constexpr int kUnits = 1000;
    m_view.ClampToChart(m_rect);
    CRectObject stored = m_view.ToFrameUnits({0, 0, m_rect.width, m_rect.height});
    if (!isAuto)
    {
        const int ox = m_rect.left - defaultOrigin.x, oy = m_rect.top - defaultOrigin.y;
        const bool isColumn = m_view.GetModel().GetSeries().IsVertical();
        const int sideways = isColumn ? ox : -oy, inwards = isColumn ? oy : -ox;
        stored.left = Rescale(sideways, kUnits, m_plotSize.cx);
        stored.top = Rescale(pointsBackwards ? -inwards : inwards, kUnits, m_plotSize.cy);
    }
    m_format.frame.rect = stored;
}

// The offset is in thousandths of the plot, and is given as if for a column that points up.
void CDataLabelView::ApplyManualOffset(const CRectObject& offset, bool pointsBackwards)
{
    constexpr int kUnits = 1000;
    const int sideways = Rescale(offset.left, m_plotSize.cx, kUnits);
    const int inwards = Rescale(pointsBackwards ? -offset.top : offset.top, m_plotSize.cy, kUnits);
    if (m_view.GetModel().GetSeries().IsVertical())
        m_rect.Offset(sideways, inwards);
    else
        m_rect.Offset(-inwards, -sideways);
}

void CDataLabelView::Draw() const
{
    m_view.DrawFrame(m_format.area, m_rect);
    m_view.DrawAlignedText(m_text, m_format, m_rect);
}
