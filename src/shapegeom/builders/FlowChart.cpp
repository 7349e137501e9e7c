#include "shapegeom/builders/ShapeBuilder.h"

namespace
{
// How far a slanted side or a cut corner reaches in.
constexpr double kCut = FromInchGrid(500);

// Starts a document symbol with its wavy lower edge.
CShapeSubPath& AddTornEdge(CShapeBuilder& shape, double right)
{
    return shape.Figure().MoveTo(0, 920).BezierTo({360, 1180}, {740, 740}, {right, 800});
}

void BuildPathFlowChartInputOutput(CShapeBuilder& shape)
{
    shape.Polygon({{kCut, 0}, {1000, 0}, {1000 - kCut, 1000}, {0, 1000}});
    shape.SetTextInset(kCut, 0);
}

void BuildPathFlowChartPredefinedProcess(CShapeBuilder& shape)
{
    constexpr double kMargin = FromInchGrid(300);
    shape.Box();
    for (const double x : {kMargin, 1000 - kMargin})
        shape.Edge().MoveTo(x, 0).LineTo(x, 1000);
    shape.SetTextInset(kMargin, 0);
}

void BuildPathFlowChartInternalStorage(CShapeBuilder& shape)
{
    shape.Box();
    shape.Edge().MoveTo(kCut, 0).LineTo(kCut, 1000);
    shape.Edge().MoveTo(0, kCut).LineTo(1000, kCut);
    shape.SetText(kCut, kCut, 1000, 1000);
}

void BuildPathFlowChartDocument(CShapeBuilder& shape)
{
    AddTornEdge(shape, 1000).LineTo(1000, 0).LineTo(0, 0);
    shape.SetText(0, 0, 1000, 800);
}

void BuildPathFlowChartMultidocument(CShapeBuilder& shape)
{
    CShapeSubPath& outline = AddTornEdge(shape, 860);
    for (const ShapePoint& corner : Polygon2D{{860, 715},
                                              {945, 715},
                                              {945, 630},
                                              {1000, 630},
                                              {1000, 0},
                                              {140, 0},
                                              {140, 85},
                                              {70, 85},
                                              {70, 170},
                                              {0, 170}})
        outline.LineTo(corner.x, corner.y);
    shape.Edge().Lines({{860, 800}, {860, 170}, {0, 170}});
    shape.Edge().Lines({{945, 715}, {945, 85}, {70, 85}});
    shape.SetText(0, 170, 860, 800);
}

void BuildPathFlowChartTerminator(CShapeBuilder& shape)
{
    shape.Figure().ArcCcw({0, 0, 280, 1000}, 90, 270).ArcCcw({720, 0, 280, 1000}, 270, 90);
    shape.SetText(70, 166, 930, 833);
}

void BuildPathFlowChartPreparation(CShapeBuilder& shape)
{
    constexpr double kInset = FromInchGrid(600);
    shape.Polygon({{kInset, 0}, {1000 - kInset, 0}, {1000, 500}, {1000 - kInset, 1000}, {kInset, 1000}, {0, 500}});
    shape.SetTextInset(kInset, 0);
}

void BuildPathFlowChartManualInput(CShapeBuilder& shape)
{
    shape.Polygon({{0, kCut}, {1000, 0}, {1000, 1000}, {0, 1000}});
    shape.SetText(0, kCut, 1000, 1000);
}

void BuildPathFlowChartManualOperation(CShapeBuilder& shape)
{
    shape.Polygon({{0, 0}, {1000, 0}, {1000 - kCut, 1000}, {kCut, 1000}});
    shape.SetTextInset(kCut, 0);
}

void BuildPathFlowChartPunchedCard(CShapeBuilder& shape)
{
    shape.Polygon({{kCut, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, kCut}});
    shape.SetText(0, kCut, 1000, 1000);
}

void BuildPathFlowChartPunchedTape(CShapeBuilder& shape)
{
    shape.Figure()
        .ArcCcw({0, 0, 500, 200}, 180, 0)
        .ArcCw({500, 0, 500, 200}, 180, 0)
        .ArcCcw({500, 800, 500, 200}, 0, 180)
        .ArcCw({0, 800, 500, 200}, 0, 180);
    shape.SetTextInset(0, 200);
}

void BuildPathFlowChartSummingJunction(CShapeBuilder& shape)
{
    BuildPathEllipse(shape);
    for (const int angle : {45, 135})
        shape.Edge().Lines({shape.PointAt(kWholeBox, angle), shape.PointAt(kWholeBox, angle + 180)});
}

void BuildPathFlowChartOr(CShapeBuilder& shape)
{
    BuildPathEllipse(shape);
    shape.Edge().MoveTo(500, 0).LineTo(500, 1000);
    shape.Edge().MoveTo(0, 500).LineTo(1000, 500);
}

void BuildPathFlowChartCollate(CShapeBuilder& shape)
{
    shape.Polygon({{0, 0}, {1000, 0}, {0, 1000}, {1000, 1000}});
    shape.SetTextInset(250, 250);
}

void BuildPathFlowChartSort(CShapeBuilder& shape)
{
    BuildPathDiamond(shape);
    shape.Edge().MoveTo(0, 500).LineTo(1000, 500);
}

void BuildPathFlowChartExtract(CShapeBuilder& shape)
{
    shape.Polygon({{500, 0}, {1000, 1000}, {0, 1000}});
    shape.SetText(250, 500, 750, 1000);
}

void BuildPathFlowChartMerge(CShapeBuilder& shape)
{
    shape.Polygon({{0, 0}, {1000, 0}, {500, 1000}});
    shape.SetText(250, 0, 750, 500);
}

void BuildPathFlowChartOnlineStorage(CShapeBuilder& shape)
{
    shape.Figure().ArcCcw({0, 0, 320, 1000}, 90, 270).ArcCw({840, 0, 320, 1000}, 270, 90);
    shape.SetTextInset(160, 0);
}

void BuildPathFlowChartMagneticTape(CShapeBuilder& shape)
{
    constexpr double kTail = 1000 - FromInchGrid(100);
    shape.Figure().ArcCcw(kWholeBox, 317, 270).LineTo(kTail, 1000).LineTo(kTail, 840);
    shape.SetTextInside(kWholeBox);
}

void BuildPathFlowChartMagneticDisk(CShapeBuilder& shape)
{
    constexpr ShapeBox kLid{0, 0, 1000, 250};
    shape.Figure().ArcCcw(kLid, 0, 180).ArcCcw({0, 750, 1000, 250}, 180, 0);
    shape.Edge().ArcCcw(kLid, 180, 0);
    shape.SetText(0, 250, 1000, 875);
}

void BuildPathFlowChartMagneticDrum(CShapeBuilder& shape)
{
    constexpr ShapeBox kLid{750, 0, 250, 1000};
    shape.Figure().ArcCcw({0, 0, 250, 1000}, 90, 270).ArcCcw(kLid, 270, 90);
    shape.Edge().ArcCcw(kLid, 90, 270);
    shape.SetText(125, 0, 750, 1000);
}

void BuildPathFlowChartDisplay(CShapeBuilder& shape)
{
    shape.Figure().ArcCcw({720, 0, 280, 1000}, 270, 90).LineTo(280, 0).LineTo(0, 500).LineTo(280, 1000);
    shape.SetText(280, 0, 860, 1000);
}

void BuildPathFlowChartDelay(CShapeBuilder& shape)
{
    shape.Figure().ArcCcw(kWholeBox, 270, 90).LineTo(0, 0).LineTo(0, 1000);
    shape.SetText(0, 146, 854, 854);
}

void BuildPathFlowChartAlternateProcess(CShapeBuilder& shape)
{
    AddRoundCorners(shape.Figure(), {100, 100});
    shape.SetTextInset(50, 50);
}

void BuildPathFlowChartOffpageConnector(CShapeBuilder& shape)
{
    shape.Polygon({{0, 0}, {1000, 0}, {1000, 500}, {500, 1000}, {0, 500}});
    shape.SetText(0, 0, 1000, 500);
}

constexpr ShapeRecipe kRecipes[] = {
    {ShapeType::FlowChartProcess, BuildPathRectangle},
    {ShapeType::FlowChartDecision, BuildPathDiamond},
    {ShapeType::FlowChartConnector, BuildPathEllipse},
    {ShapeType::FlowChartInputOutput, BuildPathFlowChartInputOutput},
    {ShapeType::FlowChartPredefinedProcess, BuildPathFlowChartPredefinedProcess},
    {ShapeType::FlowChartInternalStorage, BuildPathFlowChartInternalStorage},
    {ShapeType::FlowChartDocument, BuildPathFlowChartDocument},
    {ShapeType::FlowChartMultidocument, BuildPathFlowChartMultidocument},
    {ShapeType::FlowChartTerminator, BuildPathFlowChartTerminator},
    {ShapeType::FlowChartPreparation, BuildPathFlowChartPreparation},
    {ShapeType::FlowChartManualInput, BuildPathFlowChartManualInput},
    {ShapeType::FlowChartManualOperation, BuildPathFlowChartManualOperation},
    {ShapeType::FlowChartPunchedCard, BuildPathFlowChartPunchedCard},
    {ShapeType::FlowChartPunchedTape, BuildPathFlowChartPunchedTape},
    {ShapeType::FlowChartSummingJunction, BuildPathFlowChartSummingJunction},
    {ShapeType::FlowChartOr, BuildPathFlowChartOr},
    {ShapeType::FlowChartCollate, BuildPathFlowChartCollate},
    {ShapeType::FlowChartSort, BuildPathFlowChartSort},
    {ShapeType::FlowChartExtract, BuildPathFlowChartExtract},
    {ShapeType::FlowChartMerge, BuildPathFlowChartMerge},
    {ShapeType::FlowChartOnlineStorage, BuildPathFlowChartOnlineStorage},
    {ShapeType::FlowChartMagneticTape, BuildPathFlowChartMagneticTape},
    {ShapeType::FlowChartMagneticDisk, BuildPathFlowChartMagneticDisk},
    {ShapeType::FlowChartMagneticDrum, BuildPathFlowChartMagneticDrum},
    {ShapeType::FlowChartDisplay, BuildPathFlowChartDisplay},
    {ShapeType::FlowChartDelay, BuildPathFlowChartDelay},
    {ShapeType::FlowChartAlternateProcess, BuildPathFlowChartAlternateProcess},
    {ShapeType::FlowChartOffpageConnector, BuildPathFlowChartOffpageConnector},
};
} // namespace

ShapeRecipes GetFlowChartRecipes()
{
    return kRecipes;
}
