#include "converter/shapes/OfficeArtReader.h"

#include "framework/core/Numeric.h"

enum class COfficeArtReader::Property : uint16_t
{
    Rotation = 0x0004,
    Picture = 0x0104,
    GeometryLeft = 0x0140,
    GeometryTop = 0x0141,
    GeometryRight = 0x0142,
    GeometryBottom = 0x0143,
    Vertices = 0x0145,
    Segments = 0x0146,
    FirstAdjust = 0x0147,
    FillType = 0x0180,
    FillColor = 0x0181,
    FillBackColor = 0x0183,
    FillPicture = 0x0186,
    FillAngle = 0x018B,
    FillFocus = 0x018C,
    FillToLeft = 0x018D,
    FillToTop = 0x018E,
    FillToRight = 0x018F,
    FillToBottom = 0x0190,
    FillFlags = 0x01BF,
    LineColor = 0x01C0,
    LineWidth = 0x01CB,
    LineDashing = 0x01CE,
    StartArrow = 0x01D0,
    EndArrow = 0x01D1,
    StartArrowWidth = 0x01D2,
    StartArrowLength = 0x01D3,
    EndArrowWidth = 0x01D4,
    EndArrowLength = 0x01D5,
    LineFlags = 0x01FF,
};

namespace
{
enum class RecordType : uint16_t
{
    FirstContainer = 0xF000,
    DrawingContainer = 0xF002,
    GroupContainer = 0xF003,
    LastContainer = 0xF005,
    BlipEntry = 0xF007,
    Shape = 0xF00A,
    Properties = 0xF00B,
    ChildAnchor = 0xF00F,
    ClientAnchor = 0xF010,
    FirstBlip = 0xF018,
    LastBlip = 0xF117,
};

enum FillType
{
    NoFill = -1,
    SolidFill = 0,
    CornerShade = 5,
    OutlineShade = 6,
    LinearShade = 7
};

constexpr int kNoLine = -1;
constexpr int kSolidDashing = 0;
constexpr int kFixedOne = 0x10000;
constexpr int32_t kDefaultFillColor = 0xFFFFFF;
constexpr size_t kArrayHeaderSize = 6;

// A flag counts only when the bit sixteen places above it is set.
bool IsSwitchedOff(int32_t flags, int32_t flag)
{
    return (flags & flag << 16) && !(flags & flag);
}

AnchorEdge ReadEdge(CByteReader& record, int count)
{
    return {std::min<int>(record.ReadU16(), count - 1), record.ReadI16()};
}

// The rows of a picture that is a black and white bitmap of 8 by 8 pixels.
std::optional<PatternRows> ReadPatternRows(ByteSpan blip)
{
    constexpr size_t kPictureOffset = 17, kRowSize = 4;
    constexpr struct
    {
        BITMAPINFOHEADER header{sizeof header, 8, 8, 1, 1, BI_RGB, 32, 2953, 2953, 2, 2};
        RGBQUAD colors[2]{{255, 255, 255, 0}, {}};
    } kStart;
    PatternRows rows;
    if (blip.size() != kPictureOffset + sizeof kStart + rows.size() * kRowSize ||
        std::memcmp(&blip[kPictureOffset], &kStart, sizeof kStart) != 0)
        return std::nullopt;
    for (size_t row = 0; row < rows.size(); ++row)
        rows[row] = blip[kPictureOffset + sizeof kStart + row * kRowSize];
    return rows;
}
} // namespace

struct COfficeArtReader::RecordHeader
{
    int instance;
    RecordType type;
    uint32_t length;
};

COfficeArtReader::RecordHeader COfficeArtReader::ReadRecordHeader(CByteReader& data)
{
    return {data.ReadU16() >> 4, data.Read<RecordType>(), data.ReadU32()};
}

void COfficeArtReader::ReadShape(ByteSpan records)
{
    m_shape = {{.anchor = m_shape.placement.anchor}};
    try
    {
        for (CByteReader data(records); !data.IsAtEnd();)
        {
            while (!m_groupEnds.empty() && m_groupEnds.back() <= m_bytesBefore + data.GetPosition())
                m_groupEnds.pop_back();
            ReadRecord(ReadRecordHeader(data), data);
        }
    }
    catch (const CArchiveException&)
    {
        // The shape keeps what was read of it.
    }
    m_bytesBefore += records.size();
}

