#include "converter/charts/view/ChartView.h"

#include "converter/charts/view/ChartGroupView.h"
#include "converter/charts/view/LegendView.h"
#include "converter/charts/view/RoundSeriesLists.h"
#include "converter/workbook/ColumnRowInfo.h"
#include "framework/core/Numeric.h"

namespace
{
CFillFormat WithAutoColor(CFillFormat fill, int color)
{
    if (fill.isAuto)
        fill.foreColor = color;
    return fill;
}

CLineFormat WithAutoColor(const CLineFormat& line, int color)
{
    return line.isAuto ? CLineFormat{.color = color} : line;
}

void ClampSpan(int& start, int length, int low, int high)
{
    start = start < low ? low : std::min(start, high - length);
}
} // namespace

int ToPixels(double distance)
{
    constexpr int kFarthest = 1'000'000;
    return std::clamp(SaturateTo<int>(distance), -kFarthest, kFarthest);
}

int Rescale(int value, int numerator, int denominator)
{
    return ToPixels(std::round(ShareOf(static_cast<double>(value) * numerator, denominator)));
}

CChartView::CChartView(CChartModel& model, const CRectObject& rect) : m_model(model), m_rect(rect) {}

CChartView::~CChartView() = default;

void CChartView::Draw(CRenderContext& context)
{
    m_context = &context;
    if (!m_model.IsDataValid())
        return DrawInvalidData();
    if (!m_plot)
        Layout();
    DrawFrame(m_model.chartArea.area, m_rect);
    m_plot->Draw();
    if (m_title && IsVisible(m_title->ToRect()))
    {
        DrawFrame(m_model.title.format.area, *m_title);
        DrawAlignedText(m_model.title.text, m_model.title.format, *m_title);
    }
    if (m_legend)
        m_legend->Draw();
}

void CChartView::DrawInvalidData() const
{
    DrawFrame({}, m_rect);
    DrawAlignedText(L"Invalid Data", m_model.chartArea, m_rect);
}

void CChartView::Layout()
{
    if (m_model.title.HasText())
        m_title = MeasureTitle();
    if (m_model.legend.isVisible)
        m_legend = std::make_unique<CLegendView>(*this);
    CRectObject plot = m_model.IsAutoLayout() ? AutoLayout() : ManualLayout();
    if (m_model.HasAxes())
        m_plot = std::make_unique<CChartGroupView>(*this, plot);
    else
        m_plot = std::make_unique<CPieGroupView>(*this, plot);

    const auto toFixedPoints = [](int pixels) {
        return SaturateTo<int>(static_cast<double>(pixels) * kTwipsPerPixel / kTwipsPerPoint * CChartModel::kFixedOne);
    };
    m_model.size = {toFixedPoints(m_rect.width), toFixedPoints(m_rect.height)};
}

CRectObject CChartView::AutoLayout()
{
    CRectObject plot = m_rect.Inflated(-kOuterMargin, -kOuterMargin);
    if (m_title)
    {
        plot.top += m_title->height + kOuterMargin;
        plot.height -= m_title->height + kOuterMargin;
        StoreTitleFrame();
    }
    if (m_legend)
        PlaceLegend(plot, m_model.legend.position);
    PixelsToFrame(plot, m_model.GetSeries().plotFrame);
    return plot;
}

// The legend's room is taken from the plot.
void CChartView::PlaceLegend(CRectObject& plot, LegendPosition position)
{
    using enum LegendPosition;
    const bool isInRows = position == Bottom || position == Top;
    const CSize size = isInRows ? m_legend->ArrangeInRows(plot.width) : m_legend->ArrangeInColumn();
    CRectObject rect{m_rect.width - size.cx - kOuterMargin, plot.top, size.cx, size.cy};
    if (isInRows)
    {
        rect.left = plot.left + (plot.width - rect.width) / 2;
        plot.height -= rect.height + kOuterMargin;
        if (position == Bottom)
            rect.top = m_rect.height - rect.height - kOuterMargin;
        else
            plot.top += rect.height + kOuterMargin;
        if (rect.left < plot.left)
            rect = {plot.left, rect.top, plot.width, rect.height};
    }
    else
    {
        if (position != Corner)
            rect.top += (plot.height - rect.height) / 2;
        if (position == Left)
        {
            rect.left = kOuterMargin;
            plot.left += rect.width + kOuterMargin;
            plot.width -= rect.width + kOuterMargin;
        }
        else
            plot.width = std::min(plot.width, rect.left - kOuterMargin - plot.left);
        if (rect.top < plot.top || rect.height > plot.height)
            rect = {rect.left, plot.top, rect.width, plot.height};
    }
    PixelsToFrame(rect, m_model.legend.format.frame);
    m_legend->Place(rect);
}

