#include "drawing/DrawingTesting.h"
#include "drawing/figure/DrawEllipse.h"
#include "drawing/gradient/ColorRamp.h"
#include "drawing/gradient/GradientBands.h"
#include "drawing/style/Palette.h"

namespace
{
constexpr CRect kBox(50, 50, 150, 150);

void MakeGradient(CFillStyle& fill, GradientType type, int angle = 0)
{
    fill.SetColor(kRed);
    fill.SetBackColor(kBlue);
    fill.SetType(FillType::Gradient);
    fill.GetGradient() = {.gradientType = type, .angle = angle};
}

bool IsNear(COLORREF color, COLORREF wanted)
{
    return std::abs(GetRValue(color) - GetRValue(wanted)) + std::abs(GetGValue(color) - GetGValue(wanted)) +
               std::abs(GetBValue(color) - GetBValue(wanted)) <
           80;
}
} // namespace

TEST(FillStyleTest, AFillAndItsShadowKeepToTheOutline)
{
    CDrawEllipse ellipse;
    ellipse.SetFillColor(kRed);
    ellipse.GetLine().SetColor(kNoColor);
    ellipse.GetShadow().SetOffset(CShadowStyle::OffsetsForDirection(ShadowDirection::DownRight));
    CCanvas canvas;
    canvas.Draw(ellipse);
    EXPECT_EQ(canvas.At(100, 100), kRed);
    EXPECT_EQ(canvas.At(52, 52), kWhite);
    EXPECT_EQ(canvas.At(153, 107), kLightGray);
    EXPECT_NEAR(canvas.GetInkBounds().bottom, 157, 1);

    ellipse.SetFillColor(kNoColor);
    EXPECT_TRUE(CCanvas().Draw(ellipse).GetInkBounds().IsRectEmpty());
}

TEST(FillStyleTest, AnOutlineWithoutAreaFillsNothing)
{
    CFillStyle fill;
    fill.SetColor(kRed);
    CCanvas canvas;
    fill.PaintCurve(canvas, std::array<CPoint, 2>{{{10, 10}, {100, 100}}});
    fill.PaintPolygon(canvas, {});
    EXPECT_TRUE(canvas.GetInkBounds().IsRectEmpty());
}

// The corner is the share of the shorter side rounded to the nearest pixel: 50 % of 101 is 51, not 50.
TEST(FillStyleTest, ARoundedRectanglesCornerIsRounded)
{
    constexpr CRect kRect(10, 10, 111, 161);
    CFillStyle fill;
    fill.SetColor(kRed);
    CCanvas painted;
    fill.PaintRoundRect(painted, kRect, 50);

    const auto paintCorner = [&](CCanvas& canvas, int diameter) -> CCanvas& {
        CDC& dc = canvas;
        BeginPath(dc);
        RoundRect(dc, kRect.left, kRect.top, kRect.right, kRect.bottom, diameter, diameter);
        EndPath(dc);
        SelectClipPath(dc, RGN_AND);
        dc.FillSolidRect(kRect, kRed);
        return canvas;
    };
    CCanvas cut, rounded;
    ASSERT_FALSE(paintCorner(cut, 50) == paintCorner(rounded, 51));
    EXPECT_TRUE(painted == rounded);
}

TEST(FillStyleTest, PatternsArePaintedAndRecognised)
{
    CCanvas canvas;
    PaintFilledRect(canvas, {0, 0, 16, 16}, 19, kRed);
    for (int y = 0; y < 16; ++y)
        EXPECT_EQ(canvas.At(3, y), y % 4 == 0 ? kRed : kWhite) << y;

    struct
    {
        BITMAPINFOHEADER header{sizeof header, 8, 8, 1, 1};
        RGBQUAD colors[2]{};
        uint32_t rows[8]{0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0};
    } dib;
    const auto bytes = std::as_bytes(std::span(&dib, 1));
    EXPECT_EQ(FindPatternIndex(bytes), 19);
    EXPECT_EQ(FindPatternIndex(bytes.first(bytes.size() - 1)), kNoFillPattern);
    dib.header.biBitCount = 8;
    EXPECT_EQ(FindPatternIndex(bytes), kNoFillPattern);
}

