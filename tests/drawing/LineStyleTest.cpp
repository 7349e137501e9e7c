#include "drawing/DrawingTesting.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/style/DashStroker.h"
#include "framework/core/ScopeGuard.h"
#include "layout/render/PrimitiveTable.h"

namespace
{
CLineStyle MakeStyle(LineType type, int pixels)
{
    CLineStyle style;
    style.SetLineType(type);
    style.SetWidth(pixels * kTwipsPerPixel);
    return style;
}

std::vector<int> FirstOf(std::vector<int> runs, size_t count)
{
    runs.resize(count);
    return runs;
}
} // namespace

TEST(LineStyleTest, PensBandsAndTheStrokerDashAlike)
{
    const std::pair<LineType, std::vector<int>> cases[] = {{LineType::Dash, {12, 12, 12}},
                                                           {LineType::Dot, {4, 4, 4}},
                                                           {LineType::DashDot, {12, 4, 4, 4, 12}},
                                                           {LineType::DashDotDot, {12, 4, 4, 4, 4, 4, 12}}};
    for (const auto& [type, runs] : cases)
    {
        CCanvas canvas;
        CLineStyle style = MakeStyle(type, 4);
        style.PaintLine(canvas, {10, 20}, {190, 20});
        style.PaintAxisLine(canvas, {190, 40}, {10, 40}, nullptr);
        const CScopedValue emulated(UseNativePrimitives, false);
        style.PaintLine(canvas, {10, 60}, {190, 60});
        for (const int y : {20, 40, 60})
            EXPECT_EQ(FirstOf(canvas.GetRuns(y), runs.size()), runs) << ToNumber(type) << " at " << y;
    }
}

TEST(LineStyleTest, TheStrokerCarriesDashesAroundCornersAndAlongCurves)
{
    CCanvas canvas;
    CDashStroker stroker;
    stroker.Begin(canvas, 2, LineType::Dash);
    stroker.MoveTo({10, 10});
    stroker.LineTo({30, 10});
    stroker.MoveTo({10, 20});
    stroker.LineTo({15, 20});
    stroker.LineTo({30, 20});
    stroker.MoveTo({10, 30});
    stroker.PolyBezierTo(std::array<CPoint, 3>{{{30, 30}, {50, 30}, {70, 30}}});
    EXPECT_EQ(canvas.GetRuns(10), (std::vector{6, 6, 6}));
    EXPECT_EQ(canvas.GetRuns(20), (std::vector{6, 6, 6}));
    EXPECT_EQ(canvas.GetRuns(30).size(), 9u);
}

TEST(LineStyleTest, CompoundLinesShowTheirStrokes)
{
    CCanvas box;
    MakeStyle(LineType::Double, 8).PaintRect(box, {50, 50, 150, 150});
    EXPECT_EQ(FirstOf(box.GetRuns(100), 3), (std::vector{2, 4, 2}));

    const std::pair<LineType, std::vector<int>> cases[] = {{LineType::Double, {3, 6, 3}},
                                                           {LineType::ThickThin, {6, 3, 3}},
                                                           {LineType::ThinThick, {3, 3, 6}},
                                                           {LineType::Triple, {2, 2, 4, 2, 2}},
                                                           {LineType::Invisible, {}}};
    for (const auto& [type, runs] : cases)
    {
        CCanvas canvas;
        MakeStyle(type, 12).PaintAxisLine(canvas, {100, 10}, {100, 190}, nullptr);
        EXPECT_EQ(canvas.GetRuns(100), runs) << ToNumber(type);
    }
}

TEST(LineStyleTest, ADoubleLineTooThinForItsStrokesIsSolid)
{
    CDrawLine line;
    line.GetLine().CopyFrom(MakeStyle(LineType::Double, 2));
    line.SetPoints({0, 0}, {0, 1500});
    EXPECT_EQ(CCanvas().Draw(line).GetRuns(100), std::vector{2});
    EXPECT_EQ(line.GetLine().GetLineType(), LineType::Double);
}

TEST(LineStyleTest, AnArrowheadGrowsWithItsLineAndNeedsAColour)
{
    CLineStyle style = MakeStyle(LineType::Solid, 3);
    style.SetEndArrow(ArrowType::Triangle);
    style.SetArrowSize(4);
    CCanvas canvas;
    style.PaintLine(canvas, {20, 100}, {180, 100});
    EXPECT_NEAR(canvas.GetInkBounds().Height(), 19 + 3, 2);
    EXPECT_LE(canvas.GetInkBounds().right, 181);
    EXPECT_EQ(canvas.At(160, 93), kBlack);
    EXPECT_EQ(canvas.At(156, 93), kWhite);

    style.SetColor(kNoColor);
    CCanvas blank;
    style.PaintLine(blank, {20, 100}, {180, 100});
    EXPECT_TRUE(blank.GetInkBounds().IsRectEmpty());
}

