#include "shapegeom/Ellipse.h"
#include "shapegeom/ShapeGeometry.h"

#include <gtest/gtest.h>

namespace
{
CShapeGeometry Build(ShapeType type, std::initializer_list<int32_t> adjust = {}, CSize size = {1000, 1000},
                     ShapeDialect dialect = ShapeDialect::Editor)
{
    CShapeGeometry geometry(dialect);
    for (size_t i = 0; const int32_t value : adjust)
        geometry.GetAdjustValues()[i++] = {value, true};
    geometry.BuildPath(type, size);
    return geometry;
}

std::vector<ShapePoint> PointsOf(const CShapeGeometry& geometry, int subPath = 0)
{
    std::vector<ShapePoint> points;
    for (const ShapePathNode& node : geometry.GetSubPaths().at(subPath).GetNodes())
        points.push_back({std::round(node.x * 100) / 100, std::round(node.y * 100) / 100});
    return points;
}

std::vector<ShapeType> GetAllTypes()
{
    std::vector<ShapeType> types;
    for (int number = -5; number < 700; ++number)
        if (CShapeGeometry::HasBuilder(static_cast<ShapeType>(number)))
            types.push_back(static_cast<ShapeType>(number));
    return types;
}
} // namespace

TEST(Outline, EveryTypeStaysFiniteWhateverItsAdjustValues)
{
    const std::vector<ShapeType> types = GetAllTypes();
    EXPECT_EQ(types.size(), 194u);
    for (const ShapeType type : types)
        for (const int32_t v : {0, 10800, 21600, 90 << 16, INT32_MIN, INT32_MAX})
            for (const CSize size : {CSize(0, 0), CSize(300, 100)})
            {
                const CShapeGeometry geometry = Build(type, {v, v, v, v, v, v, v, v, v, v}, size);
                ASSERT_FALSE(geometry.GetSubPaths().empty()) << static_cast<int>(type);
                for (const CShapeSubPath& path : geometry.GetSubPaths())
                    for (const ShapePathNode& node : path.GetNodes())
                        ASSERT_TRUE(std::isfinite(node.x) && std::isfinite(node.y))
                            << static_cast<int>(type) << " " << v;
            }
}

TEST(Outline, DefaultTextRectangles)
{
    using enum ShapeType;
    const std::pair<ShapeType, CRect> cases[] = {
        {RoundRectangle, {41, 83, 958, 916}},
        {Seal24, {231, 231, 769, 769}},
        {Seal8, {245, 245, 755, 755}},
        {CloudCallout, {162, 152, 784, 802}},
        {Wave, {0, 316, 1000, 691}},
        {DoubleWave, {0, 158, 1000, 840}},
        {Sun, {323, 323, 677, 677}},
        {Moon, {34, 371, 500, 629}},
        {CurvedRightArrow, {72, 220, 835, 680}},
        {CurvedDownArrow, {221, 70, 679, 830}},
        {CurvedLeftArrow, {170, 205, 930, 679}},
        {CurvedUpArrow, {221, 170, 679, 930}},
        {EllipseRibbon, {240, 250, 760, 969}},
        {EllipseRibbon2, {240, 23, 760, 750}},
        {BentArrow, {575, 140, 850, 422}},
        {LeftRightUpArrow, {70, 571, 930, 857}},
        {BlockArc, {146, 146, 854, 500}},
        {WedgeRRectCallout, {82, 82, 917, 917}},
        {LeftBracket, {300, 41, 1000, 958}},
        {Ribbon2, {240, 40, 760, 840}},
    };
    for (const auto& [type, text] : cases)
    {
        const CRect built = Build(type, {}, {200, 100}).GetWholeTextRect();
        EXPECT_TRUE(built == text) << static_cast<int>(type) << ": " << built.left << " " << built.top << " "
                                   << built.right << " " << built.bottom;
    }
}

TEST(Outline, RasteredArcsHaveTheirNodeCounts)
{
    using enum ShapeType;
    const struct
    {
        ShapeType type;
        int subPath;
        size_t count;
        ShapePoint start;
    } cases[] = {{CurvedRightArrow, 0, 1462, {0, 350}},
                 {CurvedRightArrow, 1, 2121, {1000, 0}},
                 {CurvedLeftArrow, 0, 1444, {958, 450}},
                 {EllipseRibbon, 0, 2268, {0, -2}},
                 {EllipseRibbon2, 0, 2132, {34, 237}}};
    for (const auto& expected : cases)
    {
        const auto points = PointsOf(Build(expected.type), expected.subPath);
        EXPECT_EQ(points.size(), expected.count);
        EXPECT_EQ(points[0], expected.start);
    }
}

