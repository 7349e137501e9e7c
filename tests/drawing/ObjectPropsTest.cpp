#include "drawing/ObjectProps.h"
#include "drawing/DrawingTesting.h"

namespace
{
using ObjectPropsTest = CBareDocumentTest;
constexpr CRect kRect(750, 750, 2250, 2250);

template <class Edit>
std::unique_ptr<CFrame> Modify(CFrame& frame, const Edit& edit)
{
    CObjectProps old;
    old.ReadFromFrame(frame);
    CObjectProps edited = old;
    edit(edited);
    return edited.ApplyToFrame(frame, &old);
}
} // namespace

TEST_F(ObjectPropsTest, APlainTextBoxGetsARectangleOnceItIsStyled)
{
    const std::unique_ptr<CFrame> box = MakeFrame(CFrameType::TextBox, 1, kRect);
    box->SetShape(CreateShape(ShapeType::ShapeNone, kRect));
    Modify(*box, [](CObjectProps&) {});
    EXPECT_TRUE(box->GetShape()->IsPlaceholder());

    Modify(*box, [](CObjectProps& props) {
        props.lineWidth = 60;
        props.fillType = FillType::Solid;
        props.fillColor = kRed;
    });
    EXPECT_EQ(CCanvas().Draw(*box->GetShape()).GetRuns(100), (std::vector{4, 96, 4}));
}

TEST_F(ObjectPropsTest, OnlyChangedLineValuesReachTheOtherSelectedObjects)
{
    const std::unique_ptr<CFrame> line = MakeFrame(CFrameType::Line, 1, kRect);
    const std::unique_ptr<CFrame> ellipse = MakeFrame(CFrameType::Ellipse, 2, kRect);
    ellipse->GetFigure()->GetLine().SetColor(kBlue);
    CObjectProps old;
    old.ReadFromFrame(*line);
    CObjectProps edited = old;
    edited.lineWidth = 90;
    edited.arrowSize = 5;
    edited.endArrow = ArrowType::Oval;
    edited.ApplyToFrame(*line, &old);
    edited.ApplyToFrame(*ellipse, &old);

    EXPECT_EQ(line->GetFigure()->GetLine().GetArrowSize(), 5);
    const CLineStyle& outline = ellipse->GetFigure()->GetLine();
    EXPECT_EQ(outline.GetWidth(), 90);
    EXPECT_EQ(outline.GetColor(), kBlue);
    EXPECT_FALSE(outline.HasArrows());
}

TEST_F(ObjectPropsTest, TheShadowComesAndGoesWithItsDirection)
{
    const std::unique_ptr<CFrame> frame = MakeFrame(CFrameType::Ellipse, 1, kRect);
    Modify(*frame, [](CObjectProps& props) { props.shadowDirection = ShadowDirection::UpRight; });
    EXPECT_EQ(frame->GetFigure()->GetShadow().GetOffset(), CSize(100, -100));
    EXPECT_EQ(frame->GetFigure()->GetShadow().GetColor(), kLightGray);
    Modify(*frame, [](CObjectProps& props) { props.shadowDirection = ShadowDirection::None; });
    EXPECT_FALSE(frame->GetFigure()->FindShadow());
}
