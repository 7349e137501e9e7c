#include "html/vml/VmlPath.h"
#include "drawing/shape/Shape.h"
#include "model/util/Charset.h"

#include <gtest/gtest.h>

namespace
{
std::vector<CPoint> Points(std::initializer_list<std::pair<int, int>> pairs)
{
    std::vector<CPoint> points;
    for (const auto& [x, y] : pairs)
        points.emplace_back(x, y);
    return points;
}

CVmlPathParser Parsed(std::wstring_view text)
{
    CVmlPathParser parser;
    parser.Parse(text);
    return parser;
}
} // namespace

TEST(VmlPathTest, ReadsPointsAndFlagsOfCommands)
{
    struct Case
    {
        std::wstring_view text;
        std::vector<CPoint> points;
        bool closed = false;
        bool curved = false;
        bool ellipticArc = false;
        bool arArc = false;
    };
    const Case cases[] = {
        {L"m0,0l21600,0,21600,21600,0,21600xe", Points({{0, 0}, {21600, 0}, {21600, 21600}, {0, 21600}}), true},
        {L"M0,0L21600,0,21600,21600,0,21600XE", Points({{0, 0}, {21600, 0}, {21600, 21600}, {0, 21600}}), true},
        // A blank ends a number, a fraction is dropped and a sign starts the next number.
        {L"m0,0 l 100 200", Points({{0, 0}, {100, 200}})},
        {L"m1.5,2.75l10-5", Points({{1, 2}, {10, -5}})},
        {L"m,5l10,,20", Points({{0, 5}, {10, 0}})},
        {L"r10,10,10,10", Points({{10, 10}, {20, 20}})},
        {L"m0,0qx21600,21600el5,5", Points({{0, 0}, {21600, 21600}}), false, false, true},
        {L"m1,1l2,2ar0,0,100,100,0,50,100,50", Points({{0, 0}, {100, 100}, {0, 50}, {100, 50}}), false, false, false,
         true},
        {L"m0,0at0,0,10,10,1,2,3,4", Points({{0, 0}, {1, 2}, {3, 4}}), false, false, true},
        {L"m0,0c1,2,3,4,5,6", Points({{0, 0}, {1, 2}, {3, 4}, {5, 6}}), false, true},
        {L"m0,0c1,2,3", Points({{0, 0}})},
        {L"m10,10v1,1,2,2,3,3", Points({{10, 10}, {11, 11}, {12, 12}, {13, 13}}), false, true},
        {L"m0,0hdc1,2,3,4,5,6hae", Points({{0, 0}, {1, 2}, {3, 4}, {5, 6}}), false, true},
        {L"m99999999999,0", Points({{INT_MAX, 0}})},
    };
    for (const Case& test : cases)
    {
        const CVmlPathParser parser = Parsed(test.text);
        EXPECT_EQ(parser.GetPoints(), test.points) << test.text.data();
        EXPECT_EQ(parser.IsClosed(), test.closed) << test.text.data();
        EXPECT_EQ(parser.IsCurved(), test.curved) << test.text.data();
        EXPECT_EQ(parser.IsEllipticArc(), test.ellipticArc) << test.text.data();
        EXPECT_EQ(parser.IsArArc(), test.arArc) << test.text.data();
    }
}

TEST(VmlPathTest, MapsIntoTheBoxAndSurvivesAnEmptyCoordinateSize)
{
    CVmlPathParser parser = Parsed(L"m21600,10800l0,21600");
    parser.MapToBox(3000, 1500, 100, 200, 21600, 21600);
    EXPECT_EQ(parser.GetPoints(), Points({{3100, 950}, {100, 1700}}));

    CVmlPathParser large = Parsed(L"m2000000000,5");
    large.MapToBox(2000, 10, 0, 0, 1000, 0);
    EXPECT_EQ(large.GetPoints(), Points({{INT_MAX, 5}}));
}

TEST(VmlPathTest, ReadsPointAndLengthLists)
{
    EXPECT_EQ(ParsePointList(L"10pt,20pt 30pt,40pt"), Points({{200, 400}, {600, 800}}));
    EXPECT_EQ(ParsePointList(L"1,2"), Points({{15, 30}}));
    EXPECT_EQ(ParsePointList(L"1,2,3"), Points({{15, 30}}));
    // A percentage stays a point right of and below the corner; an em is a 12-point font's size.
    EXPECT_EQ(ParsePointList(L"50%,1em"), Points({{750, 240}}));
    // A coordinate of -1 twip is a coordinate like any other.
    EXPECT_EQ(ParsePointList(L"-0.05pt,10pt 20pt,-0.05pt 30pt,40pt"), Points({{-1, 200}, {400, -1}, {600, 800}}));

    EXPECT_EQ(ParseLengthList(L"0.1in,0.05in", L','), (std::vector<int>{144, 72}));
    EXPECT_EQ(ParseLengthList(L".5pt, -1pt ,,2", L','), (std::vector<int>{10, -20, 0, 30}));

    const VmlLength percent = ParseLengthWithUnit(L"50%");
    EXPECT_EQ(percent.unit, VmlLengthUnit::Percent);
    EXPECT_TRUE(percent.exact);
    const VmlLength loose = ParseLengthWithUnit(L"3 pts");
    EXPECT_EQ(loose.unit, VmlLengthUnit::Point);
    EXPECT_FALSE(loose.exact);
    EXPECT_EQ(ParseLengthWithUnit(L"abc").unit, VmlLengthUnit::Other);
    EXPECT_EQ(ParseLengthWithUnit(L"").unit, VmlLengthUnit::Empty);
    EXPECT_EQ(VmlLengthToTwips(ParseLengthWithUnit(L"1cm")), 566);
}

