#include "filters/docx/DocxVmlShapes.h"
#include "filters/docx/DocxXml.h"
#include "framework/core/CodePage.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::string_view kVmlNamespaces =
    R"( xmlns:v="urn:schemas-microsoft-com:vml")"
    R"( xmlns:o="urn:schemas-microsoft-com:office:office")"
    R"( xmlns:w10="urn:schemas-microsoft-com:office:word")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

// One element, given with its prefix and without the namespace declarations, which are added to it.
class CElement
{
public:
    explicit CElement(std::string_view xml)
    {
        std::string text(xml);
        text.insert(text.find_first_of(" />", 1), kVmlNamespaces);
        m_part = CXmlPart::Parse(AsBytes(text));
    }
    CXmlNode Node() const { return m_part.Root(); }

private:
    CXmlPart m_part;
};

} // namespace

TEST(DocxVmlRecords, ReadFillStrokeAndPicture)
{
    CDocxVmlFill fill;
    fill.Parse(
        CElement(R"(<v:fill type="gradient" color2="#ffc000" angle="-135" focus="100%" focusposition=".5,.25"/>)")
            .Node());
    EXPECT_EQ(fill.type, L"gradient");
    EXPECT_EQ(fill.color2, L"#ffc000");
    ASSERT_TRUE(fill.gradient);
    EXPECT_EQ(fill.gradient->angle, -135);
    EXPECT_EQ(fill.gradient->focus, 100);
    EXPECT_DOUBLE_EQ(fill.gradient->focusX, 0.5);
    EXPECT_DOUBLE_EQ(fill.gradient->focusY, 0.25);

    CDocxVmlStroke stroke;
    stroke.Parse(CElement(R"(<v:stroke dashstyle="dash" endarrow="block"/>)").Node());
    EXPECT_EQ(stroke.color, L"black");
    EXPECT_EQ(stroke.dashStyle, L"dash");
    EXPECT_EQ(stroke.lineStyle, L"single");
    EXPECT_EQ(stroke.weight, 5);
    ASSERT_TRUE(stroke.arrows);
    EXPECT_EQ(stroke.arrows->endArrow, L"block");
    EXPECT_EQ(stroke.arrows->startArrow, L"");
    for (const auto& [weight, twips] : {std::pair{L"2.25pt", 45}, {L"1px", 15}, {L"2", 40}, {L"0.05in", 72}})
    {
        stroke.SetWeight(weight);
        EXPECT_EQ(stroke.weight, twips) << weight;
    }

    CDocxImageData image;
    image.Parse(CElement(R"(<v:imagedata r:id="rId7" o:title="a long title that does not fit twenty bytes"/>)").Node());
    EXPECT_EQ(image.rId, L"rId7");
    EXPECT_EQ(image.title, L"a long title that does not fit twenty bytes");
}

TEST(DocxVmlRecords, ReadExtrusionWithItsUnits)
{
    CDocxExtrusion plain;
    plain.Parse(CElement(R"(<o:extrusion/>)").Node());
    EXPECT_EQ(plain.flags, CDocxExtrusion::kInitialFlags);
    EXPECT_FALSE(plain.on);

    CDocxExtrusion given;
    given.Parse(CElement(R"(<o:extrusion v:ext="view" on="true" backdepth="18pt" viewpoint="34.72222mm,-34.72222mm")"
                         R"( viewpointorigin=".5,-.5" rotationangle="20,-30" lightposition2="-50000,0,10000")"
                         R"( render="wireFrame" type="perspective" skewangle="-45" skewamt="30"/>)")
                    .Node());
    EXPECT_EQ(given.flags, CDocxExtrusion::kFirstAttributeFlags);
    EXPECT_TRUE(given.on);
    EXPECT_EQ(given.backDepth, 18 * 12700);
    EXPECT_EQ(given.viewpointX, 0);
    EXPECT_EQ(given.viewpointY, 0);
    EXPECT_DOUBLE_EQ(given.originX, 32768.0);
    EXPECT_DOUBLE_EQ(given.originY, -32768.0);
    EXPECT_DOUBLE_EQ(given.rotationX, 20.0);
    EXPECT_DOUBLE_EQ(given.rotationY, -30.0);
    EXPECT_EQ(given.light2X, -50000);
    EXPECT_EQ(given.render, 1);
    EXPECT_EQ(given.typeFlags, CDocxExtrusion::kPerspectiveType);
    EXPECT_DOUBLE_EQ(given.skewAngle, -45.0);
    EXPECT_EQ(given.skewAmount, 30);
    EXPECT_EQ(given.texts[static_cast<size_t>(VmlExtrusionAttr::BackDepth)], L"18pt");

    struct Case
    {
        std::string_view attributes;
        int backDepth, viewpointX, viewpointY;
        bool on;
    };
    for (const Case& c : {
             Case{R"(on="t" backdepth="2in")", 1828800, 125000, -125000, true},
             Case{R"(on="f" backdepth="100")", 457200, 125000, -125000, false},
             Case{R"(on="1" viewpoint="-34.72222mm,34.72222mm")", 457200, -1250000, 1250000, true},
         })
    {
        CDocxExtrusion extrusion;
        extrusion.Parse(CElement("<o:extrusion " + std::string(c.attributes) + "/>").Node());
        EXPECT_EQ(extrusion.backDepth, c.backDepth) << c.attributes;
        EXPECT_EQ(extrusion.viewpointX, c.viewpointX) << c.attributes;
        EXPECT_EQ(extrusion.viewpointY, c.viewpointY) << c.attributes;
        EXPECT_EQ(extrusion.on, c.on) << c.attributes;
    }
}

TEST(DocxVmlPath, TokenizesCommandsAndClosesOutlines)
{
    const VmlPath square = ParseVmlPath(L"m0,0l21600,0,21600,21600,0,21600xe");
    EXPECT_TRUE(square.closed);
    ASSERT_EQ(square.nodes.size(), 4u);
    const std::pair<int, int> corners[] = {{0, 0}, {21600, 0}, {21600, 21600}, {0, 21600}};
    for (size_t index = 0; index < 4; ++index)
    {
        EXPECT_EQ(square.nodes[index].first, corners[index].first) << index;
        EXPECT_EQ(square.nodes[index].second, corners[index].second) << index;
        EXPECT_FALSE(square.nodes[index].relative);
    }
    EXPECT_EQ(square.nodes[0].command, 'm');
    EXPECT_EQ(square.nodes[1].command, 'l');
    EXPECT_EQ(square.nodes[2].command, 0);

    // Relative commands keep that for all their points, and formula references count as 0.
    const VmlPath relative = ParseVmlPath(L"m10,10r5,0,0,5c@1,@2,3,4,5,6e");
    ASSERT_EQ(relative.nodes.size(), 6u);
    EXPECT_FALSE(relative.closed);
    EXPECT_TRUE(relative.nodes[1].relative);
    EXPECT_TRUE(relative.nodes[2].relative);
    EXPECT_EQ(relative.nodes[2].command, 0);
    EXPECT_FALSE(relative.nodes[3].relative);
    EXPECT_EQ(relative.nodes[3].command, 'c');
    EXPECT_EQ(relative.nodes[3].first, 0);

    // A number left after a command that followed a number at the path's end is no vertex; a number after a command
    // of its own, or after a comma, is one.
    const struct
    {
        const wchar_t* text;
        size_t nodes;
    } endings[] = {{L"m0,0l10", 1}, {L"m0,0l10,100c200", 2}, {L"m0,0,100c200", 2}, {L"m0,0l10,20,30", 3},
                   {L"m5", 1},      {L"m0,0,l10", 2}};
    for (const auto& [text, nodes] : endings)
        EXPECT_EQ(ParseVmlPath(text).nodes.size(), nodes) << ToUtf8(text);
    EXPECT_EQ(ParseVmlPath(L"m0,0l10,100c200").nodes.back().second, 100);

    // A lone close or end adds no vertex.
    EXPECT_TRUE(ParseVmlPath(L"xe").nodes.empty());
    EXPECT_TRUE(ParseVmlPath(L"xe").closed);
}

TEST(DocxVmlShape, ReadsAttributesAndChildren)
{
    const std::string id(5000, 'i');
    CDocxVmlShape shape(nullptr, false);
    shape.ParseAttributes(
        CElement(R"(<v:shape id=")" + id +
                 R"(" type="#_x0000_t5" filled="false" stroked="t" adj=",5400" coordsize="21600,21600")"
                 R"( strokecolor="red" strokeweight="2pt" fillcolor="#00ff00 [3204]">)"
                 R"(<v:fill type="tile"/><v:fill type="frame"/><v:stroke dashstyle="dot"/>)"
                 R"(<o:extrusion on="t"/><w10:wrap type="square"/><w10:anchorlock/></v:shape>)")
            .Node());
    EXPECT_EQ(shape.id.GetLength(), 5000);
    EXPECT_EQ(shape.type, L"#_x0000_t5");
    EXPECT_FALSE(shape.filled);
    EXPECT_TRUE(shape.stroked);
    EXPECT_EQ(shape.adj, (std::vector<int>{0, 5400}));
    EXPECT_EQ(shape.coordWidth, 21600);
    EXPECT_EQ(shape.coordHeight, 21600);
    ASSERT_TRUE(shape.fill);
    EXPECT_EQ(shape.fill->type, L"frame"); // the last one wins
    ASSERT_TRUE(shape.stroke);
    EXPECT_EQ(shape.stroke->color, L"red"); // one stroke record from the attributes and the child
    EXPECT_EQ(shape.stroke->weight, 40);
    EXPECT_EQ(shape.stroke->dashStyle, L"dot");
    ASSERT_TRUE(shape.extrusion);
    EXPECT_TRUE(shape.extrusion->on);
    EXPECT_EQ(shape.wrap, VmlWrap::Around);
    EXPECT_TRUE(shape.anchorLock);
    EXPECT_FALSE(shape.style);

    CDocxVmlLine line(false);
    line.ParseAttributes(CElement(R"(<v:line from="10pt,20pt" to="1in,2"/>)").Node());
    EXPECT_EQ(line.fromX, 200);
    EXPECT_EQ(line.fromY, 400);
    EXPECT_EQ(line.toX, 1440);
    EXPECT_EQ(line.toY, 2);
    EXPECT_EQ(line.wrap, VmlWrap::NotGiven);

    for (const auto& [arcSize, fraction] : {std::pair{"0.1", 0.1}, {"10%", 0.1}, {"6554f", 6554 / 65536.0}})
    {
        CDocxVmlRect rect(nullptr, false);
        rect.ParseAttributes(CElement(std::string(R"(<v:roundrect arcsize=")") + arcSize + R"("/>)").Node());
        EXPECT_DOUBLE_EQ(rect.arcSize, fraction) << arcSize;
    }
}

