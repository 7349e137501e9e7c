#pragma once

#include "converter/charts/view/ChartView.h"
#include "converter/charts/view/LineSegments.h"

// One axis in pixels. A position along it is an x for a horizontal axis and a y for a vertical one.
class CAxisView
{
public:
    // The far side of the plot is the top, or the right.
    CAxisView(const CChartView& view, CChartAxis& axis, bool isVertical, bool isOnFarSide);

    bool IsVisible() const { return m_axis.HasLabels(); }
    bool IsReversed() const { return m_axis.GetScale().isReversed; }
    bool IsOnFarSide() const { return m_isOnFarSide; }
    int GetLineHeight() const { return m_view.SelectFont(m_axis.labelFont).GetLineHeight(); }

    // The steps of the layout, in their order.

    // Along its side of the box.
    void PlaceAxisLine(const CRectObject& box);
    // Fits the divisions, or the interval of the labels, to the length.
    void BuildMarks();
    // Shortens this axis so that the labels of another fit between its end and where the other will stand.
    void MakeRoomFor(const CAxisView& other, int otherPosition);
    // Takes what both axes span, and the wider interval of labels.
    void JoinCategoryExtents(const CAxisView& other);
    void SpanLike(const CAxisView& other);
    void MoveTo(int crossPosition) { m_across = crossPosition; }
    void PlaceLabels(const CAxisView& crossingAxis, const CRectObject& plot);

    int GetStart() const { return m_start; }
    int AxisLength() const { return m_end - m_start; }
    // The end at the far side of the plot, or the other one.
    int GetEnd(bool isFar) const { return isFar == m_isVertical ? m_start : m_end; }

    // Each category has a band of the axis, and its points stand in the middle of it; or, when the value axis does
    // not cross between categories, the points stand on the edges, which are then one more than the bands.
    int CategoryEdge(int index) const;
    int CategoryMid(int index) const { return (CategoryEdge(index + 1) + CategoryEdge(index) + 1) / 2; }
    int CategoryPos(int index) const { return m_isBetween ? CategoryMid(index) : CategoryEdge(index); }
    int CategoryWidth(int index) const { return std::abs(CategoryEdge(index + 1) - CategoryEdge(index)); }
    int ValuePos(double value) const;
    // Where the other axis crosses this one.
    int CrossPosition() const;

    void DrawGridlines() const;
    void DrawLabels() const;

private:
    struct Label
    {
        CString text;
        CPoint origin;
    };

    int GetBandCount() const;
    int ToPosition(int distanceFromOrigin) const;
    CPoint ToPoint(int along, int across) const { return m_isVertical ? CPoint(across, along) : CPoint(along, across); }
    int GetLabelCount() const;
    CString GetLabelText(int index) const;
    int MaxLabelSize(bool wantsWidth) const;
    int LabelExtent() const;
    std::pair<int, int> GetTickSpan(const CAxisTicks& ticks) const;
    void AddMark(int position, const CAxisView& crossingAxis, bool isMajor);
    void PlaceTitle(const CTextMeasurer& measurer, const CRectObject& plot);

    const CChartView& m_view;
    CChartAxis& m_axis;
    CValueScale* m_values; // one of these two is null
    const CCategoryScale* m_categories;
    bool m_isVertical;
    bool m_isOnFarSide;
    bool m_isBetween;

    int m_start = 0; // the lower coordinate
    int m_end = 0;
    int m_across = 0;
    int m_labelInterval = 1;
    std::vector<Label> m_labels; // with the title
    CChartLineSegments m_marks;  // with the axis line
    CChartLineSegments m_majorGridlines;
    CChartLineSegments m_minorGridlines;
};
