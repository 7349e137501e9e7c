#include "drawing/DrawDefaults.h"
#include "drawing/DrawingTesting.h"
#include "drawing/shape/ShapeMapping.h"
#include "model/frame/Frame.h"
#include "shapegeom/extrusion/Shape3D.h"

namespace
{
constexpr CRect kRect(750, 750, 2250, 2250);

std::vector<ShapeType> GetAllTypes()
{
    std::vector<ShapeType> types;
    for (int type = 0; type < 1000; ++type)
    {
        if (CreateShape(type, kRect))
            types.push_back(static_cast<ShapeType>(type));
    }
    return types;
}

void Adjust(CShape& shape, std::span<const int> values, const CRect& rect = kRect)
{
    std::ranges::transform(values, shape.GetGeometry().GetAdjustValues().begin(), [](int value) {
        return ShapeAdjust{value, true};
    });
    shape.Update3D(rect);
}

void Adjust(CShape& shape, std::initializer_list<int> values, const CRect& rect = kRect)
{
    Adjust(shape, std::span(values.begin(), values.size()), rect);
}

std::unique_ptr<CShape> MakeSolid(ShapeType type, const CRect& rect)
{
    std::unique_ptr<CShape> shape = CreateShape(type, rect);
    shape->SetFillColor(kRed);
    shape->Create3DProps().flags = kShape3DOn;
    shape->Update3D(rect);
    return shape;
}
} // namespace

TEST(ShapeTest, TheFactoryKnowsTypesAndCommands)
{
    EXPECT_EQ(GetAllTypes().size(), 194u);
    EXPECT_EQ(CreateShape(10216, kRect)->GetType(), ShapeType::Rectangle);
    EXPECT_EQ(CreateShape(10339, kRect)->GetType(), ShapeType::AccentBorderCallout3);
    for (const int unknown : {10340, 0, 75, -2})
        EXPECT_FALSE(CreateShape(unknown, kRect));
    EXPECT_TRUE(CCanvas().Draw(*CreateShape(ShapeType::ShapeNone, kRect)).GetInkBounds().IsRectEmpty());
    EXPECT_EQ(GetHeaders(Store(*CreateShape(1, kRect))), (RecordHeaders{{57, 56}, {44, 1}, {45, 13}, {46, 20}}));
}

TEST(ShapeTest, EveryTypePaintsAndMirrorsItsPicture)
{
    for (const ShapeType type : GetAllTypes())
    {
        const std::unique_ptr<CShape> shape = CreateShape(type, kRect);
        shape->SetFillColor(kRed);
        if (type >= ShapeType::PointerBoxLeft)
            Adjust(*shape, {200, 300, 400, 500, 600, 700, 800, 900, 1000, 1000});
        const CRect plain = CCanvas().Draw(*shape).GetInkBounds();
        EXPECT_FALSE(plain.IsRectEmpty()) << ToNumber(type);
        shape->MirrorHorizontal();
        EXPECT_NEAR(CCanvas().Draw(*shape).GetInkBounds().Width(), plain.Width(), 2) << ToNumber(type);
    }
}

TEST(ShapeTest, HolesStayEmptyAndSidesAreShaded)
{
    const std::unique_ptr<CShape> donut = CreateShape(ShapeType::Donut, kRect);
    donut->SetFillColor(kGreen);
    CCanvas canvas;
    EXPECT_EQ(canvas.Draw(*donut).At(100, 100), kWhite);
    EXPECT_EQ(canvas.At(60, 100), kGreen);

    const std::unique_ptr<CShape> cube = CreateShape(ShapeType::Cube, kRect);
    cube->CopyStyle(*donut);
    EXPECT_EQ(canvas.Draw(*cube).At(140, 100), RGB(0, 223, 0));
}

