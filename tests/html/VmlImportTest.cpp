#include "HtmlDocumentFixture.h"
#include "document/TavoWordDoc.h"
#include "drawing/DrawGeometry.h"
#include "drawing/figure/DrawArc.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/shape/Shape.h"
#include "engine/CmdEngine.h"
#include "engine/caret/Caret.h"
#include "html/vml/VmlElement.h"
#include "html/vml/VmlGroup.h"
#include "layout/flow/Relayout.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "model/page/Page.h"
#include "model/page/PageArray.h"
#include "model/text/CharCell.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "model/util/Charset.h"
#include "support/HostedEditor.h"

#include <gtest/gtest.h>

namespace
{
// A document of one empty paragraph, with the caret in it.
class VmlImportTest : public CEditorHostTest
{
protected:
    VmlImportTest() : column(*document.GetBodyPages().GetPage(1)->GetBodyFrames().GetHead())
    {
        column.EnsureLines().RemoveAll();
        line = column.GetLines()->AddTail(std::make_unique<CLine>());
        line->GetCells().AppendCell({0, kParagraphEndCode});
        line->SetFlag(LineFlag::ParagraphStart | LineFlag::ParagraphEnd);
        document.GetCaret().SetToFrame(&column);
        RelayoutFromLine(document, line);
    }

    int PageWidth() const { return column.GetPage()->GetPaperSize().cx; }

    CTavoWordDoc document;
    CFrame& column;
    CLine* line = nullptr;
};
} // namespace

TEST_F(VmlImportTest, PlacesShapesByTheirPosition)
{
    const int lineBottom = line->GetY() + line->GetDescent();
    CVmlElement inlineShape;
    inlineShape.shapeKind = VmlShapeKind::Rect;
    inlineShape.isInline = false;
    inlineShape.width = 3000;
    inlineShape.height = 1500;
    inlineShape.ComputeShapeBox(&document, &column);
    EXPECT_TRUE(inlineShape.isInline);
    EXPECT_EQ(inlineShape.box,
              CRect(column.GetRect().left, lineBottom, column.GetRect().left + 3000, lineBottom + 1500));

    CVmlElement absolute;
    absolute.position = VmlPosition::Absolute;
    absolute.givenLeft = 200;
    absolute.givenTop = 400;
    absolute.marginLeft = 100;
    absolute.width = -50;
    absolute.height = 1000;
    absolute.ComputeShapeBox(&document, &column);
    EXPECT_FALSE(absolute.isInline);
    EXPECT_TRUE(absolute.leftGiven);
    EXPECT_EQ(absolute.box, CRect(300, 400, 300 + PageWidth() / 2, 1400));

    CVmlElement floating;
    floating.marginTop = 60;
    floating.width = 10;
    floating.height = 10;
    floating.ComputeShapeBox(&document, &column);
    EXPECT_FALSE(floating.isInline);
    EXPECT_EQ(floating.box.top, lineBottom + 60);

    CVmlElement lineShape;
    lineShape.shapeKind = VmlShapeKind::Line;
    lineShape.position = VmlPosition::Absolute;
    lineShape.givenLeft = 1000;
    lineShape.givenTop = 1000;
    lineShape.from = CPoint(0, 0);
    lineShape.to = CPoint(2000, 1000);
    lineShape.ComputeShapeBox(&document, &column);
    EXPECT_EQ(lineShape.box, CRect(1000, 1000, 3000, 2000));
}

TEST_F(VmlImportTest, ARelativeShapePushesTheTextDownByLineFeeds)
{
    const int lineHeight = line->GetAscent() + line->GetDescent();
    ASSERT_GT(lineHeight, 0);
    CVmlElement shape;
    shape.position = VmlPosition::Relative;
    shape.marginTop = 10 * lineHeight;
    shape.height = 0;
    shape.width = 100;
    shape.wrapMode = 2;
    shape.ComputeShapeBox(&document, &column);
    EXPECT_EQ(shape.wrapMode, 0);
    int lineCount = 0;
    for (CLine* each = column.GetLines()->GetHead(); each; each = each->GetNext())
        ++lineCount;
    EXPECT_EQ(lineCount, 9);
}

