#include "filters/hwp/Hwp5Reader.h"

#include "filters/hwp/HwpBuilder.h"
#include "framework/core/ByteReader.h"
#include "framework/core/CompoundFile.h"
#include "framework/core/File.h"
#include "framework/window/CommonControls.h"
#include "imaging/codecs/Compression.h"
#include "model/InputBudget.h"
#include "model/text/CellKind.h"

namespace
{
constexpr std::string_view kHeaderSignature = "HWP Document File";

enum HeaderFlag : std::uint32_t
{
    kCompressed = 0x1,
    kPassword = 0x2,
    kDistribution = 0x4,
    kEncrypted = 0x10 | 0x100 | 0x400, // DRM and certificate encryption
};

// Record tags.
enum Tag : std::uint32_t
{
    kTagIdMappings = 17,
    kTagBinData = 18,
    kTagBorderFill = 20,
    kTagFaceName = 19,
    kTagCharShape = 21,
    kTagNumbering = 23,
    kTagBullet = 24,
    kTagParaShape = 25,
    kTagParaHeader = 66,
    kTagParaText = 67,
    kTagParaCharShape = 68,
    kTagParaLineSegments = 69,
    kTagCtrlHeader = 71,
    kTagListHeader = 72,
    kTagPageDef = 73,
    kTagShapeComponent = 76,
    kTagTable = 77,
    kTagLine = 78,
    kTagRectangle = 79,
    kTagEllipse = 80,
    kTagArc = 81,
    kTagPolygon = 82,
    kTagCurve = 83,
    kTagPicture = 85,
};

constexpr std::uint32_t kLongSize = 4095;
constexpr int kFontSlots = 7;
constexpr int kLastSection = 9999;
// 1/7200 inch in twips.
constexpr int kUnitsPerTwip = 5;
// Paragraph shapes store lengths doubled.
constexpr int kDoubledUnitsPerTwip = 10;
constexpr std::uint32_t kNoColour = 0xFFFFFFFF;
constexpr int kLargestGrid = 1000;

// Offsets in record bodies.
namespace Offset
{
constexpr size_t kFontCounts = 4; // of the counts, one i32 for each slot
constexpr size_t kBinStream = 2;
constexpr size_t kCharRelativeSizes = 28;
constexpr size_t kCharSize = 42;
constexpr size_t kCharAttributes = 46;
constexpr size_t kCharColour = 52;
constexpr size_t kParaLeft = 4;
constexpr size_t kParaRight = 8;
constexpr size_t kParaIndent = 12;
constexpr size_t kParaSpaceBefore = 16;
constexpr size_t kParaSpaceAfter = 20;
constexpr size_t kParaSpacing = 24;
constexpr size_t kParaHeadingId = 30;
constexpr size_t kParaNewSpacingKind = 46;
constexpr size_t kParaNewSpacing = 50;
constexpr size_t kParagraphShape = 8;
constexpr size_t kParagraphBreaks = 11;
constexpr size_t kControlProperties = 4;
constexpr size_t kControlVerticalOffset = 8;
constexpr size_t kControlHorizontalOffset = 12;
constexpr size_t kControlMargins = 28;
constexpr size_t kColumnProperties = 4;
constexpr size_t kColumnGap = 6;
constexpr size_t kColumnWidths = 8;
constexpr size_t kControlWidth = 16;
constexpr size_t kControlHeight = 20;
constexpr size_t kListProperties = 4;
constexpr size_t kTableRows = 4;
constexpr size_t kTableColumns = 6;
constexpr size_t kCellColumn = 8;
constexpr size_t kCellRow = 10;
constexpr size_t kCellColumnSpan = 12;
constexpr size_t kCellRowSpan = 14;
constexpr size_t kCellWidth = 16;
constexpr size_t kCellHeight = 20;
constexpr size_t kCellBorderFill = 32;
constexpr size_t kBorderFillFill = 32;
constexpr size_t kPictureItem = 71;
constexpr size_t kSectionOutline = 18;
constexpr size_t kSectionPageStart = 20; // 0 goes on counting from the section before
constexpr size_t kNewNumber = 8;         // of a control that sets a number anew, after its properties
constexpr size_t kAutoNumberPrefix = 12; // of an automatic number, after its properties, number and own symbol
constexpr size_t kAutoNumberSuffix = 14;
constexpr size_t kPageNumberPrefix = 10; // of the page number's place, after its properties and own symbol
constexpr size_t kPageNumberSuffix = 12;
constexpr size_t kHeadInfoSize = 12;   // what a numbering level or a bullet says of its number before its text
constexpr size_t kHeadWidthAdjust = 4; // of that head, after its properties
constexpr size_t kHeadDistance = 6;
constexpr size_t kHeadCharShape = 8;
constexpr size_t kFlags = 36; // of the file header
} // namespace Offset

constexpr size_t kPageDefSize = 40;
constexpr size_t kLineSegmentSize = 36;

// The kinds of break before a paragraph.
enum ParagraphBreak : std::uint8_t
{
    kPageBreak = 0x4,
    kColumnBreak = 0x8,
};

// Of the properties of an object that has a place of its own (tables, pictures, drawings and text boxes).
enum ObjectBits : std::uint32_t
{
    kLikeCharacter = 0x1,
    kVerticalBaseShift = 3,
    kVerticalAlignShift = 5,
    kHorizontalBaseShift = 8,
    kHorizontalAlignShift = 10,
    kWrapShift = 21,
    kWrapSideShift = 24,
};

enum ColumnBits : std::uint16_t
{
    kColumnCountShift = 2,
    kColumnCountMask = 0xFF,
    kColumnDirectionShift = 10,
    kColumnsFromRight = 1,
    kColumnsSameWidth = 0x1000,
};
// What stands in front of a paragraph, and its level.
constexpr std::uint32_t kHeadingShift = 23;
constexpr std::uint32_t kHeadingLevelShift = 25;
constexpr std::uint32_t kNumberStyleShift = 5; // of a numbering level's head
// Of the properties of a head: how the bullet or number stands in its width, whether the following lines hang, and
// whether the distance to the text is a length rather than a percentage of the size.
constexpr std::uint32_t kHeadAlignMask = 0x3;
constexpr std::uint32_t kHeadAutoIndent = 0x8;
constexpr std::uint32_t kHeadDistanceIsLength = 0x10;
constexpr std::uint32_t kHeadOwnShape = 0xFFFFFFFF; // the char shape of a head that takes the paragraph's
constexpr std::uint32_t kNumberStyleMask = 0x1F;
// The styles of the file's number kinds, in the order of their codes; the kinds the editor has no style for count in
// the nearest one it has.
constexpr std::array kNumberStyles = {
    NumberingStyle::Decimal,          NumberingStyle::CircledNumber,
    NumberingStyle::UpperRoman,       NumberingStyle::LowerRoman,
    NumberingStyle::UpperLatin,       NumberingStyle::LowerLatin,
    NumberingStyle::CircledLatin,     NumberingStyle::CircledLatin,
    NumberingStyle::HangulSyllable,   NumberingStyle::CircledHangulSyllable,
    NumberingStyle::HangulInitial,    NumberingStyle::CircledHangulInitial,
    NumberingStyle::KoreanNumberWord, NumberingStyle::CjkDigit,
    NumberingStyle::CjkDigit,
};
// Of an automatic number: what it counts, and in which of the number kinds above.
constexpr std::uint32_t kAutoNumberKindMask = 0xF;
constexpr std::uint32_t kAutoNumberOfPage = 0;
constexpr std::uint32_t kAutoNumberStyleShift = 4;
constexpr std::uint32_t kAutoNumberStyleMask = 0xFF;
// A control that sets a number anew counts the same kinds as an automatic number.
constexpr std::uint32_t kNewNumberKindMask = 0xF;
// Of the page number's place: its number kind, and where it stands (as MakePageNumberPlace numbers them).
constexpr std::uint32_t kPageNumberStyleMask = 0xFF;
constexpr std::uint32_t kPageNumberPlaceShift = 8;
constexpr std::uint32_t kPageNumberPlaceMask = 0xF;

NumberingStyle ToNumberStyle(std::uint32_t kind)
{
    return kind < kNumberStyles.size() ? kNumberStyles[kind] : NumberingStyle::Decimal;
}

// The editor shows a page number in decimal or in roman numerals; every other kind of the file counts in decimal.
wchar_t ToPageNumberCode(NumberingStyle style)
{
    switch (style)
    {
    case NumberingStyle::UpperRoman: return kUpperRomanPageCode;
    case NumberingStyle::LowerRoman: return kLowerRomanPageCode;
    default: return kArabicPageCode;
    }
}

constexpr std::uint32_t kCellAlignShift = 5;
constexpr std::uint32_t kVerticalAlignMiddle = 1;
constexpr std::uint32_t kVerticalAlignBottom = 2;

// The alignment down its area that the properties of a list give.
HwpVerticalAlign ToVerticalAlign(std::uint32_t properties)
{
    switch (properties >> kCellAlignShift & 0x3)
    {
    case kVerticalAlignMiddle: return HwpVerticalAlign::Centre;
    case kVerticalAlignBottom: return HwpVerticalAlign::Bottom;
    default: return HwpVerticalAlign::Top;
    }
}
constexpr std::uint32_t kAlignShift = 2;
constexpr std::uint32_t kLineShift = 2;
constexpr std::uint32_t kUnderline = 1;
constexpr std::uint32_t kStrikeThrough = 2;
constexpr int kDefaultRelativeSize = 100;
constexpr std::int32_t kDefaultSize = 1000; // 10 pt
constexpr int kDefaultSpacing = 160;        // percent
constexpr int kLargestSpacing = 1000;

enum CharShapeBit : std::uint32_t
{
    kItalic = 0x1,
    kBold = 0x2,
    kSuperscript = 0x8000,
    kSubscript = 0x10000,
};

// The underline's shape is one of the file's line kinds. Those the editor does not draw take the nearest it does:
// every broken line is dashed or dotted, every compound line double or triple, waves and 3-D lines solid.
constexpr std::uint32_t kUnderlineShapeShift = 4;
constexpr std::array<UnderlineShape, 16> kUnderlineShapes = {
    UnderlineShape::Solid,  UnderlineShape::Dashed, UnderlineShape::Dotted, UnderlineShape::Dashed,
    UnderlineShape::Dashed, UnderlineShape::Dashed, UnderlineShape::Dotted, UnderlineShape::Double,
    UnderlineShape::Double, UnderlineShape::Double, UnderlineShape::Triple, UnderlineShape::Solid,
    UnderlineShape::Double, UnderlineShape::Solid,  UnderlineShape::Solid,  UnderlineShape::Solid,
};

enum BinItemBits : std::uint16_t
{
    kBinKindBits = 0xF,
    kBinEmbedded = 1,
    kBinCompressionShift = 4,
};

constexpr std::uint32_t MakeId(const char (&letters)[5])
{
    return std::uint32_t(std::uint8_t(letters[0])) << 24 | std::uint32_t(std::uint8_t(letters[1])) << 16 |
           std::uint32_t(std::uint8_t(letters[2])) << 8 | std::uint32_t(std::uint8_t(letters[3]));
}

constexpr std::uint32_t kIdSection = MakeId("secd");
constexpr std::uint32_t kIdTable = MakeId("tbl ");
constexpr std::uint32_t kIdDrawing = MakeId("gso ");
constexpr std::uint32_t kIdHeader = MakeId("head");
constexpr std::uint32_t kIdFooter = MakeId("foot");
constexpr std::uint32_t kIdFootnote = MakeId("fn  ");
constexpr std::uint32_t kIdEndnote = MakeId("en  ");
constexpr std::uint32_t kIdPicture = MakeId("$pic");
constexpr std::uint32_t kIdGroup = MakeId("$con");
constexpr std::uint32_t kIdColumns = MakeId("cold");
constexpr std::uint32_t kIdAutoNumber = MakeId("atno");
constexpr std::uint32_t kIdPageNumberPlace = MakeId("pgnp");
constexpr std::uint32_t kIdNewNumber = MakeId("nwno");

// Character codes of the text record.
constexpr std::uint16_t kCodeLineBreak = 10;
constexpr std::uint16_t kCodeParagraphEnd = 13;
constexpr std::uint16_t kCodeHyphen = 24;
constexpr std::uint16_t kCodeNoBreakSpace = 30;
constexpr std::uint16_t kCodeFixedSpace = 31;
constexpr std::uint16_t kCodeTab = 9;
constexpr int kControlUnits = 8;
constexpr wchar_t kFirstControlCode = 32;

bool IsSingleUnitCode(std::uint16_t code)
{
    return code == 0 || code == 10 || code == 13 || (code >= 24 && code <= 31);
}

bool IsInlineCode(std::uint16_t code)
{
    return (code >= 4 && code <= 9) || code == 19 || code == 20;
}

struct Record
{
    std::uint32_t tag = 0;
    std::uint32_t level = 0;
    ByteSpan body;
};

// `count` is of the records of the whole file so far.
std::vector<Record> SplitRecords(ByteSpan bytes, size_t& count)
{
    std::vector<Record> records;
    CByteReader reader(bytes);
    while (reader.CanRead(sizeof(std::uint32_t)))
    {
        CheckInputBound(++count, InputBudget::kMaxRecords, InputBound::Records);
        const std::uint32_t head = reader.ReadU32();
        std::uint32_t size = head >> 20;
        if (size == kLongSize)
            size = reader.ReadU32();
        records.push_back({head & 0x3FF, head >> 10 & 0x3FF, reader.ReadBytes(size)});
    }
    return records;
}

// A field of a record body; absent beyond its end.
template <typename T>
std::optional<T> Field(ByteSpan body, size_t offset)
{
    if (offset > body.size() || body.size() - offset < sizeof(T))
        return std::nullopt;
    CByteReader reader(body);
    reader.Seek(offset);
    return reader.Read<T>();
}

template <typename T>
T FieldOr(ByteSpan body, size_t offset, T fallback)
{
    return Field<T>(body, offset).value_or(fallback);
}

int ToTwips(std::int64_t units, int perTwip = kUnitsPerTwip)
{
    return static_cast<int>(std::clamp<std::int64_t>(units / perTwip, -(1 << 24), 1 << 24));
}

COLORREF ToColour(std::uint32_t value)
{
    return value == kNoColour ? 0 : value & 0xFFFFFF;
}

// The kinds of fill that a border-fill or a drawing holds, each with its block in this order: a colour, a gradient
// and a picture.
constexpr std::uint32_t kColourFill = 0x1;
constexpr std::uint32_t kPictureFill = 0x2;
constexpr std::uint32_t kGradientFill = 0x4;
constexpr size_t kColourFillSize = 12;
constexpr std::array kHatches = {HwpHatch::Horizontal, HwpHatch::Vertical, HwpHatch::BackSlash,
                                 HwpHatch::Slash,      HwpHatch::Cross,    HwpHatch::DiagonalCross};

// The bytes of the file's picture of that item, from 1; null when there is none.
using PictureLoader = std::function<std::shared_ptr<const ByteVector>(int item)>;

std::optional<HwpGradient> ReadGradient(CByteReader& reader)
{
    constexpr size_t kHeadSize = 1 + 5 * sizeof(std::uint32_t);
    constexpr std::uint32_t kMostColours = 256;
    constexpr int kWhole = 100;
    if (!reader.CanRead(kHeadSize))
        return std::nullopt;
    const std::uint8_t kind = reader.ReadU8();
    HwpGradient gradient;
    if (kind >= static_cast<std::uint8_t>(HwpGradientKind::Linear) &&
        kind <= static_cast<std::uint8_t>(HwpGradientKind::Square))
        gradient.kind = static_cast<HwpGradientKind>(kind);
    gradient.angle = reader.ReadI32() % 360;
    gradient.centreX = std::clamp(reader.ReadI32(), 0, kWhole);
    gradient.centreY = std::clamp(reader.ReadI32(), 0, kWhole);
    reader.Skip(sizeof(std::int32_t)); // the blur: the colours are spread smoothly
    const std::uint32_t count = reader.ReadU32();
    if (count < 2 || count > kMostColours)
        return std::nullopt;
    const size_t listSize = count * sizeof(std::uint32_t);
    if (count > 2)
    {
        if (!reader.CanRead(listSize))
            return std::nullopt;
        reader.Skip(listSize); // the places; the colours are spread evenly
    }
    if (!reader.CanRead(listSize))
        return std::nullopt;
    for (std::uint32_t index = 0; index < count; ++index)
        gradient.colours.push_back(ToColour(reader.ReadU32()));
    return gradient;
}

// A picture block: a u8 of how the picture covers the box, its brightness, contrast and effect, and a u16 of its
// item. Of the ways to cover it the first five repeat the picture, along both sides or one, and the others but the
// last set it once, stretched over the box; the last shows none.
std::optional<HwpPictureFill> ReadPictureFill(CByteReader& reader, const PictureLoader& pictures)
{
    constexpr size_t kBlockSize = 4 + sizeof(std::uint16_t);
    constexpr std::uint8_t kLastTiled = 4;
    constexpr std::uint8_t kNoPicture = 15;
    if (!reader.CanRead(kBlockSize))
        return std::nullopt;
    const std::uint8_t cover = reader.ReadU8();
    reader.Skip(3); // brightness, contrast, effect: the picture is shown as it is
    const std::uint16_t item = reader.ReadU16();
    if (cover >= kNoPicture)
        return std::nullopt;
    std::shared_ptr<const ByteVector> bytes = pictures(item);
    if (!bytes || bytes->empty())
        return std::nullopt;
    return HwpPictureFill{std::move(bytes), cover <= kLastTiled};
}

// A fill as a border-fill or a drawing keeps it: a u32 of its kinds, then for a colour fill the colour, the hatch's
// colour and the hatch (none below 0), then for a gradient its block, then for a picture its block. None for a fill
// without a colour, a hatch, a gradient or a picture.
std::optional<HwpFill> ReadFill(CByteReader& reader, const PictureLoader& pictures)
{
    if (!reader.CanRead(sizeof(std::uint32_t)))
        return std::nullopt;
    const std::uint32_t kinds = reader.ReadU32();
    HwpFill fill;
    bool filled = false;
    if (kinds & kColourFill)
    {
        if (!reader.CanRead(kColourFillSize))
            return std::nullopt;
        const std::uint32_t colour = reader.ReadU32();
        const std::uint32_t hatchColour = reader.ReadU32();
        const std::int32_t hatch = reader.ReadI32();
        if (hatch >= 0 && hatch < static_cast<std::int32_t>(kHatches.size()))
        {
            fill.hatch = kHatches[hatch];
            fill.hatchColour = ToColour(hatchColour);
            filled = true;
        }
        if (colour != kNoColour)
        {
            fill.colour = ToColour(colour);
            filled = true;
        }
    }
    if (kinds & kGradientFill)
    {
        fill.gradient = ReadGradient(reader);
        filled = filled || fill.gradient;
    }
    // Past a gradient that could not be read the picture's block cannot be found.
    if ((kinds & kPictureFill) && (fill.gradient || !(kinds & kGradientFill)))
    {
        fill.picture = ReadPictureFill(reader, pictures);
        filled = filled || fill.picture;
    }
    if (!filled)
        return std::nullopt;
    return fill;
}

// The line kinds of a drawing's outline, as the file numbers them; kinds past these draw solid.
constexpr std::array kLineTypes = {LineType::None,    LineType::Solid,      LineType::Dash,      LineType::Dot,
                                   LineType::DashDot, LineType::DashDotDot, LineType::Dash,      LineType::Dot,
                                   LineType::Double,  LineType::ThinThick,  LineType::ThickThin, LineType::Triple};
constexpr std::uint32_t kLineTypeMask = 0x3F;

// What the shape component of a drawing says of it, in file units.
struct ShapeComponent
{
    std::uint32_t id = 0;
    CSize original; // the size it was made at, which its points are in
    CSize current;
    int angle = 0; // degrees, clockwise
    HwpDrawingStyle style;
};

namespace ShapeLayout
{
constexpr size_t kPlaceInGroup = 12; // offsets, the group's level and a version
constexpr size_t kFlags = 4;
constexpr size_t kCentre = 8;
constexpr size_t kMatrix = 6 * sizeof(double);
constexpr size_t kMatrixPair = 2 * kMatrix; // scaling and turning, for each level of grouping
constexpr size_t kOutlineSide = 1;          // whether the outline lies inside, on or outside the edge
} // namespace ShapeLayout

// A shape component at the top of a drawing names its kind twice; one inside a group once. None when the record is too
// short to say more than its kind.
std::optional<ShapeComponent> ReadShapeComponent(ByteSpan body, bool topLevel, const PictureLoader& pictures)
{
    CByteReader reader(body);
    const size_t head = (topLevel ? 8 : 4) + ShapeLayout::kPlaceInGroup + 16 + ShapeLayout::kFlags + 2 +
                        ShapeLayout::kCentre + 2 + ShapeLayout::kMatrix;
    if (!reader.CanRead(head))
        return std::nullopt;
    ShapeComponent shape;
    shape.id = reader.ReadU32();
    if (topLevel)
        reader.Skip(4);
    reader.Skip(ShapeLayout::kPlaceInGroup);
    shape.original.cx = static_cast<int>(std::min<std::uint32_t>(reader.ReadU32(), 1 << 28));
    shape.original.cy = static_cast<int>(std::min<std::uint32_t>(reader.ReadU32(), 1 << 28));
    shape.current.cx = static_cast<int>(std::min<std::uint32_t>(reader.ReadU32(), 1 << 28));
    shape.current.cy = static_cast<int>(std::min<std::uint32_t>(reader.ReadU32(), 1 << 28));
    reader.Skip(ShapeLayout::kFlags);
    shape.angle = reader.ReadI16() % 360;
    reader.Skip(ShapeLayout::kCentre);
    const std::uint16_t pairs = reader.ReadU16();
    reader.Skip(ShapeLayout::kMatrix);
    if (!reader.CanRead(std::uint64_t{pairs} * ShapeLayout::kMatrixPair + 3 * sizeof(std::uint32_t)))
        return shape;
    reader.Skip(std::uint64_t{pairs} * ShapeLayout::kMatrixPair);
    const std::uint32_t colour = reader.ReadU32();
    const std::int32_t width = reader.ReadI32();
    const std::uint32_t properties = reader.ReadU32();
    const std::uint32_t kind = properties & kLineTypeMask;
    shape.style.lineType = kind < kLineTypes.size() ? kLineTypes[kind] : LineType::Solid;
    if (shape.style.lineType != LineType::None)
    {
        shape.style.lineColour = ToColour(colour);
        shape.style.lineWidth = ToTwips(std::max(width, 0));
    }
    if (reader.CanRead(ShapeLayout::kOutlineSide))
        reader.Skip(ShapeLayout::kOutlineSide);
    shape.style.fill = ReadFill(reader, pictures);
    return shape;
}

// The outline of a drawing as its record gives it: what it draws, and its points in the units of the shape as it was
// made.
struct MadeOutline
{
    HwpDrawing drawing;
    std::vector<CPoint> points;
};

constexpr size_t kPointSize = 2 * sizeof(std::int32_t);
constexpr size_t kMostPoints = 1 << 16;
// Points on the whole of an ellipse; a multiple of four, so that the ends of its axes are among them.
constexpr int kEllipsePoints = 64;

void ReadPoints(CByteReader& reader, size_t count, std::vector<CPoint>& points)
{
    for (size_t index = 0; index < count; ++index)
    {
        const std::int32_t x = reader.ReadI32();
        const std::int32_t y = reader.ReadI32();
        points.emplace_back(x, y);
    }
}

// The count of a list of points, an i16 or, in some files, an i32: whichever the record's length fits when each point
// takes `each` bytes and `rest` follow the points. Zero for a record that fits neither, or is too short for the count.
size_t ReadPointCount(ByteSpan body, CByteReader& reader, size_t each, size_t rest)
{
    const auto fits = [&](size_t countSize) {
        return body.size() >= countSize + rest && (body.size() - countSize - rest) % each == 0;
    };
    size_t count = 0;
    if (fits(sizeof(std::int16_t)))
        count = std::max<int>(reader.ReadI16(), 0);
    else if (fits(sizeof(std::int32_t)))
        count = static_cast<size_t>(std::max(reader.ReadI32(), 0));
    count = std::min(count, kMostPoints);
    return reader.CanRead(count * each) ? count : 0;
}

// A rectangle: a u8 roundness and its four corners.
bool ReadRectangle(ByteSpan body, MadeOutline& outline)
{
    constexpr int kMostRoundness = 50; // percent of the shorter side: a half circle at each end
    CByteReader reader(body);
    if (!reader.CanRead(1 + 4 * kPointSize))
        return false;
    outline.drawing.kind = HwpDrawingKind::Rectangle;
    outline.drawing.roundness = std::min<int>(reader.ReadU8(), kMostRoundness) * 2;
    ReadPoints(reader, 4, outline.points);
    return true;
}

// A polygon: a count and its points, which it closes.
bool ReadPolygon(ByteSpan body, MadeOutline& outline)
{
    CByteReader reader(body);
    const size_t count = ReadPointCount(body, reader, kPointSize, 0);
    if (count < 3)
        return false;
    outline.drawing.kind = HwpDrawingKind::Polygon;
    ReadPoints(reader, count, outline.points);
    return true;
}

// A line: its start and its end.
bool ReadLine(ByteSpan body, MadeOutline& outline)
{
    CByteReader reader(body);
    if (!reader.CanRead(2 * kPointSize))
        return false;
    outline.drawing.kind = HwpDrawingKind::Line;
    ReadPoints(reader, 2, outline.points);
    return true;
}

// A curve: a count, its points, a u8 for each part between two points (1 for a curve, else straight), and four bytes
// more. It is smooth when any part is a curve, and closed when it ends where it starts.
bool ReadCurve(ByteSpan body, MadeOutline& outline)
{
    constexpr std::uint8_t kCurvedPart = 1;
    constexpr size_t kTrailer = 4;
    CByteReader reader(body);
    // A point and the kind of the part that it starts, but for the last point.
    const size_t count = ReadPointCount(body, reader, kPointSize + 1, kTrailer - 1);
    if (count < 2)
        return false;
    outline.drawing.kind = HwpDrawingKind::Polygon;
    ReadPoints(reader, count, outline.points);
    for (size_t part = 0; part + 1 < count; ++part)
        outline.drawing.smooth = outline.drawing.smooth || reader.ReadU8() == kCurvedPart;
    outline.drawing.open = count < 4 || outline.points.front() != outline.points.back();
    if (!outline.drawing.open)
        outline.points.pop_back();
    return true;
}

// The points of an ellipse from `from` to `to`, in radians from the end of its first axis towards that of its
// second. The axes are given by their ends, which need not be upright nor at right angles.
void TraceEllipse(CPoint centre, CPoint first, CPoint second, double from, double to, int steps,
                  std::vector<CPoint>& points)
{
    const double ax = double(first.x) - centre.x;
    const double ay = double(first.y) - centre.y;
    const double bx = double(second.x) - centre.x;
    const double by = double(second.y) - centre.y;
    for (int step = 0; step <= steps; ++step)
    {
        const double t = from + (to - from) * step / steps;
        // A damaged file's axes may reach past what a point holds.
        const auto round = [](double value) {
            constexpr double kLimit = std::numeric_limits<std::int32_t>::max();
            return static_cast<int>(std::clamp(std::round(value), -kLimit, kLimit));
        };
        points.emplace_back(round(centre.x + ax * std::cos(t) + bx * std::sin(t)),
                            round(centre.y + ay * std::cos(t) + by * std::sin(t)));
    }
}

// Whether the axes, from the centre, lie one across and one down the page.
bool AreUpright(CPoint centre, CPoint first, CPoint second)
{
    return (first.y == centre.y && second.x == centre.x) || (first.x == centre.x && second.y == centre.y);
}

// An ellipse: a u32 of properties, its centre and the ends of its two axes, then the ends of an arc, which is not
// drawn: the whole ellipse is.
bool ReadEllipse(ByteSpan body, MadeOutline& outline)
{
    CByteReader reader(body);
    if (!reader.CanRead(sizeof(std::uint32_t) + 3 * kPointSize))
        return false;
    reader.Skip(sizeof(std::uint32_t));
    std::vector<CPoint> axes;
    ReadPoints(reader, 3, axes);
    outline.drawing.kind = AreUpright(axes[0], axes[1], axes[2]) ? HwpDrawingKind::Ellipse : HwpDrawingKind::Polygon;
    TraceEllipse(axes[0], axes[1], axes[2], 0, 2 * std::numbers::pi, kEllipsePoints, outline.points);
    outline.points.pop_back(); // the first again
    return true;
}

// An arc: a u8 of its kind, its centre and the ends of its two axes. It runs a quarter round from the end of the first
// axis to that of the second; a pie closes through the centre, a chord straight back.
bool ReadArc(ByteSpan body, MadeOutline& outline)
{
    enum ArcKind : std::uint8_t
    {
        kOpenArc,
        kPie,
        kChord,
    };
    CByteReader reader(body);
    if (!reader.CanRead(1 + 3 * kPointSize))
        return false;
    const std::uint8_t kind = reader.ReadU8();
    std::vector<CPoint> axes;
    ReadPoints(reader, 3, axes);
    const CPoint centre = axes[0];
    TraceEllipse(centre, axes[1], axes[2], 0, std::numbers::pi / 2, kEllipsePoints / 4, outline.points);
    if (kind == kOpenArc && AreUpright(centre, axes[1], axes[2]))
    {
        // The quarter is where the ends lie from the centre, down the page being positive.
        const std::int64_t acrossAway = std::int64_t{axes[1].x} + axes[2].x - 2 * std::int64_t{centre.x};
        const std::int64_t downAway = std::int64_t{axes[1].y} + axes[2].y - 2 * std::int64_t{centre.y};
        outline.drawing.kind = HwpDrawingKind::Arc;
        outline.drawing.quarter = downAway > 0 ? (acrossAway > 0 ? Quadrant::LowerRight : Quadrant::LowerLeft)
                                               : (acrossAway > 0 ? Quadrant::UpperRight : Quadrant::UpperLeft);
        return true;
    }
    outline.drawing.kind = HwpDrawingKind::Polygon;
    outline.drawing.open = kind != kPie && kind != kChord;
    if (kind == kPie)
        outline.points.push_back(centre);
    return true;
}

struct OutlineReader
{
    std::uint32_t tag;
    bool (*read)(ByteSpan body, MadeOutline& outline);
};

constexpr std::array kOutlineReaders = {
    OutlineReader{kTagRectangle, ReadRectangle},
    OutlineReader{kTagPolygon, ReadPolygon},
    OutlineReader{kTagLine, ReadLine},
    OutlineReader{kTagEllipse, ReadEllipse},
    OutlineReader{kTagArc, ReadArc},
    OutlineReader{kTagCurve, ReadCurve},
};

bool IsOutlineTag(std::uint32_t tag)
{
    return std::ranges::find(kOutlineReaders, tag, &OutlineReader::tag) != kOutlineReaders.end();
}

// The stream of that name in a storage; CArchiveException when there is none.
ByteVector ReadNamedStream(const CCompoundFile& file, std::uint32_t storage, std::wstring_view name)
{
    const std::optional<std::uint32_t> entry = file.Find(storage, name);
    if (!entry)
        throw CArchiveException();
    return file.ReadStream(*entry);
}

struct BinItem
{
    bool embedded = false;
    int stream = 0;
    CString extension;
    int compression = 0; // 0 as the file, 1 always, 2 never
};

// Walks the records of a file's DocInfo and sections into the content.
class CHwp5Parser
{
public:
    CHwp5Parser(HwpContent& content, bool compressed) : m_content(content), m_compressed(compressed) {}