TEST(FillStyleTest, ShadesAndPaletteReferences)
{
    EXPECT_EQ(ShadeColor(kGreen, 87), RGB(0, 223, 0));
    EXPECT_EQ(ShadeColor(RGB(0, 0, 240), 130), RGB(57, 57, 255));
    EXPECT_EQ(ShadeColor(RGB(200, 0, 100), 50), RGB(100, 0, 48)); // hue 331: -29.5 cut toward zero
    // A negative quotient is cut toward zero before the hue wraps.
    for (const auto& [color, hue] : {std::pair<COLORREF, int>{RGB(255, 0, 200), 314},
                                     {RGB(200, 255, 0), 74},
                                     {RGB(0, 100, 255), 217},
                                     {RGB(255, 0, 0), 0},
                                     {RGB(128, 128, 128), -1}})
        EXPECT_EQ(RgbToHsv(color).hue, hue) << color;
    for (const auto& [index, color] : {std::pair<COLORREF, COLORREF>{5, 0x000080},
                                       {0x45, 0x000080},
                                       {0xC5, 0x000080},
                                       {0x107, 0x333333},
                                       {40, kBlack},
                                       {63, kBlack},
                                       {0x7F, kBlack}})
        EXPECT_EQ(ResolvePaletteColor(kPaletteReference | index), color) << index;
}

TEST(FillStyleTest, ImportedShadowsFallToOneOfFourSides)
{
    const std::tuple<ImportedShadow, CSize, CSize> cases[] = {
        {{ShadowType::Offset}, {-5, 9}, {-120, 120}},
        {{ShadowType::Offset}, {0, -9}, {120, 120}},
        {{ShadowType::Double}, {5, 5}, {-120, -120}},
        {{ShadowType::Emboss}, {5, -5}, {5, -5}},
        {{.type = ShadowType::Perspective, .scaleYToX = -1, .scaleYToY = 1}, {0, 7}, {120, -120}},
        {{.type = ShadowType::Perspective, .scaleYToY = 1, .perspectiveY = -1}, {0, 7}, {0, 0}},
    };
    for (const auto& [imported, offset, wanted] : cases)
    {
        CShadowStyle shadow;
        shadow.GetImported() = imported;
        shadow.SetOffset(offset);
        shadow.ApplyImportType();
        EXPECT_EQ(shadow.GetOffset(), wanted);
    }
}

TEST(GradientTest, RunsFromTheFirstColourToTheSecond)
{
    using enum GradientType;
    constexpr CPoint kTopLeft(50, 50), kTopRight(149, 50), kBottomLeft(50, 149), kBottomRight(149, 149);
    const std::tuple<GradientType, int, CPoint, CPoint> cases[] = {
        {Linear, 0, kTopRight, kBottomRight},      {Linear, 45, kTopLeft, kBottomRight},
        {Linear, 90, kBottomLeft, kBottomRight},   {Linear, 120, kBottomLeft, kTopRight},
        {Linear, 150, kBottomLeft, kTopRight},     {Linear, 200, kBottomRight, kTopLeft},
        {Linear, 240, kBottomRight, kTopLeft},     {Linear, 300, kTopRight, kBottomLeft},
        {Linear, 330, kTopRight, kBottomLeft},     {LinearByFocus, 0, kBottomLeft, kTopLeft},
        {LinearMirrored, 0, kTopLeft, {100, 100}}, {Rectangular, 0, kTopLeft, {100, 100}},
        {RadialReversed, 0, {100, 100}, kTopLeft}, {Sweep, 0, {149, 100}, {50, 100}},
        {None, 0, kTopLeft, kBottomLeft},
    };
    for (const auto& [type, angle, first, second] : cases)
    {
        SCOPED_TRACE(testing::Message() << ToNumber(type) << " at " << angle);
        CFillStyle fill;
        MakeGradient(fill, type, angle);
        CCanvas canvas;
        fill.PaintRect(canvas, kBox);
        EXPECT_TRUE(IsNear(canvas.At(first.x, first.y), kRed));
        EXPECT_TRUE(IsNear(canvas.At(second.x, second.y), kBlue));
        EXPECT_EQ(canvas.GetInkBounds(), kBox);
    }
}