void COfficeArtReader::ReadRecord(const RecordHeader& header, CByteReader& data)
{
    if (header.type == RecordType::DrawingContainer)
        m_groupEnds.clear();
    if (header.type == RecordType::GroupContainer)
        m_groupEnds.push_back(m_bytesBefore + data.GetPosition() + header.length);
    if (header.type >= RecordType::FirstContainer && header.type <= RecordType::LastContainer)
        return;

    CByteReader record(data.ReadAtMost(header.length));
    ShapePlacement& placement = m_shape.placement;
    switch (header.type)
    {
    case RecordType::BlipEntry: return ReadBlipEntry(record);
    case RecordType::Shape: return ReadShapeRecord(header.instance, record);
    case RecordType::Properties: return ReadProperties(header.instance, record);
    case RecordType::ChildAnchor:
    {
        const auto read = [&]() -> int {
            return header.length == 4 * sizeof(int16_t) ? record.ReadI16() : record.ReadI32();
        };
        placement.childAnchor = {read(), read(), read(), read()};
        return;
    }
    case RecordType::ClientAnchor:
        record.Skip(2); // how it moves with its cells
        placement.anchor = {ReadEdge(record, kSheetColumns), ReadEdge(record, kSheetRows),
                            ReadEdge(record, kSheetColumns), ReadEdge(record, kSheetRows)};
        return;
    default: return;
    }
}

void COfficeArtReader::ReadBlipEntry(CByteReader entry)
{
    constexpr size_t kNameLengthOffset = 33, kSpareBytes = 2;
    m_blips.emplace_back();
    entry.Skip(kNameLengthOffset);
    entry.Skip(entry.ReadU8() + kSpareBytes);
    if (entry.IsAtEnd())
        return;
    const RecordHeader header = ReadRecordHeader(entry);
    const ByteSpan data = entry.ReadAtMost(header.length);
    if (header.type >= RecordType::FirstBlip && header.type <= RecordType::LastBlip)
        m_blips.back() = std::make_shared<BlipStoreEntry>(header.instance, ByteVector(data.begin(), data.end()));
}

void COfficeArtReader::ReadShapeRecord(int instance, CByteReader record)
{
    constexpr uint32_t kGroup = 0x01, kChild = 0x02, kFlipHorizontal = 0x40, kFlipVertical = 0x80;
    record.Skip(4); // the shape's id
    const uint32_t flags = record.ReadU32();
    m_shape.isGroup = flags & kGroup;
    // A group's own shape stands inside the group's container.
    m_shape.groupDepth = flags & kChild ? std::max(CountOf(m_groupEnds) - 1 - m_shape.isGroup, 1) : 0;

    ShapePlacement& placement = m_shape.placement;
    // A group is a group whatever shape kind its record names: its members are drawn, it draws nothing itself.
    placement.type = m_shape.isGroup ? ShapeType::Group
                     : instance == 0 ? ShapeType::Freeform
                                     : static_cast<ShapeType>(instance);
    placement.flipsHorizontally = flags & kFlipHorizontal;
    placement.flipsVertically = flags & kFlipVertical;
}

void COfficeArtReader::ReadProperties(int count, CByteReader table)
{
    constexpr uint16_t kIdBits = 0x3FFF, kIsComplex = 0x8000;
    std::vector<std::pair<Property, uint32_t>> complexLengths;
    for (; count > 0; --count)
    {
        const uint16_t word = table.ReadU16();
        const int32_t value = table.ReadI32();
        SetProperty(static_cast<Property>(word & kIdBits), value);
        if (word & kIsComplex)
            complexLengths.emplace_back(static_cast<Property>(word & kIdBits), value);
    }
    for (const auto& [id, length] : complexLengths)
    {
        // An array is read by its own count, since some writers leave its header out of the length.
        if (id == Property::Vertices && length > 0)
            ReadVertices(table, length);
        else if (id == Property::Segments && length > 0)
            ReadSegments(table);
        else
            table.Skip(length);
    }
}

// The order matters: a colour switches a fill or a line on, and later flags may switch it off again.
void COfficeArtReader::SetProperty(Property id, int32_t value)
{
    constexpr int32_t kFilled = 0x10, kStroked = 0x08;
    auto& properties = m_shape.properties;
    properties[id] = value;
    if (const unsigned adjust = static_cast<int>(id) - static_cast<int>(Property::FirstAdjust);
        adjust < kShapeAdjustCount)
        m_shape.placement.adjustValues[adjust] = {value, true};
    else if (id == Property::Rotation)
        m_shape.placement.rotation = value >> 16;
    else if (id == Property::FillColor && Get(Property::FillType, NoFill) == NoFill)
        properties[Property::FillType] = SolidFill;
    else if (id == Property::FillFlags && IsSwitchedOff(value, kFilled))
    {
        properties[Property::FillType] = NoFill;
        properties.erase(Property::FillPicture);
    }
    else if (id == Property::LineColor)
        properties[Property::LineDashing] = kSolidDashing;
    else if (id == Property::LineFlags && IsSwitchedOff(value, kStroked))
        properties[Property::LineDashing] = kNoLine;
}