    void SetPictureSource(const CCompoundFile& file, std::uint32_t binData)
    {
        m_file = &file;
        m_binData = binData;
        for (const CString& name : file.ListStreams(binData))
            m_binNames.push_back(CString(name).MakeUpper());
    }
    // Throws CInputTooLarge once the file's streams inflate to more than the budget allows.
    ByteVector Unpack(ByteSpan bytes, bool compressed) const;
    void ReadDocInfo(ByteSpan bytes);
    void ReadSection(ByteSpan bytes);

private:
    using Records = std::vector<Record>;

    void ReadFaceNames(const Records& records);
    HwpCharShape ToCharShape(ByteSpan body) const;
    static HwpParaShape ToParaShape(ByteSpan body);
    HwpNumbering ToNumbering(ByteSpan body) const;
    HwpBullet ToBullet(ByteSpan body) const;
    HwpParaHead ToParaHead(ByteSpan body) const;
    size_t SubtreeEnd(size_t index) const;
    size_t ReadParagraphs(size_t index, size_t end, std::uint32_t level, size_t count, HwpParagraphs& out, int depth);
    size_t ReadList(size_t index, size_t end, HwpParagraphs& out, int depth);
    size_t ReadParagraph(size_t index, HwpParagraph& out, int depth);
    void ReadControl(size_t index, HwpParagraph& paragraph, int shape, int depth);
    static void ReadAutoNumber(ByteSpan control, HwpParagraph& paragraph, int shape);
    void ReadPageNumberPlace(ByteSpan control);
    static void ReadNewNumber(ByteSpan control, HwpParagraph& paragraph);
    void ReadTable(size_t index, HwpParagraph& paragraph, int position, int depth);
    void ReadDrawing(size_t index, HwpParagraph& paragraph, int position, int depth);
    static std::optional<HwpDrawing> ReadOutline(const Record& record, const ShapeComponent& shape, CSize box);
    static HwpObject FitDrawing(HwpDrawing drawing, int position, CSize box, std::optional<HwpFloat> place);
    static std::optional<HwpFloat> ReadPlace(ByteSpan control);
    static HwpColumns ReadColumns(ByteSpan control);
    static std::vector<HwpLinePlace> ReadLinePlaces(ByteSpan body);
    void ReadPageSetup(size_t index);
    // Sets the alignment down its area of the list that it keeps.
    void ReadMarginList(size_t index, HwpParagraphs& target, bool keep, int depth, HwpVerticalAlign* align);
    std::optional<ByteVector> LoadPicture(int item) const;
    // Loads each picture of the fills once.
    PictureLoader Pictures();
    int MapCharShape(std::uint32_t id) const;

