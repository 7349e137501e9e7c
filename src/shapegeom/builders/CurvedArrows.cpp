#include "shapegeom/builders/ShapeBuilder.h"

using enum ShapeFillMode;

namespace
{
void BuildPathBentArrow(CShapeBuilder& shape)
{
    constexpr double kHeadHeight = 12158 / 21.6, kBendX = 12427 / 21.6, kTipY = 6079 / 21.6;
    const double head = shape.Length(1, 12605.0 / 18), inset = shape.Length(2, 4855.0 / 36);
    const double shaft = (kHeadHeight - 2 * inset) * (116.0 / 113);
    shape.Figure()
        .ArcCcw({0, inset, 2 * kBendX, 2 * (kHeadHeight - inset)}, 90, 180)
        .LineTo(0, 1000)
        .LineTo(shaft, 1000)
        .LineTo(shaft, kHeadHeight)
        .ArcCw({shaft, kHeadHeight - inset, 2 * (kBendX - shaft), 2 * inset}, 180, 90)
        .LineTo(head, kHeadHeight - inset)
        .LineTo(head, kHeadHeight)
        .LineTo(1000, kTipY)
        .LineTo(head, 0)
        .LineTo(head, inset);
    shape.SetText(kBendX, kTipY / 2, head + (1000 - head) / 2, 3 * kTipY / 2);
}

void BuildPathUturnArrow(CShapeBuilder& shape)
{
    shape.Figure()
        .ArcCcw({0, 0, 860, 780}, 0, 180)
        .LineTo(0, 1000)
        .LineTo(280, 1000)
        .ArcCw({280, 280, 300, 220}, 180, 0)
        .LineTo(450, 390)
        .LineTo(725, 670)
        .LineTo(1000, 390);
    shape.SetText(0, 390, 280, 1000);
}

void BuildPathCircularArrow(CShapeBuilder& shape)
{
    const int tail = -shape.Degrees(1, 180), head = -shape.Degrees(2, 360);
    const int sweep = tail >= head ? head - tail : head - tail - 360;
    const double inner = (shape.IsSet(3) ? shape.Raw(3) : 5400) * (1.0 / kAdjustSpace);

    const auto atHead = [angle = head * kShapeRadiansPerDegree](double radius) {
        return ShapePoint{std::trunc((radius * std::cos(angle) + 0.5) * 1000),
                          std::trunc((0.5 - radius * std::sin(angle)) * 1000)};
    };
    const ShapePoint innerWing = atHead(inner - 0.125), outerWing = atHead(0.625);
    const double travel = (head - 90) * kShapeRadiansPerDegree, length = (0.375 - inner / 2) * 1000;
    shape.Figure()
        .ArcCcw(kWholeBox, tail + sweep, tail)
        .ArcCw({1000 * (0.5 - inner), 1000 * (0.5 - inner), 2000 * inner, 2000 * inner}, head - sweep, head)
        .LineTo(innerWing.x, innerWing.y)
        .LineTo(std::trunc(length * std::cos(travel) + std::trunc((innerWing.x + outerWing.x) / 2)),
                std::trunc(std::trunc((innerWing.y + outerWing.y) / 2) - length * std::sin(travel)))
        .LineTo(outerWing.x, outerWing.y);
    shape.SetTextInside(kWholeBox);
}

// The band of a curved arrow lies between two equal ellipses. It is worked out as if the arrow were horizontal; for a
// vertical one x and y are exchanged on the way in and out.
class CCurvedBand
{
public:
    CCurvedBand(CShapeBuilder& shape, bool vertical, double ellipseLeft, double defaultHead)
        : width(1000 - shape.Length(2, 900)), head(shape.Length(3, defaultHead)), cut(500 - width / 2), m_shape(shape),
          m_vertical(vertical)
    {
        const double foot = shape.Length(1, 600);
        const double height = 900 - (890 - (foot + width)) * (20.0 / 19);
        outer = {ellipseLeft, 0, 2000, height};
        inner = {ellipseLeft, 1000 - foot - 2 * width, 2000, height};
    }

    ShapeBox Oriented(const ShapeBox& box) const
    {
        return m_vertical ? ShapeBox{box.y, box.x, box.height, box.width} : box;
    }

    Polygon2D Arc(const ShapeBox& ellipse, int start, int sweep) const
    {
        return m_vertical ? Transposed(RasterArc(Oriented(ellipse), 270 - start, -sweep))
                          : RasterArc(ellipse, start, sweep);
    }

    void AddFigure(ShapeFillMode fillMode, const Polygon2D& points)
    {
        m_shape.Figure(fillMode).Polygon(m_vertical ? Transposed(points) : points);
    }

