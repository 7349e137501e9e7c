#include "shapegeom/builders/ShapeBuilder.h"

namespace
{
constexpr double kPerHalfSide = 1.0 / (kAdjustSpace / 2);

// The directions of a star's points. Each outer point is followed by an inner one.
struct StarAngles
{
    int count;
    double first;
    double step;
    double innerOffset;
    bool wholeDegrees = false;
};

void AddStar(CShapeBuilder& shape, const StarAngles& angles, const ShapeBox& inner)
{
    const auto rounded = [&](double angle) { return angles.wholeDegrees ? std::trunc(angle) : angle; };
    Polygon2D points;
    for (int i = 0; i < angles.count; ++i)
    {
        const double angle = angles.first + i * angles.step;
        points.push_back(shape.PointAt(kWholeBox, rounded(angle)));
        points.push_back(shape.PointAt(inner, rounded(angle + angles.innerOffset)));
    }
    shape.Polygon(points);
}

template <int count>
void BuildPathSeal(CShapeBuilder& shape)
{
    const double percent = (1 - shape.RawOrStore(1, 2588) * kPerHalfSide) * 100;
    const ShapeBox inner{(100 - percent) * 5, (100 - percent) * 5, percent * 10, percent * 10};
    AddStar(shape, {count, 0, 360.0 / count, 180.0 / count, count != 24}, inner);
    shape.SetTextInside(inner);
}

void BuildPathSeal8(CShapeBuilder& shape)
{
    if (shape.IsSet(1))
        return BuildPathSeal<8>(shape);
    shape.Polygon({{500, 0},
                   {660, 140},
                   {860, 140},
                   {860, 340},
                   {1000, 500},
                   {860, 660},
                   {860, 860},
                   {660, 860},
                   {500, 1000},
                   {340, 860},
                   {140, 860},
                   {140, 660},
                   {0, 500},
                   {140, 340},
                   {140, 140},
                   {340, 140}});
    shape.SetTextInside({140, 140, 720, 720});
}

void BuildPathSeal4(CShapeBuilder& shape)
{
    const double waist = shape.IsSet(1) ? shape.Raw(1) * kPerHalfSide * FromInchGrid(910) + FromInchGrid(360) : 80;
    const double a = 500 - waist, b = 500 + waist;
    shape.Polygon({{500, 0}, {b, a}, {1000, 500}, {b, b}, {500, 1000}, {a, b}, {0, 500}, {a, a}});
    shape.SetText(a, a, b, b);
}

void BuildPathStar(CShapeBuilder& shape)
{
    shape.Polygon({{500, 0},
                   {620, 400},
                   {1000, 400},
                   {680, 640},
                   {780, 1000},
                   {500, 780},
                   {180, 1000},
                   {320, 640},
                   {0, 400},
                   {380, 400}});
    shape.SetText(320, 400, 680, 780);
}

void BuildPathIrregularSeal1(CShapeBuilder& shape)
{
    Polygon2D points = {{20, 220},   {340, 610},  {385, 220},  {500, 560},  {670, 0},    {655, 520},
                        {850, 430},  {770, 710},  {980, 800},  {815, 1030}, {995, 1300}, {780, 1270},
                        {845, 1780}, {650, 1410}, {610, 1940}, {490, 1460}, {390, 2130}, {355, 1530},
                        {220, 1740}, {265, 1380}, {5, 1430},   {175, 1150}, {0, 850},    {215, 740}};
    for (ShapePoint& point : points)
        point.y /= 2.12;
    shape.Polygon(points);
    shape.SetText(215, 349, 780, 599);
}

void BuildPathIrregularSeal2(CShapeBuilder& shape)
{
    constexpr double kRows = 213;
    Polygon2D points = {{138, 2},   {134, 58},  {166, 33},  {157, 66},  {199, 67},  {157, 94},  {170, 113},
                        {151, 123}, {174, 155}, {136, 143}, {138, 172}, {112, 158}, {107, 187}, {91, 172},
                        {80, 195},  {70, 180},  {46, 213},  {44, 181},  {12, 177},  {31, 153},  {0, 129},
                        {37, 117},  {11, 83},   {50, 78},   {42, 37},   {79, 64},   {90, 20},   {106, 44}};
    for (ShapePoint& point : points)
        point = {5 * point.x, 1000 * point.y / kRows};
    shape.Polygon(points);
    shape.SetText(250, 1000 * 78 / kRows, 680, 1000 * 158 / kRows);
}

// The second adjust value is the depth of the notches, in shape units.
void AddNotchedStar(CShapeBuilder& shape, const StarAngles& angles)
{
    const double radius = std::max(500 - shape.Raw(2), 0.0);
    AddStar(shape, angles, {500 - radius, 500 - radius, 2 * radius, 2 * radius});
}

constexpr ShapeRecipe kRecipes[] = {
    {ShapeType::Star, BuildPathStar},
    {ShapeType::Seal4, BuildPathSeal4},
    {ShapeType::Seal8, BuildPathSeal8},
    {ShapeType::Seal16, BuildPathSeal<16>},
    {ShapeType::Seal24, BuildPathSeal<24>},
    {ShapeType::Seal32, BuildPathSeal<32>},
    {ShapeType::IrregularSeal1, BuildPathIrregularSeal1},
    {ShapeType::IrregularSeal2, BuildPathIrregularSeal2},
    {ShapeType::Star4Points,
     [](CShapeBuilder& shape) {
         AddNotchedStar(shape, {4, 0, 90, 45});
     }},
    {ShapeType::Star5Points,
     [](CShapeBuilder& shape) {
         AddNotchedStar(shape, {5, 18, 72, 36});
     }},
    {ShapeType::Star6Points,
     [](CShapeBuilder& shape) {
         AddNotchedStar(shape, {6, 30, 60, 30});
     }},
    {ShapeType::Star8Points,
     [](CShapeBuilder& shape) {
         AddNotchedStar(shape, {8, 0, 45, 22.5});
     }},
    // The steps of these two fall short of a full turn; stored documents look that way.
    {ShapeType::Star16Points,
     [](CShapeBuilder& shape) {
         AddNotchedStar(shape, {16, 0, 22, 12.5});
     }},
    {ShapeType::Star32Points,
     [](CShapeBuilder& shape) {
         AddNotchedStar(shape, {32, 0, 11, 5.625});
     }},
};
} // namespace

ShapeRecipes GetStarRecipes()
{
    return kRecipes;
}