void COfficeArtReader::ReadVertices(CByteReader& array, uint32_t length)
{
    const int count = array.ReadI16();
    array.Skip(2); // the allocated count
    const bool isWide = array.ReadU16() == 2 * sizeof(int32_t);
    // An empty array may still take room, which the data of the next property follows.
    if (count <= 0)
        return array.Skip(length - std::min<uint32_t>(length, kArrayHeaderSize));
    const auto readScaled = [&](Property from, Property to) {
        const int64_t value = isWide ? array.ReadI32() : array.ReadI16();
        const int64_t side = int64_t{Get(to, kAdjustSpace)} - Get(from);
        return side == 0 ? 0 : SaturateTo<int>((value * kVertexSpace * 10 / side + 5) / 10);
    };
    for (int i = 0; i < count; ++i)
        m_shape.placement.vertices.push_back({readScaled(Property::GeometryLeft, Property::GeometryRight),
                                              readScaled(Property::GeometryTop, Property::GeometryBottom)});
}

void COfficeArtReader::ReadSegments(CByteReader& array)
{
    const int count = array.ReadI16();
    array.Skip(kArrayHeaderSize - sizeof(int16_t));
    for (int i = 0; i < count; ++i)
        m_shape.placement.segments.push_back(array.ReadI16());
}

int32_t COfficeArtReader::Get(Property id, int32_t fallback) const
{
    const auto found = m_shape.properties.find(id);
    return found != m_shape.properties.end() ? found->second : fallback;
}

std::shared_ptr<const BlipStoreEntry> COfficeArtReader::FindBlip(int32_t number) const
{
    return number > 0 && number <= CountOf(m_blips) ? m_blips[number - 1] : nullptr;
}

std::shared_ptr<const BlipStoreEntry> COfficeArtReader::GetBlip() const
{
    return FindBlip(Get(Property::Picture));
}

int COfficeArtReader::ResolveColor(uint32_t value, int defaultIndex, int depth) const
{
    constexpr uint32_t kPaletteIndex = 0x01, kAnyRgb = 0x06, kSchemeIndex = 0x08, kSystemIndex = 0x10;
    constexpr int kDarken = 1, kLighten = 2;
    // Two colours may each be defined by the other.
    constexpr int kDeepest = 4;
    const uint32_t flags = value >> 24, color = value & 0xFFFFFF;
    if (flags & kPaletteIndex)
        return CColorPalette::kBlack;
    // A palette RGB is an RGB too: the nearest entry keeps its colour, where black would lose it.
    if (flags == 0 || flags & kAnyRgb)
        return m_palette.FindNearestIndex(color);
    if (flags & kSchemeIndex)
        return ColorOrDefault(color, defaultIndex);
    if (!(flags & kSystemIndex) || depth > kDeepest)
        return CColorPalette::kBlack;

    const COLORREF base =
        m_palette.ToColorRef(ResolveColor(SelectSystemColor(GetRValue(color)), defaultIndex, depth + 1));
    const auto change = [kind = GetGValue(color) & 0x0F, amount = GetBValue(color)](int channel) {
        const int share = channel * amount / 255;
        return kind == kDarken ? share : kind == kLighten ? std::min(channel + share, 255) : channel;
    };
    return m_palette.FindNearestIndex(RGB(change(GetRValue(base)), change(GetGValue(base)), change(GetBValue(base))));
}

uint32_t COfficeArtReader::SelectSystemColor(int selector) const
{
    constexpr int kFill = 0xF0, kLineOrFill = 0xF1, kLine = 0xF2, kFillBack = 0xF5, kFillOrLine = 0xF7;
    switch (selector)
    {
    case kFill: return Get(Property::FillColor, kDefaultFillColor);
    case kLineOrFill: return Get(Property::LineColor, SelectSystemColor(kFill));
    case kLine: return Get(Property::LineColor);
    case kFillBack: return Get(Property::FillBackColor, kDefaultFillColor);
    case kFillOrLine: return Get(Property::FillColor, Get(Property::LineColor));
    default: return 0;
    }
}

void COfficeArtReader::SetColors(CFillFormat& fill, bool swapped) const
{
    fill.foreColor = ResolveColor(Get(swapped ? Property::FillBackColor : Property::FillColor, kDefaultFillColor),
                                  CColorPalette::kWhite);
    fill.backColor = ResolveColor(Get(swapped ? Property::FillColor : Property::FillBackColor, kDefaultFillColor),
                                  CColorPalette::kBlack);
}

