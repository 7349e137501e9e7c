#include "drawing/DrawGeometry.h"
#include "drawing/DrawingTesting.h"
#include "drawing/PagePosArray.h"
#include "drawing/figure/DrawArc.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPie.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/figure/DrawRoundRect.h"

namespace
{
constexpr CRect kRect(1000, 1000, 3000, 2000);

template <class Figure>
Figure& FigureOf(const std::unique_ptr<CFrame>& frame)
{
    return dynamic_cast<Figure&>(*frame->GetFigure());
}

std::unique_ptr<CFrame> MakeFigure(CFrameType type)
{
    std::unique_ptr<CFrame> frame = MakeFrame(type, 1, kRect);
    if (type == CFrameType::Line)
        FigureOf<CDrawLine>(frame).SetPoints({0, 0}, {2000, 0});
    else if (type == CFrameType::Pie)
        FigureOf<CDrawPie>(frame).SetAngles(0, 90);
    else if (type == CFrameType::Polygon)
        FigureOf<CDrawPoly>(frame).SetVertices({{0, 0}, {1000, 0}, {1000, 500}});
    else if (type == CFrameType::RoundRect)
        FigureOf<CDrawRoundRect>(frame).SetRoundRatio(100);
    return frame;
}
} // namespace

TEST(FigureTest, EveryKindLooksTheSameWhenClonedOrReopened)
{
    using enum CFrameType;
    for (const CFrameType type :
         {Line, RoundRect, CFrameType::Ellipse, CFrameType::Polygon, CFrameType::Arc, CFrameType::Pie})
    {
        const std::unique_ptr<CFrame> frame = MakeFigure(type);
        CDrawFigure& figure = *frame->GetFigure();
        figure.SetFillColor(kRed);
        figure.SetLineAttributes(kBlue, LineType::Dot, 40);
        figure.GetLine().SetArrows(ArrowType::Diamond, ArrowType::Notched);
        figure.GetShadow().SetOffset({-100, 100});
        figure.FlipVertical(kRect.Height());
        const std::unique_ptr<CFrame> reopened = MakeFrame(type, 2);
        Load(*reopened->GetFigure(), Store(figure));

        CCanvas canvas;
        EXPECT_FALSE(canvas.Draw(figure).GetInkBounds().IsRectEmpty());
        EXPECT_TRUE(canvas == CCanvas().Draw(*reopened->GetFigure())) << +ToNumber(type);
        EXPECT_EQ(Store(*figure.Clone()), Store(figure));
    }
}

TEST(FigureTest, RecordsComeInTheirOrder)
{
    const std::unique_ptr<CFrame> line = MakeFigure(CFrameType::Line);
    line->GetFigure()->GetShadow();
    EXPECT_EQ(GetHeaders(Store(*line->GetFigure())),
              (RecordHeaders{{44, 1}, {47, 8}, {46, 20}, {45, 13}, {46, 20}, {50, 16}}));
    EXPECT_EQ(GetHeaders(Store(*MakeFigure(CFrameType::Pie)->GetFigure())),
              (RecordHeaders{{53, 16}, {44, 1}, {45, 13}, {46, 20}}));

    ByteVector poly = Store(*MakeFigure(CFrameType::Polygon)->GetFigure());
    poly.resize(42);
    EXPECT_EQ(poly, FromHex("35000000 06000000 00 00 03000000 00000000 00000000 E8030000 00000000 E8030000 F4010000"
                            "2C000000"));
}

TEST(FigureTest, LongPointListsAreStoredAndFalseCountsRefused)
{
    std::vector<CPoint> points;
    for (int index = 0; index < 2000; ++index)
        points.emplace_back(index, index % 7);
    CDrawPoly poly, loadedPoly;
    poly.SetVertices(points);
    ByteVector bytes = Store(poly);
    Load(loadedPoly, bytes);
    EXPECT_EQ(loadedPoly.GetVertices(), points);
    SetInt(bytes, 10, INT_MAX);
    EXPECT_THROW(Load(loadedPoly, bytes), CArchiveException);

    CPagePosArray pages, loadedPages, none;
    pages.GetPoints() = points;
    Load(loadedPages, Store(pages));
    Load(loadedPages, Store(none));
    EXPECT_EQ(loadedPages.GetPoints(), points);
}

TEST(FigureTest, AClickHitsTheLineOrAFilledInterior)
{
    struct Case
    {
        CFrameType type;
        CPoint point;
        bool unfilled;
        bool filled;
    };
    const Case cases[] = {
        {CFrameType::Line, {2000, 1100}, true, true},        {CFrameType::Line, {2000, 1130}, false, false},
        {CFrameType::Ellipse, {2000, 1500}, false, true},    {CFrameType::Ellipse, {2000, 1050}, true, true},
        {CFrameType::Ellipse, {1020, 1020}, false, false},   {CFrameType::RoundRect, {2000, 1500}, false, true},
        {CFrameType::RoundRect, {1020, 1020}, false, false}, {CFrameType::Pie, {2400, 1280}, false, true},
        {CFrameType::Pie, {1600, 1750}, false, false},       {CFrameType::Arc, {1700, 1700}, false, true},
        {CFrameType::Arc, {2400, 1320}, true, true},         {CFrameType::Polygon, {2000, 1450}, true, true},
        {CFrameType::Polygon, {2600, 1300}, false, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << +ToNumber(test.type) << ": " << test.point.x << ", " << test.point.y);
        const std::unique_ptr<CFrame> frame = MakeFigure(test.type);
        EXPECT_EQ(frame->GetFigure()->HitTest(test.point, *frame), test.filled);
        frame->GetFigure()->SetFillColor(kNoColor);
        EXPECT_EQ(frame->GetFigure()->HitTest(test.point, *frame), test.unfilled);
    }
}

