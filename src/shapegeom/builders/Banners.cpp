#include "shapegeom/builders/ShapeBuilder.h"

using enum ShapeFillMode;

namespace
{
constexpr double kNotchDepth = 120;

// The half ellipses in which a straight ribbon turns from its ends into its middle band.
struct RibbonBows
{
    RibbonBows(double inset, double endTop, double bandTop, double height)
        : leftEnd{inset + 50, endTop, kWidth, height}, leftBand{inset, bandTop, kWidth, height},
          rightEnd{880 - inset, endTop, kWidth, height}, rightBand{920 - inset, bandTop, kWidth, height}
    {
    }

    static constexpr double kWidth = 80;
    ShapeBox leftEnd, leftBand, rightEnd, rightBand;
};

void AddBandSides(CShapeBuilder& shape, double inset, double top, double bottom)
{
    for (const double x : {inset, 1000 - inset})
        shape.Edge().MoveTo(x, top).LineTo(x, bottom);
}

void BuildPathRibbon(CShapeBuilder& shape)
{
    const double inset = shape.Length(1, 240), drop = shape.Length(2, 120), endBottom = 1000 - drop;
    const RibbonBows bows(inset, 0, drop / 2, drop / 2);
    shape.Figure()
        .Lines({{0, 0}, {kNotchDepth, endBottom / 2}, {0, endBottom}, {inset, endBottom}})
        .ArcCcw({bows.leftBand.x, 1000 - drop / 2, RibbonBows::kWidth, drop / 2}, 180, 270)
        .ArcCcw({bows.rightBand.x, 1000 - drop / 2, RibbonBows::kWidth, drop / 2}, 270, 0)
        .LineTo(1000 - inset, endBottom)
        .LineTo(1000, endBottom)
        .LineTo(1000 - kNotchDepth, endBottom / 2)
        .LineTo(1000, 0)
        .ArcCcw(bows.rightEnd, 90, 270)
        .ArcCw(bows.rightBand, 90, 270)
        .ArcCw(bows.leftBand, 270, 90)
        .ArcCcw(bows.leftEnd, 270, 90);
    if (drop != 0)
    {
        const ShapePoint left = shape.PointAt(bows.leftEnd, 0), right = shape.PointAt(bows.rightEnd, 180);
        const double band = shape.PointAt(bows.leftBand, 270).y;
        shape.Face(FillDark).ArcCw(bows.leftEnd, 0, 270).ArcCcw(bows.leftBand, 90, 270).LineTo(left.x, band);
        shape.Edge().Lines({{left.x, band}, left});
        shape.Face(FillDark).ArcCcw(bows.rightBand, 270, 90).ArcCw(bows.rightEnd, 270, 180).LineTo(right.x, band);
        shape.Edge().Lines({{right.x, band}, right});
    }
    AddBandSides(shape, inset, 3 * drop / 4, 1000 - drop / 4);
    shape.SetText(inset, drop, 1000 - inset, 1000 - drop / 4);
}

void BuildPathRibbon2(CShapeBuilder& shape)
{
    const double inset = shape.Length(1, 240), bottom = shape.Length(2, 880), rise = 1000 - bottom;
    const double bowHeight = rise * 2 / 3, bandEdge = bottom - rise / 3;
    const RibbonBows bows(inset, 1000 - bowHeight, bandEdge, bowHeight);
    shape.Figure()
        .Lines({{0, rise}, {kNotchDepth, 1000 - bottom / 2}, {0, 1000}})
        .ArcCcw(bows.leftEnd, 270, 90)
        .ArcCw(bows.leftBand, 270, 90)
        .ArcCw(bows.rightBand, 90, 270)
        .ArcCcw(bows.rightEnd, 90, 270)
        .LineTo(1000, 1000)
        .LineTo(1000 - kNotchDepth, 1000 - bottom / 2)
        .LineTo(1000, rise)
        .LineTo(1000 - inset, rise)
        .ArcCcw({bows.rightBand.x, 0, RibbonBows::kWidth, bowHeight}, 0, 90)
        .ArcCcw({bows.leftBand.x, 0, RibbonBows::kWidth, bowHeight}, 90, 180)
        .LineTo(inset, rise);
    if (rise != 0)
    {
        const ShapePoint left = shape.PointAt(bows.leftEnd, 0), right = shape.PointAt(bows.rightEnd, 180);
        const double band = shape.PointAt(bows.leftBand, 90).y;
        shape.Face(FillDark).ArcCcw(bows.leftEnd, 0, 90).ArcCw(bows.leftBand, 270, 90).LineTo(left.x, band);
        shape.Edge().Lines({left, {left.x, band}});
        shape.Face(FillDark).ArcCcw(bows.rightEnd, 90, 180).LineTo(right.x, bandEdge).ArcCw(bows.rightBand, 90, 270);
        shape.Edge().Lines({right, {right.x, bandEdge}});
    }
    AddBandSides(shape, inset, rise / 3, bottom);
    shape.SetText(inset, bowHeight / 2, 1000 - inset, bandEdge);
}

// The stretch of an arc whose x lies in a range.
struct ArcRun
{
    ArcRun(const Polygon2D& arc, double left, double right)
    {
        const auto isInside = [&](ShapePoint point) { return point.x >= left && point.x <= right; };
        const auto begin = std::ranges::find_if(arc, isInside);
        const auto end = std::find_if_not(begin, arc.end(), isInside);
        points.assign(begin, end);
        if (!arc.empty())
            stop = end == arc.end() ? arc.back() : *end;
        first = points.empty() ? stop : points.front();
    }