TEST_F(VmlImportTest, PlacesGroupsByTheirStyle)
{
    CVmlGroupElement group;
    group.SetAttributes(nullptr, nullptr, nullptr, L"position:absolute;left:100;top:50;width:200;height:100", nullptr,
                        nullptr);
    group.ComputePlacement(&document, &column, nullptr, nullptr);
    EXPECT_EQ(group.rect, CRect(1500, 750, 4500, 2250));
    EXPECT_TRUE(group.leftGiven);
    EXPECT_FALSE(group.isInline);

    CVmlGroupElement plain;
    plain.SetAttributes(nullptr, nullptr, nullptr, L"width:20;height:10", nullptr, nullptr);
    plain.ComputePlacement(&document, &column, nullptr, nullptr);
    EXPECT_TRUE(plain.isInline);
    EXPECT_EQ(plain.rect.Width(), 300);

    CVmlGroupElement margin;
    margin.SetAttributes(nullptr, nullptr, nullptr, L"margin-left:10;width:20;height:10", nullptr, nullptr);
    margin.ComputePlacement(&document, &column, nullptr, nullptr);
    EXPECT_FALSE(margin.isInline);
    EXPECT_EQ(margin.rect.left, column.GetRect().left + 150);
}

// Without a position a group or a shape stands from the caret line's lower edge, below what hangs from its text.
TEST_F(VmlImportTest, WithoutAPositionTheMarginTopCountsFromTheLinesLowerEdge)
{
    CCharCell anchor = MakeCharCell(document.GetCharFormats(), 0, 0, CellKind::Anchor);
    auto object = std::make_unique<CFrame>(CFrameType::RoundRect, 1000);
    object->SetRect(CRect(0, 0, 600, 2000));
    object->SetOwner(column.GetPage());
    CFrame& hanging = anchor.SetObject(document, std::move(object));
    line->GetCells().InsertAt(0, CCharCell{0, L'A'});
    line->GetCells().InsertAt(1, anchor);
    hanging.SetAnchor(line, 1);
    hanging.SetPlacement(FramePlacement::Inline);
    hanging.SetWrapSide(WrapSide::Right);
    line->MarkForLayout();
    document.GetCaret().SetToFrame(&column);
    RelayoutFromLine(document, line);
    ASSERT_GT(line->GetDescent(), 0);
    const int lineBottom = line->GetY() + line->GetDescent();

    CVmlGroupElement group;
    group.SetAttributes(nullptr, nullptr, nullptr, L"margin-top:4;width:20;height:10", nullptr, nullptr);
    group.ComputePlacement(&document, &column, nullptr, nullptr);
    EXPECT_EQ(group.rect.top, lineBottom + 60);

    CVmlElement shape;
    shape.marginTop = 60;
    shape.width = 10;
    shape.height = 10;
    shape.ComputeShapeBox(&document, &column);
    EXPECT_EQ(shape.box.top, lineBottom + 60);
}

// A text box's inset is the room between its shape's text rectangle and the text; a 200 by 100 pixel box is 3000 by
// 1500 twips, and an ellipse keeps 3154/21600 of each side for itself.
TEST_F(VmlImportTest, ATextBoxInsetsItsTextFromTheShapesTextRectangle)
{
    constexpr std::wstring_view kBox =
        L" style=\"position:absolute;margin-left:10;margin-top:10;width:200;height:100\">";
    const struct
    {
        std::wstring_view shape;
        std::wstring_view textBox;
        CRect insets;
    } cases[] = {
        {L"rect", L"<v:textbox>", CRect(144, 72, 144, 72)},
        {L"rect", L"<v:textbox inset=\"5pt,2pt,5pt,2pt\">", CRect(100, 40, 100, 40)},
        {L"rect", L"<v:textbox inset=\"0,0\">", CRect(0, 0, 0, 0)},
        {L"oval", L"<v:textbox>", CRect(144 + 438, 72 + 219, 144 + 438, 72 + 219)},
    };
    for (const auto& [shape, textBox, insets] : cases)
    {
        const CString page =
            L"<v:" + CString(shape) + CString(kBox) + CString(textBox) + L"hi</v:textbox></v:" + CString(shape) + L">";
        CString source = page;
        for (int round = 0; round < 2; ++round)
        {
            CHtmlTestDocument target;
            ASSERT_TRUE(target.PutHtml(source));
            const CFrame* box = nullptr;
            for (const CFrame& frame : target.document.GetActiveFloatingFrames())
                box = frame.GetShape() ? &frame : box;
            ASSERT_NE(box, nullptr) << WideToUtf8(page);
            EXPECT_EQ(box->GetInsets(), insets) << WideToUtf8(page) << " round " << round;
            source = target.Export(false, true);
        }
    }
}

namespace
{
// The one drawing frame that a page of one VML element makes, or null; the page's text in `text`.
const CFrame* ImportOne(CHtmlTestDocument& target, std::wstring_view page)
{
    if (!target.PutHtml(page))
        return nullptr;
    const CFrame* found = nullptr;
    for (const CFrame& frame : target.document.GetActiveFloatingFrames())
        found = &frame;
    return found;
}

constexpr std::wstring_view kPlace = L" style=\"position:absolute;left:0;top:0;width:50pt;height:20pt\"";
} // namespace