TEST(Outline, TurnedArrowsRunClockwiseFromTheirEndNearestTheOrigin)
{
    using Points = std::vector<ShapePoint>;
    EXPECT_EQ(PointsOf(Build(ShapeType::LeftArrow)),
              (Points{{0, 500}, {250, 0}, {250, 250}, {1000, 250}, {1000, 750}, {250, 750}, {250, 1000}}));
    EXPECT_EQ(PointsOf(Build(ShapeType::DownArrow)),
              (Points{{250, 0}, {750, 0}, {750, 750}, {1000, 750}, {500, 1000}, {0, 750}, {250, 750}}));
    EXPECT_EQ(PointsOf(Build(ShapeType::UpDownArrow)), (Points{{500, 0},
                                                               {1000, 200},
                                                               {750, 200},
                                                               {750, 800},
                                                               {1000, 800},
                                                               {500, 1000},
                                                               {0, 800},
                                                               {250, 800},
                                                               {250, 200},
                                                               {0, 200}}));
}

TEST(Outline, InexactConstantsGiveTheKnownPoints)
{
    const auto arrow = PointsOf(Build(ShapeType::CircularArrow));
    EXPECT_EQ(std::vector(arrow.end() - 3, arrow.end()),
              (std::vector<ShapePoint>{{624, 499}, {874, 748}, {1124, 499}}));
    EXPECT_EQ(PointsOf(Build(ShapeType::Seal24))[1], (ShapePoint{877, 450}));
    EXPECT_EQ(PointsOf(Build(ShapeType::Seal24, {}, {1, 1}, ShapeDialect::Converter))[1], (ShapePoint{877, 453}));
    EXPECT_EQ(PointsOf(Build(ShapeType::Seal16, {10800}))[1], (ShapePoint{500, 500}));
    EXPECT_EQ(PointsOf(Build(ShapeType::Wave, {2743, 16200}))[7], (ShapePoint{500, 876}));
    EXPECT_EQ(PointsOf(Build(ShapeType::Star5Points, {0, 300}))[6], (ShapePoint{206, 905}));
    EXPECT_EQ(PointsOf(Build(ShapeType::Arc, {45 << 16, -45 * 65536}))[1], (ShapePoint{1171.57, 1000}));
}

TEST(Outline, WedgeGoesIntoTheSideThatFacesItsTip)
{
    EXPECT_EQ(PointsOf(Build(ShapeType::WedgeRectCallout, {-100, 5000}))[19], (ShapePoint{-4, 231}));
    EXPECT_EQ(PointsOf(Build(ShapeType::WedgeRRectCallout, {-10, 30000}))[11], (ShapePoint{0, 1388}));
    EXPECT_EQ(PointsOf(Build(ShapeType::WedgeRectCallout, {10800, 10800})).size(), 20u);
    EXPECT_EQ(Build(ShapeType::WedgeEllipseCallout).GetAdjustValues()[0], (ShapeAdjust{1388, false}));
}

TEST(Outline, OwnTypesNeedTheirAdjustValues)
{
    EXPECT_TRUE(Build(ShapeType::PointerBoxLeft).GetSubPaths().empty());
    EXPECT_EQ(PointsOf(Build(ShapeType::PointerBoxLeft, {999, 0, 0, 0, 0, 0, 0, 0, 2000, 1000}))[0].x, 499);
    EXPECT_EQ(
        PointsOf(Build(ShapeType::FirstRoutedArrow, {500, 0, 0, 1000, 700, 300, 0, 300})),
        (std::vector<ShapePoint>{{500, 0}, {0, 300}, {300, 300}, {300, 1000}, {700, 1000}, {700, 300}, {1000, 300}}));
}
TEST(Outline, StatedNodes)
{
    using Points = std::vector<ShapePoint>;
    const struct
    {
        ShapeType type;
        std::vector<int32_t> adjust;
        CSize size;
        std::vector<size_t> slots;
        Points expected;
    } cases[] = {
        // The first corner's arc box on a box twice as wide as high, and its angles.
        {ShapeType::RoundRectangle, {}, {200, 100}, {0, 1, 2}, {{0, 0}, {166.67, 333.33}, {90, 180}}},
        {ShapeType::Wave, {}, {1000, 1000}, {0}, {{0, 126}}},
        {ShapeType::Star5Points,
         {0, 300},
         {1000, 1000},
         {0, 2, 4, 6, 8},
         {{976, 345}, {500, 0}, {24, 345}, {206, 905}, {794, 905}}},
    };
    for (const auto& test : cases)
    {
        CShapeGeometry geometry;
        for (size_t index = 0; index < test.adjust.size(); ++index)
            geometry.GetAdjustValues()[index] = {test.adjust[index], true};
        geometry.BuildPath(test.type, test.size);
        const Points points = PointsOf(geometry);
        Points picked;
        for (const size_t slot : test.slots)
            picked.push_back(points.at(slot));
        EXPECT_EQ(picked, test.expected) << static_cast<int>(test.type);
    }
}

