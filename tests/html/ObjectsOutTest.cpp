#include "html/tree/HtmlExport.h"
#include "html/writer/HtmlImage.h"
#include "html/writer/HtmlLayer.h"
#include "html/writer/HtmlPictureFiles.h"
#include "model/frame/Frame.h"
#include "support/HostedEditor.h"

TEST(LayerOutTest, BoxesOfTextAtTheirPlaces)
{
    CFrame floating(CFrameType::TextBox);
    floating.SetRect({0, 0, 1500, 750});
    floating.SetOffset({150, 300});
    floating.SetPlacement(FramePlacement::Floating);
    CHtmlLayer layer(true);
    layer.FillFromFrame(nullptr, floating, nullptr, false, 3);
    const CString text = layer.BuildAttributes();
    EXPECT_TRUE(text.EndsWith(L"\" style=\"position:absolute;margin-left:10px; margin-top:20px; width:100px; "
                              L"height:50px; z-index:3\""))
        << text.c_str();

    CFrame inlined(CFrameType::TextBox);
    inlined.SetRect({0, 0, 150, 150});
    inlined.SetPlacement(FramePlacement::Inline);
    inlined.SetInsets({200, 0, 0, 0});
    inlined.EnsureLines();
    CHtmlLayer next(true);
    next.FillFromFrame(nullptr, inlined, nullptr, false, 0);
    EXPECT_EQ(next.layerNumber, layer.layerNumber + 1);
    EXPECT_EQ(next.BuildAttributes(), L"id=\"Layer" + CString::FromInt(next.layerNumber) +
                                          L"\" style=\"position:static; width:10px; height:10px; z-index:0; "
                                          L"padding-left:10pt\"");
}

TEST(ImageOutTest, AttributesOfAFloatingPicture)
{
    g_lastPictureSize = {};
    CHtmlImage image;
    image.alignment = 1;
    image.width = 20;
    image.height = 10;
    image.inlineMode = 0;
    image.wrapMode = 1;
    image.positionBase = 2;
    EXPECT_EQ(image.BuildAttributes(nullptr), L" src=\"\" align=\"right\" border=\"0\" width=\"20\" height=\"10\" "
                                              L"t:anchor=off t:ra=part t:orgtype=para");
    image.border = 2;
    image.borderStyle = 3;
    image.borderColor = RGB(255, 0, 0);
    EXPECT_TRUE(image.BuildAttributes(nullptr).Contains(L" style=\"border:2 dotted red\""));
}
