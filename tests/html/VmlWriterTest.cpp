#include "drawing/figure/DrawFigure.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlMemFile.h"
#include "html/vml/VmlElement.h"
#include "html/vml/VmlPath.h"
#include "model/frame/Frame.h"
#include "model/util/Charset.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<CFrame> MakeFigureFrame(CFrameType type, int id, const CRect& rect)
{
    auto frame = std::make_unique<CFrame>(type, id);
    frame->CreateContent();
    frame->SetRect(rect);
    frame->SetOffset(rect.TopLeft());
    return frame;
}

CString Written(CVmlElement& element)
{
    CHtmlMemFile out;
    element.WriteHtml(out, nullptr, nullptr, 0);
    return out.GetText();
}

bool Has(const CString& text, std::wstring_view part)
{
    return text.Find(part) >= 0;
}
} // namespace

TEST(VmlWriterTest, WritesAFloatingEllipse)
{
    auto frame = MakeFigureFrame(CFrameType::Ellipse, 3, CRect(1500, 3000, 4500, 4500));
    ASSERT_TRUE(frame->GetFigure());
    frame->GetFigure()->SetLineAttributes(kBlack, LineType::Solid, 15);
    frame->GetFigure()->SetFillColor(RGB(255, 0, 0));

    CVmlElement element;
    element.BuildFromFrame(nullptr, frame.get(), nullptr);
    const CString text = Written(element);
    EXPECT_TRUE(text.StartsWith(L"\r\n\t<!--[if gte vml 1]><v:oval fillcolor=red strokeweight=\"0.75pt\" "
                                L"style=\"position:absolute;margin-left:100;margin-top:200;width:200;height:100;"
                                L"z-index:0\">"))
        << WideToUtf8(text);
    EXPECT_TRUE(text.EndsWith(L"</v:oval><![endif]-->")) << WideToUtf8(text);
    EXPECT_FALSE(Has(text, L"v:stroke"));
}

TEST(VmlWriterTest, WritesLinesRectanglesAndGroupMembers)
{
    auto rect = MakeFigureFrame(CFrameType::RoundRect, 4, CRect(0, 0, 3000, 1500));
    rect->GetFigure()->GetFill().SetType(FillType::None);
    rect->GetFigure()->GetLine().SetColor(kNoColor);
    CVmlElement plain;
    plain.BuildFromFrame(nullptr, rect.get(), nullptr);
    const CString plainText = Written(plain);
    EXPECT_TRUE(Has(plainText, L"<v:rect filled=\"f\" stroked=\"f\"")) << WideToUtf8(plainText);

    auto line = MakeFigureFrame(CFrameType::Line, 5, CRect(1000, 1000, 3000, 2000));
    auto* figure = dynamic_cast<CDrawLine*>(line->GetFigure());
    ASSERT_TRUE(figure);
    figure->SetPoints(CPoint(0, 0), CPoint(2000, 1000));
    figure->GetLine().SetColor(RGB(0, 0, 255));
    figure->GetLine().SetWidth(30);
    figure->GetLine().SetArrows(ArrowType::None, ArrowType::Notched);
    line->SetPlacement(FramePlacement::Inline);
    CVmlElement written;
    written.BuildFromFrame(nullptr, line.get(), nullptr);
    const CString lineText = Written(written);
    EXPECT_TRUE(Has(lineText, L"<v:line strokecolor=\"blue\" strokeweight=\"1.50pt\" from=\"67 67\" to=\"200 134\" "
                              L"style=\"position:static;left:0;z-index:0\">"))
        << WideToUtf8(lineText);
    EXPECT_TRUE(Has(lineText, L"endarrow=classic")) << WideToUtf8(lineText);

    // A member of a group is written at its place in the group, in twips, without a comment around it.
    const POINT origin{500, 500};
    CVmlElement member;
    member.BuildFromFrame(nullptr, rect.get(), &origin);
    const CString memberText = Written(member);
    EXPECT_TRUE(Has(memberText, L"style=\"position:absolute;left:-500;top:-500;width:3000;height:1500;z-index:0\""))
        << WideToUtf8(memberText);
    EXPECT_FALSE(Has(memberText, L"<!--"));
}

