#include "shapegeom/builders/ShapeBuilder.h"

using enum ShapeStrokeMode;

namespace
{
constexpr double kLeftOfBox = FromInchGrid(-200);
constexpr double kRightOfBox = FromInchGrid(2740);
constexpr double kBelowBox = FromInchGrid(2840);
constexpr double kFirstLine = FromInchGrid(300);

enum class Accent
{
    None,
    Bar
};

// From the tip to the box.
Polygon2D GetDefaultLeader(int segments, ShapeStrokeMode border, Accent accent)
{
    constexpr double kFarRight = FromInchGrid(2940);
    if (segments == 3)
        return {{kRightOfBox, kBelowBox}, {kFarRight, 1000}, {kFarRight, kFirstLine}, {kRightOfBox, kFirstLine}};
    if (segments == 2)
        return {{FromInchGrid(-1200), kBelowBox}, {FromInchGrid(-400), kFirstLine}, {kLeftOfBox, kFirstLine}};
    const bool isLonger = border == StrokeNormal && accent == Accent::Bar;
    return {{FromInchGrid(isLonger ? -950 : -750), kBelowBox}, {kLeftOfBox, kFirstLine}};
}

template <int segments, ShapeStrokeMode border, Accent accent>
void BuildPathLineCallout(CShapeBuilder& shape)
{
    Polygon2D leader = GetDefaultLeader(segments, border, accent);
    for (int i = 0; i <= segments; ++i)
        leader[i] = {shape.Length(2 * i + 1, leader[i].x), shape.Length(2 * i + 2, leader[i].y)};
    shape.Box(border);
    shape.Edge().Lines(leader);
    if (accent == Accent::Bar)
    {
        const double x = leader[segments == 3 ? 1 : 0].x < 0 ? kLeftOfBox : kRightOfBox;
        shape.Edge().MoveTo(x, 0).LineTo(x, 1000);
    }
}

template <ShapeStrokeMode border>
void BuildPathCallout90(CShapeBuilder& shape)
{
    constexpr double kDefaultX = ShapeUnitsFrom21600(-1800);
    shape.Box(border);
    if (shape.IsSet(2) && shape.IsSet(4))
        shape.Edge()
            .MoveTo(shape.Length(3, kDefaultX), shape.Length(4, 0))
            .LineTo(shape.Length(1, kDefaultX), shape.Length(2, 0));
    else
        shape.Edge().MoveTo(kLeftOfBox, 1000 + kFirstLine).LineTo(kLeftOfBox, kFirstLine);
}

// Each side of a wedge callout's box has two places where the wedge can start, between these marks.
constexpr double kSideMarks[] = {FromInchGrid(420), FromInchGrid(1040), FromInchGrid(1500), FromInchGrid(2120)};
constexpr int kDefaultTipY = 25931;

// The node before which the tip is put, in the square and in the rounded outline.
struct WedgeSlot
{
    int square;
    int rounded;
};
constexpr WedgeSlot kTopLeft{2, 27}, kTopRight{4, 25}, kRightUpper{7, 20}, kRightLower{9, 18};
constexpr WedgeSlot kBottomRight{12, 13}, kBottomLeft{14, 11}, kLeftLower{17, 6}, kLeftUpper{19, 4};

// For a tip in adjust units.
std::optional<WedgeSlot> ChooseWedgeSlot(double x, double y)
{
    constexpr int kMiddle = kAdjustSpace / 2;
    if (y < 0)
    {
        if (x <= kMiddle)
            return x < y ? kLeftUpper : kTopLeft;
        return x - kAdjustSpace > -y ? kRightUpper : kTopRight;
    }
    if (y > kAdjustSpace)
    {
        if (x <= kMiddle)
            return -x > y ? kLeftLower : kBottomLeft;
        return x > y ? kRightLower : kBottomRight;
    }
    if (x < 0)
        return y <= kMiddle ? kLeftUpper : kLeftLower;
    if (x > kAdjustSpace)
        return y <= kMiddle ? kRightUpper : kRightLower;
    return std::nullopt;
}

void InsertWedge(CShapeBuilder& shape, CShapeSubPath& outline, int WedgeSlot::*index, ShapePathCommand command)
{
    const double x = shape.RawOrStore(1, 1536), y = shape.RawOrStore(2, kDefaultTipY);
    const ShapePathNode tip{std::trunc(ShapeUnitsFrom21600(x)), std::trunc(ShapeUnitsFrom21600(y)), command};
    const std::optional<WedgeSlot> slot = ChooseWedgeSlot(x, y);
    if (!slot || (tip.x >= 0 && tip.x < 1000 && tip.y >= 0 && tip.y < 1000))
        return;
    std::vector<ShapePathNode>& nodes = outline.GetNodes();
    nodes.insert(nodes.begin() + (*slot).*index, tip);
    nodes.emplace_back();
}

void BuildPathWedgeRectCallout(CShapeBuilder& shape)
{
    const auto [a, b, c, d] = kSideMarks;
    CShapeSubPath& outline = shape.Figure();
    outline.Polygon({{0, 0}, {a, 0}, {b, 0}, {c, 0}, {d, 0}})
        .Polygon({{1000, 0}, {1000, a}, {1000, b}, {1000, c}, {1000, d}})
        .Polygon({{1000, 1000}, {d, 1000}, {c, 1000}, {b, 1000}, {a, 1000}})
        .Polygon({{0, 1000}, {0, d}, {0, c}, {0, b}, {0, a}});
    InsertWedge(shape, outline, &WedgeSlot::square, ShapePathCommand::PathVertex);
}

void BuildPathWedgeRRectCallout(CShapeBuilder& shape)
{
    const auto [a, b, c, d] = kSideMarks;
    const Polygon2D sides[] = {{{0, a}, {0, b}, {0, c}, {0, d}},
                               {{a, 1000}, {b, 1000}, {c, 1000}, {d, 1000}},
                               {{1000, d}, {1000, c}, {1000, b}, {1000, a}},
                               {{d, 0}, {c, 0}, {b, 0}, {a, 0}}};
    CShapeSubPath& outline = shape.Figure();
    for (int corner = 0; const Polygon2D& side : sides)
    {
        AddRoundCorners(outline, {a, a}, corner++, 1);
        for (const ShapePoint& point : side)
            outline.LineTo(point.x, point.y);
    }
    InsertWedge(shape, outline, &WedgeSlot::rounded, ShapePathCommand::PathLineTo);
    shape.SetTextInset(a / 2, a / 2);
}

void BuildPathWedgeEllipseCallout(CShapeBuilder& shape)
{
    constexpr int kMiddle = kAdjustSpace / 2;
    const double x = shape.RawOrStore(1, 1388), y = shape.RawOrStore(2, kDefaultTipY);
    const double dx = x - kMiddle, dy = y - kMiddle;
    double gap = 250;
    if (shape.IsSet(1) && shape.IsSet(2))
    {
        const double angle = std::atan2(dy, dx) * (shape.IsForConverter() ? 180 / std::numbers::pi : 57.29582790879778);
        gap = dy > 0 ? 360 - angle : std::abs(angle);
    }
    CShapeSubPath& outline = shape.Figure().ArcCcw(kWholeBox, gap + 10, gap + 350);
    if (std::abs(dx) >= kMiddle || std::abs(dy) >= kMiddle)
    {
        const auto toShapeUnits = [](double value) { return std::trunc(value * (1.0 / kAdjustSpace) * 10000 * 0.1); };
        outline.Add(ShapePathCommand::PathVertex, {{0, 0}}).LineTo(toShapeUnits(x), toShapeUnits(y));
    }
    shape.SetTextInside(kWholeBox);
}

void AddCloudBubbles(CShapeBuilder& shape)
{
    // At this distance of the tip the bubbles touch; a farther tip spreads them.
    constexpr double kTouching = 810;
    const ShapePoint tip{shape.Length(1, ShapeUnitsFrom21600(1559)), shape.Length(2, ShapeUnitsFrom21600(26422))};
    const double distance = std::hypot(tip.x - 500, tip.y - 500);
    const auto towardsTip = [&](double length) {
        return distance == 0
                   ? tip
                   : ShapePoint{500 + length * ((tip.x - 500) / distance), 500 + length * ((tip.y - 500) / distance)};
    };
    const auto addBubble = [&](ShapePoint center, double radius) {
        shape.Figure(ShapeFillMode::FillOwnBounds)
            .Ellipse({center.x - radius, center.y - radius, 2 * radius, 2 * radius});
    };
    addBubble(towardsTip((distance - kTouching) / 3 + 585), 85);
    addBubble(towardsTip((distance - kTouching) * 2 / 3 + 725), 55);
    addBubble(tip, 30);
}

void BuildPathCloudCallout(CShapeBuilder& shape)
{
    constexpr struct
    {
        ShapeBox box;
        int start;
        int end;
    } kPuffs[] = {{{90, 90, 310, 420}, 45, 205},    {{0, 330, 200, 280}, 95, 235},    {{20, 540, 200, 280}, 136, 295},
                  {{110, 400, 370, 540}, 213, 297}, {{360, 520, 320, 480}, 215, 350}, {{610, 520, 260, 360}, 236, 0},
                  {{680, 260, 320, 440}, 280, 38},  {{740, 120, 240, 330}, 334, 74},  {{670, 0, 230, 320}, 0, 155},
                  {{500, 0, 220, 360}, 40, 155},    {{310, 30, 250, 338}, 45, 153}};
    CShapeSubPath& outline = shape.Figure();
    for (const auto& puff : kPuffs)
        outline.ArcCcw(puff.box, puff.start, puff.end);

    // Four of the puffs run on into the cloud as creases.
    shape.Edge().ArcCcw(kPuffs[7].box, 314, 334);
    shape.Edge().ArcCcw(kPuffs[5].box, 0, 70);
    shape.Edge().ArcCcw(kPuffs[4].box, 200, 215);
    shape.Edge().ArcCcw(kPuffs[1].box, 235, 270);
    AddCloudBubbles(shape);
    shape.SetText(shape.PointAt(kPuffs[2].box, 295).x, shape.PointAt(kPuffs[0].box, 45).y,
                  shape.PointAt(kPuffs[5].box, 70).x, shape.PointAt(kPuffs[4].box, 350).y);
}

template <int segments, ShapeStrokeMode border, Accent accent>
constexpr ShapeRecipe LineCallout(ShapeType type)
{
    return {type, BuildPathLineCallout<segments, border, accent>, segments};
}

constexpr ShapeRecipe kRecipes[] = {
    LineCallout<1, StrokeGuide, Accent::None>(ShapeType::Callout1),
    LineCallout<2, StrokeGuide, Accent::None>(ShapeType::Callout2),
    LineCallout<3, StrokeGuide, Accent::None>(ShapeType::Callout3),
    LineCallout<1, StrokeGuide, Accent::Bar>(ShapeType::AccentCallout1),
    LineCallout<2, StrokeGuide, Accent::Bar>(ShapeType::AccentCallout2),
    LineCallout<3, StrokeGuide, Accent::Bar>(ShapeType::AccentCallout3),
    LineCallout<1, StrokeNormal, Accent::None>(ShapeType::BorderCallout1),
    LineCallout<2, StrokeNormal, Accent::None>(ShapeType::BorderCallout2),
    LineCallout<3, StrokeNormal, Accent::None>(ShapeType::BorderCallout3),
    LineCallout<1, StrokeNormal, Accent::Bar>(ShapeType::AccentBorderCallout1),
    LineCallout<2, StrokeNormal, Accent::Bar>(ShapeType::AccentBorderCallout2),
    LineCallout<3, StrokeNormal, Accent::Bar>(ShapeType::AccentBorderCallout3),

    // These have no accent bar, whatever their names say.
    {ShapeType::Callout90, BuildPathCallout90<StrokeGuide>, 1},
    {ShapeType::AccentCallout90, BuildPathCallout90<StrokeGuide>, 1},
    {ShapeType::BorderCallout90, BuildPathCallout90<StrokeNormal>, 1},
    {ShapeType::AccentBorderCallout90, BuildPathCallout90<StrokeNormal>, 1},

    {ShapeType::WedgeRectCallout, BuildPathWedgeRectCallout},
    {ShapeType::WedgeRRectCallout, BuildPathWedgeRRectCallout},
    {ShapeType::WedgeEllipseCallout, BuildPathWedgeEllipseCallout},
    {ShapeType::CloudCallout, BuildPathCloudCallout},
};
} // namespace

ShapeRecipes GetCalloutRecipes()
{
    return kRecipes;
}