    Polygon2D points;
    ShapePoint first;
    ShapePoint stop; // the first point beyond the range, or the arc's last one
};

// How far the ends of a curved ribbon reach behind its middle band.
constexpr double kFoldWidth = 130;

Polygon2D GetRibbonArc(double top, double height, int start, int sweep)
{
    return RasterArc({-250, top, 1500, height}, start, sweep);
}

// The fold between the band's edge and the corner where an end turns behind the band.
void AddCurvedFold(CShapeBuilder& shape, const ArcRun& band, ShapePoint corner, ShapePoint edgeEnd)
{
    shape.Face(FillDark).Polygon(band.points).Polygon({corner});
    shape.Edge().Lines({corner, edgeEnd});
}

void BuildPathEllipseRibbon(CShapeBuilder& shape)
{
    const double left = shape.Length(1, 240), right = 1000 - left, top = shape.Length(2, 250);
    const double height = (1000 - shape.Length(3, 875)) * 8;
    const Polygon2D endTops = GetRibbonArc(height / 8 - height, height, 220, 100);
    const Polygon2D bandTop = GetRibbonArc(top - height, height, 220, 100);
    const Polygon2D endBottoms = GetRibbonArc(1000 - top - 7 * height / 8, height, 320, -100);
    const ArcRun leftTop(endTops, 0, left + kFoldWidth), rightTop(endTops, right - kFoldWidth, 1000);
    const ArcRun leftBottom(endBottoms, 0, left), rightBottom(endBottoms, right, 1000);
    const ArcRun bandBottom(GetRibbonArc(1000 - height, height, 320, -100), left, right);

    CShapeSubPath& outline = shape.Figure();
    outline.Polygon(leftTop.points).Polygon(ArcRun(bandTop, left, right).points).Polygon(rightTop.points);
    if (!rightBottom.points.empty())
        outline.Polygon({{1000 - kNotchDepth, std::trunc(rightBottom.first.y / 2)}});
    outline.Polygon(rightBottom.points).Polygon(bandBottom.points).Polygon(leftBottom.points);
    outline.Polygon({{kNotchDepth, std::trunc(leftBottom.stop.y / 2)}});

    const ArcRun leftFold(bandTop, left, leftTop.stop.x), rightFold(bandTop, rightTop.first.x, right);
    AddCurvedFold(shape, leftFold, leftTop.stop, {leftTop.stop.x, leftFold.stop.y});
    AddCurvedFold(shape, rightFold, rightTop.first, rightFold.first);
    shape.Edge().MoveTo(left, leftFold.first.y).LineTo(left, leftBottom.first.y);
    shape.Edge().MoveTo(right, rightFold.stop.y).LineTo(right, rightBottom.stop.y);
    shape.SetText(left, top, right, bandBottom.points.empty() ? 1000 : bandBottom.stop.y);
}

void BuildPathEllipseRibbon2(CShapeBuilder& shape)
{
    const double left = shape.Length(1, 240), right = 1000 - left, bottom = shape.Length(2, 750);
    const double height = shape.Length(3, 93.75) * 8;
    const Polygon2D endTops = GetRibbonArc(1000 - height / 8 - bottom, height, 140, -100);
    const Polygon2D bandBottom = GetRibbonArc(bottom, height, 40, 100);
    const Polygon2D endBottoms = GetRibbonArc(1000 - height / 8, height, 40, 100);
    const ArcRun leftTop(endTops, 0, left), rightTop(endTops, right, 1000);
    const ArcRun leftBottom(endBottoms, 0, left + kFoldWidth), rightBottom(endBottoms, right - kFoldWidth, 1000);
    const ArcRun bandTop(GetRibbonArc(0, height, 140, -100), left, right);

    const auto halfwayDown = [](const ArcRun& run) { return run.stop.y + (1000 - run.stop.y) * 0.5; };
    shape.Figure()
        .Polygon(leftTop.points)
        .Polygon(bandTop.points)
        .Polygon(rightTop.points)
        .Polygon({{1000 - kNotchDepth, halfwayDown(rightTop)}})
        .Polygon(rightBottom.points)
        .Polygon(ArcRun(bandBottom, left, right).points)
        .Polygon(leftBottom.points)
        .Polygon({{kNotchDepth, halfwayDown(leftTop)}});

    const ArcRun rightFold(bandBottom, rightBottom.stop.x, right), leftFold(bandBottom, left, leftBottom.first.x);
    AddCurvedFold(shape, rightFold, rightBottom.stop, {rightBottom.stop.x, rightFold.stop.y});
    AddCurvedFold(shape, leftFold, leftBottom.first, leftFold.first);
    shape.Edge().MoveTo(left, leftTop.stop.y).LineTo(left, leftFold.stop.y);
    shape.Edge().MoveTo(right, rightTop.first.y).LineTo(right, rightFold.first.y);
    shape.SetText(left, bandTop.points.empty() ? 0 : bandTop.stop.y, right, bottom);
}

void BuildPathVerticalScroll(CShapeBuilder& shape)
{
    const double roll = shape.Length(1, 120), half = roll / 2, foot = 1000 - roll;
    if (roll == 0)
        return shape.Box();
    const ShapeBox topRoll{roll, 0, roll, roll}, topCurl{1.25 * roll, half, half, half};
    const ShapeBox bottomRoll{0, foot, roll, roll}, bottomCurl{roll / 4, foot, half, half};
    shape.Figure()
        .ArcCcw(topRoll, 90, 180)
        .ArcCw(bottomRoll, 0, 270)
        .ArcCcw({1000 - 2 * roll, foot, roll, roll}, 270, 0)
        .LineTo(foot, roll)
        .ArcCcw({foot, 0, roll, roll}, 270, 90);
    shape.Edge().ArcCw(topRoll, 90, 270).LineTo(1000 - half, roll);
    shape.Face().ArcCcw(bottomCurl, 270, 90).LineTo(roll, foot).LineTo(roll, 1000 - half);
    shape.Edge().ArcCcw(bottomCurl, 270, 90).LineTo(roll, foot).Lines({{roll, 1000 - half}, {half, 1000 - half}});
    shape.Face(FillDark).ArcCcw(topRoll, 270, 0).ArcCcw(topCurl, 90, 270);
    shape.Edge().Lines({{2 * roll, half}, {1.5 * roll, half}}).ArcCcw(topCurl, 90, 270);
    shape.Face(FillDark).ArcCcw(bottomCurl, 270, 90).ArcCcw(bottomRoll, 90, 0);
    shape.Edge().ArcCcw(bottomRoll, 90, 270);
    shape.SetText(roll, roll, foot, 1000 - half);
}

void BuildPathHorizontalScroll(CShapeBuilder& shape)
{
    const double roll = shape.Length(1, 120), half = roll / 2, foot = 1000 - roll;
    if (roll == 0)
        return shape.Box();
    const ShapeBox leftRoll{0, roll, roll, roll}, leftCurl{half, 1.25 * roll, half, half};
    const ShapeBox rightRoll{foot, 0, roll, roll}, rightCurl{foot, roll / 4, half, half};
    shape.Figure()
        .ArcCcw(leftRoll, 90, 180)
        .ArcCcw({0, foot, roll, roll}, 180, 0)
        .LineTo(roll, foot)
        .LineTo(1000 - half, foot)
        .ArcCcw({foot, 1000 - 2 * roll, roll, roll}, 270, 0)
        .ArcCw(rightRoll, 0, 270);
    shape.Edge().ArcCcw(leftRoll, 180, 0).LineTo(roll, 1000 - half);
    shape.Face().ArcCcw(rightCurl, 180, 0).LineTo(1000 - half, roll).LineTo(foot, roll);
    shape.Figure().ArcCcw(rightCurl, 180, 0).LineTo(1000 - half, roll).MoveTo(foot, roll);
    shape.Face(FillDark).ArcCcw(leftRoll, 270, 0).ArcCcw(leftCurl, 0, 180);
    shape.Edge().ArcCcw(leftCurl, 0, 180).LineTo(half, 2 * roll);
    shape.Face(FillDark).ArcCcw(rightRoll, 270, 180).ArcCcw(rightCurl, 180, 0);
    shape.Edge().ArcCcw(rightRoll, 0, 180);
    shape.SetText(roll, roll, 1000 - half, foot);
}

constexpr double kPercentPerUnit = 0.004629629629629629;

// The strip, in whole shape units, that one period of a wave fills.
struct WaveStrip
{
    double left, width, top, bottom;