TEST(VmlWriterTest, WritesAutoshapesWithTheirShapeType)
{
    auto frame = std::make_unique<CFrame>(CFrameType::TextBox, 12);
    frame->SetRect(CRect(0, 0, 2000, 2000));
    frame->SetShape(CreateShape(ShapeType::IsoscelesTriangle, frame->GetRect()));
    ASSERT_TRUE(frame->GetShape());
    CVmlElement element;
    element.BuildFromFrame(nullptr, frame.get(), nullptr);
    EXPECT_TRUE(element.IsAutoShapeType());
    const CString text = Written(element);
    EXPECT_TRUE(Has(text, L"<v:shapetype id=\"_tavo12\" coordsize=\"21600,21600\" o:spt=\"5\" path=\"m"))
        << WideToUtf8(text);
    EXPECT_TRUE(Has(text, L"<v:path textboxrect=")) << WideToUtf8(text);
    EXPECT_TRUE(Has(text, L"<v:shape type=#_tavo12")) << WideToUtf8(text);

    auto rounded = std::make_unique<CFrame>(CFrameType::TextBox, 13);
    rounded->SetRect(CRect(0, 0, 2000, 2000));
    rounded->SetShape(CreateShape(ShapeType::RoundRectangle, rounded->GetRect()));
    CVmlElement roundElement;
    roundElement.BuildFromFrame(nullptr, rounded.get(), nullptr);
    const CString roundText = Written(roundElement);
    EXPECT_FALSE(Has(roundText, L"v:shapetype"));
    EXPECT_TRUE(Has(roundText, L"<v:roundrect")) << WideToUtf8(roundText);
}

TEST(VmlWriterTest, WritesTextBoxesWithoutStrokeOrStyle)
{
    CVmlElement box;
    box.shapeKind = VmlShapeKind::TextBox;
    box.inset = CRect(144, 72, 144, 72);
    const CString text = Written(box);
    EXPECT_EQ(text, CString(L"\r\n\t<v:textbox filled=\"f\" inset=\"7.20pt,3.60pt,7.20pt,3.60pt\"></v:textbox>"));
}

TEST(VmlWriterTest, WritesGradientsShadowsAndStrokes)
{
    auto frame = MakeFigureFrame(CFrameType::RoundRect, 6, CRect(0, 0, 1500, 1500));
    CDrawFigure& figure = *frame->GetFigure();
    figure.GetFill().SetColor(RGB(255, 0, 0));
    figure.GetFill().SetBackColor(RGB(0, 0, 255));
    figure.GetFill().SetType(FillType::Gradient);
    figure.GetFill().SetGradientId(12);
    figure.GetShadow().SetColor(RGB(128, 128, 128));
    figure.GetShadow().SetOffset(CSize(60, 40));
    figure.GetLine().SetLineType(LineType::Dot);
    figure.GetLine().SetArrows(ArrowType::None, ArrowType::Notched);
    figure.GetLine().SetArrowSize(4);

    CVmlElement element;
    element.BuildFromFrame(nullptr, frame.get(), nullptr);
    const CString text = Written(element);
    EXPECT_TRUE(Has(text, L"<v:stroke  endarrow=classic startarrowwidth=medium endarrowwidth=medium "
                          L"startarrowlength=medium endarrowlength=medium t:arrowsize=4 dashstyle=dot></v:stroke>"))
        << WideToUtf8(text);
    EXPECT_TRUE(Has(text, L"<v:shadow on=\"t\" color=\"gray\" offset=\"3pt,2pt\"/>")) << WideToUtf8(text);
    EXPECT_TRUE(Has(text, L"<v:fill t:gradid=\"12\" type=gradient color2=\"blue\" angle=\"-135\" focus=\"-50%\" "
                          L"method=\"none\"/>"))
        << WideToUtf8(text);
}

#include "document/TavoWordDoc.h"
#include "html/tree/HtmlExport.h"
#include "html/tree/HtmlSaveContext.h"
#include "support/HostedEditor.h"

using VmlPatternTest = CEditorHostTest;

