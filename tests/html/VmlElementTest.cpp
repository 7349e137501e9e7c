#include "html/vml/VmlElement.h"
#include "html/reader/HtmlAttributes.h"
#include "html/reader/HtmlDoc.h"
#include "html/vml/VmlGroup.h"
#include "shapegeom/extrusion/EffectBlocks.h"

#include <gtest/gtest.h>

namespace
{
CHtmlAttributes Attributes(HtmlTagId tag, std::initializer_list<std::pair<std::wstring_view, std::wstring_view>> values)
{
    CHtmlAttributes attributes;
    for (const auto& [name, value] : values)
    {
        const int id = FindHtmlAttribute(tag, name);
        EXPECT_GE(id, 0) << CString(name).c_str();
        attributes.SetPresent(id);
        attributes.SetValueOnce(id, value);
    }
    return attributes;
}

template <class Element>
std::unique_ptr<Element> Create(HtmlTagId tag,
                                std::initializer_list<std::pair<std::wstring_view, std::wstring_view>> values)
{
    std::unique_ptr<CHtmlElement> element = CreateVmlElement(tag, Attributes(tag, values));
    auto* typed = dynamic_cast<Element*>(element.get());
    EXPECT_TRUE(typed);
    element.release();
    return std::unique_ptr<Element>(typed);
}
} // namespace

TEST(VmlElementTest, ReadsTheBoxFromTheStyle)
{
    const auto rect = Create<CVmlElement>(
        HtmlTagId::VRect, {{L"style", L"position:absolute;left:10pt;top:20pt;width:100pt;height:50pt;z-index:3;"
                                      L"flip:X;underbasic:on;text-align:center"}});
    EXPECT_EQ(rect->shapeKind, VmlShapeKind::Rect);
    EXPECT_EQ(rect->givenLeft, 200);
    EXPECT_EQ(rect->givenTop, 400);
    EXPECT_EQ(rect->width, 2000);
    EXPECT_EQ(rect->height, 1000);
    EXPECT_EQ(rect->position, VmlPosition::Absolute);
    EXPECT_EQ(rect->zIndex, 3);
    EXPECT_EQ(rect->flip, CString(L"x"));
    EXPECT_TRUE(rect->underBasic);
    EXPECT_EQ(rect->textAlign, 2);
    // Without inset and coordsize the defaults hold.
    EXPECT_EQ(rect->inset, CRect(144, 72, 144, 72));
    EXPECT_EQ(rect->coordWidth, 21600);
}

TEST(VmlElementTest, ReadsShapeAttributes)
{
    const auto shape = Create<CVmlElement>(HtmlTagId::VShape, {{L"adj", L"5400,,-10800"},
                                                               {L"coordsize", L"1000,500"},
                                                               {L"inset", L"0,0"},
                                                               {L"type", L"#_x0000_t5"},
                                                               {L"o:spt", L"5"},
                                                               {L"strokecolor", L"red [10]"},
                                                               {L"stroked", L"False"},
                                                               {L"filled", L"f"},
                                                               {L"strokeweight", L"1pt"},
                                                               {L"path", L"m0,0l1,1e"}});
    EXPECT_EQ(shape->adjustValues, (std::vector<int>{5400, 0, -10800}));
    EXPECT_EQ(shape->coordWidth, 1000);
    EXPECT_EQ(shape->coordHeight, 500);
    EXPECT_EQ(shape->inset, CRect());
    EXPECT_EQ(shape->typeReference, CString(L"#_x0000_t5"));
    EXPECT_EQ(shape->shapeType, 5);
    EXPECT_EQ(shape->strokeColor, RGB(255, 0, 0));
    EXPECT_FALSE(shape->stroked);
    EXPECT_FALSE(shape->filled);
    EXPECT_EQ(shape->strokeWeight, 20);
    EXPECT_EQ(shape->pathText, CString(L"m0,0l1,1e"));

    const auto line = Create<CVmlElement>(HtmlTagId::VLine, {{L"from", L"10pt,20pt"}, {L"to", L"30pt 40pt"}});
    EXPECT_EQ(line->from, CPoint(200, 400));
    EXPECT_EQ(line->to, CPoint(600, 800));

    const auto stroke = Create<CVmlElement>(
        HtmlTagId::VStroke,
        {{L"dashstyle", L"LongDash"}, {L"startarrow", L"Block"}, {L"endarrow", L"oval"}, {L"t:arrowsize", L"4"}});
    EXPECT_EQ(stroke->dashStyle, 2);
    EXPECT_EQ(stroke->startArrow, 0);
    EXPECT_EQ(stroke->endArrow, 5);
    EXPECT_EQ(stroke->arrowSize, 4);

    const auto polyline = Create<CVmlElement>(HtmlTagId::VPolyline, {{L"points", L"1,2 3,4"}});
    EXPECT_EQ(polyline->pathText, CString(L"1,2 3,4"));
}