    // Adds the body: one edge of the band, the head, and the other edge back. Gives the lower edge of the text.
    double AddBody(Polygon2D toHead, const Polygon2D& fromHead, double tipX)
    {
        double textBottom = 1000;
        if (!toHead.empty() && !fromHead.empty())
        {
            const ShapePoint upperWing{toHead.back().x, toHead.back().y - width};
            const ShapePoint lowerWing{fromHead.front().x, fromHead.front().y + width};
            const ShapePoint tip{tipX, (lowerWing.y + upperWing.y) / 2};
            toHead.insert(toHead.end(), {upperWing, tip, lowerWing});
            textBottom = std::trunc(upperWing.y + (tip.y - upperWing.y) / 2);
        }
        toHead.insert(toHead.end(), fromHead.begin(), fromHead.end());
        AddFigure(FillNormal, toHead);
        return textBottom;
    }

    void SetText(double left, double top, double right, double bottom)
    {
        if (m_vertical)
            m_shape.SetText(top, left, bottom, right);
        else
            m_shape.SetText(left, top, right, bottom);
    }

    const double width;
    const double head; // where the head's base lies along the arrow
    const double cut;  // where the band passes behind itself
    ShapeBox outer;
    ShapeBox inner;

private:
    CShapeBuilder& m_shape;
    bool m_vertical;
};

using PointTest = std::function<bool(ShapePoint)>;

ShapePoint FindFirst(const Polygon2D& points, const PointTest& test, ShapePoint fallback)
{
    const auto found = std::ranges::find_if(points, test);
    return found == points.end() ? fallback : *found;
}

Polygon2D Before(Polygon2D points, const PointTest& stop)
{
    points.erase(std::ranges::find_if(points, stop), points.end());
    return points;
}

Polygon2D Without(Polygon2D points, const PointTest& unwanted)
{
    std::erase_if(points, unwanted);
    return points;
}

// Up to the last point that is not below the level, and at least the first point.
Polygon2D DownTo(Polygon2D points, double level)
{
    while (points.size() > 1 && points.back().y > level)
        points.pop_back();
    return points;
}

template <bool vertical>
void BuildPathForwardCurvedArrow(CShapeBuilder& shape)
{
    CCurvedBand band(shape, vertical, 0, vertical ? 660 : 670);
    const auto isPastHead = [&](ShapePoint point) { return point.x > band.head; };
    const Polygon2D toHead = Before(band.Arc(band.outer, 180, 90), isPastHead);
    const Polygon2D fromHead = Without(band.Arc(band.inner, 270, -90), isPastHead);
    const double bottom = band.AddBody(toHead, fromHead, 1000);
    const double left = FindFirst(fromHead, [&](ShapePoint point) { return point.y <= bottom; }, {0, 0}).x;

    Polygon2D underside = DownTo(band.Arc(band.outer, 90, 120), band.cut);
    const double top = FindFirst(underside, [&](ShapePoint point) { return point.x <= left; }, {0, 0}).y;
    const Polygon2D innerEdge = DownTo(band.Arc(band.inner, 90, 90), band.cut);
    underside.insert(underside.end(), innerEdge.rbegin(), innerEdge.rend());
    band.AddFigure(FillDark, underside);

    const double base = toHead.empty() ? 1000 : toHead.back().x;
    band.SetText(left, top, std::trunc(base + (1000 - base) / 2), bottom);
}

template <bool vertical>
void BuildPathBackwardCurvedArrow(CShapeBuilder& shape)
{
    CCurvedBand band(shape, vertical, -1000, 340);
    const auto isPastHead = [&](ShapePoint point) { return point.x < band.head; };
    const auto isHidden = [&](ShapePoint point) { return point.y < band.cut; };
    const Polygon2D toHead = Without(Before(band.Arc(band.outer, 0, -90), isPastHead), isHidden);
    const Polygon2D fromHead = Without(Without(band.Arc(band.inner, 270, 120), isPastHead), isHidden);
    const double bottom = band.AddBody(toHead, fromHead, 0);
    const double right = FindFirst(fromHead, [&](ShapePoint point) { return point.y <= bottom; }, {1000, 0}).x;

    const int start = vertical ? 180 : 0;
    shape.Figure(FillDark)
        .ArcCcw(band.Oriented(band.outer), start, start + 90)
        .ArcCw(band.Oriented(band.inner), start + 90, start);

    const double left = toHead.empty() ? 0 : std::trunc(toHead.back().x / 2);
    const auto reachesText = [edge = vertical ? right : left](ShapePoint point) { return point.x >= edge; };
    const double top = FindFirst(band.Arc(vertical ? band.outer : band.inner, 90, -90), reachesText, {0, 0}).y;
    band.SetText(left, top, right, bottom);
}

constexpr ShapeRecipe kRecipes[] = {
    {ShapeType::BentArrow, BuildPathBentArrow},
    {ShapeType::UturnArrow, BuildPathUturnArrow},
    {ShapeType::CircularArrow, BuildPathCircularArrow},
    {ShapeType::CurvedRightArrow, BuildPathForwardCurvedArrow<false>},
    {ShapeType::CurvedDownArrow, BuildPathForwardCurvedArrow<true>},
    {ShapeType::CurvedLeftArrow, BuildPathBackwardCurvedArrow<false>},
    {ShapeType::CurvedUpArrow, BuildPathBackwardCurvedArrow<true>},
};
} // namespace

ShapeRecipes GetCurvedArrowRecipes()
{
    return kRecipes;
}