TEST(LineStyleTest, ArrowheadsAreStoredAndCopiedOnlyWhileThereAreAny)
{
    CLineStyle style;
    EXPECT_TRUE(style.SetArrows(ArrowType::Oval, ArrowType::None));
    EXPECT_EQ(GetHeaders(Store(style)), (RecordHeaders{{45, 13}, {48, 12}}));
    style.CopyFrom(CLineStyle());
    EXPECT_EQ(GetHeaders(Store(style)), (RecordHeaders{{45, 13}}));
}

TEST(LineStyleTest, StoredValuesOutOfRangeAreLimited)
{
    CLineStyle style;
    Load(style, FromHex("2D000000 0D000000 0A000000 63000000 00000000 01"
                        "30000000 0C000000 63000000 02000000 63000000"));
    EXPECT_EQ(style.GetLineType(), LineType::Invisible);
    EXPECT_EQ(style.GetStartArrow(), ArrowType::None);
    EXPECT_EQ(style.GetEndArrow(), ArrowType::Notched);
    EXPECT_EQ(style.GetArrowSize(), 8);
    EXPECT_THROW(Load(style, FromHex("2D000000 FFFFFF7F 0A000000")), CArchiveException);
}

// A record without the arrowhead flag leaves the heads as they were; one that has the flag clear removes them.
TEST(LineStyleTest, AShortRecordKeepsTheArrowheads)
{
    const std::pair<const char*, bool> cases[] = {{"2D000000 0C000000 0A000000 02000000 00000000", true},
                                                  {"2D000000 0D000000 0A000000 02000000 00000000 00", false}};
    for (const auto& [record, kept] : cases)
    {
        CLineStyle style;
        ASSERT_TRUE(style.SetArrows(ArrowType::Oval, ArrowType::Triangle));
        Load(style, FromHex(record));
        EXPECT_EQ(style.GetWidth(), 10) << record;
        EXPECT_EQ(style.GetLineType(), LineType::Dash) << record;
        EXPECT_EQ(style.HasArrows(), kept) << record;
        if (kept)
        {
            EXPECT_EQ(style.GetEndArrow(), ArrowType::Triangle);
        }
    }
}

// Ellipses millions of pixels across, as extreme adjust values and zooms give, still reach the device where they cross
// it.
TEST(LineStyleTest, HugeCurvesAreDrawnWhereTheyCrossTheDevice)
{
    constexpr int kRadius = 1 << 22;
    constexpr COLORREF kBlack = RGB(0, 0, 0);
    const CPrimitiveTable& draw = GetPrimitives();

    CCanvas filled;
    {
        CDC& dc = filled;
        const CScopedSelect brush(dc, ::GetStockObject(BLACK_BRUSH));
        // The top of the circle runs along y = 100; so does the top of the rounded box, whose corners are huge.
        draw.Ellipse(dc, 50 - kRadius, 100, 50 + kRadius, 100 + 2 * kRadius);
        draw.RoundRect(dc, 150 - kRadius, 100, 150 + kRadius, 100 + 2 * kRadius, 2 * kRadius, 2 * kRadius);
    }
    for (const int x : {50, 150})
    {
        EXPECT_EQ(filled.At(x, 97), kWhite) << x;
        EXPECT_EQ(filled.At(x, 103), kBlack) << x;
    }

    CCanvas stroked;
    CDC& dc = stroked;
    draw.MoveTo(dc, 100, 20, nullptr);
    // The arc runs counter-clockwise from the right of the circle over its top, which lies along y = 150.
    draw.ArcTo(dc, 100 - kRadius, 150, 100 + kRadius, 150 + 2 * kRadius, 0, 180, 100 + kRadius, 150 + kRadius,
               100 - kRadius, 150 + kRadius);
    EXPECT_EQ(stroked.At(100, 150), kBlack);
    EXPECT_EQ(stroked.At(100, 140), kWhite);
    POINT end{};
    ::GetCurrentPositionEx(dc, &end);
    EXPECT_EQ(CPoint(end), CPoint(100 - kRadius, 150 + kRadius));
}