TEST_F(VmlPatternTest, SavesPatternsBesideThePage)
{
    CTavoWordDoc document;
    document.SetBaseUrl(folder.PathOf(L"a.htm"));
    SetExportBaseName(L"a");
    GetHtmlSaveContext(document).Reset();
    ASSERT_TRUE(CreateDirectoryW(folder.PathOf(L"a.files").c_str(), nullptr));
    folder.Write(L"a.files\\img0001.gif", "taken");

    auto frame = MakeFigureFrame(CFrameType::Ellipse, 8, CRect(0, 0, 1500, 1500));
    frame->GetFigure()->GetFill().SetPattern(6);
    frame->GetFigure()->GetFill().SetBackColor(RGB(0, 128, 0));
    CVmlElement element;
    element.BuildFromFrame(&document, frame.get(), nullptr);
    const CString text = Written(element);
    EXPECT_TRUE(Has(text, L"<v:fill type=pattern src=\"./a.files/img0002.bmp\" color2=\"green\" o:title=\"50%\"/>"))
        << WideToUtf8(text);

    // An 8 x 8 monochrome bitmap file.
    const std::string bitmap = folder.Read(L"a.files\\img0002.bmp");
    ASSERT_GE(bitmap.size(), 62u);
    EXPECT_EQ(bitmap.substr(0, 2), "BM");
    EXPECT_EQ(bitmap[18], 8);
    EXPECT_EQ(bitmap[22], 8);
    EXPECT_EQ(bitmap[28], 1);
    EXPECT_EQ(GetHtmlSaveContext(document).writtenFiles.GetCount(), 1);
}

#include "html/vml/VmlGroup.h"

TEST(VmlWriterTest, WritesGroupsWithTheirMembersInside)
{
    auto groupFrame = std::make_unique<CFrame>(CFrameType::Group, 20);
    groupFrame->SetRect(CRect(1500, 750, 4500, 2250));
    groupFrame->SetOffset(CPoint(1500, 750));
    auto group = std::make_unique<CVmlGroupElement>();
    group->FromFrame(nullptr, groupFrame.get(), nullptr);
    EXPECT_EQ(group->coordSize, CSize(3000, 1500));

    auto triangleFrame = std::make_unique<CFrame>(CFrameType::TextBox, 21);
    triangleFrame->SetRect(CRect(1500, 750, 3000, 2250));
    triangleFrame->SetShape(CreateShape(ShapeType::IsoscelesTriangle, CRect(0, 0, 1500, 1500)));
    const POINT corner{1500, 750};
    auto triangle = std::make_unique<CVmlElement>();
    triangle->BuildFromFrame(nullptr, triangleFrame.get(), &corner);
    std::unique_ptr<CHtmlElement> member(triangle.release());
    group->AddChild(member);

    // Inside a paragraph the tags follow the comment at once; outside one each begins a line, as every tag does there.
    g_nHtmlInlineDepth = 0;
    CHtmlMemFile outside;
    group->WriteHtml(outside, nullptr, nullptr, 0);
    EXPECT_TRUE(outside.GetText().StartsWith(L"\r\n\t<!--[if gte vml 1]>\r\n<v:group style="))
        << WideToUtf8(outside.GetText());
    EXPECT_TRUE(outside.GetText().EndsWith(L"\r\n</v:group><![endif]-->")) << WideToUtf8(outside.GetText());

    g_nHtmlInlineDepth = 1;
    CHtmlMemFile out;
    group->WriteHtml(out, nullptr, nullptr, 0);
    g_nHtmlInlineDepth = 0;
    const CString text = out.GetText();
    EXPECT_TRUE(text.StartsWith(L"\r\n\t<!--[if gte vml 1]><v:group style=\"position:absolute;margin-left:100; "
                                L"margin-top:50; width:200; height:100; z-index:0\" coordsize=\"3000,1500\" t:ra=no>"))
        << WideToUtf8(text);
    EXPECT_TRUE(Has(text,
                    L"<v:shapetype id=\"_tavo21\" coordsize=\"21600,21600\" o:spt=\"5\" path=\"m10800,0l21600,21600,"
                    L"0,21600xe\">"))
        << WideToUtf8(text);
    EXPECT_TRUE(Has(text, L"style=\"position:absolute;left:0;top:0;width:1500;height:1500;z-index:0\">"))
        << WideToUtf8(text);
    EXPECT_TRUE(text.EndsWith(L"</v:shape></v:group><![endif]-->")) << WideToUtf8(text);
    EXPECT_EQ(text.Find(L"<!--", 5), -1) << WideToUtf8(text);
}
