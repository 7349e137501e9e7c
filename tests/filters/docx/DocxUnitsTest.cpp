#include "filters/docx/DocxUnits.h"
#include "filters/docx/DocxPicture.h"
#include "filters/docx/DocxVmlStyle.h"
#include "filters/docx/DocxXml.h"

#include <gtest/gtest.h>

TEST(DocxUnits, ConvertWithTheirRounding)
{
    EXPECT_EQ(PointsToTwips(12.5), 250);
    EXPECT_EQ(PointsToTwips(-3.5), -70);
    EXPECT_EQ(PointsToTwips(0.04), 0);
    EXPECT_EQ(MillimetresToTwips(2.5), 141);
    EXPECT_EQ(MillimetresToTwips(1.3), 73);
    EXPECT_EQ(MillimetresToTwips(3.2), 181);
    EXPECT_EQ(EmuToTwips(914400), 1440);
    EXPECT_EQ(EmuToTwips(317), 0);
    EXPECT_EQ(EmuToTwips(318), 1);
    EXPECT_EQ(RoundHalfAwayFromZero(2.5), 3);
    EXPECT_EQ(RoundHalfAwayFromZero(-2.5), -3);
    EXPECT_EQ(RoundHalfAwayFromZero(0), 0);
    EXPECT_EQ(RoundHalfAwayFromZero(MillimetresToEmu(34.72222)), 1250000);
}

TEST(DocxUnits, ReadLengthsWithEveryUnit)
{
    struct Case
    {
        std::wstring_view text;
        int style, points;
    };
    for (const Case& c : {
             Case{L"1.5in", 2160, 2160},
             Case{L".5in", 720, 720},
             Case{L"2cm", 1133, 1133},
             Case{L"25mm", 1417, 1417},
             Case{L"96px", 1440, 1440},
             Case{L"1pc", 240, 240},
             Case{L"-3.5pt", -70, -70},
             Case{L"200", 200, 4000},
             Case{L"", 0, 0},
             Case{L"auto", 0, 0},
         })
    {
        EXPECT_EQ(StyleLengthToTwips(c.text), c.style) << std::wstring(c.text);
        EXPECT_EQ(PointLengthToTwips(c.text), c.points) << std::wstring(c.text);
    }
}

TEST(DocxVmlStyle, ReadsPlaceSizeAndLayout)
{
    CDocxVmlStyle style;
    style.Parse(L"position:absolute;margin-left:9pt;margin-top:-3.5pt;width:1.5in;height:36pt;z-index:-251658240;"
                L"mso-position-horizontal:center;mso-position-horizontal-relative:margin;mso-position-vertical:top;"
                L"mso-position-vertical-relative:outer-margin-area;rotation:5898240fd;flip:y;;Width:10pt;");
    EXPECT_EQ(style.position, VmlPosition::Absolute);
    EXPECT_EQ(style.marginLeft, 180);
    EXPECT_EQ(style.marginTop, -70);
    EXPECT_EQ(style.width, 2160);
    EXPECT_EQ(style.height, 720);
    EXPECT_EQ(style.zIndex, -251658240);
    EXPECT_EQ(style.hAlign, VmlAlign::Center);
    EXPECT_EQ(style.hRelativeTo, VmlRelativeTo::Margin);
    EXPECT_EQ(style.vAlign, VmlAlign::Top);
    EXPECT_EQ(style.vRelativeTo, VmlRelativeTo::BottomMarginArea);
    EXPECT_EQ(style.rotation, 90);
    EXPECT_TRUE(style.flipY);
    EXPECT_FALSE(style.flipX);
    EXPECT_FALSE(style.textBox);

    CDocxVmlStyle blank;
    blank.Parse(L"position: absolute; width:10pt;v-text-anchor:top-center;mso-wrap-distance-left:9pt;"
                L"mso-wrap-distance-right:0.1in;left:" +
                std::wstring(5000, L'9'));
    EXPECT_EQ(blank.position, VmlPosition::Static);
    EXPECT_EQ(blank.width, 0);
    ASSERT_TRUE(blank.textBox);
    EXPECT_EQ(blank.textBox->anchor, VmlTextAnchor::Top);
    EXPECT_EQ(blank.textBox->insetLeft, 141);
    EXPECT_EQ(blank.textBox->insetTop, 73);
    EXPECT_EQ(blank.textBox->wrapDistLeft, 180);
    EXPECT_EQ(blank.textBox->wrapDistRight, 144);
    EXPECT_EQ(blank.textBox->wrapDistTop, 181);
    EXPECT_GT(blank.left, 0);
}

TEST(DocxPicture, ReadsImageBoxAndOutline)
{
    const std::string_view text =
        R"(<pic:pic xmlns:pic="p" xmlns:a="a" xmlns:r="r"><pic:nvPicPr/><pic:blipFill><a:blip r:embed="rId7"/></pic:blipFill>)"
        R"(<pic:spPr><a:xfrm rot="30000" flipH="true" flipV="0"><a:ext cx="914400" cy="457200"/></a:xfrm>)"
        R"(<a:off x="635" y="-12700"/><a:prstGeom prst="ellipse"/></pic:spPr></pic:pic>)";
    const CXmlPart part = CXmlPart::Parse(AsBytes(text));
    CDocxPicture picture;
    picture.Parse(part.Root());
    EXPECT_EQ(picture.embedId, L"rId7");
    EXPECT_EQ(picture.extCx, 1440);
    EXPECT_EQ(picture.extCy, 720);
    EXPECT_EQ(picture.offX, 1);
    EXPECT_EQ(picture.offY, -20);
    EXPECT_EQ(picture.rotation, 1);
    EXPECT_TRUE(picture.flipH);
    EXPECT_FALSE(picture.flipV);
    EXPECT_EQ(PresetGeometryToShapeType(picture.presetName.View()), 3);

    struct Case
    {
        std::wstring_view name;
        int type;
    };
    for (const Case& c :
         {Case{L"rect", 1}, Case{L"roundRect", 2}, Case{L"diamond", 4}, Case{L"triangle", 5},
          Case{L"flowChartInputOutput", 111}, Case{L"flowChartDocument", 114}, Case{L"flowChartConnector", 120},
          Case{L"flowChartMerge", 128}, Case{L"flowChartOnlineStorage", 130}, Case{L"flowChartOffpageConnector", 177},
          Case{L"flowchartDocument", 1}, Case{L"star5", 1}, Case{L"", 1}})
        EXPECT_EQ(PresetGeometryToShapeType(c.name), c.type) << std::wstring(c.name);
    for (const std::wstring_view yes : {L"t", L"true", L"1"})
        EXPECT_TRUE(IsXmlTrue(yes));
    for (const std::wstring_view no : {L"f", L"false", L"0", L""})
        EXPECT_FALSE(IsXmlTrue(no));
}