    HwpContent& m_content;
    bool m_compressed;
    const CCompoundFile* m_file = nullptr;
    std::uint32_t m_binData = 0;
    std::vector<CString> m_binNames;
    std::array<std::vector<CString>, kFontSlots> m_faces;
    std::vector<int> m_charShapes; // content index of each shape of the file
    std::vector<HwpParaShape> m_paraShapes;
    std::vector<BinItem> m_binItems;
    std::vector<std::optional<HwpFill>> m_borderFills; // the fills of the file's border-fills, from its first
    std::map<int, std::shared_ptr<const ByteVector>> m_fillPictures; // by item; null for one that could not be read
    Records m_records;                                               // of the section being read
    int m_outlineNumbering = 0;                                      // of the section being read
    bool m_pageRead = false;
    bool m_headerRead = false;
    bool m_footerRead = false;
    bool m_pageNumberRead = false;
    mutable size_t m_inflatedBytes = 0; // of all the streams unpacked so far, pictures too
    size_t m_recordCount = 0;
};

ByteVector CHwp5Parser::Unpack(ByteSpan bytes, bool compressed) const
{
    if (!compressed)
        return {bytes.begin(), bytes.end()};
    // One byte beyond what the budget leaves tells a stream that would pass it, without inflating more of it.
    const size_t left = InputBudget::kMaxInflatedBytes - m_inflatedBytes;
    ByteVector inflated = InflateRawBuffer(bytes, left + 1);
    m_inflatedBytes += inflated.size();
    CheckInputBound(m_inflatedBytes, InputBudget::kMaxInflatedBytes, InputBound::InflatedBytes);
    return inflated;
}

void CHwp5Parser::ReadDocInfo(ByteSpan bytes)
{
    const Records records = SplitRecords(bytes, m_recordCount);
    ReadFaceNames(records);
    for (const Record& record : records)
        switch (record.tag)
        {
        case kTagCharShape: m_charShapes.push_back(m_content.AddCharShape(ToCharShape(record.body))); break;
        case kTagParaShape: m_paraShapes.push_back(ToParaShape(record.body)); break;
        case kTagNumbering: m_content.numberings.push_back(ToNumbering(record.body)); break;
        case kTagBullet: m_content.bullets.push_back(ToBullet(record.body)); break;
        case kTagBorderFill:
        {
            CByteReader reader(record.body);
            reader.Seek(std::min(Offset::kBorderFillFill, record.body.size()));
            m_borderFills.push_back(ReadFill(reader, Pictures()));
            break;
        }
        case kTagBinData:
        {
            BinItem item;
            const std::uint16_t properties = FieldOr<std::uint16_t>(record.body, 0, 0);
            item.embedded = (properties & kBinKindBits) == kBinEmbedded;
            item.compression = properties >> kBinCompressionShift & 0x3;
            if (item.embedded)
            {
                CByteReader reader(record.body);
                reader.Skip(Offset::kBinStream);
                item.stream = reader.ReadU16();
                item.extension = reader.ReadUtf16(reader.ReadU16());
            }
            m_binItems.push_back(item);
            break;
        }
        default: break;
        }
}

void CHwp5Parser::ReadFaceNames(const Records& records)
{
    // The counts say where one slot's fonts end and the next slot's begin.
    std::array<int, kFontSlots> counts{};
    for (const Record& record : records)
        if (record.tag == kTagIdMappings)
        {
            for (int slot = 0; slot < kFontSlots; ++slot)
                counts[slot] = std::max(FieldOr<std::int32_t>(record.body, Offset::kFontCounts + 4 * slot, 0), 0);
            break;
        }
    int slot = 0;
    for (const Record& record : records)
    {
        if (record.tag != kTagFaceName)
            continue;
        while (slot < kFontSlots - 1 && static_cast<int>(m_faces[slot].size()) >= counts[slot])
            ++slot;
        CByteReader reader(record.body);
        reader.Skip(1);
        m_faces[slot].push_back(reader.ReadUtf16(reader.ReadU16()));
    }
}

HwpCharShape CHwp5Parser::ToCharShape(ByteSpan body) const
{
    HwpCharShape shape;
    const std::uint16_t font = FieldOr<std::uint16_t>(body, 0, 0);
    if (font < m_faces[0].size())
        shape.face = m_faces[0][font];
    const int relative = FieldOr<std::uint8_t>(body, Offset::kCharRelativeSizes, kDefaultRelativeSize);
    const std::int64_t size = FieldOr<std::int32_t>(body, Offset::kCharSize, kDefaultSize);
    // The size is in the same unit as lengths, and scaled by the slot's relative size.
    shape.size = static_cast<int>(std::clamp<std::int64_t>(
        size * (relative ? relative : kDefaultRelativeSize) / kDefaultRelativeSize / kUnitsPerTwip, 20, 0x7FFF));
    const std::uint32_t attributes = FieldOr<std::uint32_t>(body, Offset::kCharAttributes, 0);
    shape.italic = attributes & kItalic;
    shape.bold = attributes & kBold;
    const std::uint32_t line = attributes >> kLineShift & 0x3;
    shape.underline = line == kUnderline;
    if (shape.underline)
        shape.underlineShape = kUnderlineShapes[attributes >> kUnderlineShapeShift & 0xF];
    shape.strikeThrough = line == kStrikeThrough;
    shape.superscript = attributes & kSuperscript;
    shape.subscript = attributes & kSubscript;
    shape.color = ToColour(FieldOr<std::uint32_t>(body, Offset::kCharColour, 0));
    return shape;
}

HwpParaShape CHwp5Parser::ToParaShape(ByteSpan body)
{
    HwpParaShape shape;
    const std::uint32_t properties = FieldOr<std::uint32_t>(body, 0, 0);
    static constexpr std::array<HwpAlign, 8> kAligns = {HwpAlign::Justify, HwpAlign::Left,       HwpAlign::Right,
                                                        HwpAlign::Center,  HwpAlign::Distribute, HwpAlign::Distribute,
                                                        HwpAlign::Justify, HwpAlign::Justify};
    shape.align = kAligns[properties >> kAlignShift & 0x7];
    const auto length = [&](size_t offset) {
        return ToTwips(FieldOr<std::int32_t>(body, offset, 0), kDoubledUnitsPerTwip);
    };
    shape.leftMargin = length(Offset::kParaLeft);
    shape.rightMargin = length(Offset::kParaRight);
    shape.indent = length(Offset::kParaIndent);
    shape.spaceBefore = length(Offset::kParaSpaceBefore);
    shape.spaceAfter = length(Offset::kParaSpaceAfter);
    std::uint32_t kind = properties & 0x3;
    std::int64_t spacing = FieldOr<std::int32_t>(body, Offset::kParaSpacing, kDefaultSpacing);
    const auto newKind = Field<std::uint32_t>(body, Offset::kParaNewSpacingKind);
    if (const auto newSpacing = Field<std::uint32_t>(body, Offset::kParaNewSpacing); newKind && newSpacing)
    {
        kind = *newKind & 0x1F;
        spacing = *newSpacing;
    }
    static constexpr std::array<HwpSpacing, 4> kKinds = {HwpSpacing::Percent, HwpSpacing::Fixed, HwpSpacing::Gap,
                                                         HwpSpacing::AtLeast};
    shape.spacingKind = kind < kKinds.size() ? kKinds[kind] : HwpSpacing::Percent;
    shape.spacing = shape.spacingKind == HwpSpacing::Percent
                        ? static_cast<int>(std::clamp<std::int64_t>(spacing, 0, kLargestSpacing))
                        : ToTwips(spacing, kDoubledUnitsPerTwip);
    static constexpr std::array kHeadings = {HwpHeading::None, HwpHeading::Outline, HwpHeading::Number,
                                             HwpHeading::Bullet};
    shape.heading = kHeadings[properties >> kHeadingShift & (kHeadings.size() - 1)];
    shape.headingLevel = static_cast<int>(properties >> kHeadingLevelShift & 0x7);
    shape.headingId = FieldOr<std::uint16_t>(body, Offset::kParaHeadingId, 0);
    return shape;
}

// Each level's head and format, the start of the first level and, in newer files, the start of each level.
HwpNumbering CHwp5Parser::ToNumbering(ByteSpan body) const
{
    HwpNumbering numbering;
    CByteReader reader(body);
    for (HwpNumberLevel& level : numbering)
    {
        if (!reader.CanRead(Offset::kHeadInfoSize + sizeof(std::uint16_t)))
            return numbering;
        level.head = ToParaHead(body.subspan(reader.GetPosition(), Offset::kHeadInfoSize));
        const std::uint32_t head = reader.ReadU32();
        reader.Skip(Offset::kHeadInfoSize - sizeof(std::uint32_t));
        const std::uint32_t kind = head >> kNumberStyleShift & kNumberStyleMask;
        level.style = ToNumberStyle(kind);
        const std::uint16_t length = reader.ReadU16();
        if (!reader.CanRead(2 * std::uint64_t{length}))
            return numbering;
        level.format = reader.ReadUtf16(length).View();
    }
    // A start of 0 counts from 1, as the writing program shows it.
    if (reader.CanRead(sizeof(std::uint16_t)))
        numbering.front().start = std::max<int>(reader.ReadU16(), 1);
    if (reader.CanRead(sizeof(std::uint32_t) * kHwpListLevels))
        for (HwpNumberLevel& level : numbering)
            level.start = static_cast<int>(std::clamp<std::uint32_t>(reader.ReadU32(), 1, 0xFFFF));
    return numbering;
}

HwpBullet CHwp5Parser::ToBullet(ByteSpan body) const
{
    return {static_cast<wchar_t>(FieldOr<std::uint16_t>(body, Offset::kHeadInfoSize, 0)), ToParaHead(body)};
}

// A head: its properties, the adjustment of its width, its distance to the text and its char shape.
HwpParaHead CHwp5Parser::ToParaHead(ByteSpan body) const
{
    HwpParaHead head;
    const std::uint32_t properties = FieldOr<std::uint32_t>(body, 0, kHeadAutoIndent);
    static constexpr std::array kAligns = {HwpAlign::Left, HwpAlign::Center, HwpAlign::Right, HwpAlign::Left};
    head.align = kAligns[properties & kHeadAlignMask];
    head.autoIndent = properties & kHeadAutoIndent;
    head.distanceIsLength = properties & kHeadDistanceIsLength;
    head.widthAdjust = ToTwips(FieldOr<std::int16_t>(body, Offset::kHeadWidthAdjust, 0), kUnitsPerTwip);
    const std::int16_t distance = FieldOr<std::int16_t>(body, Offset::kHeadDistance, head.distance);
    head.distance = head.distanceIsLength ? ToTwips(distance, kUnitsPerTwip) : distance;
    if (const std::uint32_t shape = FieldOr<std::uint32_t>(body, Offset::kHeadCharShape, kHeadOwnShape);
        shape != kHeadOwnShape)
        head.charShape = MapCharShape(shape);
    return head;
}

int CHwp5Parser::MapCharShape(std::uint32_t id) const
{
    if (id < m_charShapes.size())
        return m_charShapes[id];
    return m_charShapes.empty() ? m_content.AddCharShape({}) : m_charShapes.front();
}

void CHwp5Parser::ReadSection(ByteSpan bytes)
{
    m_records = SplitRecords(bytes, m_recordCount);
    // Each section after the first starts a page.
    bool sectionStart = !m_content.body.empty();
    size_t index = 0;
    while (index < m_records.size())
    {
        if (m_records[index].tag != kTagParaHeader)
        {
            index = SubtreeEnd(index);
            continue;
        }
        HwpParagraph paragraph;
        index = ReadParagraph(index, paragraph, 0);
        paragraph.pageBreakBefore |= std::exchange(sectionStart, false);
        m_content.body.push_back(std::move(paragraph));
    }
}

size_t CHwp5Parser::SubtreeEnd(size_t index) const
{
    const std::uint32_t level = m_records[index].level;
    size_t end = index + 1;
    while (end < m_records.size() && m_records[end].level > level)
        ++end;
    return end;
}

size_t CHwp5Parser::ReadParagraphs(size_t index, size_t end, std::uint32_t level, size_t count, HwpParagraphs& out,
                                   int depth)
{
    while (count > 0 && index < end && m_records[index].level == level && m_records[index].tag == kTagParaHeader)
    {
        HwpParagraph paragraph;
        index = ReadParagraph(index, paragraph, depth);
        out.push_back(std::move(paragraph));
        --count;
    }
    return index;
}

// A list header at `index`, whose paragraphs follow it at its level.
size_t CHwp5Parser::ReadList(size_t index, size_t end, HwpParagraphs& out, int depth)
{
    const Record& header = m_records[index];
    const size_t count = FieldOr<std::uint16_t>(header.body, 0, 0);
    return ReadParagraphs(SubtreeEnd(index), end, header.level, count, out, depth + 1);
}

size_t CHwp5Parser::ReadParagraph(size_t index, HwpParagraph& out, int depth)
{
    const Record& header = m_records[index];
    const size_t end = SubtreeEnd(index);
    const std::uint16_t paraShape = FieldOr<std::uint16_t>(header.body, Offset::kParagraphShape, 0);
    if (paraShape < m_paraShapes.size())
        out.paraShape = m_paraShapes[paraShape];
    // The section break that a section's first paragraph carries is taken from the section streams.
    const std::uint8_t breaks = FieldOr<std::uint8_t>(header.body, Offset::kParagraphBreaks, 0);
    out.pageBreakBefore = breaks & kPageBreak;
    out.columnBreakBefore = breaks & kColumnBreak;

    ByteSpan text;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    std::vector<size_t> controls;
    for (size_t child = index + 1; child < end; child = SubtreeEnd(child))
    {
        const Record& record = m_records[child];
        if (record.tag == kTagParaText)
            text = record.body;
        else if (record.tag == kTagParaCharShape)
        {
            CByteReader reader(record.body);
            while (reader.CanRead(8))
            {
                const std::uint32_t position = reader.ReadU32();
                runs.emplace_back(position, reader.ReadU32());
            }
        }
        else if (record.tag == kTagCtrlHeader)
            controls.push_back(child);
        else if (record.tag == kTagParaLineSegments)
            out.lines = ReadLinePlaces(record.body);
    }

    size_t run = 0;
    int shape = MapCharShape(runs.empty() ? 0 : runs.front().second);
    size_t control = 0;
    CByteReader reader(text);
    for (std::uint32_t unit = 0; reader.CanRead(2);)
    {
        while (run < runs.size() && runs[run].first <= unit)
            shape = MapCharShape(runs[run++].second);
        const std::uint16_t code = reader.ReadU16();
        if (code >= kFirstControlCode)
        {
            out.Append(static_cast<wchar_t>(code), shape);
            ++unit;
            continue;
        }
        if (IsSingleUnitCode(code))
        {
            ++unit;
            if (code == kCodeParagraphEnd)
                break;
            if (code == kCodeLineBreak)
                out.Append(kLineBreakCode, shape);
            else if (code == kCodeHyphen)
                out.Append(L'-', shape);
            else if (code == kCodeNoBreakSpace)
                out.Append(kNoBreakSpaceCode, shape);
            else if (code == kCodeFixedSpace)
                out.Append(kSpaceCode, shape);
            continue;
        }
        reader.ReadAtMost(2 * (kControlUnits - 1));
        unit += kControlUnits;
        if (IsInlineCode(code))
        {
            if (code == kCodeTab)
                out.Append(kTabCode, shape);
            continue;
        }
        if (control < controls.size())
            ReadControl(controls[control++], out, shape, depth);
    }
    // An outline level is numbered by its section's numbering.
    if (out.paraShape.heading == HwpHeading::Outline)
        out.paraShape.headingId = m_outlineNumbering;
    return end;
}

void CHwp5Parser::ReadControl(size_t index, HwpParagraph& paragraph, int shape, int depth)
{
    if (depth >= kMaxHwpNesting)
        return;
    const int position = static_cast<int>(paragraph.text.size());
    const std::uint32_t id = FieldOr<std::uint32_t>(m_records[index].body, 0, 0);
    switch (id)
    {
    case kIdSection:
        m_outlineNumbering = FieldOr<std::uint16_t>(m_records[index].body, Offset::kSectionOutline, 0);
        if (const std::uint16_t start = FieldOr<std::uint16_t>(m_records[index].body, Offset::kSectionPageStart, 0))
            paragraph.newPageNumber = start;
        ReadPageSetup(index);
        break;
    case kIdTable: ReadTable(index, paragraph, position, depth); break;
    case kIdDrawing: ReadDrawing(index, paragraph, position, depth); break;
    case kIdColumns: paragraph.columns = ReadColumns(m_records[index].body); break;
    case kIdHeader:
        ReadMarginList(index, m_content.headers, !std::exchange(m_headerRead, true), depth, &m_content.headerAlign);
        break;
    case kIdFooter:
        ReadMarginList(index, m_content.footers, !std::exchange(m_footerRead, true), depth, &m_content.footerAlign);
        break;
    case kIdFootnote:
    case kIdEndnote: ReadMarginList(index, m_content.notes, true, depth, nullptr); break;
    case kIdAutoNumber: ReadAutoNumber(m_records[index].body, paragraph, shape); break;
    case kIdPageNumberPlace: ReadPageNumberPlace(m_records[index].body); break;
    case kIdNewNumber: ReadNewNumber(m_records[index].body, paragraph); break;
    default: break; // hidden comments, fields, the numbers of notes and objects and the rest are stepped over
    }
}

// A page's number becomes the editor's page number, between the characters that the file sets around it. The numbers
// of notes, tables and pictures are stepped over, as their notes and captions carry their text.
void CHwp5Parser::ReadAutoNumber(ByteSpan control, HwpParagraph& paragraph, int shape)
{
    const std::uint32_t properties = FieldOr<std::uint32_t>(control, Offset::kControlProperties, 0);
    if ((properties & kAutoNumberKindMask) != kAutoNumberOfPage)
        return;
    const auto decoration = [&](size_t offset) {
        if (const wchar_t code = FieldOr<std::uint16_t>(control, offset, 0); code >= kFirstControlCode)
            paragraph.Append(code, shape);
    };
    decoration(Offset::kAutoNumberPrefix);
    paragraph.pageNumbers.push_back(static_cast<int>(paragraph.text.size()));
    paragraph.Append(ToPageNumberCode(ToNumberStyle(properties >> kAutoNumberStyleShift & kAutoNumberStyleMask)),
                     shape);
    decoration(Offset::kAutoNumberSuffix);
}

// The first place that the file gives counts for the whole document, as its first header and footer do.
void CHwp5Parser::ReadPageNumberPlace(ByteSpan control)
{
    if (std::exchange(m_pageNumberRead, true))
        return;
    const std::uint32_t properties = FieldOr<std::uint32_t>(control, Offset::kControlProperties, 0);
    m_content.pageNumber = MakePageNumberPlace(
        properties >> kPageNumberPlaceShift & kPageNumberPlaceMask, ToNumberStyle(properties & kPageNumberStyleMask),
        FieldOr<std::uint16_t>(control, Offset::kPageNumberPrefix, 0) == L'-' ||
            FieldOr<std::uint16_t>(control, Offset::kPageNumberSuffix, 0) == L'-');
}

// Only a new number of the pages is kept: the editor numbers the notes itself, and captions carry their own text.
void CHwp5Parser::ReadNewNumber(ByteSpan control, HwpParagraph& paragraph)
{
    const std::uint32_t properties = FieldOr<std::uint32_t>(control, Offset::kControlProperties, 0);
    if ((properties & kNewNumberKindMask) == kAutoNumberOfPage)
        paragraph.newPageNumber = std::max<int>(FieldOr<std::uint16_t>(control, Offset::kNewNumber, 1), 1);
}

void CHwp5Parser::ReadPageSetup(size_t index)
{
    const size_t end = SubtreeEnd(index);
    for (size_t child = index + 1; child < end && !m_pageRead; child = SubtreeEnd(child))
    {
        const Record& record = m_records[child];
        if (record.tag != kTagPageDef || record.body.size() < kPageDefSize)
            continue;
        CByteReader reader(record.body);
        HwpPageSetup& page = m_content.page;
        int* fields[] = {&page.width, &page.height, &page.left,   &page.right,
                         &page.top,   &page.bottom, &page.header, &page.footer};
        for (int* field : fields)
            *field = ToTwips(reader.ReadU32());
        reader.Skip(4); // gutter
        page.landscape = reader.ReadU32() & 0x1;
        m_pageRead = true;
    }
}

void CHwp5Parser::ReadMarginList(size_t index, HwpParagraphs& target, bool keep, int depth, HwpVerticalAlign* align)
{
    const size_t end = SubtreeEnd(index);
    for (size_t child = index + 1; child < end; child = SubtreeEnd(child))
        if (m_records[child].tag == kTagListHeader)
        {
            HwpParagraphs paragraphs;
            ReadList(child, end, paragraphs, depth);
            if (keep)
            {
                std::ranges::move(paragraphs, std::back_inserter(target));
                if (align)
                    *align = ToVerticalAlign(FieldOr<std::uint32_t>(m_records[child].body, Offset::kListProperties, 0));
            }
            return;
        }
}

void CHwp5Parser::ReadTable(size_t index, HwpParagraph& paragraph, int position, int depth)
{
    const size_t end = SubtreeEnd(index);
    const std::uint32_t level = m_records[index].level + 1;
    HwpObject table;
    table.kind = HwpObjectKind::Table;
    table.position = position;
    int rows = 0;
    int columns = 0;
    bool seenTable = false;
    HwpParagraphs caption;
    for (size_t child = index + 1; child < end;)
    {
        const Record& record = m_records[child];
        if (record.level != level)
        {
            child = SubtreeEnd(child);
            continue;
        }
        if (record.tag == kTagTable)
        {
            seenTable = true;
            rows = std::min<int>(FieldOr<std::uint16_t>(record.body, Offset::kTableRows, 0), kLargestGrid);
            columns = std::min<int>(FieldOr<std::uint16_t>(record.body, Offset::kTableColumns, 0), kLargestGrid);
            child = SubtreeEnd(child);
            continue;
        }
        if (record.tag != kTagListHeader)
        {
            child = SubtreeEnd(child);
            continue;
        }
        if (!seenTable)
        {
            child = ReadList(child, end, caption, depth);
            continue;
        }
        HwpCell cell;
        const ByteSpan body = record.body;
        cell.centred =
            (FieldOr<std::uint32_t>(body, Offset::kListProperties, 0) >> kCellAlignShift & 0x3) == kVerticalAlignMiddle;
        cell.column = FieldOr<std::uint16_t>(body, Offset::kCellColumn, 0);
        cell.row = FieldOr<std::uint16_t>(body, Offset::kCellRow, 0);
        cell.columnSpan = std::max<int>(FieldOr<std::uint16_t>(body, Offset::kCellColumnSpan, 1), 1);
        cell.rowSpan = std::max<int>(FieldOr<std::uint16_t>(body, Offset::kCellRowSpan, 1), 1);
        cell.width = ToTwips(FieldOr<std::uint32_t>(body, Offset::kCellWidth, 0));
        cell.height = ToTwips(FieldOr<std::uint32_t>(body, Offset::kCellHeight, 0));
        // Border-fills count from 1; 0 is none.
        if (const std::uint16_t borderFill = FieldOr<std::uint16_t>(body, Offset::kCellBorderFill, 0);
            borderFill > 0 && borderFill <= m_borderFills.size())
            cell.fill = m_borderFills[borderFill - 1];
        child = ReadList(child, end, cell.paragraphs, depth);
        if (cell.column >= columns || cell.row >= rows)
            continue; // outside the grid it declared
        cell.columnSpan = std::min(cell.columnSpan, columns - cell.column);
        cell.rowSpan = std::min(cell.rowSpan, rows - cell.row);
        table.cells.push_back(std::move(cell));
    }
    if (!table.cells.empty())
        paragraph.objects.push_back(std::move(table));
    if (!IsBlank(caption))
        std::ranges::move(caption, std::back_inserter(paragraph.captions));
}

void CHwp5Parser::ReadDrawing(size_t index, HwpParagraph& paragraph, int position, int depth)
{
    const Record& control = m_records[index];
    const int width = ToTwips(FieldOr<std::uint32_t>(control.body, Offset::kControlWidth, 0));
    const int height = ToTwips(FieldOr<std::uint32_t>(control.body, Offset::kControlHeight, 0));
    const std::optional<HwpFloat> place = ReadPlace(control.body);
    const size_t end = SubtreeEnd(index);
    // The drawing's own shape, not those of the members of a group, which are deeper.
    const std::uint32_t shapeLevel = control.level + 1;
    std::optional<ShapeComponent> shape;
    bool seenShape = false;
    bool textBox = false;
    std::optional<size_t> outlinedBox; // of the objects, the text box that the drawing's outline draws
    std::optional<HwpDrawing> drawing;
    for (size_t child = index + 1; child < end;)
    {
        const Record& record = m_records[child];
        if (record.tag == kTagShapeComponent)
        {
            if (!seenShape && record.level == shapeLevel)
                shape = ReadShapeComponent(record.body, true, Pictures());
            seenShape = true;
        }
        if (record.tag == kTagListHeader)
        {
            // Ahead of the shape the list is the caption; below it, the shape's text.
            HwpParagraphs text;
            child = ReadList(child, end, text, depth);
            if (IsBlank(text))
                continue;
            if (seenShape)
            {
                HwpObject box{HwpObjectKind::TextBox, position, width, height, {}, {}, std::move(text), {}, place};
                if (shape && shape->id != kIdGroup && !outlinedBox)
                {
                    box.drawing = HwpDrawing{.style = shape->style};
                    outlinedBox = paragraph.objects.size();
                }
                paragraph.objects.push_back(std::move(box));
                textBox = true;
            }
            else
                std::ranges::move(text, std::back_inserter(paragraph.captions));
            continue;
        }
        if (IsOutlineTag(record.tag) && record.level == shapeLevel + 1 && shape && shape->id != kIdGroup && !drawing)
            drawing = ReadOutline(record, *shape, CSize(width, height));
        if (record.tag == kTagPicture)
            if (const auto item = Field<std::uint16_t>(record.body, Offset::kPictureItem))
                if (std::optional<ByteVector> bytes = LoadPicture(*item))
                    paragraph.objects.push_back(
                        {HwpObjectKind::Picture, position, width, height, {}, std::move(*bytes), {}, {}, place});
        ++child;
    }
    if (!drawing)
        return;
    if (!textBox)
        paragraph.objects.push_back(FitDrawing(std::move(*drawing), position, CSize(width, height), place));
    // The text's box is drawn as the drawing's kind, an ellipse with text as an ellipse.
    else if (outlinedBox)
    {
        HwpDrawing& outline = *paragraph.objects[*outlinedBox].drawing;
        outline.kind = drawing->kind;
        outline.roundness = drawing->roundness;
    }
}

// Each point, in the units of the shape as it was made, is scaled to its size now and turned about its middle, and
// placed in the object's box about its middle. A turned rectangle, ellipse or arc has no upright figure: it is a
// polygon through its points.
std::optional<HwpDrawing> CHwp5Parser::ReadOutline(const Record& record, const ShapeComponent& shape, CSize box)
{
    const auto reader = std::ranges::find(kOutlineReaders, record.tag, &OutlineReader::tag);
    MadeOutline outline;
    if (reader == kOutlineReaders.end() || !reader->read(record.body, outline))
        return std::nullopt;
    HwpDrawing drawing = std::move(outline.drawing);
    drawing.style = shape.style;
    const auto scale = [](std::int32_t value, int now, int made) {
        const std::int64_t scaled = made > 0 ? std::int64_t{value} * now / made : value;
        return ToTwips(scaled);
    };
    const CSize size(ToTwips(shape.current.cx), ToTwips(shape.current.cy));
    const double turn = shape.angle * std::numbers::pi / 180;
    const double cosine = std::cos(turn);
    const double sine = std::sin(turn);
    for (const CPoint& made : outline.points)
    {
        const int x = scale(made.x, shape.current.cx, shape.original.cx);
        const int y = scale(made.y, shape.current.cy, shape.original.cy);
        // Down the page is positive, so the turn is clockwise.
        const double dx = x - size.cx / 2.0;
        const double dy = y - size.cy / 2.0;
        drawing.points.emplace_back(static_cast<int>(std::lround(box.cx / 2.0 + dx * cosine - dy * sine)),
                                    static_cast<int>(std::lround(box.cy / 2.0 + dx * sine + dy * cosine)));
    }
    if (shape.angle != 0 && drawing.kind != HwpDrawingKind::Line && drawing.kind != HwpDrawingKind::Polygon)
    {
        drawing.open = drawing.kind == HwpDrawingKind::Arc;
        drawing.kind = HwpDrawingKind::Polygon;
    }
    return drawing;
}

// The offset from the same edge that keeps the part of an object `lead` into it, once that part, `size` long, is the
// whole object, which was `whole` long.
int KeepInPlace(int offset, HwpObjectAlign align, int lead, int size, int whole)
{
    switch (align)
    {
    case HwpObjectAlign::Start: return offset + lead;
    case HwpObjectAlign::Centre: return offset + lead + (size - whole) / 2;
    case HwpObjectAlign::End: return offset - (lead + size - whole);
    }
    return offset;
}

// The object is the box of the drawing's points, where they stood in the box the file gives.
HwpObject CHwp5Parser::FitDrawing(HwpDrawing drawing, int position, CSize box, std::optional<HwpFloat> place)
{
    CRect bounds(drawing.points.front(), drawing.points.front());
    for (const CPoint& point : drawing.points)
    {
        bounds.left = std::min(bounds.left, point.x);
        bounds.top = std::min(bounds.top, point.y);
        bounds.right = std::max(bounds.right, point.x);
        bounds.bottom = std::max(bounds.bottom, point.y);
    }
    for (CPoint& point : drawing.points)
        point.Offset(-bounds.left, -bounds.top);
    if (place)
    {
        place->horizontalOffset =
            KeepInPlace(place->horizontalOffset, place->horizontalAlign, bounds.left, bounds.Width(), box.cx);
        // Down from a paragraph the offset is from its top, whatever the alignment.
        const HwpObjectAlign down =
            place->verticalBase == HwpObjectBase::Paragraph ? HwpObjectAlign::Start : place->verticalAlign;
        place->verticalOffset = KeepInPlace(place->verticalOffset, down, bounds.top, bounds.Height(), box.cy);
    }
    HwpObject object{HwpObjectKind::Drawing, position, bounds.Width(), bounds.Height(), {}, {}, {}, {}, place};
    object.drawing = std::move(drawing);
    return object;
}

std::optional<HwpFloat> CHwp5Parser::ReadPlace(ByteSpan control)
{
    const std::uint32_t properties = FieldOr<std::uint32_t>(control, Offset::kControlProperties, kLikeCharacter);
    if (properties & kLikeCharacter)
        return std::nullopt;
    static constexpr std::array kBases = {HwpObjectBase::Paper, HwpObjectBase::Page, HwpObjectBase::Column,
                                          HwpObjectBase::Paragraph};
    // Down the page there is no column: its code means the paragraph.
    static constexpr std::array kVerticalBases = {HwpObjectBase::Paper, HwpObjectBase::Page, HwpObjectBase::Paragraph,
                                                  HwpObjectBase::Paragraph};
    // Inside and outside are the left and right of odd pages.
    static constexpr std::array kAligns = {HwpObjectAlign::Start, HwpObjectAlign::Centre, HwpObjectAlign::End,
                                           HwpObjectAlign::Start, HwpObjectAlign::End,    HwpObjectAlign::Start,
                                           HwpObjectAlign::Start, HwpObjectAlign::Start};
    static constexpr std::array kWraps = {HwpWrap::Square,        HwpWrap::TopAndBottom, HwpWrap::BehindText,
                                          HwpWrap::InFrontOfText, HwpWrap::Square,       HwpWrap::Square,
                                          HwpWrap::Square,        HwpWrap::Square};
    static constexpr std::array kSides = {HwpWrapSide::Both, HwpWrapSide::Left, HwpWrapSide::Right,
                                          HwpWrapSide::Larger};
    // Each table has an entry for every value of its field.
    HwpFloat place;
    place.verticalBase = kVerticalBases[properties >> kVerticalBaseShift & (kVerticalBases.size() - 1)];
    place.verticalAlign = kAligns[properties >> kVerticalAlignShift & (kAligns.size() - 1)];
    place.horizontalBase = kBases[properties >> kHorizontalBaseShift & (kBases.size() - 1)];
    place.horizontalAlign = kAligns[properties >> kHorizontalAlignShift & (kAligns.size() - 1)];
    place.wrap = kWraps[properties >> kWrapShift & (kWraps.size() - 1)];
    place.side = kSides[properties >> kWrapSideShift & (kSides.size() - 1)];
    place.verticalOffset = ToTwips(FieldOr<std::int32_t>(control, Offset::kControlVerticalOffset, 0));
    place.horizontalOffset = ToTwips(FieldOr<std::int32_t>(control, Offset::kControlHorizontalOffset, 0));
    const auto margin = [&](size_t index) {
        return ToTwips(FieldOr<std::uint16_t>(control, Offset::kControlMargins + 2 * index, 0));
    };
    place.margins = CRect(margin(0), margin(2), margin(1), margin(3)); // stored left, right, top, bottom
    return place;
}

HwpColumns CHwp5Parser::ReadColumns(ByteSpan control)
{
    const std::uint16_t properties = FieldOr<std::uint16_t>(control, Offset::kColumnProperties, 0);
    HwpColumns columns;
    columns.count = std::max(properties >> kColumnCountShift & kColumnCountMask, 1);
    columns.gap = ToTwips(FieldOr<std::uint16_t>(control, Offset::kColumnGap, 0));
    columns.fromRight = (properties >> kColumnDirectionShift & 0x3) == kColumnsFromRight;
    size_t rest = Offset::kColumnWidths;
    if (!(properties & kColumnsSameWidth) && columns.count > 1)
    {
        for (int column = 0; column < columns.count; ++column, rest += 2)
            columns.widths.push_back(FieldOr<std::uint16_t>(control, rest, 0));
        if (std::ranges::find(columns.widths, 0) != columns.widths.end())
            columns.widths.clear(); // a width missing or nothing: share the width out equally
    }
    rest += 2; // more properties
    const std::uint8_t ruleType = FieldOr<std::uint8_t>(control, rest, 0);
    if (const auto colour = Field<std::uint32_t>(control, rest + 2); ruleType != 0 && colour)
        columns.rule = ToColour(*colour);
    return columns;
}

std::vector<HwpLinePlace> CHwp5Parser::ReadLinePlaces(ByteSpan body)
{
    std::vector<HwpLinePlace> places;
    CByteReader reader(body);
    while (reader.CanRead(kLineSegmentSize))
    {
        CByteReader segment(reader.ReadBytes(kLineSegmentSize));
        segment.Skip(4); // the first unit of the line
        const std::int64_t top = segment.Read<std::int32_t>();
        const std::int64_t height = segment.Read<std::int32_t>();
        segment.Skip(8); // the text's height and its base line
        const std::int64_t spacing = segment.Read<std::int32_t>();
        places.push_back({ToTwips(top), ToTwips(top + std::max<std::int64_t>(height + spacing, 0))});
    }
    return places;
}

std::optional<ByteVector> CHwp5Parser::LoadPicture(int item) const
{
    if (item < 1 || item > static_cast<int>(m_binItems.size()) || !m_file)
        return std::nullopt;
    const BinItem& bin = m_binItems[item - 1];
    if (!bin.embedded)
        return std::nullopt;
    CString name;
    name.Format(L"BIN%04X.%s", bin.stream, bin.extension);
    name.MakeUpper();
    if (std::ranges::find(m_binNames, name) == m_binNames.end())
        return std::nullopt;
    const ByteVector stored = ReadNamedStream(*m_file, m_binData, name.c_str());
    const bool compressed = bin.compression == 1 || (bin.compression == 0 && m_compressed);
    ByteVector bytes = Unpack(stored, compressed);
    if (bytes.empty())
        bytes = stored; // some writers leave pictures as they are
    return bytes;
}

PictureLoader CHwp5Parser::Pictures()
{
    return [this](int item) {
        const auto [place, added] = m_fillPictures.try_emplace(item);
        if (added)
            if (std::optional<ByteVector> bytes = LoadPicture(item))
                place->second = std::make_shared<const ByteVector>(std::move(*bytes));
        return place->second;
    };
}

std::optional<HwpContent> ReadCompoundFile(const CCompoundFile& file, CProgressCtrl* progress)
{
    const ByteVector header = ReadNamedStream(file, CCompoundFile::kRoot, L"FileHeader");
    if (header.size() < Offset::kFlags + sizeof(std::uint32_t) ||
        !std::equal(kHeaderSignature.begin(), kHeaderSignature.end(), header.begin()))
        return std::nullopt;
    const std::uint32_t flags = CByteReader(header).GetSection(Offset::kFlags, 4).ReadU32();
    if (flags & (kPassword | kDistribution | kEncrypted))
        return std::nullopt;

    HwpContent content;
    const bool compressed = flags & kCompressed;
    CHwp5Parser parser(content, compressed);
    if (const std::optional<std::uint32_t> binData = file.Find(CCompoundFile::kRoot, L"BinData"))
        parser.SetPictureSource(file, *binData);
    parser.ReadDocInfo(parser.Unpack(ReadNamedStream(file, CCompoundFile::kRoot, L"DocInfo"), compressed));

    const std::optional<std::uint32_t> bodyText = file.Find(CCompoundFile::kRoot, L"BodyText");
    if (!bodyText)
        return std::nullopt;
    int section = 0;
    for (; section <= kLastSection; ++section)
    {
        const std::optional<std::uint32_t> stream = file.Find(*bodyText, CString::Formatted(L"Section%d", section));
        if (!stream)
            break;
        const ByteVector bytes = parser.Unpack(file.ReadStream(*stream), compressed);
        if (bytes.empty())
            return std::nullopt;
        parser.ReadSection(bytes);
        if (progress)
            progress->SetPos(std::min(90, 10 + section * 10));
    }
    if (section == 0 || content.body.empty())
        return std::nullopt;
    return content;
}
} // namespace

bool CHwp5Reader::Read(const CString& path)
{
    try
    {
        const std::optional<ByteVector> bytes = ReadFileBytes(path);
        if (!bytes || !CCompoundFile::HasSignature(*bytes))
            return false;
        std::optional<HwpContent> content = ReadCompoundFile(CCompoundFile(*bytes), m_progress);
        if (!content)
            return false;
        CHwpBuilder(m_body).Build(*content);
        if (m_progress)
            m_progress->SetPos(100);
        return true;
    }
    catch (const CInputTooLarge&)
    {
        throw; // the caller tells why
    }
    catch (const std::exception&)
    {
        return false;
    }
}
