// Callouts whose first eight adjust values are coordinates in a drawing as wide and high as the ninth and tenth.
#include "shapegeom/builders/ShapeBuilder.h"

namespace
{
// The numbers of the adjust values that hold a point's x and y.
struct AdjustPair
{
    int x;
    int y;
};

ShapePoint GetPoint(const CShapeBuilder& shape, AdjustPair pair)
{
    constexpr int kWidthNumber = 9, kHeightNumber = 10;
    const auto scaled = [&](int number, int sideNumber) {
        const double side = shape.Raw(sideNumber);
        return std::trunc(shape.Raw(number) * kShapeSpace / (side == 0 ? 1 : side));
    };
    return {scaled(pair.x, kWidthNumber), scaled(pair.y, kHeightNumber)};
}

Polygon2D GetPoints(const CShapeBuilder& shape, std::initializer_list<AdjustPair> pairs)
{
    Polygon2D points;
    for (const AdjustPair pair : pairs)
        points.push_back(GetPoint(shape, pair));
    return points;
}

template <AdjustPair... vertices>
void BuildPolygon(CShapeBuilder& shape)
{
    shape.Polygon(GetPoints(shape, {vertices...}));
}

// In the order in which the outline passes them.
enum class Side
{
    Left,
    Bottom,
    Right,
    Top
};

template <Side pointerSide, AdjustPair farCorner, AdjustPair... pointer>
void BuildRoundBox(CShapeBuilder& shape)
{
    constexpr double kCorner = FromInchGrid(840);
    const auto [left, top] = GetPoint(shape, {1, 2});
    const auto [right, bottom] = GetPoint(shape, farCorner);
    const struct
    {
        ShapePoint cornerBox;
        ShapePoint sideEnd;
    } sides[] = {{{left, top}, {left, bottom - kCorner}},
                 {{left, bottom - kCorner}, {right - kCorner, bottom}},
                 {{right - kCorner, bottom - kCorner}, {right, top + kCorner}},
                 {{right - kCorner, top}, {left + kCorner, top}}};
    CShapeSubPath& outline = shape.Figure();
    for (int i = 0; const auto& [box, end] : sides)
    {
        outline.ArcCcw({box.x, box.y, kCorner, kCorner}, (i + 1) * 90 % 360, (i + 2) * 90 % 360);
        if (static_cast<Side>(i++) == pointerSide)
            for (const ShapePoint& point : GetPoints(shape, {pointer...}))
                outline.LineTo(point.x, point.y);
        outline.LineTo(end.x, end.y);
    }
}

template <int startAngle, int endAngle>
void BuildEllipse(CShapeBuilder& shape)
{
    const ShapePoint tip = GetPoint(shape, {1, 2}), from = GetPoint(shape, {3, 4}), to = GetPoint(shape, {5, 6});
    shape.Figure().ArcCcw({from.x, from.y, to.x - from.x, to.y - from.y}, startAngle, endAngle).LineTo(tip.x, tip.y);
}

void BuildLinePair(CShapeBuilder& shape)
{
    shape.Edge().Lines(GetPoints(shape, {{1, 2}, {3, 4}})).Lines(GetPoints(shape, {{5, 6}, {7, 8}}));
}

using P = AdjustPair;

constexpr ShapeRecipe kRecipes[] = {
    {ShapeType::PointerBoxLeft, BuildPolygon<P{1, 2}, P{1, 3}, P{4, 5}, P{1, 6}, P{1, 8}, P{7, 8}, P{7, 2}>},
    {ShapeType::PointerBoxBottom, BuildPolygon<P{1, 2}, P{1, 4}, P{3, 4}, P{5, 6}, P{7, 4}, P{8, 4}, P{8, 2}>},
    {ShapeType::PointerBoxRight, BuildPolygon<P{1, 2}, P{1, 4}, P{3, 4}, P{3, 5}, P{6, 7}, P{3, 8}, P{3, 2}>},
    {ShapeType::PointerBoxTop, BuildPolygon<P{1, 2}, P{1, 4}, P{3, 4}, P{3, 2}, P{5, 2}, P{6, 7}, P{8, 2}>},
    {ShapeType::PointerRoundBoxLeft, BuildRoundBox<Side::Left, P{7, 8}, P{1, 3}, P{4, 5}, P{1, 6}>},
    {ShapeType::PointerRoundBoxBottom, BuildRoundBox<Side::Bottom, P{7, 8}, P{3, 8}, P{4, 5}, P{6, 8}>},
    {ShapeType::PointerRoundBoxRight, BuildRoundBox<Side::Right, P{3, 4}, P{3, 5}, P{6, 7}, P{3, 8}>},
    {ShapeType::PointerRoundBoxTop, BuildRoundBox<Side::Top, P{3, 4}, P{5, 2}, P{6, 7}, P{8, 2}>},
    {ShapeType::PointerEllipseLeft, BuildEllipse<190, 170>},
    {ShapeType::PointerEllipseBottom, BuildEllipse<270, 260>},
    {ShapeType::PointerEllipseRight, BuildEllipse<10, 350>},
    {ShapeType::PointerEllipseTop, BuildEllipse<100, 80>},
    // The leader is a spike of no width, from the first vertex.
    {ShapeType::LeaderBoxLeft, BuildPolygon<P{6, 7}, P{1, 5}, P{1, 4}, P{3, 4}, P{3, 2}, P{1, 2}, P{1, 5}>},
    {ShapeType::LeaderBoxBottom, BuildPolygon<P{6, 7}, P{5, 4}, P{3, 4}, P{3, 2}, P{1, 2}, P{1, 4}, P{5, 4}>},
    {ShapeType::LeaderBoxRight, BuildPolygon<P{6, 7}, P{3, 5}, P{3, 2}, P{1, 2}, P{1, 4}, P{3, 4}, P{3, 5}>},
    {ShapeType::LeaderBoxTop, BuildPolygon<P{6, 7}, P{5, 2}, P{1, 2}, P{1, 4}, P{3, 4}, P{3, 2}, P{5, 2}>},
    {ShapeType::LinePair, BuildLinePair},
};
} // namespace

ShapeRecipes GetPointerShapeRecipes()
{
    return kRecipes;
}
