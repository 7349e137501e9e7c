#include "filters/word/writer/EscherWriter.h"

#include "drawing/figure/DrawArc.h"
#include "drawing/figure/DrawLine.h"
#include "drawing/figure/DrawPoly.h"
#include "drawing/figure/DrawRoundRect.h"
#include "drawing/shape/Shape.h"
#include "filters/word/writer/WriterRecords.h"
#include "framework/core/Archive.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"
#include "shapegeom/extrusion/EffectBlocks.h"

namespace
{
enum EscherRecordType : uint16_t
{
    kDggContainer = 0xF000,
    kBStoreContainer = 0xF001,
    kDgContainer = 0xF002,
    kSpgrContainer = 0xF003,
    kSpContainer = 0xF004,
    kDggRecord = 0xF006,
    kBlipStoreEntry = 0xF007,
    kDgRecord = 0xF008,
    kGroupBoundsRecord = 0xF009,
    kShapeRecord = 0xF00A,
    kPropertyTableRecord = 0xF00B,
    kClientTextboxRecord = 0xF00D,
    kChildAnchorRecord = 0xF00F,
    kClientAnchorRecord = 0xF010,
    kClientDataRecord = 0xF011,
    kSplitMenuColorsRecord = 0xF11E,
};

// Property ids of the drawing format.
enum EscherProperty : uint16_t
{
    kTextId = 128,
    kTextLeft = 129,
    kTextTop = 130,
    kTextRight = 131,
    kTextBottom = 132,
    kTextFlow = 136,
    kTextBooleans = 191,
    kPictureBlip = 260,
    kGeoRight = 322,
    kGeoBottom = 323,
    kShapePath = 324,
    kVertices = 325,
    kSegmentInfo = 326,
    kGeometryBooleans = 383,
    kFillType = 384,
    kFillColor = 385,
    kFillBackColor = 387,
    kFillBlip = 390,
    kFillBooleans = 447,
    kLineColor = 448,
    kLineWidth = 459,
    kLineStyle = 461,
    kLineDashing = 462,
    kLineStartArrowhead = 464,
    kLineEndArrowhead = 465,
    kLineBooleans = 511,
    kWrapLeft = 900,
    kWrapTop = 901,
    kWrapRight = 902,
    kWrapBottom = 903,
    kGroupBooleans = 959,
};

constexpr uint8_t kBlipTag = 0xFF;
constexpr uint8_t kDeflate = 0x00;
constexpr uint8_t kNoFilter = 0xFE;
constexpr uint8_t kNotCompressed = 0xFE;
constexpr int kEmuPerPoint = 12700;
constexpr CRect kDefaultInsets{142, 74, 142, 74};
constexpr CRect kDefaultWrap{181, 0, 181, 0};
constexpr uint32_t kFilled = 0x100010;
constexpr uint32_t kNotFilled = 0x100000;
constexpr uint32_t kLined = 0x100010;
constexpr uint32_t kNotLined = 0x180010;
constexpr uint32_t kPictureNoLine = 0x80000;
constexpr uint32_t kGeometryUsed = 0x10001;
constexpr uint16_t kVertexElementSize = 0xFFF0; // 16-bit coordinates
constexpr uint16_t kSegmentElementSize = 2;
// The segment list's 16-bit count of entries, two a point and up to eight more, holds this many points.
constexpr size_t kMaxFreeformPoints = (0xFFFF - 8) / 2;
constexpr uint16_t kSegmentMoveTo = 0x4000;
constexpr uint16_t kSegmentAutoLine = 0xAC00;
constexpr uint16_t kSegmentAutoCurve = 0xAD00;
constexpr uint16_t kSegmentLineTo = 0x0001;
constexpr uint16_t kSegmentCurveTo = 0x2001;
constexpr uint16_t kSegmentClose = 0x6001;
constexpr uint16_t kSegmentEnd = 0x8000;
constexpr int kRectangleShape = 1;
constexpr int kRoundRectangleShape = 2;
constexpr int kEllipseShape = 3;
constexpr int kArcShape = 19;
constexpr int kLineShape = 20;
constexpr int kFreeformShape = 0;

struct BlipKind
{
    PictureType type;
    uint8_t storeType; // btWin32
    int instance;
    uint16_t recordType;
};
constexpr BlipKind kBlipKinds[] = {
    {PictureType::Emf, 2, 0x3D4, 0xF01A}, {PictureType::Wmf, 3, 0x216, 0xF01B}, {PictureType::Jpeg, 5, 0x46A, 0xF01D},
    {PictureType::Png, 6, 0x6E0, 0xF01E}, {PictureType::Bmp, 7, 0x7A8, 0xF01F},
};

void Put16(ByteVector& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(ByteVector& bytes, uint32_t value)
{
    Put16(bytes, static_cast<uint16_t>(value));
    Put16(bytes, static_cast<uint16_t>(value >> 16));
}

void PutHeader(ByteVector& bytes, int version, int instance, uint16_t type, uint32_t length)
{
    Put16(bytes, static_cast<uint16_t>((version & 0xF) | (instance & 0xFFF) << 4));
    Put16(bytes, type);
    Put32(bytes, length);
}

ByteVector RectPayload(const CRect& rect)
{
    ByteVector payload;
    for (const LONG value : {rect.left, rect.top, rect.right, rect.bottom})
        Put32(payload, static_cast<uint32_t>(value));
    return payload;
}

ByteVector IntPayload(int32_t value)
{
    ByteVector payload;
    Put32(payload, static_cast<uint32_t>(value));
    return payload;
}

uint32_t TwipsToEmu(int twips)
{
    return static_cast<uint32_t>(MulDiv(twips, 914400, 1440));
}

// The editor's line type as a dashing or a compound style.
std::pair<uint16_t, uint32_t> LineTypeProperty(LineType type)
{
    switch (type)
    {
    case LineType::Dash: return {kLineDashing, 1};
    case LineType::Dot: return {kLineDashing, 2};
    case LineType::DashDot: return {kLineDashing, 3};
    case LineType::DashDotDot: return {kLineDashing, 4};
    case LineType::Double: return {kLineStyle, 1};
    case LineType::ThickThin: return {kLineStyle, 2};
    case LineType::ThinThick: return {kLineStyle, 3};
    case LineType::Triple: return {kLineStyle, 4};
    default: return {kLineDashing, 0};
    }
}

// The drawing's arrowhead: none, triangle, stealth, diamond, oval, open. The notched kinds map to the nearest
// shapes the file can hold, so a saved line keeps its arrowheads rather than losing them.
uint32_t ArrowheadValue(ArrowType type)
{
    switch (type)
    {
    case ArrowType::Triangle: return 1;
    case ArrowType::Notched: return 2;
    case ArrowType::Diamond: return 3;
    case ArrowType::Oval: return 4;
    case ArrowType::DeepNotched: return 5;
    default: return 0;
    }
}

bool HasAutoShape(const CFrame& frame)
{
    return frame.GetShape() && frame.GetShapeType() >= 0;
}

// A picture in the outline of an autoshape other than a rectangle is that shape, filled with the picture. In a
// rectangle it is written as a picture, in a group as well: a rectangle written as its shape would lose the picture.
bool IsPictureInShape(const CFrame& frame)
{
    return frame.IsPicture() && HasAutoShape(frame) && frame.GetShapeType() != kRectangleShape;
}
} // namespace

bool HasTextBoxStory(const CFrame& frame)
{
    return frame.HasTextLines() && frame.GetLines() != nullptr;
}

CRect DrawingBounds(const CFrame& frame)
{
    const CFrameList* members = frame.IsGroup() ? frame.GetMembers() : nullptr;
    if (!members || members->IsEmpty())
        return frame.GetRect();
    std::optional<CRect> bounds;
    for (const CFrame& member : *members)
    {
        const CRect rect = DrawingBounds(member);
        if (!bounds)
            bounds = rect;
        else
            *bounds |= rect;
    }
    return *bounds;
}

uint32_t CEscherWriter::ShapeFlags::Pack() const
{
    const bool bits[] = {group, child, patriarch, deleted,    oleShape,   haveMaster,
                         flipH, flipV, connector, haveAnchor, background, haveSpt};
    uint32_t word = 0;
    for (size_t i = 0; i < std::size(bits); ++i)
        word |= (bits[i] ? 1u : 0u) << i;
    return word;
}

// ---- Generic records

void CEscherWriter::Grow(size_t bytes)
{
    for (const size_t index : m_open)
        m_records[index].length += static_cast<uint32_t>(bytes);
}

void CEscherWriter::BeginContainer(uint16_t type)
{
    Grow(8);
    m_records.push_back({15, 0, type, 0, {}, true});
    m_open.push_back(m_records.size() - 1);
}

void CEscherWriter::EndContainer()
{
    if (!m_open.empty())
        m_open.pop_back();
}

bool CEscherWriter::CloseIf(uint16_t type)
{
    if (m_open.empty() || m_records[m_open.back()].type != type)
        return false;
    m_open.pop_back();
    return true;
}

void CEscherWriter::AddRecord(int version, int instance, uint16_t type, ByteVector payload)
{
    Grow(8 + payload.size());
    const uint32_t length = static_cast<uint32_t>(payload.size());
    m_records.push_back({version, instance, type, length, std::move(payload), false});
}

void CEscherWriter::AddShape(int shapeType, uint32_t spid, uint32_t flags)
{
    ByteVector payload;
    Put32(payload, spid);
    Put32(payload, flags);
    AddRecord(2, shapeType, kShapeRecord, std::move(payload));
}

void CEscherWriter::AddProperties(const std::vector<Property>& properties)
{
    PropertyTable table;
    table.entries = properties;
    SetPropertyTable(std::move(table));
}

void CEscherWriter::ClearRecords()
{
    m_records.clear();
    m_open.clear();
}

// ---- Named records

void CEscherWriter::BeginDggContainer()
{
    m_open.clear();
    BeginContainer(kDggContainer);
}

void CEscherWriter::AddDgg(uint32_t spidMax, uint32_t cidcl, uint32_t cspSaved, uint32_t cdgSaved, uint32_t dgid,
                           uint32_t cspidCur)
{
    ByteVector payload;
    for (const uint32_t value : {spidMax, cidcl, cspSaved, cdgSaved, dgid, cspidCur})
        Put32(payload, value);
    AddRecord(0, 0, kDggRecord, std::move(payload));
}

void CEscherWriter::AddDgg(uint32_t spidMax, uint32_t cspSaved, uint32_t cdgSaved, std::span<const IdCluster> clusters)
{
    // cidcl counts one more cluster than are listed.
    ByteVector payload;
    for (const uint32_t value : {spidMax, static_cast<uint32_t>(clusters.size() + 1), cspSaved, cdgSaved})
        Put32(payload, value);
    for (const IdCluster& cluster : clusters)
    {
        Put32(payload, cluster.dgid);
        Put32(payload, cluster.cspidCur);
    }
    AddRecord(0, 0, kDggRecord, std::move(payload));
}

void CEscherWriter::BeginBStore(int entries)
{
    BeginContainer(kBStoreContainer);
    m_records.back().instance = entries;
}

void CEscherWriter::AddSplitMenuColors()
{
    CloseIf(kBStoreContainer);
    ByteVector payload;
    for (const uint32_t color : {0x0000FFFFu, 0x00FF0000u, 0x00808080u, 0x100000F7u})
        Put32(payload, color);
    AddRecord(0, 4, kSplitMenuColorsRecord, std::move(payload));
    // The label of the drawing that follows (0, the main document) lies outside the drawing group.
    m_records.back().trailing = 1;
}

void CEscherWriter::BeginDgContainer()
{
    m_open.clear();
    BeginContainer(kDgContainer);
}

void CEscherWriter::AddDg(uint32_t csp, uint32_t spidCur, int drawingId)
{
    ByteVector payload;
    Put32(payload, csp);
    Put32(payload, spidCur);
    AddRecord(0, drawingId, kDgRecord, std::move(payload));
}

void CEscherWriter::BeginSpgrContainer()
{
    CloseIf(kSpContainer);
    BeginContainer(kSpgrContainer);
}

void CEscherWriter::BeginSpContainer()
{
    CloseIf(kSpContainer);
    BeginContainer(kSpContainer);
}

void CEscherWriter::AddGroupBounds(const CRect& bounds)
{
    AddRecord(1, 0, kGroupBoundsRecord, RectPayload(bounds));
}

void CEscherWriter::AddShape(int shapeType, uint32_t spid, const ShapeFlags& flags)
{
    AddShape(shapeType, spid, flags.Pack());
}

void CEscherWriter::AddShapeForFrame(const CFrame& frame, uint32_t spid, ShapeFlags flags)
{
    int type = kRectangleShape;
    if (frame.IsPicture() && !IsPictureInShape(frame))
        type = kPictureFrameShape;
    else if (HasAutoShape(frame))
        type = frame.GetShapeType();
    else
    {
        switch (frame.GetType())
        {
        case CFrameType::TextBox: type = kTextBoxShape; break;
        case CFrameType::Line: type = kLineShape; break;
        case CFrameType::RoundRect:
        {
            const auto* round = dynamic_cast<const CDrawRoundRect*>(frame.GetFigure());
            type = round && round->GetRoundRatio() != 0 ? kRoundRectangleShape : kRectangleShape;
            break;
        }
        case CFrameType::Ellipse:
        case CFrameType::Pie: type = kEllipseShape; break;
        case CFrameType::Polygon: type = kFreeformShape; break;
        case CFrameType::Arc: type = kArcShape; break;
        // A frame's kind is no shape type: passed on, a header would go out as an arc and a cell as a cube.
        default: type = kRectangleShape; break;
        }
    }
    // A line runs from its start to its end: each flip says on its own which way along its axis.
    if (HasAutoShape(frame))
    {
        const ShapeMirrors mirrors = frame.GetShape()->GetMirrors();
        flags.flipV = mirrors.mirroredVertical;
        flags.flipH = mirrors.mirroredHorizontal;
    }
    else if (const auto* line = dynamic_cast<const CDrawLine*>(frame.GetFigure()))
    {
        flags.flipH = line->GetStart().x > line->GetEnd().x;
        flags.flipV = line->GetStart().y > line->GetEnd().y;
    }
    else if (const auto* arc = dynamic_cast<const CDrawArc*>(frame.GetFigure()); arc && !HasAutoShape(frame))
    {
        const Quadrant q = arc->GetQuadrant();
        flags.flipV = q == Quadrant::LowerLeft || q == Quadrant::LowerRight;
        flags.flipH = q == Quadrant::UpperLeft || q == Quadrant::LowerLeft;
    }
    AddShape(type, spid, flags);
}

void CEscherWriter::SetPropertyTable(PropertyTable table)
{
    m_table = std::move(table);
    AddPropertyTable();
}

void CEscherWriter::AddProperty(uint16_t pid, uint32_t value, bool blip)
{
    m_table.entries.push_back({pid, blip, value, false});
}

void CEscherWriter::AddPropertyTable()
{
    if (m_table.entries.empty())
        return;
    ByteVector payload;
    for (const Property& property : m_table.entries)
    {
        Put16(payload, static_cast<uint16_t>((property.pid & 0x3FFF) | (property.blip ? 0x4000 : 0) |
                                             (property.complex ? 0x8000 : 0)));
        Put32(payload, property.value);
    }
    payload.insert(payload.end(), m_table.complexData.begin(), m_table.complexData.end());
    AddRecord(3, static_cast<int>(m_table.entries.size()), kPropertyTableRecord, std::move(payload));
}

void CEscherWriter::AddChildAnchor(const CRect& rect)
{
    AddRecord(0, 0, kChildAnchorRecord, RectPayload(rect));
}

void CEscherWriter::AddClientAnchor(int32_t value)
{
    AddRecord(0, 0, kClientAnchorRecord, IntPayload(value));
}

void CEscherWriter::AddClientData(int32_t value)
{
    AddRecord(0, 0, kClientDataRecord, IntPayload(value));
}

void CEscherWriter::AddClientTextbox()
{
    AddRecord(0, 0, kClientTextboxRecord, IntPayload(static_cast<int32_t>(m_nextTextId)));
    m_nextTextId += 0x10000;
}

void CEscherWriter::CloseContainers(bool closeGroup)
{
    CloseIf(kSpContainer);
    if (closeGroup)
        CloseIf(kSpgrContainer);
}

// ---- Properties

void CEscherWriter::AddTextId()
{
    AddProperty(kTextId, m_nextTextId);
}

void CEscherWriter::AddTextInsets(const CFrame& frame)
{
    const CRect& insets = frame.GetInsets();
    const std::pair<uint16_t, std::pair<LONG, LONG>> sides[] = {{kTextLeft, {insets.left, kDefaultInsets.left}},
                                                                {kTextTop, {insets.top, kDefaultInsets.top}},
                                                                {kTextRight, {insets.right, kDefaultInsets.right}},
                                                                {kTextBottom, {insets.bottom, kDefaultInsets.bottom}}};
    for (const auto& [pid, values] : sides)
    {
        if (values.first != values.second)
            AddProperty(pid, TwipsToEmu(values.first));
    }
    // Vertical text runs from the top down, its lines from right to left.
    constexpr uint32_t kTopToBottom = 1;
    if (frame.IsVertical())
        AddProperty(kTextFlow, kTopToBottom);
    // A box that grows with its text fits its shape to the text.
    constexpr uint32_t kFitShapeToText = 0x20002;
    if (frame.HasFlag(FrameFlag::AutoHeight))
        AddProperty(kTextBooleans, kFitShapeToText);
}

bool CEscherWriter::AddFillProperties(const CDrawItem* item, const CFrame& frame)
{
    if (!item || item->GetFill().GetType() == FillType::None)
        return false;
    const CFillStyle& fill = item->GetFill();
    // A pattern or a picture goes out as a bitmap of the store; without one the fill stays solid. Whether the shape
    // has a line is for the line booleans that follow to say: a second such property here would contradict them.
    uint32_t blip = 0;
    if (m_blips && fill.GetType() == FillType::Pattern)
        blip = m_blips->AddPatternBlip(frame, fill);
    else if (m_blips && fill.GetType() == FillType::Picture && frame.IsPicture())
        blip = m_blips->AddPictureBlip(frame);
    if (blip == 0)
    {
        AddProperty(kFillType, 0);
        AddProperty(kFillColor, fill.GetColor());
        return fill.GetColor() != kNoColor;
    }
    if (fill.GetType() == FillType::Pattern)
    {
        AddProperty(kFillType, 1);
        AddProperty(kFillColor, fill.GetColor());
        AddProperty(kFillBackColor, fill.GetBackColor());
    }
    else
        AddProperty(kFillType, 3);
    AddProperty(kFillBlip, blip, true);
    return true;
}

void CEscherWriter::AddFillBooleans(bool filled)
{
    AddProperty(kFillBooleans, filled ? kFilled : kNotFilled);
}

bool CEscherWriter::AddLineProperties(const CDrawItem* item)
{
    if (!item)
        return false;
    const CLineStyle& line = item->GetLine();
    if (line.GetColor() == kNoColor || line.GetLineType() == LineType::None)
        return false;
    AddProperty(kLineColor, line.GetColor());
    AddProperty(kLineWidth, static_cast<uint32_t>(std::max(0, line.GetWidth()) * kEmuPerPoint / kTwipsPerPoint));
    const auto [pid, value] = LineTypeProperty(line.GetLineType());
    AddProperty(pid, value);
    if (line.HasArrows())
    {
        AddProperty(kLineStartArrowhead, ArrowheadValue(line.GetStartArrow()));
        AddProperty(kLineEndArrowhead, ArrowheadValue(line.GetEndArrow()));
    }
    return true;
}

void CEscherWriter::AddLineBooleans(bool hasLine)
{
    AddProperty(kLineBooleans, hasLine ? kLined : kNotLined);
}

namespace
{
// How a 3-D value is written: as it is stored, as a 16.16 fixed number of its whole part, as its whole part, or
// as a 16.16 fixed number of itself.
enum class ValueForm
{
    Plain,
    Fixed,
    Whole,
    Fraction,
};

using Get3DValue = double (*)(const CShape3DProps&, const CShape3DStyle&);
using Is3DValueWritten = bool (*)(const CShape3DProps&, const CShape3DStyle&);

// One property of the 3-D blocks, written when its value differs from the drawing format's default, or when its
// own test says so.
struct Property3D
{
    uint16_t pid;
    ValueForm form;
    double defaultValue;
    Get3DValue get;
    Is3DValueWritten written = nullptr;
};

constexpr uint16_t kDefaultSkewAngle = 65401; // -135 degrees as a 16-bit number

#define OBJECT(member) [](const CShape3DProps& o, const CShape3DStyle&) { return static_cast<double>(o.member); }
#define STYLE(member) [](const CShape3DProps&, const CShape3DStyle& s) { return static_cast<double>(s.member); }
#define WHEN(test) [](const CShape3DProps& o, const CShape3DStyle& s) { return (void)o, (void)s, (test); }
// In the order of their ids. The amounts and the skew angle are compared by the whole part that is written.
const Property3D k3DProperties[] = {
    {640, ValueForm::Fixed, 0, OBJECT(specular), WHEN((static_cast<int32_t>(o.specular) & 0xFFFF) != 0)},
    {641, ValueForm::Fixed, 1, OBJECT(diffuse), WHEN((static_cast<int32_t>(o.diffuse) & 0xFFFF) != 1)},
    {642, ValueForm::Plain, 5, OBJECT(shininess)},
    {643, ValueForm::Plain, 12700, OBJECT(edgeThickness)},
    {644, ValueForm::Plain, 0, OBJECT(forwardDepth)},
    {645, ValueForm::Plain, 457200, OBJECT(backwardDepth)},
    {646, ValueForm::Plain, 0, OBJECT(extrusionPlane)},
    {647, ValueForm::Plain, 0, OBJECT(extrusionColor)},
    {648, ValueForm::Plain, 0, OBJECT(extrusionColorModifier)},
    {701, ValueForm::Plain, 0, OBJECT(metallic)},
    {702, ValueForm::Plain, 0, OBJECT(useExtrusionColor)},
    {703, ValueForm::Plain, 1, OBJECT(flags)},
    {704, ValueForm::Fixed, 0, STYLE(rotationY)},
    {705, ValueForm::Fixed, 0, STYLE(rotationX)},
    {706, ValueForm::Plain, 100, STYLE(rotationAxis.x)},
    {707, ValueForm::Plain, 0, STYLE(rotationAxis.y)},
    {708, ValueForm::Plain, 0, STYLE(rotationAxis.z)},
    {709, ValueForm::Fixed, 0, STYLE(rotationAngle)},
    {710, ValueForm::Whole, 0, STYLE(rotationCenterX)},
    {711, ValueForm::Whole, 0, STYLE(rotationCenterY)},
    {712, ValueForm::Plain, 0, STYLE(rotationCenterZ)},
    {713, ValueForm::Plain, 0, STYLE(renderMode)},
    {715, ValueForm::Plain, 1250000, STYLE(viewpoint.x)},
    {716, ValueForm::Plain, -1250000, STYLE(viewpoint.y)},
    {717, ValueForm::Plain, 9000000, STYLE(viewpoint.z)},
    {718, ValueForm::Whole, 0.5, STYLE(viewpointOriginX)},
    {719, ValueForm::Whole, -0.5, STYLE(viewpointOriginY)},
    {720, ValueForm::Fixed, -135, STYLE(skewAngle),
     WHEN(static_cast<uint16_t>(static_cast<int32_t>(s.skewAngle)) != kDefaultSkewAngle)},
    {721, ValueForm::Plain, 50, STYLE(skewAmount)},
    {722, ValueForm::Fraction, 0.30517578125, STYLE(ambientIntensity)},
    {723, ValueForm::Plain, 50000, STYLE(keyLight.x)},
    {724, ValueForm::Plain, 0, STYLE(keyLight.y)},
    {725, ValueForm::Plain, 50000, STYLE(keyLight.z)},
    {726, ValueForm::Whole, 1.15966796875, STYLE(keyIntensity)},
    {727, ValueForm::Plain, -50000, STYLE(fillLight.x)},
    {728, ValueForm::Plain, 0, STYLE(fillLight.y)},
    {729, ValueForm::Plain, 50000, STYLE(fillLight.z)},
    {730, ValueForm::Whole, 1.15966796875, STYLE(fillIntensity)},
    // A rotation that is not constrained is written as 0.
    {763, ValueForm::Plain, 1, [](const CShape3DProps&, const CShape3DStyle&) { return 0.0; },
     WHEN(s.constrainRotation != 1)},
    {764, ValueForm::Plain, 0, STYLE(autoRotationCenter)},
    {765, ValueForm::Plain, 1, STYLE(parallel), WHEN(s.parallel != 1 && s.flags != kShape3DPerspective)},
    {766, ValueForm::Plain, 1, STYLE(keyHarsh)},
    {767, ValueForm::Plain, kShape3DParallel, STYLE(flags)},
};
#undef OBJECT
#undef STYLE
#undef WHEN

uint32_t ValueOf(double value, ValueForm form)
{
    constexpr double kFixedOne = 65536;
    switch (form)
    {
    case ValueForm::Fixed: return static_cast<uint32_t>(static_cast<int32_t>(value)) << 16;
    case ValueForm::Whole: return static_cast<uint32_t>(static_cast<int32_t>(value));
    case ValueForm::Fraction: return static_cast<uint32_t>(static_cast<int32_t>(value * kFixedOne));
    case ValueForm::Plain: break;
    }
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}
} // namespace

void CEscherWriter::Add3DProperties(const CShape& shape)
{
    const CShape3DProps* object = shape.Get3DProps();
    const CShape3DStyle* style = shape.Get3DStyle();
    if (!shape.GetEffectFlags().HasAny(ShapeEffect::Effect3D) || !object || !style)
        return;
    for (const Property3D& property : k3DProperties)
    {
        const double value = property.get(*object, *style);
        const bool written = property.written ? property.written(*object, *style) : value != property.defaultValue;
        if (written)
            AddProperty(property.pid, ValueOf(value, property.form));
    }
}

void CEscherWriter::AddWrapDistances(int left, int top, int right, int bottom)
{
    const std::pair<uint16_t, std::pair<int, LONG>> sides[] = {{kWrapLeft, {left, kDefaultWrap.left}},
                                                               {kWrapTop, {top, kDefaultWrap.top}},
                                                               {kWrapRight, {right, kDefaultWrap.right}},
                                                               {kWrapBottom, {bottom, kDefaultWrap.bottom}}};
    for (const auto& [pid, values] : sides)
    {
        if (values.first != values.second)
            AddProperty(pid, TwipsToEmu(values.first));
    }
}

void CEscherWriter::AddFreeformGeometry(const CFrame& frame)
{
    const auto* poly = dynamic_cast<const CDrawPoly*>(frame.GetFigure());
    if (!poly)
        return;
    const CRect box(0, 0, frame.GetWidth(), frame.GetHeight());
    // A smoothed outline goes out flattened, as the straight segments that the editor draws.
    std::vector<CPoint> points = poly->IsSmoothed() ? poly->GetOutline(box) : poly->MapVertices(box);
    if (points.size() > kMaxFreeformPoints)
        points.resize(kMaxFreeformPoints);
    if (points.size() < 2)
        return;
    const bool closed = poly->IsClosed();
    const size_t c = points.size();
    const size_t n = c - 1;
    ByteVector vertices;
    Put16(vertices, static_cast<uint16_t>(c));
    Put16(vertices, static_cast<uint16_t>(c));
    Put16(vertices, kVertexElementSize);
    for (const CPoint& point : points)
    {
        Put16(vertices, static_cast<uint16_t>(std::clamp<LONG>(point.x, 0, 0x7FFF)));
        Put16(vertices, static_cast<uint16_t>(std::clamp<LONG>(point.y, 0, 0x7FFF)));
    }
    std::vector<uint16_t> elements = {kSegmentMoveTo};
    for (size_t i = 0; i < n; ++i)
    {
        elements.push_back(kSegmentAutoLine);
        elements.push_back(kSegmentLineTo);
    }
    elements.push_back(kSegmentAutoLine);
    if (closed)
        elements.push_back(kSegmentClose);
    elements.push_back(kSegmentEnd);
    const size_t allocated = closed ? 2 * n + (n % 2 == 0 ? 8 : 6) : 2 * n + (n % 2 == 0 ? 4 : 6);
    ByteVector segments;
    Put16(segments, static_cast<uint16_t>(elements.size()));
    Put16(segments, static_cast<uint16_t>(allocated));
    Put16(segments, kSegmentElementSize);
    for (const uint16_t element : elements)
        Put16(segments, element);

    AddProperty(kGeoRight, static_cast<uint32_t>(std::max(0, frame.GetWidth())));
    AddProperty(kGeoBottom, static_cast<uint32_t>(std::max(0, frame.GetHeight())));
    AddProperty(kShapePath, closed ? 1 : 0);
    m_table.entries.push_back({kVertices, false, static_cast<uint32_t>(vertices.size()), true});
    m_table.entries.push_back({kSegmentInfo, false, static_cast<uint32_t>(segments.size()), true});
    m_table.complexData.insert(m_table.complexData.end(), vertices.begin(), vertices.end());
    m_table.complexData.insert(m_table.complexData.end(), segments.begin(), segments.end());
    // The line booleans that follow say whether the outline is drawn.
    AddProperty(kGeometryBooleans, kGeometryUsed);
}

void CEscherWriter::AddPictureProperties(const CFrame& frame)
{
    if (const uint32_t blip = m_blips ? m_blips->AddPictureBlip(frame) : 0)
        AddProperty(kPictureBlip, blip, true);
    AddProperty(kLineBooleans, kPictureNoLine);
}

void CEscherWriter::AddFrameProperties(const CFrame& frame, bool child)
{
    // Wrap distances are the room text keeps around the frame, which is its outer margin for every kind; an
    // autoshape's inner margins are its text insets and go out as those.
    const CRect& outer = frame.GetMargins();
    const auto wrapFromOuter = [&] {
        AddWrapDistances(outer.left, outer.top, outer.right, outer.bottom);
        // fBehindDocument with the bit that says it is used.
        constexpr uint32_t kBehindDocument = 0x200020;
        if (frame.HasFlag(FrameFlag::BehindText))
            AddProperty(kGroupBooleans, kBehindDocument);
    };
    const auto text = [&] {
        AddTextId();
        AddTextInsets(frame);
    };
    if (frame.IsPicture() && !IsPictureInShape(frame))
    {
        // A picture keeps the room that text leaves around it, as every other kind does: without it a reader gives
        // the file's default, and the text around a picture that it touched moved away from it.
        AddPictureProperties(frame);
        wrapFromOuter();
        return;
    }
    if (HasAutoShape(frame))
    {
        const CShape& shape = *frame.GetShape();
        if (frame.IsPicture())
        {
            // The picture is the shape's fill, whatever fill the outline had.
            const uint32_t blip = m_blips ? m_blips->AddPictureBlip(frame) : 0;
            if (blip != 0)
            {
                AddProperty(kFillType, 3);
                AddProperty(kFillBlip, blip, true);
            }
            AddFillBooleans(blip != 0);
            AddLineBooleans(AddLineProperties(&shape));
            wrapFromOuter();
            return;
        }
        if (HasTextBoxStory(frame))
            text();
        AddFillBooleans(AddFillProperties(&shape, frame));
        AddLineBooleans(AddLineProperties(&shape));
        if (!child)
            Add3DProperties(shape);
        wrapFromOuter();
        return;
    }
    if (frame.HasTextLines() || frame.IsTable())
    {
        if (HasTextBoxStory(frame))
            text();
        AddFillBooleans(false);
        AddLineBooleans(false);
        wrapFromOuter();
        return;
    }
    const CDrawFigure* figure = frame.GetFigure();
    if (frame.Is(CFrameType::Polygon))
        AddFreeformGeometry(frame);
    AddFillBooleans(AddFillProperties(figure, frame));
    AddLineBooleans(AddLineProperties(figure));
    wrapFromOuter();
}

void CEscherWriter::WriteFrameShape(const CFrame& frame, int& shapeSpidCount, bool child, int32_t clientAnchor)
{
    BeginSpContainer();
    ShapeFlags flags;
    flags.haveAnchor = flags.haveSpt = true;
    flags.child = child;
    AddShapeForFrame(frame, m_firstShapeId + static_cast<uint32_t>(shapeSpidCount++), flags);
    AddFrameProperties(frame, child);
    AddPropertyTable();
    ResetPropertyTable();
    if (child)
        AddChildAnchor(frame.GetRect());
    else
        AddClientAnchor(clientAnchor);
    const bool story = HasTextBoxStory(frame);
    AddClientData(story ? 2 : 1);
    if (story)
        AddClientTextbox();
}

size_t CEscherWriter::WriteGroup(const CFrame& group, int& shapeSpidCount, bool nested)
{
    BeginSpgrContainer();
    const size_t container = m_records.size() - 1;
    BeginSpContainer();
    const CRect bounds = DrawingBounds(group);
    AddGroupBounds(bounds);
    ShapeFlags flags;
    flags.group = flags.haveAnchor = true;
    flags.child = nested;
    AddShape(0, m_firstShapeId + static_cast<uint32_t>(shapeSpidCount++), flags);
    AddPropertyTable();
    ResetPropertyTable();
    if (nested)
        AddChildAnchor(bounds);
    else
        AddClientAnchor(1);
    AddClientData(1);
    if (const CFrameList* members = group.GetMembers())
    {
        for (const CFrame& member : *members)
        {
            if (member.IsGroup())
                WriteGroup(member, shapeSpidCount, true);
            else
                WriteFrameShape(member, shapeSpidCount, true, 0);
        }
    }
    CloseIf(kSpContainer);
    // The members' groups have closed their own containers.
    while (!m_open.empty() && m_open.back() >= container)
        m_open.pop_back();
    return m_records[container].length + 8;
}

// ---- Picture store

ByteVector CEscherWriter::BuildBlipRecord(const CPreparedBlip& blip, CSize sizeTwips)
{
    const auto kind = std::ranges::find(kBlipKinds, blip.blipType, &BlipKind::type);
    if (kind == std::end(kBlipKinds))
        return {};
    const std::array<uint8_t, 16> uid = ComputePictureUid(blip.bytes);
    ByteVector record;
    const bool metafile = IsMetafileType(blip.blipType);
    const uint32_t length = static_cast<uint32_t>(16 + (metafile ? 34 : 1) + blip.bytes.size());
    PutHeader(record, 0, kind->instance, kind->recordType, length);
    record.insert(record.end(), uid.begin(), uid.end());
    if (metafile)
    {
        Put32(record, static_cast<uint32_t>(blip.uncompressedSize));
        // Readers scale the metafile to this bounds and size; zeros would leave them no size to draw it at.
        for (const int value : {0, 0, static_cast<int>(sizeTwips.cx), static_cast<int>(sizeTwips.cy)})
            Put32(record, static_cast<uint32_t>(value));
        Put32(record, static_cast<uint32_t>(sizeTwips.cx * kEmuPerTwip));
        Put32(record, static_cast<uint32_t>(sizeTwips.cy * kEmuPerTwip));
        Put32(record, static_cast<uint32_t>(blip.bytes.size()));
        record.push_back(blip.compressed ? kDeflate : kNotCompressed);
        record.push_back(kNoFilter);
    }
    else
        record.push_back(kBlipTag);
    record.insert(record.end(), blip.bytes.begin(), blip.bytes.end());
    return record;
}

namespace
{
ByteVector StoreEntry(const BlipKind& kind, const std::array<uint8_t, 16>& uid, size_t recordSize)
{
    // A metafile's picture for the other platform is of its own kind there.
    constexpr uint8_t kMacPicture = 4;
    ByteVector entry;
    entry.push_back(kind.storeType);
    entry.push_back(IsMetafileType(kind.type) ? kMacPicture : kind.storeType);
    entry.insert(entry.end(), uid.begin(), uid.end());
    Put16(entry, kBlipTag);
    Put32(entry, static_cast<uint32_t>(recordSize));
    Put32(entry, 1); // cRef
    // The offset of the picture in the delay stream is filled in later for the store's entries; an inline entry holds
    // its picture itself, so none is looked for. The unused bytes that end the entry are 0.
    Put32(entry, 0); // foDelay
    entry.insert(entry.end(), 4, 0);
    return entry;
}
} // namespace

bool CEscherWriter::AddBlipEntryWithBlip(const CPreparedBlip& blip, CSize sizeTwips)
{
    const ByteVector record = BuildBlipRecord(blip, sizeTwips);
    if (record.empty())
        return false;
    const BlipKind& kind = *std::ranges::find(kBlipKinds, blip.blipType, &BlipKind::type);
    ByteVector entry = StoreEntry(kind, ComputePictureUid(blip.bytes), record.size());
    entry.insert(entry.end(), record.begin(), record.end());
    AddRecord(2, kind.storeType, kBlipStoreEntry, std::move(entry));
    return true;
}

size_t CEscherWriter::AddBlipEntry(const CPreparedBlip& blip, size_t recordSize)
{
    const auto kind = std::ranges::find(kBlipKinds, blip.blipType, &BlipKind::type);
    const BlipKind& used = kind == std::end(kBlipKinds) ? kBlipKinds[3] : *kind;
    AddRecord(2, used.storeType, kBlipStoreEntry, StoreEntry(used, ComputePictureUid(blip.bytes), recordSize));
    return m_records.size() - 1;
}

void CEscherWriter::AddBStore(CDrawingAnchorList& pictures)
{
    if (pictures.blips.empty())
        return;
    BeginBStore(static_cast<int>(pictures.blips.size()));
    for (CDrawingBlip& picture : pictures.blips)
        picture.entryRecord = AddBlipEntry(picture.blip, picture.record.size());
}

// ---- Output

ByteVector CEscherWriter::Serialize(std::vector<size_t>* offsets) const
{
    ByteVector bytes;
    for (const Record& record : m_records)
    {
        if (offsets)
            offsets->push_back(bytes.size());
        PutHeader(bytes, record.version, record.instance, record.type, record.length);
        if (!record.container)
        {
            bytes.insert(bytes.end(), record.payload.begin(), record.payload.end());
            bytes.insert(bytes.end(), record.trailing, 0);
        }
    }
    return bytes;
}

size_t CEscherWriter::WriteRecords(CArchive& archive) const
{
    const ByteVector bytes = Serialize();
    archive.Write(bytes.data(), bytes.size());
    return bytes.size();
}

size_t CEscherWriter::WriteRecordsWithBlipOffsets(CArchive& archive, CDrawingAnchorList& pictures,
                                                  size_t baseOffset) const
{
    std::vector<size_t> offsets;
    const ByteVector bytes = Serialize(&offsets);
    for (CDrawingBlip& picture : pictures.blips)
    {
        if (picture.entryRecord < offsets.size())
            picture.delayPosition = baseOffset + offsets[picture.entryRecord] + kDelayFieldOffset;
    }
    archive.Write(bytes.data(), bytes.size());
    return bytes.size();
}