    double Middle() const { return std::trunc((top + bottom) / 2); }
    ShapePoint Start() const { return {left, Middle()}; }
    ShapePoint End() const { return {left + width, Middle()}; }
    ShapePoint Crest() const { return {left + std::trunc(width / 4), 2 * top - bottom}; }
    ShapePoint Trough() const { return {left + width - std::trunc(width / 4), 2 * bottom - top}; }
    double TextTopBelow() const { return Middle() + std::trunc((Trough().y - Middle()) / 2); }
};

// Along the upper strips to the right, and back along the lower ones.
CShapeSubPath& AddWaves(CShapeBuilder& shape, const std::vector<WaveStrip>& upper, const std::vector<WaveStrip>& lower)
{
    CShapeSubPath& outline = shape.Figure().Lines({upper.front().Start()});
    for (const WaveStrip& strip : upper)
        outline.BezierTo(strip.Crest(), strip.Trough(), strip.End());
    outline.Add(ShapePathCommand::PathLineTo, {lower.front().End()});
    for (const WaveStrip& strip : lower)
        outline.BezierTo(strip.Trough(), strip.Crest(), strip.Start());
    return outline;
}

void BuildPathWave(CShapeBuilder& shape)
{
    const double height = std::trunc(shape.RawOrStore(1, 2743) * kPercentPerUnit * 2000 * 0.01);
    const double lean = (shape.RawOrStore(2, kAdjustSpace / 2) * kPercentPerUnit - 50) * 2;
    const double width = std::trunc((100 - std::abs(lean)) * 10), shift = std::trunc(std::abs(lean) * 1000 * 0.01);
    const WaveStrip upper{lean < 0 ? shift : 0, width, 0, height},
        lower{lean > 0 ? shift : 0, width, 750, 750 + height};
    AddWaves(shape, {upper}, {lower});
    shape.SetText(0, upper.TextTopBelow(), 1000, lower.Middle() - std::trunc((lower.Crest().y - upper.Middle()) / 2));
}

void BuildPathDoubleWave(CShapeBuilder& shape)
{
    const double amplitude = shape.RawOrStore(1, 1382) * kPercentPerUnit;
    const double lean = shape.RawOrStore(2, kAdjustSpace / 2) * kPercentPerUnit;
    const double period = lean > 50 ? 100 - lean : lean;
    const double width = std::trunc(period * 10), height = std::trunc(amplitude * 20);
    const double lowerTop = std::trunc((100 - amplitude * 2) * 10);
    const auto getStrip = [&](bool atRightEdge, int index, double top) {
        const double left = atRightEdge ? std::trunc((100 - period * (2 - index)) * 10) : index * width;
        return WaveStrip{left, width, top, top + height};
    };
    const WaveStrip first = getStrip(lean < 50, 0, 0), last = getStrip(lean > 50, 0, lowerTop);
    AddWaves(shape, {first, getStrip(lean < 50, 1, 0)}, {getStrip(lean > 50, 1, lowerTop), last})
        .Add(ShapePathCommand::PathLineTo, {first.Start()});
    shape.SetText(0, first.TextTopBelow(), 1000, last.Middle() - std::trunc((last.Middle() - last.Crest().y) / 2));
}

constexpr ShapeRecipe kRecipes[] = {
    {ShapeType::Ribbon, BuildPathRibbon},
    {ShapeType::Ribbon2, BuildPathRibbon2},
    {ShapeType::EllipseRibbon, BuildPathEllipseRibbon},
    {ShapeType::EllipseRibbon2, BuildPathEllipseRibbon2},
    {ShapeType::VerticalScroll, BuildPathVerticalScroll},
    {ShapeType::HorizontalScroll, BuildPathHorizontalScroll},
    {ShapeType::Wave, BuildPathWave},
    {ShapeType::DoubleWave, BuildPathDoubleWave},
};
} // namespace

ShapeRecipes GetBannerRecipes()
{
    return kRecipes;
}
