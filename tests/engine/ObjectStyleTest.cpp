#include "EngineFixture.h"
#include "drawing/shape/Shape.h"
#include "model/frame/FramePtrList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "shapegeom/extrusion/Shape3D.h"

using ObjectStyleTest = CEngineTest;

constexpr COLORREF kBlue = RGB(0, 0, 255);

// A text box without an outline gets one that shows when a line type or width is chosen for it; a line that has a
// colour keeps it.
TEST_F(ObjectStyleTest, ALineTypeOrWidthMakesTheOutlineShow)
{
    Put(L"abc\n");
    CPage& page = *doc.GetBodyPages().GetPage(1);
    struct Case
    {
        ArrangeKind kind;
        int value;
        bool textBox;
        COLORREF color;
        LineType type;
        std::optional<int> width; // none: the outline's own
    };
    const Case cases[] = {
        {ArrangeKind::LineWidth, 30, true, kBlack, LineType::Solid, 30},
        {ArrangeKind::LineType, static_cast<int>(LineType::Dot), true, kBlack, LineType::Dot, std::nullopt},
        {ArrangeKind::LineWidth, 40, false, kBlue, LineType::Dash, 40},
    };
    for (const Case& test : cases)
    {
        CFrame* frame =
            test.textBox
                ? engine.CreateTextBox(page, CRect(1000, 1000, 3000, 2000), {})
                : &engine.AnchorFrameAtLineEnd(
                      Line(0), engine.CreateEllipseFrame(page, {1000, 1000, 3000, 2000}, doc.GetDrawDefaults()),
                      FramePlacement::Floating, PositionBase::Paragraph);
        ASSERT_TRUE(frame);
        if (test.textBox)
            frame->SetShape(nullptr);
        else
        {
            frame->GetFigure()->GetLine().SetColor(kBlue);
            frame->GetFigure()->GetLine().SetLineType(LineType::Dash);
        }
        CFramePtrList frames;
        frames.AddTail(frame);
        frames.ArrangeFrames(doc, test.kind, test.value);
        const CLineStyle& line = test.textBox ? frame->GetShape()->GetLine() : frame->GetFigure()->GetLine();
        EXPECT_EQ(line.GetColor(), test.color) << static_cast<int>(test.kind);
        EXPECT_EQ(line.GetLineType(), test.type) << static_cast<int>(test.kind);
        EXPECT_EQ(line.GetWidth(), test.width.value_or(line.GetWidth())) << static_cast<int>(test.kind);
    }
}

// A fill colour from the format bar keeps a solid's faces: the model is built again at the frame's size and projected.
TEST_F(ObjectStyleTest, ANewFillColourKeepsTheFacesOfASolid)
{
    Put(L"abc\n");
    CPage& page = *doc.GetBodyPages().GetPage(1);
    CFrame* frame = engine.CreateTextBox(page, CRect(1000, 1000, 3000, 2000), {});
    ASSERT_TRUE(frame);
    frame->SetShape(CreateShape(ShapeType::Rectangle, frame->GetRect()));
    CShape& shape = *frame->GetShape();
    shape.SetFillColor(RGB(255, 0, 0));
    shape.Create3DProps().flags = kShape3DOn;
    shape.Update3D(frame->GetRect());
    ASSERT_TRUE(shape.GetRenderer3D());
    const size_t sides = shape.GetRenderer3D()->GetProjectedSides().size();
    ASSERT_GT(sides, 0u);

    CFramePtrList frames;
    frames.AddTail(frame);
    frames.ArrangeFrames(doc, ArrangeKind::FillColor, static_cast<int>(kBlue));
    ASSERT_TRUE(shape.GetRenderer3D());
    EXPECT_EQ(shape.GetRenderer3D()->GetProjectedSides().size(), sides);
    EXPECT_EQ(shape.GetFill().GetColor(), kBlue);
}

// A line colour from the format bar reaches the sides of a solid without a fill, which are drawn in the line's colour.
TEST_F(ObjectStyleTest, ANewLineColourReachesTheSidesOfASolidWithoutAFill)
{
    Put(L"abc\n");
    CPage& page = *doc.GetBodyPages().GetPage(1);
    CFrame* frame = engine.CreateTextBox(page, CRect(1000, 1000, 3000, 2000), {});
    ASSERT_TRUE(frame);
    frame->SetShape(CreateShape(ShapeType::Rectangle, frame->GetRect()));
    CShape& shape = *frame->GetShape();
    shape.SetFillColor(kNoColor);
    shape.GetLine().SetColor(RGB(255, 0, 0));
    shape.Create3DProps().flags = kShape3DOn;
    shape.Update3D(frame->GetRect());
    ASSERT_TRUE(shape.GetRenderer3D());
    const auto colours = [&shape] {
        std::vector<COLORREF> result;
        for (const auto& side : shape.GetRenderer3D()->GetProjectedSides())
            result.push_back(side.color);
        return result;
    };
    const std::vector<COLORREF> red = colours();
    ASSERT_FALSE(red.empty());

    CFramePtrList frames;
    frames.AddTail(frame);
    frames.ArrangeFrames(doc, ArrangeKind::LineColor, static_cast<int>(kBlue));
    ASSERT_TRUE(shape.GetRenderer3D());
    EXPECT_EQ(shape.GetLine().GetColor(), kBlue);
    EXPECT_EQ(colours().size(), red.size());
    EXPECT_NE(colours(), red);
}