TEST(ShapeTest, AMirroredCalloutKeepsItsLookAndItsTextArea)
{
    const std::vector<int> tipOutside = {-100, 5000};
    const std::vector<int> ownType = {999, 0, 0, 0, 0, 0, 0, 0, 2000, 1000};
    const std::pair<ShapeType, const std::vector<int>&> cases[] = {{ShapeType::BorderCallout2, tipOutside},
                                                                   {ShapeType::WedgeRectCallout, tipOutside},
                                                                   {ShapeType::LeftBrace, tipOutside},
                                                                   {ShapeType::PointerBoxLeft, ownType}};
    for (const auto& [type, adjust] : cases)
    {
        const std::unique_ptr<CShape> shape =
            CreateShape(type, kRect, {.mirroredVertical = true, .mirroredHorizontal = true});
        shape->GetLine().SetArrows(ArrowType::Triangle, ArrowType::Notched);
        Adjust(*shape, adjust);
        CCanvas first;
        EXPECT_FALSE(first.Draw(*shape).GetInkBounds().IsRectEmpty());
        for (int repaint = 0; repaint < 10; ++repaint)
            EXPECT_TRUE(CCanvas().Draw(*shape) == first);

        const std::unique_ptr<CShape> reopened = Reopen(*shape, kRect);
        EXPECT_TRUE(CCanvas().Draw(*reopened) == first);
        EXPECT_TRUE(CCanvas().Draw(*shape->CloneShape(kRect)) == first);
        const CRect box(CPoint(), kRect.Size());
        EXPECT_EQ(reopened->GetTextRect(box), shape->GetTextRect(box));
    }
}

TEST(ShapeTest, TheTextAreaIsGivenAsDistancesFromTheSides)
{
    const std::unique_ptr<CShape> shape = CreateShape(ShapeType::Rectangle, kRect);
    shape->GetGeometry().SetTextRect({100, 50, 800, 950});
    EXPECT_EQ(shape->GetTextRect({0, 0, 2000, 1000}), CRect(200, 50, 400, 50));
    shape->MirrorHorizontal();
    EXPECT_EQ(shape->GetTextRect({0, 0, 2000, 1000}), CRect(400, 50, 200, 50));
}

TEST(ShapeTest, TheInteriorIsHitOnlyWhenAskedFor)
{
    const std::unique_ptr<CFrame> frame = MakeFrame(CFrameType::TextBox, 1, kRect);
    const std::unique_ptr<CShape> shape = CreateShape(ShapeType::Diamond, kRect);
    EXPECT_TRUE(shape->HitTestPath({750, 750}, ShapeHitArea::FilledInterior, *frame));
    EXPECT_FALSE(shape->HitTestPath({750, 750}, ShapeHitArea::EdgesOnly, *frame));
    EXPECT_TRUE(shape->HitTestPath({400, 400}, ShapeHitArea::EdgesOnly, *frame));
    // Beyond a corner, where the foot lies on neither side, the corner itself is near enough.
    EXPECT_TRUE(shape->HitTestPath({750, -60}, ShapeHitArea::EdgesOnly, *frame));
    EXPECT_FALSE(shape->HitTestPath({750, -130}, ShapeHitArea::EdgesOnly, *frame));
    EXPECT_FALSE(shape->HitTestPath({50, 50}, ShapeHitArea::FilledInterior, *frame));
}

TEST(ShapeTest, BlocksThatTheRecordOnlyAnnouncesAreAbsent)
{
    const std::unique_ptr<CShape> shape = CreateShape(ShapeType::Rectangle, kRect);
    ByteVector bytes = Store(*shape);
    SetInt(bytes, 8 + 52, 0x107);
    Load(*shape, bytes);
    EXPECT_EQ(shape->GetEffectFlags().Bits(), 0x100u);
    shape->CreatePerspective().weight = 7;
    EXPECT_EQ(GetHeaders(Store(*shape)).front(), std::pair(57, 56 + 92));
    EXPECT_EQ(Reopen(*shape, kRect)->GetPerspective()->weight, 7);
}