TEST(VmlPathTest, WritesAutoshapeOutlines)
{
    std::unique_ptr<CShape> rectangle = CreateShape(ShapeType::Rectangle, CRect(0, 0, 1000, 1000));
    ASSERT_TRUE(rectangle);
    CString text;
    AppendShapePath(*rectangle, text);
    EXPECT_FALSE(text.IsEmpty());
    // What is written reads back as the rectangle's corners.
    CVmlPathParser parser = Parsed(text);
    ASSERT_GE(parser.GetPoints().size(), 4u);
    for (const CPoint& point : parser.GetPoints())
    {
        EXPECT_TRUE(point.x == 0 || point.x == 21600) << text.c_str();
        EXPECT_TRUE(point.y == 0 || point.y == 21600) << text.c_str();
    }
}

TEST(VmlPathTest, WritesUnfilledSubPathsWithMarkersAndNoClosingSegment)
{
    CShape shape(ShapeType::Rectangle);
    CShapeGeometry& geometry = shape.GetGeometry();
    geometry.GetSubPaths().clear();
    geometry.AddSubPath(ShapeStrokeMode::StrokeNormal, ShapeFillMode::FillOpen).MoveTo(0, 0).LineTo(1000, 0);
    geometry.AddSubPath(ShapeStrokeMode::StrokeNormal, ShapeFillMode::FillNormal).MoveTo(0, 500).LineTo(500, 500);
    CString text;
    AppendShapePath(shape, text);
    EXPECT_EQ(text, CString(L"m0,0l21600,0nfem0,10800l10800,10800em10800,10800l0,10800e"));

    CShape empty(ShapeType::Rectangle);
    empty.GetGeometry().GetSubPaths().clear();
    empty.GetGeometry().AddSubPath();
    empty.GetGeometry().AddSubPath().MoveTo(0, 0).LineTo(10, 10);
    CString none;
    AppendShapePath(empty, none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(VmlPathTest, WritesTheSimpleObjects)
{
    EXPECT_EQ(ArcPathText(3), CString(L"m21600,0qy0,21600e"));
    EXPECT_EQ(PiePathText({200, 100}, {200, 50}, {100, 0}), CString(L"ar0,0,200,100,200,50,100,0l100,50xe"));
    const std::vector<CPoint> vertices = Points({{0, 0}, {100, 50}, {200, 0}});
    EXPECT_EQ(PolylinePointsText(vertices, {400, 200}), CString(L"0pt,0pt,10pt,10pt,20pt,0pt"));
    EXPECT_EQ(PolygonPathText(vertices, {400, 200}, true, false), CString(L"m0,0l200,200,400,0xe"));
    const std::vector<CPoint> wave = Points({{0, 0}, {100, 50}, {200, 0}, {300, 50}});
    const CString curve = PolygonPathText(wave, {300, 50}, false, true);
    EXPECT_EQ(curve, CString(L"m0,0hdc100,50,200,0,300,50hae"));
    EXPECT_TRUE(Parsed(curve).IsCurved());
    EXPECT_EQ(Parsed(curve).GetPoints(), wave);
}

TEST(VmlPathTest, AnyTextReadsWithoutHarm)
{
    uint32_t seed = 7;
    const std::wstring_view alphabet = L"mlcxetrvahnqwfsbyi0123456789-+,. \t";
    for (int round = 0; round < 2000; ++round)
    {
        std::wstring text;
        for (int i = 0; i < 40; ++i)
        {
            seed = seed * 1103515245 + 12345;
            text += alphabet[(seed >> 16) % alphabet.size()];
        }
        CVmlPathParser parser;
        parser.Parse(text);
        parser.MapToBox(1000, 1000, 0, 0, (seed >> 8) % 3, 21600);
        EXPECT_LE(parser.GetPoints().size(), text.size());

        // Every two items make a point, whatever they hold, and every comma ends a length.
        size_t items = 0;
        for (size_t i = 0; i < text.size(); ++i)
        {
            const auto separates = [&](size_t at) { return text[at] == L',' || text[at] == L' ' || text[at] == L'\t'; };
            items += !separates(i) && (i == 0 || separates(i - 1));
        }
        ASSERT_EQ(ParsePointList(text).size(), items / 2) << WideToUtf8(text);
        ASSERT_EQ(ParseLengthList(text, L',').size(), static_cast<size_t>(std::ranges::count(text, L',')) + 1)
            << WideToUtf8(text);
    }
}
