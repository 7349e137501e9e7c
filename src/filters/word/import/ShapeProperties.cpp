// The properties of a drawn object, as the line, fill, text insets and wrap distances of its frame.

#include "filters/word/import/WordConverter.h"

#include "drawing/DrawItem.h"

namespace
{
// The ids of a shape's properties.
enum ShapeProperty : int32_t
{
    kTextLeft = 129,
    kTextTop = 130,
    kTextRight = 131,
    kTextBottom = 132,
    kFillType = 384,
    kFillColor = 385,
    kFillBooleans = 447,
    kLineColor = 448,
    kLineWidth = 459,
    kLineStartArrowhead = 464,
    kLineEndArrowhead = 465,
    kLineBooleans = 511,
    kWrapLeft = 900,
    kWrapTop = 901,
    kWrapRight = 902,
    kWrapBottom = 903,
};

constexpr int kEmuPerInch = 914400;
constexpr int kTwipsPerInch = 1440;
constexpr int kEmuPerPoint = 12700;
constexpr uint32_t kColorFlagsMask = 0xFF000000; // a scheme, system or derived colour
constexpr uint32_t kFilledOffMask = 0x100010;
constexpr uint32_t kFilledOff = 0x100000;

int EmuToTwips(int32_t value)
{
    return MulDiv(value, kTwipsPerInch, kEmuPerInch);
}

// A plain RGB colour; the others are left to the defaults.
std::optional<COLORREF> PlainColor(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    return (bits & kColorFlagsMask) == 0 ? std::optional<COLORREF>(bits) : std::nullopt;
}

bool SwitchesLineOff(uint32_t value)
{
    return (value & 0xE000F) == 0xE0006 || value == 0x180010 || (value & 0x8FFFF) == 0x80000;
}

// The editor's arrowhead of a drawing's one: none, triangle, stealth, diamond, oval, open.
ArrowType ArrowTypeOf(int32_t value)
{
    switch (value)
    {
    case 1: return ArrowType::Triangle;
    case 2: return ArrowType::Notched;
    case 3: return ArrowType::Diamond;
    case 4: return ArrowType::Oval;
    case 5: return ArrowType::DeepNotched;
    default: return ArrowType::None;
    }
}

FillType FillTypeOf(int32_t value)
{
    switch (value)
    {
    case 1: return FillType::Pattern;
    case 2:
    case 3: return FillType::Picture;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: return FillType::Gradient;
    default: return FillType::Solid;
    }
}
} // namespace

void CWordConverter::ApplyShapeProperties(const CEscherShapeRecord& shape, CDrawItem& item, CRect* insets,
                                          CRect& wrap) const
{
    CLineStyle& line = item.GetLine();
    CFillStyle& fill = item.GetFill();
    // In stored order: a later entry of the same id wins.
    for (const std::unique_ptr<CEscherPropEntry>& property : shape.properties)
    {
        if (!property || property->complex)
            continue;
        const int32_t value = property->value;
        switch (property->propertyId)
        {
        case kTextLeft:
            if (insets)
                insets->left = EmuToTwips(value);
            break;
        case kTextTop:
            if (insets)
                insets->top = EmuToTwips(value);
            break;
        case kTextRight:
            if (insets)
                insets->right = EmuToTwips(value);
            break;
        case kTextBottom:
            if (insets)
                insets->bottom = EmuToTwips(value);
            break;
        case kFillType: fill.SetType(FillTypeOf(value)); break;
        case kFillColor:
            if (const std::optional<COLORREF> color = PlainColor(value))
                fill.SetColor(*color);
            break;
        case kFillBooleans:
            if ((static_cast<uint32_t>(value) & kFilledOffMask) == kFilledOff)
            {
                fill.SetType(FillType::None);
                fill.SetColor(kNoColor);
                fill.SetBackColor(kNoColor);
            }
            break;
        case kLineColor:
            if (const std::optional<COLORREF> color = PlainColor(value))
                line.SetColor(*color);
            break;
        case kLineWidth: line.SetWidth(std::max(0, MulDiv(value, kTwipsPerPoint, kEmuPerPoint))); break;
        case kLineStartArrowhead: line.SetStartArrow(ArrowTypeOf(value)); break;
        case kLineEndArrowhead: line.SetEndArrow(ArrowTypeOf(value)); break;
        case kLineBooleans:
            if (SwitchesLineOff(static_cast<uint32_t>(value)))
            {
                line.SetColor(kNoColor);
                line.SetLineType(LineType::Solid);
                line.SetWidth(1);
            }
            break;
        case kWrapLeft: wrap.left = EmuToTwips(value); break;
        case kWrapTop: wrap.top = EmuToTwips(value); break;
        case kWrapRight: wrap.right = EmuToTwips(value); break;
        case kWrapBottom: wrap.bottom = EmuToTwips(value); break;
        default: break;
        }
    }
}
