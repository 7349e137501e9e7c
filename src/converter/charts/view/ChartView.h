#pragma once

#include "converter/charts/model/ChartModel.h"
#include "converter/shapes/TextMeasurer.h"

class CChartPlotView;
class CLegendView;

// A distance that came out of the arithmetic on a file's numbers, cut to one that can be added and drawn.
int ToPixels(double distance);
// value * numerator / denominator, with halves away from zero; 0 for a denominator of 0.
int Rescale(int value, int numerator, int denominator);

// Lays a chart out once, in pixels, and draws it. The places that it finds are written back into the model.
class CChartView
{
public:
    static constexpr int kOuterMargin = 10;
    static constexpr int kClampMargin = 5;

    CChartView(CChartModel& model, const CRectObject& rect);
    ~CChartView();

    const CRectObject& GetRect() const { return m_rect; }
    void Draw(CRenderContext& context);

    // For the views of the chart's parts, while it is being drawn.

    CChartModel& GetModel() const { return m_model; }
    CRenderContext& GetContext() const { return *m_context; }
    bool IsVisible(const CRect& rect) const { return rect.Intersects(m_context->GetClipRect()); }
    void ClampToChart(CRectObject& rect) const;
    CRectObject ToFrameUnits(const CRectObject& rect) const;

    CTextMeasurer SelectFont(const ChartFont& font) const { return {*m_context, m_model.GetFontIndex(font)}; }
    // Of the text with its margins, wrapped at a percentage of the chart's width.
    CSize MeasureText(std::wstring_view text, const ChartFont& font, int percent) const;

    // These set the context's formats. An automatic fill or line takes the colour of its series or point.
    void SetAreaFormat(const CChartAreaFormat& area) const;
    void SetSeriesFill(const CSeries& series) const;
    void SetPointFill(const CDataPoint& point) const;
    void SetSeriesLine(const CSeries& series) const;
    void SetPointLine(const CDataPoint& point) const;
    void SetMarkerFormat(const CMarkerFormat& marker) const;
    void SetTextFormat(const ChartFont& font) const;

    // With the right and bottom edges inside it.
    void DrawRect(const CRectObject& rect) const;
    void DrawFrame(const CChartAreaFormat& area, const CRectObject& rect) const;
    void DrawAlignedText(std::wstring_view text, const CChartTextFormat& format, const CRectObject& rect) const;

private:
    void Layout();
    CRectObject AutoLayout();
    CRectObject ManualLayout();
    void PlaceLegend(CRectObject& plot, LegendPosition position);
    CRectObject MeasureTitle() const;
    void StoreTitleFrame();
    CRectObject ToPixelUnits(const CRectObject& rect) const;
    CRectObject FrameToPixels(const CChartFrame& frame) const;
    void PixelsToFrame(CRectObject& rect, CChartFrame& frame) const;
    int GetAutoColor(const CDataPoint& point) const;
    void DrawInvalidData() const;

    CChartModel& m_model;
    CRectObject m_rect;
    CRenderContext* m_context = nullptr;
    std::unique_ptr<CChartPlotView> m_plot; // from the layout on
    std::unique_ptr<CLegendView> m_legend;
    std::optional<CRectObject> m_title;
};