// Nodes are rounded half up and then truncated toward zero, on both sides of the device origin.
TEST(ShapeTest, NodesMapToTheDeviceByTruncation)
{
    const CShapeMapping mapping(CRect(0, 0, 20, 20), CRect(-10, -10, 10, 10));
    const struct
    {
        double x;
        CPoint device;
    } cases[] = {{8.8, {0, 0}}, {8.0, {-1, -1}}, {12.2, {2, 2}}, {12.5, {3, 3}}, {3.0, {-6, -6}}};
    for (const auto& [x, device] : cases)
        EXPECT_EQ(mapping.Map({x, x}), device) << x;
}

TEST(ExtrusionTest, ARectangleBecomesALitBox)
{
    const CRect pixels(20, 40, 212, 136);
    const CRect rect = CCanvas::ToTwips(pixels);
    const std::unique_ptr<CShape> shape = MakeSolid(ShapeType::Rectangle, rect);
    CCanvas canvas({300, 200});
    canvas.Draw(*shape, pixels);
    EXPECT_EQ(shape->GetRenderer3D()->GetProjectedSides().size(), 2u);
    EXPECT_EQ(canvas.At(100, 90), RGB(200, 0, 0));
    EXPECT_EQ(canvas.At(120, 34), RGB(160, 0, 0));
    EXPECT_EQ(canvas.At(217, 80), RGB(237, 0, 0));
    const int lineWidth = shape->GetLine().GetWidth();
    EXPECT_NEAR(shape->Get3DBounds()->right - lineWidth, 3096, 2);
    EXPECT_NEAR(shape->Get3DBounds()->top + lineWidth, -241, 2);

    EXPECT_EQ(GetHeaders(Store(*shape)).front(), std::pair(57, 292));
    EXPECT_TRUE(CCanvas({300, 200}).Draw(*Reopen(*shape, rect), pixels) == canvas);
    EXPECT_TRUE(CCanvas({300, 200}).Draw(*shape->CloneShape(rect), pixels) == canvas);
    shape->Resize3D({0, 0, 1440, 1440});
    EXPECT_LT(shape->Get3DBounds()->right, 1800);
}

TEST(ExtrusionTest, AnOpenShapeKeepsItsArrowheadsInTheSolid)
{
    const std::unique_ptr<CShape> plain = MakeSolid(ShapeType::Arc, kRect);
    const std::unique_ptr<CShape> arrowed = CreateShape(static_cast<int>(ShapeType::Arc), kRect);
    arrowed->SetFillColor(kRed);
    arrowed->GetLine().SetArrows(ArrowType::Triangle, ArrowType::Triangle);
    arrowed->Create3DProps().flags = kShape3DOn;
    arrowed->Update3D(kRect);
    ASSERT_TRUE(plain->Get3DBounds() && arrowed->Get3DBounds());
    EXPECT_NE(*arrowed->Get3DBounds(), *plain->Get3DBounds());
    EXPECT_TRUE(arrowed->Get3DBounds()->Contains(*plain->Get3DBounds()));
}

TEST(ExtrusionTest, TheSolidFollowsMirrorsPatternsAndTheRenderMode)
{
    const std::unique_ptr<CShape> shape = MakeSolid(ShapeType::RightTriangle, kRect);
    EXPECT_NE(CCanvas().Draw(*shape).At(60, 75), kWhite);
    shape->MirrorHorizontal();
    EXPECT_EQ(CCanvas().Draw(*shape).At(60, 75), kWhite);

    shape->GetFill().SetPattern(19);
    EXPECT_EQ(CCanvas().Draw(*shape).At(125, 128), kRed);
    shape->Create3DStyle().renderMode = Shape3DRenderMode::WireFrame;
    shape->Update3D(kRect);
    CCanvas wires;
    EXPECT_EQ(wires.Draw(*shape).At(125, 128), kWhite);
    EXPECT_FALSE(wires.GetInkBounds().IsRectEmpty());
}

