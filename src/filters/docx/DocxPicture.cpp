#include "filters/docx/DocxPicture.h"

#include "filters/docx/DocxUnits.h"
#include "filters/docx/DocxXml.h"
#include "shapegeom/ShapeType.h"

namespace
{
constexpr int kAngleUnitsPerDegree = 60000;
constexpr int kMaxTransformDepth = 4;        // a:xfrm inside pic:spPr; nothing deeper is meant
constexpr int kCropUnitsPerThousandth = 100; // a crop is given in thousandths of a percent
constexpr int kThousandths = 1000;

struct PresetShape
{
    std::wstring_view name;
    ShapeType shapeType;
};
constexpr PresetShape kPresetShapes[] = {
    {L"rect", ShapeType::Rectangle},
    {L"roundRect", ShapeType::RoundRectangle},
    {L"ellipse", ShapeType::Ellipse},
    {L"diamond", ShapeType::Diamond},
    {L"triangle", ShapeType::IsoscelesTriangle},
    {L"flowChartInputOutput", ShapeType::FlowChartInputOutput},
    {L"flowChartPredefinedProcess", ShapeType::FlowChartPredefinedProcess},
    {L"flowChartInternalStorage", ShapeType::FlowChartInternalStorage},
    {L"flowChartDocument", ShapeType::FlowChartDocument},
    {L"flowChartMultidocument", ShapeType::FlowChartMultidocument},
    {L"flowChartTerminator", ShapeType::FlowChartTerminator},
    {L"flowChartPreparation", ShapeType::FlowChartPreparation},
    {L"flowChartManualInput", ShapeType::FlowChartManualInput},
    {L"flowChartManualOperation", ShapeType::FlowChartManualOperation},
    {L"flowChartConnector", ShapeType::FlowChartConnector},
    {L"flowChartPunchedCard", ShapeType::FlowChartPunchedCard},
    {L"flowChartPunchedTape", ShapeType::FlowChartPunchedTape},
    {L"flowChartSummingJunction", ShapeType::FlowChartSummingJunction},
    {L"flowChartOr", ShapeType::FlowChartOr},
    {L"flowChartCollate", ShapeType::FlowChartCollate},
    {L"flowChartSort", ShapeType::FlowChartSort},
    {L"flowChartExtract", ShapeType::FlowChartExtract},
    {L"flowChartMerge", ShapeType::FlowChartMerge},
    {L"flowChartOnlineStorage", ShapeType::FlowChartOnlineStorage},
    {L"flowChartMagneticTape", ShapeType::FlowChartMagneticTape},
    {L"flowChartMagneticDisk", ShapeType::FlowChartMagneticDisk},
    {L"flowChartMagneticDrum", ShapeType::FlowChartMagneticDrum},
    {L"flowChartDisplay", ShapeType::FlowChartDisplay},
    {L"flowChartDelay", ShapeType::FlowChartDelay},
    {L"flowChartAlternateProcess", ShapeType::FlowChartAlternateProcess},
    {L"flowChartOffpageConnector", ShapeType::FlowChartOffpageConnector},
};

int IntegerValue(const CString& text)
{
    return static_cast<int>(std::clamp(std::wcstoll(text.c_str(), nullptr, 10), static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

} // namespace

bool IsXmlTrue(std::wstring_view value)
{
    return value == L"t" || value == L"true" || value == L"1";
}

int PresetGeometryToShapeType(std::wstring_view presetName)
{
    for (const PresetShape& preset : kPresetShapes)
        if (preset.name == presetName)
            return static_cast<int>(preset.shapeType);
    return static_cast<int>(ShapeType::Rectangle);
}

void CDocxPicture::Parse(const CXmlNode& picture)
{
    for (CXmlNode child = picture.FirstChild(); child; child = child.Next())
    {
        const CString name = child.Name();
        if (name == L"pic:blipFill")
            ParseBlipFill(child);
        else if (name == L"pic:spPr")
            ParseShapeProperties(child);
    }
}

void CDocxPicture::ParseBlipFill(const CXmlNode& blipFill)
{
    for (CXmlNode child = blipFill.FirstChild(); child; child = child.Next())
    {
        const CString name = child.Name();
        if (name == L"a:blip")
        {
            if (const std::optional<CString> id = child.Attribute(L"r:embed"))
                embedId = *id;
        }
        else if (name == L"a:srcRect")
        {
            // A picture cut in the document must show cut here too, or hidden parts of it would reappear.
            // Thousandths of a percent of the picture, as far as a picture can be cut.
            const auto side = [&](std::wstring_view attribute) {
                return std::clamp(IntegerValue(child.AttributeOr(attribute)) / kCropUnitsPerThousandth, 0,
                                  kThousandths);
            };
            const CRect cut(side(L"l"), side(L"t"), side(L"r"), side(L"b"));
            if (!cut.IsRectNull() && cut.left + cut.right < kThousandths && cut.top + cut.bottom < kThousandths)
                crop = cut;
        }
    }
}

void CDocxPicture::ParseShapeProperties(const CXmlNode& properties, int depth)
{
    for (CXmlNode child = properties.FirstChild(); child; child = child.Next())
    {
        const CString name = child.Name();
        if (name == L"a:xfrm")
        {
            // A flag once set stays set.
            flipV = flipV || IsXmlTrue(child.AttributeOr(L"flipV").View());
            flipH = flipH || IsXmlTrue(child.AttributeOr(L"flipH").View());
            if (const std::optional<CString> rot = child.Attribute(L"rot"))
                rotation = MulDiv(IntegerValue(*rot), 1, kAngleUnitsPerDegree);
            if (depth < kMaxTransformDepth)
                ParseShapeProperties(child, depth + 1);
        }
        else if (name == L"a:off")
        {
            offX = EmuToTwips(IntegerValue(child.AttributeOr(L"x")));
            offY = EmuToTwips(IntegerValue(child.AttributeOr(L"y")));
        }
        else if (name == L"a:ext")
        {
            extCx = EmuToTwips(IntegerValue(child.AttributeOr(L"cx")));
            extCy = EmuToTwips(IntegerValue(child.AttributeOr(L"cy")));
        }
        else if (name == L"a:prstGeom")
            presetName = child.AttributeOr(L"prst");
    }
}