TEST(DocxVmlGroup, MapsChildBoxesIntoTwips)
{
    CDocxVmlGroup group(nullptr, false);
    group.ParseAttributes(
        CElement(
            R"(<v:group style="position:absolute;margin-left:36pt;width:100pt;height:50pt" coordsize="1000,1000"/>)")
            .Node());
    CDocxVmlStyle child;
    child.Parse(L"position:absolute;left:500;top:0;width:500;height:1000");
    group.MapChildStyle(child);
    EXPECT_EQ(child.left, 1720);
    EXPECT_EQ(child.top, 0);
    EXPECT_EQ(child.width, 1000);
    EXPECT_EQ(child.height, 1000);

    // The origin moves the place, not the size; a group without coordinates maps as if they were 1000 by 1000.
    CDocxVmlGroup moved(nullptr, false);
    moved.ParseAttributes(
        CElement(R"(<v:group style="width:100pt;height:50pt;margin-top:10pt" coordorigin="100,100"/>)").Node());
    CDocxVmlStyle other;
    other.Parse(L"left:500;top:0;width:500;height:1000");
    moved.MapChildStyle(other);
    EXPECT_EQ(other.left, 800);
    EXPECT_EQ(other.top, -100 + 200);
    EXPECT_EQ(other.width, 1000);
    EXPECT_EQ(other.height, 1000);
}