TEST_F(VmlImportTest, EachShapeKindAndTypeMakesItsOwnKindOfFrame)
{
    const auto shape = [](std::wstring_view attributes, std::wstring_view inside = {}) {
        return L"<p>a</p><v:shape" + CString(attributes) + CString(kPlace) + L">" + CString(inside) + L"</v:shape>";
    };
    const struct
    {
        CString page;
        CFrameType type;
        int shapeType; // -1: no autoshape
    } cases[] = {
        {L"<p>a</p><v:rect" + CString(kPlace) + L"></v:rect>", CFrameType::RoundRect, -1},
        {L"<p>a</p><v:rect" + CString(kPlace) + L"><v:textbox>t</v:textbox></v:rect>", CFrameType::TextBox, 1},
        {L"<p>a</p><v:oval" + CString(kPlace) + L"><v:textbox>t</v:textbox></v:oval>", CFrameType::TextBox, 3},
        {shape(L" o:spt=202"), CFrameType::TextBox, 1},
        {shape(L" o:spt=5"), CFrameType::TextBox, 5},
        // A type that the writer gives the pointer boxes, beyond the Part's list.
        {shape(L" o:spt=500"), CFrameType::TextBox, 500},
        {shape(L" o:spt=32"), CFrameType::Line, -1},
        {shape(L" o:spt=19"), CFrameType::Arc, -1},
        {L"<v:shapetype id=q coordsize=\"21600,21600\" o:spt=19 path=\"m21600,0qx0,21600e\"></v:shapetype>" +
             shape(L" type=\"#q\""),
         CFrameType::Arc, -1},
        {shape(L" path=\"m0,0l21600,0,21600,21600xe\""), CFrameType::Polygon, -1},
    };
    for (const auto& [page, type, shapeType] : cases)
    {
        CHtmlTestDocument target;
        const CFrame* frame = ImportOne(target, page);
        ASSERT_NE(frame, nullptr) << WideToUtf8(page);
        EXPECT_EQ(frame->GetType(), type) << WideToUtf8(page);
        const CShape* made = frame->IsFigure() ? nullptr : frame->GetShape();
        EXPECT_EQ(made ? static_cast<int>(made->GetType()) : -1, shapeType) << WideToUtf8(page);
        EXPECT_EQ(frame->GetRect().Size(), CSize(1000, 400)) << WideToUtf8(page);
    }
}

TEST_F(VmlImportTest, ArcsConnectorsAndLinesTakeTheirPointsFromTheBox)
{
    // "qx" from the top right is the upper arc turned over; "qy" makes it a lower one.
    for (const auto& [path, quadrant] :
         {std::pair{L"m21600,0qx0,21600e", Quadrant(1)}, std::pair{L"m21600,0qy0,21600e", Quadrant(3)},
          std::pair{L"m0,0qx21600,21600e", Quadrant(0)}})
    {
        CHtmlTestDocument target;
        const CFrame* frame =
            ImportOne(target, L"<v:shapetype id=q coordsize=\"21600,21600\" o:spt=19 path=\"" + CString(path) +
                                  L"\"></v:shapetype><v:shape " + L"type=\"#q\"" + CString(kPlace) + L"></v:shape>");
        ASSERT_NE(frame, nullptr);
        const auto* arc = dynamic_cast<const CDrawArc*>(frame->GetFigure());
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->GetQuadrant(), quadrant) << WideToUtf8(path);
    }

    CHtmlTestDocument pie;
    const CFrame* made =
        ImportOne(pie, L"<v:shape path=\"ar0,0,21600,21600,21600,10800,10800,0e\"" + CString(kPlace) + L"></v:shape>");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), CFrameType::Pie);

    // A connector's ends are the box's corners, the flip exchanges them.
    CHtmlTestDocument connector;
    made = ImportOne(connector, L"<v:shape o:spt=32 style=\"position:absolute;left:0;top:0;width:50pt;height:20pt;"
                                L"flip:x\"></v:shape>");
    ASSERT_NE(made, nullptr);
    const auto* line = dynamic_cast<const CDrawLine*>(made->GetFigure());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetStart().x - line->GetEnd().x, 1000);
    EXPECT_EQ(line->GetEnd().y - line->GetStart().y, 400);

    CHtmlTestDocument elbow;
    const CFrame* frame = ImportOne(elbow, L"<v:shape o:spt=34" + CString(kPlace) + L"></v:shape>");
    ASSERT_NE(frame, nullptr);
    const auto* poly = dynamic_cast<const CDrawPoly*>(frame->GetFigure());
    ASSERT_NE(poly, nullptr);
    const CPoint origin = GetPointsBounds(poly->GetVertices()).TopLeft();
    std::vector<CPoint> relative;
    for (const CPoint& vertex : poly->GetVertices())
        relative.emplace_back(vertex.x - origin.x, vertex.y - origin.y);
    EXPECT_EQ(relative, (std::vector<CPoint>{{0, 0}, {500, 0}, {500, 400}, {1000, 400}}));
}