// Fifty bands from 0 to 49 step by exactly one.
TEST(GradientTest, APresetsBandsStepEvenly)
{
    constexpr std::array<COLORREF, 2> kStops = {RGB(0, 0, 0), RGB(49, 49, 49)};
    CFillStyle fill;
    fill.SetStops(kStops);
    fill.SetUsesStops(true);
    const std::vector<COLORREF> bands = CColorRamp(fill, GradientType::Linear).GetBandColors(100);
    ASSERT_EQ(bands.size(), 50u);
    for (int band = 0; band < static_cast<int>(bands.size()); ++band)
        EXPECT_EQ(bands[band], RGB(band, band, band)) << band;
}

TEST(GradientTest, ALinearFocusIsRoundedAndANestedOneCut)
{
    // On a box of odd width the centre of 50 percent lies half a pixel in: the linear box rounds it, the nested cuts.
    const CRect box(0, 0, 101, 11);
    for (const auto& [type, left] : {std::pair{GradientType::Linear, 0}, {GradientType::Rectangular, -6}})
    {
        CFillStyle fill;
        MakeGradient(fill, type, 90);
        const GradientBands gradient = BuildGradientBands(fill, box);
        ASSERT_FALSE(gradient.bands.empty());
        int least = INT_MAX;
        for (const GradientBand& band : gradient.bands)
            for (const CPoint& point : band.points)
                least = std::min<int>(least, point.x);
        EXPECT_EQ(least, left) << ToNumber(type);
    }
}

TEST(GradientTest, EveryKindStaysInsideItsOutlineAndSurvivesSaving)
{
    for (int type = 1; type <= 12; ++type)
    {
        for (const bool usesPreset : {false, true})
        {
            CDrawEllipse ellipse;
            MakeGradient(ellipse.GetFill(), static_cast<GradientType>(type), 30);
            ellipse.GetFill().GetGradient().focusX = 25;
            ellipse.GetFill().GetGradient().gradientOptions |= kGradientOneColor;
            SetFillPreset(ellipse.GetFill(), 16);
            ellipse.GetFill().SetUsesStops(usesPreset);
            CDrawEllipse reopened;
            Load(reopened, Store(ellipse));

            CCanvas canvas;
            EXPECT_TRUE(canvas.Draw(ellipse) == CCanvas().Draw(reopened)) << type;
            EXPECT_EQ(canvas.At(55, 55), kWhite);
            EXPECT_NE(canvas.At(120, 120), kWhite);
            EXPECT_EQ(GetHeaders(Store(ellipse)).back(), std::pair(46, 92));
        }
    }
}

TEST(GradientTest, AnIdAloneNamesALinearGradient)
{
    for (int id = 0; id < 16; ++id)
        EXPECT_EQ(FindGradientId(CompleteGradient({}, id)), id);
    EXPECT_EQ(CompleteGradient({}, 8).angle, 45);
    EXPECT_EQ(NormalizeGradientAngle(-30), 330);
    EXPECT_EQ(NormalizeGradientAngle(725), 5);
    EXPECT_EQ(NormalizeGradientAngle(360), 360);
}

TEST(GradientTest, AWindowsMetafileMasksTheBands)
{
    for (const GradientType type : {GradientType::Linear, GradientType::Radial})
    {
        CFillStyle fill;
        MakeGradient(fill, type);
        CMetaFileDC recorder;
        ASSERT_TRUE(recorder.Create());
        fill.PaintFill(recorder, std::array<CPoint, 3>{{{100, 50}, {150, 150}, {50, 150}}}, std::array{3});
        const HMETAFILE metafile = recorder.Close();
        CCanvas canvas;
        PlayMetaFile(static_cast<CDC&>(canvas), metafile);
        DeleteMetaFile(metafile);
        EXPECT_EQ(canvas.At(60, 60), kWhite);
        EXPECT_TRUE(IsNear(canvas.At(100, 53), kRed));
        EXPECT_TRUE(IsNear(canvas.At(100, type == GradientType::Linear ? 148 : 100), kBlue));
    }
}