CFillFormat COfficeArtReader::GetFillFormat(CFillFormat fill, bool unswapped) const
{
    const CFillFormat before = fill;
    const int type = Get(Property::FillType, NoFill);
    if (const int32_t number = Get(Property::FillPicture); number > 0 && number <= CountOf(m_blips))
    {
        const std::shared_ptr<const BlipStoreEntry> blip = FindBlip(number);
        const std::optional<PatternRows> rows = blip ? ReadPatternRows(blip->data) : std::nullopt;
        fill.pattern = (rows ? PatternCodeFromBits(*rows) : std::nullopt).value_or(FillPattern::Solid);
        if (IsTwoColorPattern(fill.pattern))
            SetColors(fill, true);
        if (unswapped)
            fill.SwapPatternColors();
    }
    else if (type == NoFill || type == SolidFill)
    {
        fill.pattern = type == NoFill ? FillPattern::None : FillPattern::Solid;
        SetColors(fill, false);
    }
    else
    {
        SetGradient(fill);
        if (std::tie(fill.pattern, fill.foreColor, fill.backColor) ==
            std::tie(before.pattern, before.foreColor, before.backColor))
            return fill;
    }
    fill.isAuto = false;
    return fill;
}

void COfficeArtReader::SetGradient(CFillFormat& fill) const
{
    using enum FillPattern;
    const int type = Get(Property::FillType), focus = Get(Property::FillFocus);
    if (type == CornerShade)
    {
        const int32_t x = Get(Property::FillToLeft), y = Get(Property::FillToTop);
        if (x != Get(Property::FillToRight) || y != Get(Property::FillToBottom) || ((x | y) & ~kFixedOne))
            return;
        fill.pattern = y ? (x ? FromBottomRight : FromBottomLeft) : (x ? FromTopRight : FromTopLeft);
        SetColors(fill, false);
    }
    else if (type == OutlineShade)
    {
        fill.pattern = FromCenter;
        if (focus == 0 || focus == 100)
            SetColors(fill, focus == 100);
    }
    else if (type == LinearShade && (focus == 0 || focus == 100 || focus == 50 || focus == -50))
    {
        constexpr struct
        {
            int degrees;
            FillPattern plain, mirrored;
        } kDirections[] = {{0, Downward, VerticalMirrored},
                           {-45, DiagonalUp, DiagonalUpMirrored},
                           {-90, Rightward, HorizontalMirrored},
                           {-135, DiagonalDown, DiagonalDownMirrored}};
        for (const auto& direction : kDirections)
            if (Get(Property::FillAngle) == direction.degrees * kFixedOne)
                fill.pattern = std::abs(focus) == 50 ? direction.mirrored : direction.plain;
        SetColors(fill, focus <= 0);
    }
}

CLineFormat COfficeArtReader::GetLineFormat() const
{
    using enum LineStyle;
    constexpr LineStyle kStyles[] = {Solid, Dash,     FineDot, DashDot,     DashDotDot,    Dot,
                                     Dash,  LongDash, DashDot, LongDashDot, LongDashDotDot};
    constexpr int kDefaultWidth = 9525, kUnitsPerTwip = 635;
    const int dashing = Get(Property::LineDashing, kNoLine);
    return {dashing == kNoLine               ? None
            : IsValidIndex(kStyles, dashing) ? kStyles[dashing]
                                             : Solid,
            ResolveColor(Get(Property::LineColor), CColorPalette::kBlack),
            Get(Property::LineWidth, kDefaultWidth) / kUnitsPerTwip,
            false,
            {GetArrowHead(Property::StartArrow, Property::StartArrowWidth, Property::StartArrowLength),
             GetArrowHead(Property::EndArrow, Property::EndArrowWidth, Property::EndArrowLength)}};
}

ArrowHead COfficeArtReader::GetArrowHead(Property style, Property width, Property length) const
{
    using enum ArrowStyle;
    constexpr ArrowStyle kStyles[] = {None, Block, Classic, Diamond, Oval, Open};
    // A head that neither the painter nor the writer knows is drawn as none, rather than passed on under a number
    // that names nothing.
    ArrowHead head{IsValidIndex(kStyles, Get(style)) ? kStyles[Get(style)] : None};
    const auto getSize = [&](Property id) {
        return static_cast<ArrowSize>(Get(id, static_cast<int>(ArrowSize::Medium)));
    };
    const auto isKnown = [](ArrowSize size) { return size >= ArrowSize::Small && size <= ArrowSize::Large; };
    if (isKnown(getSize(width)) && isKnown(getSize(length)))
        head = {head.style, getSize(width), getSize(length)};
    return head;
}