// A length far beyond any page is held where the sums that place the shape still hold it: the line keeps its way.
TEST_F(VmlImportTest, ALineOfAnEnormousLengthRunsTheWayItIsDrawn)
{
    for (const std::wstring_view to : {L"2222222222222222222222 76", L"1e30px 76", L"-1e30 76"})
    {
        CHtmlTestDocument target;
        const CFrame* made = ImportOne(target, L"<p>a</p><v:line from=\"76 152\" to=\"" + CString(to) +
                                                   L"\" style=\"position:absolute;left:30;top:20\"></v:line>");
        ASSERT_NE(made, nullptr) << WideToUtf8(to);
        const auto* line = dynamic_cast<const CDrawLine*>(made->GetFigure());
        ASSERT_NE(line, nullptr);
        const bool rightwards = to.front() != L'-';
        EXPECT_EQ(line->GetEnd().x > line->GetStart().x, rightwards) << WideToUtf8(to);
        EXPECT_GT(line->GetEnd().y, INT_MIN / 2);
    }
}

TEST_F(VmlImportTest, StrokeFillAndShadowReachTheShapeTheyStandIn)
{
    CHtmlTestDocument unstroked;
    const CFrame* oval = ImportOne(unstroked, L"<v:oval stroked=f" + CString(kPlace) + L"></v:oval>");
    ASSERT_NE(oval, nullptr);
    ASSERT_NE(oval->GetFigure(), nullptr);
    EXPECT_EQ(oval->GetFigure()->GetLine().GetColor(), kNoColor);
    EXPECT_EQ(oval->GetFigure()->GetLine().GetWidth(), 0);

    CHtmlTestDocument patterned;
    const CFrame* shape =
        ImportOne(patterned, L"<v:shape o:spt=5" + CString(kPlace) +
                                 L"><v:fill type=pattern o:title=\"50%\" color2=blue/><v:stroke dashstyle=dash/>"
                                 L"<v:shadow color=red offset=\"2pt,3pt\"/></v:shape>");
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetShape(), nullptr);
    const CShape& made = *shape->GetShape();
    EXPECT_EQ(made.GetFill().GetType(), FillType::Pattern);
    EXPECT_EQ(made.GetFill().GetPattern(), 6);
    EXPECT_EQ(made.GetFill().GetBackColor(), RGB(0, 0, 255));
    EXPECT_EQ(made.GetLine().GetLineType(), LineType::Dash);
    ASSERT_NE(made.FindShadow(), nullptr);
    EXPECT_EQ(made.FindShadow()->GetOffset(), CSize(40, 60));
    EXPECT_EQ(made.FindShadow()->GetColor(), RGB(255, 0, 0));
}

// What makes no drawing object leaves the text around it, and its own text, where they were.
TEST_F(VmlImportTest, WhatMakesNothingKeepsTheTextAroundIt)
{
    for (const std::wstring_view middle : {
             L"<v:shape o:spt=9999"
             L" style=\"width:50pt;height:20pt\"><v:textbox>inner</v:textbox></v:shape>",
             L"<v:shadow color=red offset=\"2pt,2pt\"/><v:fill type=gradient angle=-90 focus=100%/>",
             L"<o:extrusion on=t backdepth=1in/><w:wrap type=square/>",
             L"<v:shapetype id=t o:spt=5></v:shapetype><o:extrusion on=t/>",
         })
    {
        CHtmlTestDocument target;
        ASSERT_TRUE(target.PutHtml(L"<p>before</p>" + CString(middle) + L"<p>after</p>")) << WideToUtf8(middle);
        const CString text = target.Text();
        EXPECT_TRUE(text.Contains(L"before") && text.Contains(L"after")) << WideToUtf8(middle);
        if (CString(middle).Contains(L"inner"))
        {
            EXPECT_TRUE(text.Contains(L"inner")) << text.c_str();
        }
        for (const CFrame& frame : target.document.GetActiveFloatingFrames())
            EXPECT_TRUE(frame.GetFigure() == nullptr && frame.GetShape() == nullptr) << WideToUtf8(middle);
    }
}
