#include "drawing/shape/Shape.h"
#include "framework/core/Numeric.h"
#include "resources/ids/CommandIds.h"

namespace
{
using enum ShapeType;

// In the order of the insert commands.
// clang-format off
constexpr ShapeType kCommandShapes[] = {
    // Extend Shapes
    ShapeType::Rectangle, Parallelogram, Trapezoid, Diamond, RoundRectangle, Octagon, IsoscelesTriangle, RightTriangle, ShapeType::Ellipse,
    Hexagon, Plus, Pentagon, Can, Cube, Bevel, FoldedCorner, SmileyFace, Donut, NoSmoking, BlockArc, Heart,
    LightningBolt, Sun, Moon, ShapeType::Arc, BracketPair, BracePair, Plaque, LeftBracket, RightBracket, LeftBrace, RightBrace,
    // Block Arrows
    RightArrow, LeftArrow, UpArrow, DownArrow, LeftRightArrow, UpDownArrow, QuadArrow, LeftRightUpArrow, BentArrow,
    UturnArrow, LeftUpArrow, BentUpArrow, CurvedRightArrow, CurvedLeftArrow, CurvedUpArrow, CurvedDownArrow,
    StripedRightArrow, NotchedRightArrow, HomePlate, Chevron, RightArrowCallout, LeftArrowCallout, UpArrowCallout,
    DownArrowCallout, LeftRightArrowCallout, UpDownArrowCallout, QuadArrowCallout, CircularArrow,
    // Flowchart
    FlowChartProcess, FlowChartAlternateProcess, FlowChartDecision, FlowChartInputOutput, FlowChartPredefinedProcess,
    FlowChartInternalStorage, FlowChartDocument, FlowChartMultidocument, FlowChartTerminator, FlowChartPreparation,
    FlowChartManualInput, FlowChartManualOperation, FlowChartConnector, FlowChartOffpageConnector,
    FlowChartPunchedCard, FlowChartPunchedTape, FlowChartSummingJunction, FlowChartOr, FlowChartCollate,
    FlowChartSort, FlowChartExtract, FlowChartMerge, FlowChartOnlineStorage, FlowChartDelay, FlowChartMagneticTape,
    FlowChartMagneticDisk, FlowChartMagneticDrum, FlowChartDisplay,
    // Stars and Banners
    IrregularSeal1, IrregularSeal2, Seal4, Star, Seal8, Seal16, Seal24, Seal32, Ribbon2, Ribbon, EllipseRibbon2,
    EllipseRibbon, VerticalScroll, HorizontalScroll, Wave, DoubleWave,
    // Callouts
    WedgeRectCallout, WedgeRRectCallout, WedgeEllipseCallout, CloudCallout, BorderCallout90, BorderCallout1,
    BorderCallout2, BorderCallout3, AccentCallout90, AccentCallout1, AccentCallout2, AccentCallout3, Callout90,
    Callout1, Callout2, Callout3, AccentBorderCallout90, AccentBorderCallout1, AccentBorderCallout2,
    AccentBorderCallout3,
};
// clang-format on
static_assert(CountOf(kCommandShapes) == ID_AUTOSHAPE_LAST - ID_AUTOSHAPE_FIRST + 1);
} // namespace

std::optional<ShapeType> ShapeTypeFromCommand(int commandId)
{
    if (commandId < ID_AUTOSHAPE_FIRST || commandId > ID_AUTOSHAPE_LAST)
        return std::nullopt;
    return kCommandShapes[commandId - ID_AUTOSHAPE_FIRST];
}

std::unique_ptr<CShape> CreateShape(ShapeType type, const CRect& rect, ShapeMirrors mirrors)
{
    if (type != ShapeNone && !CShapeGeometry::HasBuilder(type))
        return nullptr;

    auto shape = std::make_unique<CShape>(type);
    if (type == ShapeNone)
    {
        shape->GetLine().SetWidth(0);
        shape->GetFill().SetType(FillType::None);
    }
    shape->BuildPath(rect);
    shape->ComputePathExtent();
    if (const std::optional<ShapeLeaderData> leader = CShapeGeometry::GetLeaderData(type))
        shape->SetLeaderData(*leader);
    if (mirrors.mirroredVertical)
        shape->MirrorVertical();
    if (mirrors.mirroredHorizontal)
        shape->MirrorHorizontal();
    return shape;
}

std::unique_ptr<CShape> CreateShape(int typeOrCommand, const CRect& rect, ShapeMirrors mirrors)
{
    return CreateShape(ShapeTypeFromCommand(typeOrCommand).value_or(ShapeType(typeOrCommand)), rect, mirrors);
}
