#include "HtmlDocumentFixture.h"
#include "document/TavoWordDoc.h"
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
    CVmlElement inlineShape;
    inlineShape.shapeKind = VmlShapeKind::Rect;
    inlineShape.isInline = false;
    inlineShape.width = 3000;
    inlineShape.height = 1500;
    inlineShape.ComputeShapeBox(&document, &column);
    EXPECT_TRUE(inlineShape.isInline);
    EXPECT_EQ(inlineShape.box,
              CRect(column.GetRect().left, line->GetY(), column.GetRect().left + 3000, line->GetY() + 1500));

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
    EXPECT_EQ(floating.box.top, line->GetY() + 60);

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