TEST(FigureTest, APieFlipsAndFollowsItsHandles)
{
    const std::unique_ptr<CFrame> frame = MakeFigure(CFrameType::Pie);
    CDrawPie& pie = FigureOf<CDrawPie>(frame);
    const auto angles = [&] { return std::pair<int, int>(pie.GetStartAngle(), pie.GetEndAngle()); };
    frame->FlipVertical();
    EXPECT_EQ(angles(), std::pair(270, 360));
    frame->FlipVertical();
    frame->FlipHorizontal();
    EXPECT_EQ(angles(), std::pair(90, 180));
    pie.MoveHandle(*frame, {2000, 0}, CDrawPie::kEndHandle);
    EXPECT_EQ(angles(), std::pair(90, 90));
}

TEST(FigureTest, AResizedPolygonFlipsAndReshapesInItsFrame)
{
    const std::unique_ptr<CFrame> frame = MakeFigure(CFrameType::Polygon);
    CDrawPoly& poly = FigureOf<CDrawPoly>(frame);
    frame->FlipHorizontal();
    EXPECT_EQ(poly.GetHandles(kRect), (std::vector<CPoint>{{2000, 0}, {0, 0}, {0, 1000}}));
    poly.MoveHandle(*frame, {500, 1200}, 1);
    EXPECT_EQ(frame->GetRect(), CRect(500, 1000, 3000, 2000));
    EXPECT_EQ(poly.GetVertices(), (std::vector<CPoint>{{2500, 0}, {0, 200}, {500, 1000}}));
}

TEST(FigureTest, APolygonOfOnePointHasNoOutline)
{
    const std::unique_ptr<CFrame> frame = MakeFigure(CFrameType::Polygon);
    CDrawPoly& poly = FigureOf<CDrawPoly>(frame);
    poly.SetVertices({{0, 0}});
    poly.GetLine().SetArrows(ArrowType::Triangle, ArrowType::Triangle);
    EXPECT_TRUE(CCanvas().Draw(poly).GetInkBounds().IsRectEmpty());
    EXPECT_FALSE(poly.HitTest(kRect.TopLeft(), *frame));
}

TEST(FigureTest, AnArcFillsTheQuarterOfItsQuadrant)
{
    const CPoint centres[] = {{55, 145}, {145, 145}, {145, 55}, {55, 55}};
    for (int quadrant = 0; quadrant < 4; ++quadrant)
    {
        CDrawArc arc;
        arc.SetQuadrant(static_cast<Quadrant>(quadrant));
        arc.SetFillColor(kRed);
        CCanvas canvas;
        canvas.Draw(arc);
        EXPECT_EQ(canvas.At(centres[quadrant].x, centres[quadrant].y), kRed);
        EXPECT_EQ(canvas.At(200 - centres[quadrant].x, 200 - centres[quadrant].y), kWhite);
        EXPECT_TRUE(CRect(49, 49, 152, 152).Contains(canvas.GetInkBounds()));
    }
}

TEST(FigureTest, ArcPointsAddAHalfAndCutTowardsZero)
{
    EXPECT_TRUE(EllipseArcPoints({0, 0}, 0, 1).empty());
    const std::vector<CPoint> turn = EllipseArcPoints({100, 50}, 0, 6.28318);
    ASSERT_GT(turn.size(), 300u);
    EXPECT_EQ(turn.front(), CPoint(100, 0));
    EXPECT_EQ(turn.back(), CPoint(0, 0));
    const auto [left, right] = std::ranges::minmax(turn, {}, &CPoint::x);
    const auto [top, bottom] = std::ranges::minmax(turn, {}, &CPoint::y);
    EXPECT_EQ(CRect(left.x, top.y, right.x, bottom.y), CRect(-99, -49, 100, 50));
    EXPECT_NE(std::ranges::find(turn, CPoint(0, -49)), turn.end());
    // The same angle at both ends is a whole turn.
    EXPECT_EQ(EllipseArcPoints({100, 50}, 1, 1).size(), EllipseArcPoints({100, 50}, 1, 1 + 6.283185307).size());
}

// An outline is hit within the tolerance of any of its points: beyond a corner as well as beside an edge, where the
// foot of the point falls on neither edge.
TEST(FigureTest, AClickJustBeyondACornerHitsTheOutline)
{
    const CPoint square[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    const struct
    {
        CPoint point;
        bool hit;
    } cases[] = {
        {{-100, 500}, true}, {{500, 1112}, true},   {{-70, -70}, true},   {{1060, -90}, true},
        {{-90, -90}, false}, {{1090, 1090}, false}, {{500, -114}, false}, {{500, 500}, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.point.x << ", " << test.point.y);
        EXPECT_EQ(HitTestPathOutline(square, test.point, 113), test.hit);
    }
}