TEST(Outline, ArcPolylinesTakeTheirPointsFromTheRaster)
{
    const ShapeBox box{0, 0, 200, 100};
    const size_t total = BuildArcPolyline(box, 0, 360).size();
    ASSERT_GT(total, 0u);
    EXPECT_EQ(BuildArcPolyline(box, 450, 90).front(), BuildArcPolyline(box, 90, 90).front());
    EXPECT_EQ(BuildArcPolyline(box, -90, 90).front(), BuildArcPolyline(box, 270, 90).front());
    EXPECT_EQ(BuildArcPolyline(box, 0, -90).size(), total / 4);
    EXPECT_TRUE(BuildArcPolyline(box, 0, 0).empty());
    // Sweeps are reduced against sixteen turns, so that a stored angle cannot ask for any number of points.
    EXPECT_EQ(BuildArcPolyline(box, 0, 16 * 360 + 90), BuildArcPolyline(box, 0, 90));
    EXPECT_EQ(BuildArcPolyline(box, 0, INT32_MIN).size(), BuildArcPolyline(box, 0, -(INT32_MIN % (16 * 360))).size());
    EXPECT_TRUE(BuildArcPolyline({0, 0, 0, 100}, 0, 360).empty());
}

// Nodes of one sub-path that the outlines are known to have, at their slots.
TEST(Outline, StatedNodesOfTheLaterFamilies)
{
    using enum ShapeType;
    using Points = std::vector<ShapePoint>;
    const struct
    {
        ShapeType type;
        std::vector<std::optional<int32_t>> adjust; // unset where empty
        int subPath;
        std::vector<size_t> slots;
        Points expected;
    } cases[] = {
        {IrregularSeal2, {}, 0, {0}, {{690, 9.39}}},
        {LightningBolt, {}, 0, {5}, {{984.25, 984.25}}},
        {Heart, {}, 0, {0}, {{495, 1000}}},
        {SmileyFace, {15000}, 3, {0, 1, 2}, {{0, 694.44}, {1000, 1507.97}, {55, 125}}},
        {CloudCallout, {10800, 28296}, 5, {0}, {{415, 1000}}},
        {CloudCallout, {10800, 28296}, 6, {0}, {{445, 1170}}},
        {CloudCallout, {10800, 28296}, 7, {0}, {{470, 1280}}},
        {QuadArrow,
         {},
         0,
         {0, 1, 2, 3, 4, 5, 6},
         {{500, 0}, {700, 200}, {600, 200}, {600, 400}, {800, 400}, {800, 300}, {1000, 500}}},
        {NotchedRightArrow, {21600}, 0, {7}, {{0, 492.13}}},
        {BentUpArrow, {}, 0, {6}, {{0, 668.07}}},
        {BentArrow, {}, 0, {0}, {{0, 134.86}}},
        {CurvedRightArrow, {{}, {}, 21600}, 0, {1060, 1061, 1062}, {{1000, 600}, {1000, 800}, {1000, 1000}}},
    };
    for (const auto& test : cases)
    {
        CShapeGeometry geometry;
        for (size_t index = 0; index < test.adjust.size(); ++index)
            if (test.adjust[index])
                geometry.GetAdjustValues()[index] = {*test.adjust[index], true};
        geometry.BuildPath(test.type, {1000, 1000});
        const Points points = PointsOf(geometry, test.subPath);
        Points picked;
        for (const size_t slot : test.slots)
            picked.push_back(points.at(slot));
        EXPECT_EQ(picked, test.expected) << static_cast<int>(test.type);
    }
}

TEST(Outline, TextRectanglesFollowTheAdjustValues)
{
    using enum ShapeType;
    const struct
    {
        ShapeType type;
        std::vector<std::optional<int32_t>> adjust; // unset where empty
        CRect text;
    } cases[] = {
        {CurvedRightArrow, {{}, {}, 21600}, {97, 200, 1000, 700}},
        {Seal24, {10800}, {500, 500, 500, 500}},
        {Bevel, {10800}, {500, 500, 500, 500}},
        {VerticalScroll, {}, {120, 120, 880, 940}},
        {HorizontalScroll, {}, {120, 120, 940, 880}},
        {LeftRightArrowCallout, {10800}, {500, 0, 500, 1000}},
        {LeftRightArrow, {{}, 2700}, {100, 125, 900, 875}},
        {QuadArrow, {}, {100, 400, 900, 600}},
        {LeftArrowCallout, {}, {314, 0, 1000, 1000}},
        {Octagon, {}, {146, 146, 853, 853}},
        {BlockArc, {45 << 16}, {146, 146, 854, 854}},
        {Seal4, {}, {420, 420, 580, 580}},
        // The moon's inner edge reaches as far as its width allows before the inner ellipse would vanish.
        {Moon, {-7000}, {34, 371, -324, 629}},
        {Moon, {21500}, {34, 371, 995, 629}},
        {Moon, {-7200}, {34, 371, -333, 629}},
    };
    for (const auto& test : cases)
    {
        CShapeGeometry geometry;
        for (size_t index = 0; index < test.adjust.size(); ++index)
            if (test.adjust[index])
                geometry.GetAdjustValues()[index] = {*test.adjust[index], true};
        geometry.BuildPath(test.type, {1000, 1000});
        const CRect built = geometry.GetWholeTextRect();
        EXPECT_TRUE(built == test.text) << static_cast<int>(test.type) << ": " << built.left << " " << built.top << " "
                                        << built.right << " " << built.bottom;
    }
}