TEST(ExtrusionTest, PerspectiveKeepsTheFrontInPlaceAndNoViewLeavesTheShapeFlat)
{
    const std::unique_ptr<CShape> shape = MakeSolid(ShapeType::Rectangle, kRect);
    shape->Create3DStyle().flags = kShape3DPerspective;
    shape->Update3D(kRect);
    EXPECT_NEAR(shape->Get3DBounds()->left, 0, 10);
    EXPECT_NEAR(shape->Get3DBounds()->bottom, 1500, 10);
    EXPECT_GT(shape->Get3DBounds()->right, 1550);

    shape->Create3DStyle().viewpoint = {};
    shape->Update3D(kRect);
    EXPECT_EQ(CCanvas().Draw(*shape).At(100, 100), kRed);
}

TEST(ExtrusionTest, ExtremeAdjustValuesAreDrawnPromptly)
{
    CCanvas canvas;
    for (const ShapeType type : GetAllTypes())
    {
        const DWORD start = GetTickCount();
        for (const int value : {0, 21600, INT_MIN, INT_MAX})
        {
            for (const CRect& rect : {CRect(), kRect})
            {
                const std::unique_ptr<CShape> shape = CreateShape(type, rect);
                shape->GetGeometry().GetAdjustValues().fill({value, true});
                const auto draw = [&] {
                    shape->Update3D(rect);
                    shape->Draw(canvas, rect, canvas.GetContext(), false);
                };
                draw();
                shape->Create3DProps().flags = kShape3DOn;
                draw();
                shape->Create3DStyle().viewpoint = {};
                draw();
            }
        }
        EXPECT_LT(GetTickCount() - start, 5000u) << ToNumber(type);
    }
}

TEST(ShapeTest, AStoredShapeOfAnUnknownTypeIsReadAsARectangle)
{
    constexpr int kStoredType = static_cast<int>(ShapeType::Sun);
    const std::unique_ptr<CFrame> frame = MakeFrame(CFrameType::TextBox, 1, kRect);
    frame->SetShape(CreateShape(kStoredType, kRect));
    frame->GetShape()->SetFillColor(kRed);
    ByteVector bytes = Store(*frame);

    // The type stands in the frame record, before its shape's records.
    const int frameLength = GetHeaders(bytes).front().second;
    const auto payload = std::span(bytes).subspan(2 * sizeof(int32_t), frameLength);
    const auto stored = std::ranges::search(payload, std::as_bytes(std::span(&kStoredType, 1)),
                                            [](uint8_t byte, std::byte wanted) { return std::byte(byte) == wanted; });
    ASSERT_FALSE(stored.empty());
    SetInt(bytes, &*stored.begin() - bytes.data(), 999);

    // Load takes every byte, so nothing of the shape's records is left to be misread as the next record.
    CFrame loaded;
    Load(loaded, bytes);
    ASSERT_TRUE(loaded.GetShape());
    EXPECT_EQ(loaded.GetShape()->GetType(), ShapeType::Rectangle);
    EXPECT_EQ(loaded.GetShape()->GetFill().GetColor(), kRed);
}

// A cap whose outline comes back through its first corner is lit as the plain square it covers, not left dark by a
// normal taken across the repeated point.
TEST(ExtrusionTest, ACapThroughItsFirstCornerTwiceIsLitAsAPlainOne)
{
    CShape3DProps props;
    props.flags = kShape3DOn;
    const CShape3DStyle style;
    CDrawDefaults item;
    item.GetFill().SetColor(kRed);
    const auto capColour = [&](std::vector<CPoint> outline) {
        CShape3D solid(props, style);
        solid.Extrude(item, outline);
        solid.ComputeExtent(item);
        CCanvas canvas({300, 300});
        solid.Draw(canvas, item, {1500, 1500}, canvas.GetContext());
        return canvas.At(100 + 50, 100 + 50);
    };
    const CPoint a(0, 0), b(1500, 0), c(1500, 1500), d(0, 1500);
    const COLORREF plain = capColour({a, b, c, d});
    ASSERT_NE(plain, kWhite);
    // Ten corners once closed, the fourth of them the first again: the picks at the thirds would meet there.
    const COLORREF spur = capColour({{0, 750}, a, {0, 250}, {0, 500}, a, b, {1500, 750}, c, d});
    EXPECT_EQ(spur, plain);
}