TEST(VmlElementTest, ReadsShapeTypesShadowsFillsAndImageData)
{
    const auto shapeType = Create<CVmlShapeTypeElement>(
        HtmlTagId::VShapetype, {{L"id", L"_x0000_t19"}, {L"o:spt", L"19"}, {L"path", L"m0,0qx21600,21600e"}});
    EXPECT_EQ(shapeType->shapeType, 19);
    EXPECT_EQ(shapeType->coordWidth, 1000);
    EXPECT_EQ(shapeType->coordHeight, 1000);

    const auto shadow = Create<CVmlShadowElement>(HtmlTagId::VShadow, {{L"offset", L"2pt,3pt"}});
    EXPECT_EQ(shadow->color, 0u);
    EXPECT_EQ(shadow->offsetX, 40);
    EXPECT_EQ(shadow->offsetY, 60);

    struct FillCase
    {
        std::initializer_list<std::pair<std::wstring_view, std::wstring_view>> values;
        int gradientId;
        int patternIndex;
        int fillType;
    };
    const FillCase fills[] = {
        {{{L"type", L"gradient"}, {L"angle", L"-90"}, {L"focus", L"100%"}}, 0, -1, 3},
        {{{L"type", L"gradient"}, {L"angle", L"-45"}, {L"focus", L"-50%"}}, 14, -1, 3},
        {{{L"type", L"gradient"}, {L"angle", L"30"}, {L"focus", L"50%"}}, 0, -1, 3},
        {{{L"type", L"gradient"}, {L"angle", L"30"}}, -1, -1, 3},
        {{{L"type", L"gradient"}, {L"t:gradid", L"7"}, {L"angle", L"-90"}, {L"focus", L"100%"}}, 7, -1, 3},
        {{{L"type", L"pattern"}, {L"o:title", L"50%"}}, -1, 6, 2},
        {{{L"o:title", L"50%"}}, -1, 6, 0},
    };
    for (const FillCase& test : fills)
    {
        const auto fill = Create<CVmlFillElement>(HtmlTagId::VFill, test.values);
        EXPECT_EQ(fill->gradientId, test.gradientId);
        EXPECT_EQ(fill->patternIndex, test.patternIndex);
        EXPECT_EQ(fill->fillType, test.fillType);
    }

    const auto image = Create<CVmlImageDataElement>(HtmlTagId::VImagedata, {{L"src", L"a.files/p.png"}});
    EXPECT_EQ(image->GetSource(), CString(L"a.files/p.png"));
}

TEST(VmlElementTest, ExtrusionAndWrapChangeOnlyTheCurrentShape)
{
    CHtmlDoc html;
    // Without a current shape, both are ignored.
    ApplyVmlTagToCurrent(html, HtmlTagId::OExtrusion, Attributes(HtmlTagId::OExtrusion, {{L"on", L"t"}}));

    auto shape = Create<CVmlElement>(HtmlTagId::VOval, {});
    html.currentVmlElement = shape.get();
    ApplyVmlTagToCurrent(html, HtmlTagId::WWrap, Attributes(HtmlTagId::WWrap, {{L"type", L"TopAndBottom"}}));
    EXPECT_EQ(shape->wrapMode, 2);
    EXPECT_FALSE(shape->isInline);
    ApplyVmlTagToCurrent(html, HtmlTagId::OExtrusion,
                         Attributes(HtmlTagId::OExtrusion, {{L"on", L"t"}, {L"backdepth", L"100pt"}}));
    ASSERT_TRUE(shape->props3D);
    EXPECT_EQ(shape->props3D->backwardDepth, 100);
    EXPECT_EQ(shape->props3D->flags, kShape3DOn);
    auto [props, style] = shape->Take3D();
    EXPECT_TRUE(props && style);
    EXPECT_FALSE(shape->props3D);
}

TEST(VmlElementTest, ReadsGroupAttributes)
{
    CVmlGroupElement group;
    group.SetAttributes(nullptr, nullptr, L"21600,21600", L"position:absolute;left:100;top:50;width:200;height:100",
                        L"On", L"FULL");
    EXPECT_EQ(group.coordSize, CSize(21600, 21600));
    EXPECT_EQ(group.rect.left, 1500);
    EXPECT_EQ(group.rect.top, 750);
    EXPECT_EQ(group.width, 3000);
    EXPECT_EQ(group.height, 1500);
    EXPECT_EQ(group.position, VmlPosition::Absolute);
    EXPECT_FALSE(group.isInline);
    EXPECT_EQ(group.wrapMode, 0);

    CVmlGroupElement plain;
    plain.SetAttributes(nullptr, nullptr, nullptr, L"width:10", L"on", L"part");
    EXPECT_EQ(plain.coordSize, CSize(1000, 1000));
    EXPECT_TRUE(plain.isInline);
    EXPECT_EQ(plain.wrapMode, 1);

    // Inside the group, bare numbers are its coordinates.
    const CVmlGroupScope scope(group);
    const auto member =
        Create<CVmlElement>(HtmlTagId::VRect, {{L"style", L"left:10800;top:0;width:10800;height:5400"}});
    EXPECT_EQ(member->givenLeft, 1500 + 1500);
    EXPECT_EQ(member->width, 1500);
    EXPECT_EQ(member->height, 375);
}

TEST(VmlElementTest, WritesGroupStyles)
{
    CVmlGroupElement group;
    group.rect = CRect(1500, 750, 4500, 2250);
    group.coordSize = CSize(3000, 1500);
    group.zIndex = 2;
    EXPECT_EQ(group.StyleText(), CString(L"style=\"position:absolute;margin-left:100; margin-top:50; width:200; "
                                         L"height:100; z-index:2\" coordsize=\"3000,1500\" t:ra=no"));
    group.wrapMode = 2;
    group.rect = CRect(1500, 3000, 4500, 4500);
    // Text above and below: the place as without wrap, and the wrap in t:ra.
    EXPECT_TRUE(group.StyleText().StartsWith(L"style=\"position:absolute;margin-left:100; margin-top:200; width:"));
    EXPECT_TRUE(group.StyleText().EndsWith(L" t:ra=full"));
    group.nested = true;
    group.wrapMode = 1;
    EXPECT_EQ(group.StyleText(), CString(L"style=\"position:absolute;left:1500;top:3000;width:3000;height:1500; "
                                         L"z-index:2\" coordsize=\"3000,1500\" t:ra=part"));
}