CRectObject CChartView::ManualLayout()
{
    CChartFrame& plotFrame = m_model.GetSeries().plotFrame;
    CRectObject plot = plotFrame.rect ? FrameToPixels(plotFrame) : m_rect.Inflated(-kOuterMargin, -kOuterMargin);
    if (const std::optional<CRectObject>& offset = m_model.title.format.frame.rect; m_title && offset)
    {
        const CRectObject by = ToPixelUnits(*offset);
        m_title->Offset(by.left, by.top);
        ClampToChart(*m_title);
    }
    else if (m_title)
    {
        StoreTitleFrame();
        const int overlap = std::max(m_title->GetBottom() + kOuterMargin - plot.top, 0);
        plot.top += overlap;
        plot.height -= overlap;
    }
    if (m_legend && m_model.legend.format.frame.rect)
    {
        const CRectObject rect = FrameToPixels(m_model.legend.format.frame);
        m_legend->ArrangeInGrid({rect.width, rect.height});
        m_legend->Place(rect);
    }
    else if (m_legend)
        PlaceLegend(plot, LegendPosition::Right);
    PixelsToFrame(plot, plotFrame);
    return plot;
}

// At its automatic place.
CRectObject CChartView::MeasureTitle() const
{
    constexpr int kWidthPercent = 75;
    const CSize size = MeasureText(m_model.title.text, m_model.title.format.font, kWidthPercent);
    return {(m_rect.width - size.cx) / 2, kOuterMargin, size.cx, size.cy};
}

// The title's frame holds its offset from the automatic place.
void CChartView::StoreTitleFrame()
{
    ClampToChart(*m_title);
    CRectObject offset = *m_title;
    offset.Offset(-(m_rect.width - offset.width) / 2, -kOuterMargin);
    m_model.title.format.frame.rect = ToFrameUnits(offset);
}

CRectObject CChartView::ToPixelUnits(const CRectObject& rect) const
{
    constexpr int kUnits = CChartFrame::kUnits;
    return {Rescale(rect.left, m_rect.width, kUnits), Rescale(rect.top, m_rect.height, kUnits),
            Rescale(rect.width, m_rect.width, kUnits), Rescale(rect.height, m_rect.height, kUnits)};
}

CRectObject CChartView::ToFrameUnits(const CRectObject& rect) const
{
    constexpr int kUnits = CChartFrame::kUnits;
    return {Rescale(rect.left, kUnits, m_rect.width), Rescale(rect.top, kUnits, m_rect.height),
            Rescale(rect.width, kUnits, m_rect.width), Rescale(rect.height, kUnits, m_rect.height)};
}

CRectObject CChartView::FrameToPixels(const CChartFrame& frame) const
{
    CRectObject rect = ToPixelUnits(*frame.rect);
    ClampToChart(rect);
    return rect;
}

void CChartView::PixelsToFrame(CRectObject& rect, CChartFrame& frame) const
{
    ClampToChart(rect);
    frame.rect = ToFrameUnits(rect);
}

void CChartView::ClampToChart(CRectObject& rect) const
{
    const CRectObject inside = m_rect.Inflated(-kClampMargin, -kClampMargin);
    ClampSpan(rect.left, rect.width, inside.left, inside.GetRight());
    ClampSpan(rect.top, rect.height, inside.top, inside.GetBottom());
}

CSize CChartView::MeasureText(std::wstring_view text, const ChartFont& font, int percent) const
{
    return SelectFont(font).Layout(text, percent * m_rect.width / 100).size + CSize(kOuterMargin, kOuterMargin);
}

int CChartView::GetAutoColor(const CDataPoint& point) const
{
    return AutoSeriesColorIndex(m_model.GetSeries().VaryColorsByPoint() ? point.GetIndex()
                                                                        : point.GetSeries().GetIndex());
}

void CChartView::SetAreaFormat(const CChartAreaFormat& area) const
{
    m_context->line = area.line;
    m_context->fill = area.fill;
}

void CChartView::SetSeriesFill(const CSeries& series) const
{
    m_context->fill = WithAutoColor(series.format.area.fill, AutoSeriesColorIndex(series.GetIndex()));
}

void CChartView::SetPointFill(const CDataPoint& point) const
{
    m_context->fill = WithAutoColor(point.format.area.fill, GetAutoColor(point));
}

void CChartView::SetSeriesLine(const CSeries& series) const
{
    m_context->line = WithAutoColor(series.format.area.line, AutoSeriesColorIndex(series.GetIndex()));
}

void CChartView::SetPointLine(const CDataPoint& point) const
{
    m_context->line = WithAutoColor(point.format.area.line, GetAutoColor(point));
}

void CChartView::SetMarkerFormat(const CMarkerFormat& marker) const
{
    constexpr int kBorderWeight = 20;
    m_context->fill = marker.fillColor ? CFillFormat{.foreColor = *marker.fillColor} : kHiddenFill;
    m_context->line =
        marker.borderColor ? CLineFormat{.color = *marker.borderColor, .weight = kBorderWeight} : kHiddenLine;
}

void CChartView::SetTextFormat(const ChartFont& font) const
{
    m_context->fontIndex = m_model.GetFontIndex(font);
    m_context->textColor = m_model.GetTextColor(font);
}

void CChartView::DrawRect(const CRectObject& rect) const
{
    m_context->Rectangle({rect.left, rect.top, rect.GetRight() + 1, rect.GetBottom() + 1});
}

void CChartView::DrawFrame(const CChartAreaFormat& area, const CRectObject& rect) const
{
    SetAreaFormat(area);
    m_context->Rectangle(rect.ToRect());
}

void CChartView::DrawAlignedText(std::wstring_view text, const CChartTextFormat& format, const CRectObject& rect) const
{
    SetTextFormat(format.font);
    m_context->DrawText(text, rect.ToRect(), format.alignment);
}
