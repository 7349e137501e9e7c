#include "html/vml/VmlVocabulary.h"
#include "drawing/style/LineType.h"
#include "shapegeom/extrusion/EffectBlocks.h"

#include <gtest/gtest.h>

namespace
{
struct Extrusion
{
    CShape3DProps props;
    CShape3DStyle style;
};

Extrusion ReadExtrusion(std::initializer_list<std::pair<VmlExtrusionAttr, const wchar_t*>> attributes)
{
    VmlExtrusionValues values{};
    for (const auto& [attribute, text] : attributes)
        values[static_cast<size_t>(attribute)] = text;
    Extrusion extrusion;
    ReadVmlExtrusion(values, extrusion.props, extrusion.style);
    return extrusion;
}

CString Written(const Extrusion& extrusion)
{
    return WriteVmlExtrusion(extrusion.props, extrusion.style);
}
} // namespace

TEST(VmlVocabularyTest, ReadsLineAndArrowWords)
{
    EXPECT_EQ(ParseVmlDashStyle(L"LongDash"), static_cast<int>(LineType::Dash));
    EXPECT_EQ(ParseVmlDashStyle(L"1 1"), static_cast<int>(LineType::Dot));
    EXPECT_EQ(ParseVmlDashStyle(L"shortdash"), kVmlUnset);
    EXPECT_EQ(ParseVmlLineStyle(L"ThickBetweenThin"), static_cast<int>(LineType::Triple));
    EXPECT_EQ(ParseVmlArrowHead(L"classic"), 2);
    EXPECT_EQ(ParseVmlArrowHead(L"Block"), 0);
    EXPECT_EQ(ParseVmlFillType(L"Tile"), 4);
    EXPECT_EQ(ParseVmlFillType(L"solid"), 1);
}

TEST(VmlVocabularyTest, WritesStrokesInTheirOrder)
{
    EXPECT_EQ(WriteVmlStroke(3, 0, 2, 4),
              CString(L"<v:stroke  endarrow=classic startarrowwidth=medium endarrowwidth=medium "
                      L"startarrowlength=medium endarrowlength=medium t:arrowsize=4 dashstyle=dot></v:stroke>"));
    EXPECT_TRUE(WriteVmlStroke(1, 0, 0, 3).IsEmpty());
    EXPECT_EQ(WriteVmlStroke(1, 5, 0, 0), CString(L"<v:stroke  startarrow=oval></v:stroke>"));
}

TEST(VmlVocabularyTest, MapsGradientsAndPatterns)
{
    EXPECT_EQ(FindVmlGradientStyle(-90, 100), 0);
    EXPECT_EQ(FindVmlGradientStyle(-45, -50), 14);
    EXPECT_EQ(FindVmlGradientStyle(30, 50), kVmlUnset);
    EXPECT_EQ(GetVmlGradient(12).angle, -135);
    EXPECT_EQ(GetVmlGradient(12).focus, -50);
    EXPECT_EQ(FindVmlPattern(L"50%"), 6);
    EXPECT_EQ(FindVmlPattern(L"큰 다이아몬드"), 47);
    EXPECT_EQ(FindVmlPattern(L"none"), kVmlUnset);
}

TEST(VmlVocabularyTest, ReadsExtrusionValues)
{
    using enum VmlExtrusionAttr;
    EXPECT_EQ(ReadExtrusion({{BackDepth, L"100pt"}}).props.backwardDepth, 100);
    EXPECT_EQ(ReadExtrusion({{BackDepth, L"1IN"}}).props.backwardDepth, 914400);
    const Extrusion origin = ReadExtrusion({{ViewpointOrigin, L".5,-.5"}, {Viewpoint, L"-34.72222mm,34.72222mm"}});
    EXPECT_EQ(origin.style.viewpointOriginX, 32768);
    EXPECT_EQ(origin.style.viewpointOriginY, -32768);
    EXPECT_EQ(origin.style.viewpoint.x, -1250000);
    EXPECT_EQ(origin.style.viewpoint.y, 1250000);
    EXPECT_EQ(origin.props.flags, kShape3DOn);
    EXPECT_NE(Written(origin).Find(L" viewpointorigin=\".5,-.5\""), -1);

    // A light face alone switches 3-D off, and nothing is written then.
    const Extrusion off = ReadExtrusion({{LightFace, L"t"}});
    EXPECT_EQ(off.props.flags, kShape3DOff);
    EXPECT_TRUE(Written(off).IsEmpty());
    EXPECT_EQ(off.props.lightFace, 1);
    EXPECT_EQ(ReadExtrusion({{LightFace, L"f"}}).props.lightFace, 0);
    EXPECT_EQ(origin.props.lightFace, 0);

    const Extrusion typed = ReadExtrusion({{LightHarsh2, L"false"}, {Type, L"parallel"}, {Render, L"boundingcube"}});
    EXPECT_EQ(typed.style.flags, kShape3DParallel);
    EXPECT_EQ(typed.style.renderMode, Shape3DRenderMode::BoundingCube);
    EXPECT_NE(Written(typed).Find(L" render=\"wireframe\""), -1);
    EXPECT_EQ(ReadExtrusion({{LightPosition, L",7"}}).style.keyLight.x, 50000);
    EXPECT_EQ(ReadExtrusion({{LightPosition, L",7"}}).style.keyLight.y, 7);
}

TEST(VmlVocabularyTest, WritesOnlyWhatDiffersFromTheDefaults)
{
    Extrusion plain = ReadExtrusion({{VmlExtrusionAttr::On, L"t"}});
    EXPECT_EQ(Written(plain), CString(L"> <o:extrusion v:ext=\"view\" on=\"t\"/"));

    plain.style.viewpoint = {1250000, 0, 0};
    plain.style.rotationY = 30;
    plain.style.keyLight = {1, 0, 0};
    plain.style.parallel = 0;
    plain.props.backwardDepth = 121920000;
    EXPECT_EQ(Written(plain),
              CString(L"> <o:extrusion backdepth=\"9600pt\" v:ext=\"view\" on=\"t\" "
                      L"rotationangle=\",30\" viewpoint=\",0\" lightposition=\"1\" type=\"perspective\"/"));
}
