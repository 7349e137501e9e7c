#include "converter/shapes/DrawingObject.h"

#include "converter/charts/ChartObject.h"
#include "converter/shapes/Outlines.h"
#include "converter/shapes/PictureObject.h"
#include "converter/workbook/BiffReader.h"

void ObjectText::SetTextAlignment(uint16_t options)
{
    constexpr Alignment kAlignments[] = {Alignment::Left, Alignment::Left, Alignment::Center, Alignment::Right};
    constexpr VerticalAlignment kVerticals[] = {VerticalAlignment::Top, VerticalAlignment::Top,
                                                VerticalAlignment::Center, VerticalAlignment::Bottom};
    alignment = kAlignments[options >> 1 & 3];
    vertical = kVerticals[options >> 4 & 3];
}

UINT ObjectText::GetDrawTextFlags() const
{
    constexpr UINT kHorizontal[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    constexpr UINT kVertical[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
    return kHorizontal[static_cast<int>(alignment)] | kVertical[static_cast<int>(vertical)] | DT_WORDBREAK;
}

std::string_view CDrawingObject::GetVmlName() const
{
    switch (GetShapeType())
    {
    case ShapeType::Rectangle: return "rect";
    case ShapeType::RoundRectangle: return "roundrect";
    case ShapeType::Ellipse: return "oval";
    case ShapeType::StraightConnector: return "line";
    default: return {};
    }
}

bool CDrawingObject::Load(CBiffReader& reader, const COfficeArtReader* art)
{
    const ShapeType type = GetShapeType();
    if (art)
        m_placement = art->GetPlacement();
    else
    {
        const auto readEdge = [&](int count) {
            return AnchorEdge{std::min<int>(reader.ReadUInt16(), count - 1), reader.Read<int16_t>()};
        };
        reader.Skip(4); // the id and the options
        m_placement.anchor = {readEdge(kSheetColumns), readEdge(kSheetRows), readEdge(kSheetColumns),
                              readEdge(kSheetRows)};
        reader.Skip(8); // the length of a macro, and spare bytes
    }
    m_placement.type = type;
    return true;
}

std::unique_ptr<CDrawingObject> CreateDrawingObject(ObjType type, const CWorkbook& workbook)
{
    switch (type)
    {
    case ObjType::Line: return CreateShapeGeometry(ShapeType::Line);
    case ObjType::Rectangle: return CreateShapeGeometry(ShapeType::Rectangle);
    case ObjType::Oval: return CreateShapeGeometry(ShapeType::Ellipse);
    case ObjType::Arc: return CreateShapeGeometry(ShapeType::Arc);
    case ObjType::Chart: return std::make_unique<CChartObject>(workbook);
    case ObjType::TextBox: return std::make_unique<CTextBoxObject>();
    case ObjType::Picture: return CreateShapeGeometry(ShapeType::PictureFrame);
    case ObjType::Polygon: return CreateShapeGeometry(ShapeType::Freeform);
    default: return nullptr;
    }
}

std::unique_ptr<CDrawingObject> CreateShapeGeometry(ShapeType type)
{
    switch (type)
    {
    case ShapeType::Group: return std::make_unique<CDrawingObject>(type);
    case ShapeType::PictureFrame: return std::make_unique<CPictureObject>();
    case ShapeType::Line:
    case ShapeType::StraightConnector: return std::make_unique<CLineShapeObject>();
    case ShapeType::Freeform: return std::make_unique<CFreeformObject>();
    case ShapeType::TextBox: return std::make_unique<CAutoShapeObject>(ShapeType::Rectangle);
    default: return HasOutline(type) ? std::make_unique<CAutoShapeObject>(type) : nullptr;
    }
}
