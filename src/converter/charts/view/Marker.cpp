#include "converter/charts/view/Marker.h"

#include "converter/workbook/ColumnRowInfo.h"

using enum MarkerType;

namespace
{
void DrawStrokes(CRenderContext& context, MarkerType type, const CRectObject& rect)
{
    const CRect inside(rect.left + 1, rect.top + 1, rect.GetRight() - 2, rect.GetBottom() - 2);
    const CPoint center = rect.GetCenter();
    context.Rectangle(rect.ToRect());
    if (type != Plus)
    {
        context.Line(inside.TopLeft(), inside.BottomRight());
        context.Line({inside.left, inside.bottom}, {inside.right, inside.top});
    }
    if (type != Cross)
    {
        context.Line({center.x, inside.top}, {center.x, inside.bottom});
        context.Line({inside.left, center.y}, {inside.right, center.y});
    }
}
} // namespace

// The width is made odd or even so that the figure is symmetric about its point.
CRectObject GetMarkerRect(const CMarkerFormat& marker, CPoint center)
{
    constexpr int kBarPercent = 20;
    const int size = TwipsToPixels(marker.size);
    const int width = marker.type == None ? 0 : marker.type == Diamond || marker.type == Circle ? size & ~1 : size | 1;
    const int height = marker.type == HalfBar || marker.type == Bar ? width * kBarPercent / 100 : width;
    return {center.x - width / 2, center.y - height / 2, width, height};
}

void DrawMarker(const CChartView& view, const CMarkerFormat& marker, const CRectObject& rect)
{
    CRenderContext& context = view.GetContext();
    const auto [left, top, right, bottom] = static_cast<RECT>(rect.ToRect());
    const auto [x, y] = static_cast<POINT>(rect.GetCenter());
    const auto drawPolygon = [&](std::initializer_list<CPoint> corners) { context.Polygon(corners); };
    view.SetMarkerFormat(marker);
    switch (marker.type)
    {
    case Square:
    case Bar: return view.DrawRect(rect);
    case HalfBar: return view.DrawRect({x, top, rect.width / 2, rect.height});
    case Cross:
    case Star:
    case Plus: return DrawStrokes(context, marker.type, rect);
    case Circle: return context.Ellipse(rect.ToRect());
    case Diamond: return drawPolygon({{x, top}, {left, y}, {x, bottom}, {right, y}});
    case Triangle: return drawPolygon({{x, top}, {left, bottom}, {right, bottom}});
    case DownTriangle: return drawPolygon({{x, bottom}, {left, top}, {right, top}});
    default: return;
    }
}
