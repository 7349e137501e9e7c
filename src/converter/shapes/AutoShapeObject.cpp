#include "converter/shapes/AutoShapeObject.h"

#include "converter/shapes/Outlines.h"
#include "converter/shapes/RenderContext.h"
#include "converter/shapes/ShapeFill.h"
#include "converter/shapes/ShapeStroke.h"
#include "converter/workbook/BiffReader.h"
#include "framework/core/Numeric.h"

namespace
{
constexpr uint8_t kAutomatic = 0x01;
}

bool CAutoShapeObject::Load(CBiffReader& reader, const COfficeArtReader* art)
{
    CDrawingObject::Load(reader, art);
    if (art)
    {
        if (GetShapeType() != ShapeType::StraightConnector)
            m_fill = art->GetFillFormat();
        m_line = art->GetLineFormat();
    }
    else
        ReadObjLook(reader);
    return true;
}

void CAutoShapeObject::Draw(CRenderContext& context, const CRect& rect) const
{
    const CShapeGeometry geometry = BuildGeometry(rect.Size());
    FillShape(context, m_fill, geometry, rect);
    DrawOutline(context, m_line, geometry, GetLineEndBlock(GetShapeType(), geometry),
                CRect(rect.left, rect.top, rect.right - 1, rect.bottom - 1));
}

CShapeGeometry CAutoShapeObject::BuildGeometry(CSize size) const
{
    return BuildOutline(GetPlacement(), size);
}

// The whole placement goes over, flips and vertices too, so that the copy draws as the original does.
std::unique_ptr<CAutoShapeObject> CAutoShapeObject::Clone() const
{
    std::unique_ptr<CDrawingObject> made = CreateShapeGeometry(GetShapeType());
    auto* shape = dynamic_cast<CAutoShapeObject*>(made.get());
    if (!shape)
        return nullptr;
    made.release();
    std::unique_ptr<CAutoShapeObject> copy(shape);
    copy->EditPlacement() = GetPlacement();
    copy->m_fill = m_fill;
    copy->m_line = m_line;
    return copy;
}

void CAutoShapeObject::ReadObjLook(CBiffReader& reader)
{
    ReadObjFill(reader);
    ReadObjLine(reader);
    reader.Skip(2); // the frame's style
}

void CAutoShapeObject::ReadObjFill(CBiffReader& reader)
{
    CFillFormat fill{.isAuto = false};
    fill.backColor = ColorOrDefault(reader.ReadUInt8(), CColorPalette::kBlack);
    fill.foreColor = ColorOrDefault(reader.ReadUInt8(), CColorPalette::kWhite);
    fill.pattern = static_cast<FillPattern>(reader.ReadUInt8());
    fill.SwapPatternColors();
    m_fill = reader.ReadUInt8() & kAutomatic ? CFillFormat() : fill;
}

void CAutoShapeObject::ReadObjLine(CBiffReader& reader)
{
    using enum LineStyle;
    constexpr LineStyle kStyles[] = {Solid, Dash,     Dot,         DashDot,       DashDotDot,
                                     None,  LongDash, LongDashDot, LongDashDotDot};
    constexpr int kWeights[] = {0, 20, 40, 60};
    CLineFormat line{.color = ColorOrDefault(reader.ReadUInt8(), CColorPalette::kBlack), .isAuto = false};
    if (const int style = reader.ReadUInt8(); IsValidIndex(kStyles, style))
        line.style = kStyles[style];
    else if (style == UINT8_MAX)
        line.style = None;
    if (const int weight = reader.ReadUInt8(); IsValidIndex(kWeights, weight))
        line.weight = kWeights[weight];
    m_line = reader.ReadUInt8() & kAutomatic ? CLineFormat() : line;
}

void CLineShapeObject::ReadObjLook(CBiffReader& reader)
{
    enum Start
    {
        TopLeft,
        TopRight,
        BottomRight,
        BottomLeft
    };
    ReadObjLine(reader);
    reader.Skip(2); // the arrowheads
    const int start = reader.ReadUInt8();
    EditPlacement().flipsHorizontally = start == TopRight || start == BottomRight;
    EditPlacement().flipsVertically = start == BottomLeft || start == BottomRight;
}

void CTextBoxObject::ReadObjLook(CBiffReader& reader)
{
    constexpr size_t kFixedSize = 70;
    CAutoShapeObject::ReadObjLook(reader);
    const size_t textLength = reader.ReadUInt16();
    if (textLength == 0)
        return;
    reader.Skip(2);
    size_t knownSize = kFixedSize + textLength + reader.ReadUInt16();
    reader.Skip(4);
    ObjectText text;
    text.SetTextAlignment(reader.ReadUInt16());
    reader.Skip(14);

    // Only the record's length tells whether there is a name, and a byte of padding after the text.
    if (reader.GetRecordLength() > knownSize + 1)
    {
        const size_t nameLength = reader.ReadUInt8();
        reader.Skip(nameLength + 1);
        knownSize += nameLength + 2;
    }
    text.text = reader.ReadString(static_cast<int>(textLength));
    reader.Skip((reader.GetRecordLength() == knownSize + 1) + sizeof(uint16_t)); // and where the first run starts
    text.fontIndex = reader.ReadUInt16();
    SetText(std::move(text));
}

void CFreeformObject::ReadObjLook(CBiffReader& reader)
{
    constexpr uint16_t kClosed = 0x0100;
    CAutoShapeObject::ReadObjLook(reader);
    m_isClosed = reader.ReadUInt16() & kClosed;
    reader.Skip(10);
    m_announcedVertices = reader.ReadUInt16();
}

void CFreeformObject::ReadCoordList(CBiffReader& reader)
{
    std::vector<CPoint> vertices;
    while (CountOf(vertices) < m_announcedVertices && reader.PeekRest().size() >= 2 * sizeof(uint16_t))
        vertices.push_back({reader.ReadUInt16(), reader.ReadUInt16()});
    if (vertices.empty())
        return;
    if (m_isClosed)
        vertices.push_back(vertices.front());
    EditPlacement().vertices = std::move(vertices);
}
