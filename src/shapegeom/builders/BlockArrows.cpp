#include "shapegeom/builders/ShapeBuilder.h"

namespace
{
enum class Direction
{
    Right,
    Left,
    Down,
    Up
};
using enum Direction;

constexpr bool IsVertical(Direction direction)
{
    return direction == Down || direction == Up;
}

// Whether the tip lies at 1000 on its axis, and not at 0.
constexpr bool IsForward(Direction direction)
{
    return direction == Right || direction == Down;
}

Polygon2D StartingAt(Polygon2D points, size_t start)
{
    std::rotate(points.begin(), points.begin() + start, points.end());
    return points;
}

// The same first point, and the other way round.
Polygon2D Reversed(Polygon2D points)
{
    std::reverse(points.begin() + 1, points.end());
    return points;
}

// An arrow from its upper half, tail to tip, laid out along x. It runs clockwise from its end nearest the origin.
void AddArrow(CShapeBuilder& shape, Direction direction, Polygon2D points)
{
    const size_t tip = points.size() - 1;
    for (size_t i = tip; i-- > 0;)
        points.push_back({points[i].x, 1000 - points[i].y});
    points = StartingAt(std::move(points), IsForward(direction) ? 0 : tip);
    if (direction == Left || direction == Down)
        points = Reversed(std::move(points));
    shape.Polygon(IsVertical(direction) ? Transposed(std::move(points)) : points);
}

// An arrow with two heads from its top-left quarter, tip to middle, laid out along x.
Polygon2D GetDoubleArrow(Polygon2D points)
{
    for (size_t i = points.size(); i-- > 0;)
        points.push_back({1000 - points[i].x, points[i].y});
    for (size_t i = points.size() - 1; i-- > 1;)
        points.push_back({points[i].x, 1000 - points[i].y});
    return points;
}

// An outline that looks the same after each quarter turn, from one quarter.
Polygon2D GetFourfold(Polygon2D points)
{
    const size_t total = 4 * points.size();
    for (size_t i = 0; points.size() < total; ++i)
        points.push_back({1000 - points[i].y, points[i].x});
    return points;
}

// The text's extent along the arrow and its inset across it.
void SetArrowText(CShapeBuilder& shape, bool vertical, double from, double to, double inset)
{
    if (vertical)
        shape.SetText(inset, from, 1000 - inset, to);
    else
        shape.SetText(from, inset, to, 1000 - inset);
}

template <Direction direction>
void BuildPathArrow(CShapeBuilder& shape)
{
    constexpr double kTip = IsForward(direction) ? 1000 : 0;
    const double head = shape.Length(1, IsForward(direction) ? 750 : 250);
    const double shaft = shape.Length(2, 250);
    AddArrow(shape, direction, {{1000 - kTip, shaft}, {head, shaft}, {head, 0}, {kTip, 500}});
    if (IsForward(direction))
        SetArrowText(shape, direction == Down, 0, direction == Down ? head : 1000 - (1000 - head) / 2, shaft);
    else
        SetArrowText(shape, direction == Up, head / 2, 1000, shaft);
}

template <Direction direction>
void BuildPathArrowCallout(CShapeBuilder& shape)
{
    constexpr double kTip = IsForward(direction) ? 1000 : 0;
    const double box = shape.Length(1, FromInchGrid(IsForward(direction) ? 1700 : 800));
    const double wing = shape.Length(2, FromInchGrid(600));
    const double head = shape.Length(3, FromInchGrid(IsForward(direction) ? 2100 : 400));
    const double shaft = shape.Length(4, FromInchGrid(900));
    AddArrow(shape, direction, {{1000 - kTip, 0}, {box, 0}, {box, shaft}, {head, shaft}, {head, wing}, {kTip, 500}});
    SetArrowText(shape, IsVertical(direction), IsForward(direction) ? 0 : box, IsForward(direction) ? box : 1000, 0);
}

// A vertical one starts at its upper tip.
void AddDoubleArrow(CShapeBuilder& shape, bool vertical, const Polygon2D& quarter, size_t horizontalStart)
{
    const Polygon2D points = GetDoubleArrow(quarter);
    shape.Polygon(vertical ? Transposed(Reversed(points)) : StartingAt(points, horizontalStart));
}

template <Direction direction>
void BuildPathDoubleArrow(CShapeBuilder& shape)
{
    constexpr bool kVertical = IsVertical(direction);
    const double head = shape.Length(kVertical ? 2 : 1, 200);
    const double shaft = shape.Length(kVertical ? 1 : 2, 250);
    AddDoubleArrow(shape, kVertical, {{0, 500}, {head, 0}, {head, shaft}}, 1);
    SetArrowText(shape, kVertical, head / 2, 1000 - head / 2, shaft);
}

template <Direction direction>
void BuildPathDoubleArrowCallout(CShapeBuilder& shape)
{
    constexpr bool kVertical = IsVertical(direction);
    const double box = shape.Length(1, FromInchGrid(kVertical ? 640 : 850));
    const double wing = shape.Length(2, FromInchGrid(640));
    const double head = shape.Length(3, FromInchGrid(320));
    const double shaft = shape.Length(4, FromInchGrid(950));
    AddDoubleArrow(shape, kVertical, {{0, 500}, {head, wing}, {head, shaft}, {box, shaft}, {box, 0}}, 4);
    SetArrowText(shape, kVertical, box, 1000 - box, 0);
}

void BuildPathQuadArrow(CShapeBuilder& shape)
{
    const double wing = shape.Length(1, 300), shaft = shape.Length(2, 400), head = shape.Length(3, 200);
    shape.Polygon(GetFourfold({{500, 0},
                               {1000 - wing, head},
                               {1000 - shaft, head},
                               {1000 - shaft, shaft},
                               {1000 - head, shaft},
                               {1000 - head, wing}}));
    shape.SetTextInset(head / 2, shaft);
}

void BuildPathQuadArrowCallout(CShapeBuilder& shape)
{
    const double box = shape.Length(1, FromInchGrid(640)), wing = shape.Length(2, FromInchGrid(960));
    const double head = shape.Length(3, FromInchGrid(320)), shaft = shape.Length(4, FromInchGrid(1110));
    shape.Polygon(GetFourfold(
        {{0, 500}, {head, wing}, {head, shaft}, {box, shaft}, {box, box}, {shaft, box}, {shaft, head}, {wing, head}}));
    shape.SetTextInset(box, box);
}

void BuildPathLeftRightUpArrow(CShapeBuilder& shape)
{
    constexpr double kStretch = 10.0 / 7;
    const double wing = shape.Length(1, 300), shaft = shape.Length(2, 400), head = shape.Length(3, 200);
    const double sideHead = 0.7 * head, sideWing = kStretch * wing;
    const double barTop = kStretch * shaft, barBottom = sideWing + 1000 - barTop;
    const Polygon2D leftHalf = {{sideHead, barBottom}, {sideHead, 1000},   {0, 0.5 * kStretch * wing + 500},
                                {sideHead, sideWing},  {sideHead, barTop}, {shaft, barTop},
                                {shaft, head},         {wing, head}};
    Polygon2D points = {{500, 0}};
    for (auto point = leftHalf.rbegin(); point != leftHalf.rend(); ++point)
        points.push_back({1000 - point->x, point->y});
    points.insert(points.end(), leftHalf.begin(), leftHalf.end());
    shape.Polygon(points);
    shape.SetText(0.5 * 0.7 * head, barTop, 1000 - 0.5 * 0.7 * head, barBottom);
}

void BuildPathLeftUpArrow(CShapeBuilder& shape)
{
    const double wing = shape.Length(1, 3000.0 / 7), outer = shape.Length(2, 6000.0 / 7);
    const double head = shape.Length(3, 2000.0 / 7);
    const double inner = wing + 1000 - outer, tip = (wing + 1000) / 2;
    shape.Polygon({{head, wing},
                   {head, inner},
                   {inner, inner},
                   {inner, head},
                   {wing, head},
                   {tip, 0},
                   {1000, head},
                   {outer, head},
                   {outer, outer},
                   {head, outer},
                   {head, 1000},
                   {0, tip}});
    shape.SetText(head / 2, inner, outer, outer);
}

void BuildPathBentUpArrow(CShapeBuilder& shape)
{
    const double wing = shape.Length(1, 3000.0 / 7), outer = shape.Length(2, 6000.0 / 7);
    const double head = shape.Length(3, 1000.0 / 3);
    const double inner = wing + 1000 - outer, bend = 1000 - (2 * outer - 1000 - wing) * (79.0 / 68);
    shape.Polygon({{wing, head},
                   {(wing + 1000) / 2, 0},
                   {1000, head},
                   {outer, head},
                   {outer, 1000},
                   {0, 1000},
                   {0, bend},
                   {inner, bend},
                   {inner, head}});
    shape.SetText(0, bend, outer, 1000);
}

void BuildPathStripedRightArrow(CShapeBuilder& shape)
{
    constexpr double kTail = 155;
    const double head = shape.Length(1, 760), shaft = shape.Length(2, 240);
    AddArrow(shape, Right, {{kTail, shaft}, {head, shaft}, {head, 0}, {1000, 500}});
    for (const auto& [left, right] : {std::pair(0.0, 30.0), std::pair(60.0, 120.0)})
        shape.Polygon({{left, shaft}, {right, shaft}, {right, 1000 - shaft}, {left, 1000 - shaft}});
    SetArrowText(shape, false, kTail, head + (1000 - head) / 2, shaft);
}

void BuildPathNotchedRightArrow(CShapeBuilder& shape)
{
    constexpr ShapePoint kTip{FromInchGrid(2500), FromInchGrid(1250)};
    const double head = shape.Length(1, FromInchGrid(1900)), shaft = shape.Length(2, FromInchGrid(600));
    const double notch = (1000 - head) / 2;
    shape.Polygon({{0, shaft},
                   {head, shaft},
                   {head, 0},
                   kTip,
                   {head, 1000},
                   {head, 1000 - shaft},
                   {0, 1000 - shaft},
                   {notch, kTip.y}});
    SetArrowText(shape, false, notch, head + notch, shaft);
}

void BuildPathHomePlate(CShapeBuilder& shape)
{
    AddArrow(shape, Right, {{0, 0}, {shape.Length(1, 750), 0}, {1000, 500}});
}

void BuildPathChevron(CShapeBuilder& shape)
{
    const double head = shape.Length(1, FromInchGrid(1900));
    shape.Polygon({{0, 0}, {head, 0}, {1000, 500}, {head, 1000}, {0, 1000}, {1000 - head, 500}});
}

constexpr ShapeRecipe kRecipes[] = {
    {ShapeType::RightArrow, BuildPathArrow<Right>},
    {ShapeType::LeftArrow, BuildPathArrow<Left>},
    {ShapeType::DownArrow, BuildPathArrow<Down>},
    {ShapeType::UpArrow, BuildPathArrow<Up>},
    {ShapeType::RightArrowCallout, BuildPathArrowCallout<Right>},
    {ShapeType::LeftArrowCallout, BuildPathArrowCallout<Left>},
    {ShapeType::DownArrowCallout, BuildPathArrowCallout<Down>},
    {ShapeType::UpArrowCallout, BuildPathArrowCallout<Up>},
    {ShapeType::LeftRightArrow, BuildPathDoubleArrow<Left>},
    {ShapeType::UpDownArrow, BuildPathDoubleArrow<Up>},
    {ShapeType::LeftRightArrowCallout, BuildPathDoubleArrowCallout<Left>},
    {ShapeType::UpDownArrowCallout, BuildPathDoubleArrowCallout<Up>},
    {ShapeType::QuadArrow, BuildPathQuadArrow},
    {ShapeType::QuadArrowCallout, BuildPathQuadArrowCallout},
    {ShapeType::LeftRightUpArrow, BuildPathLeftRightUpArrow},
    {ShapeType::LeftUpArrow, BuildPathLeftUpArrow},
    {ShapeType::BentUpArrow, BuildPathBentUpArrow},
    {ShapeType::StripedRightArrow, BuildPathStripedRightArrow},
    {ShapeType::NotchedRightArrow, BuildPathNotchedRightArrow},
    {ShapeType::HomePlate, BuildPathHomePlate},
    {ShapeType::Chevron, BuildPathChevron},
};
} // namespace

ShapeRecipes GetBlockArrowRecipes()
{
    return kRecipes;
}
