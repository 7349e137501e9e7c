// The properties of a drawn object, as the line, fill, text insets and wrap distances of its frame.

#include "filters/word/import/WordConverter.h"

#include "drawing/DrawItem.h"
#include "drawing/shape/Shape.h"
#include "drawing/style/FillPattern.h"
#include "filters/word/parser/WordParser.h"
#include "framework/core/Handle.h"
#include "imaging/codecs/Picture.h"
#include "shapegeom/extrusion/EffectBlocks.h"

namespace
{
// The ids of a shape's properties.
enum ShapeProperty : int32_t
{
    kRotation = 4,
    kTextLeft = 129,
    kTextTop = 130,
    kTextRight = 131,
    kTextBottom = 132,
    kTextFlow = 136,
    kTextBooleans = 191,
    kFillType = 384,
    kFillColor = 385,
    kFillOpacity = 386,
    kFillBackColor = 387,
    kFillBlip = 390,
    kFillAngle = 395,
    kFillFocus = 396,
    kFillToLeft = 397,
    kFillToTop = 398,
    kFillToRight = 399,
    kFillToBottom = 400,
    kFillShadePreset = 406,
    kFillBooleans = 447,
    kLineColor = 448,
    kLineType = 452,
    kLineWidth = 459,
    kLineStyle = 461,
    kLineDashing = 462,
    kLineStartArrowhead = 464,
    kLineEndArrowhead = 465,
    kLineBooleans = 511,
    kShadowType = 512,
    kShadowColor = 513,
    kShadowOffsetX = 517,
    kShadowOffsetY = 518,
    kShadowSecondOffsetX = 519,
    kShadowSecondOffsetY = 520,
    kShadowScaleXToX = 521,
    kShadowScaleYToX = 522,
    kShadowScaleXToY = 523,
    kShadowScaleYToY = 524,
    kShadowPerspectiveX = 525,
    kShadowPerspectiveY = 526,
    kShadowOriginX = 528,
    kShadowOriginY = 529,
    kShadowBooleans = 575,
    kPictureBlip = 260,
    kFirstAdjust = 327,
    kLastAdjust = 336,
    kShapeFlagWord = 831,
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

// The colours that a derived colour can start from.
struct BaseColors
{
    COLORREF fill = RGB(255, 255, 255), line = RGB(0, 0, 0), fillBack = RGB(255, 255, 255), shadow = RGB(128, 128, 128);
};

// A colour made from another one of the shape (the fill colour, say) by a function with a parameter, such as the
// second colour of a one-colour gradient: bits 0-7 name the base, 8-11 the function, 13-15 further changes and
// 16-23 the parameter. Every colour property is worked out this way, the fill's back colour too: a one-colour
// gradient then ends in a shade of its own fill colour, as it was drawn where it was made, not in a fixed grey.
std::optional<COLORREF> DerivedColor(uint32_t value, const BaseColors& base)
{
    constexpr uint32_t kDerived = 0x10000000;
    if ((value & kDerived) == 0)
        return PlainColor(static_cast<int32_t>(value));
    enum : uint32_t
    {
        kFillBase = 0xF0,
        kLineOrFillBase = 0xF1,
        kLineBase = 0xF2,
        kShadowBase = 0xF3,
        kThisBase = 0xF4,
        kFillBackBase = 0xF5,
        kLineBackBase = 0xF6,
        kFillThenLineBase = 0xF7,
    };
    enum : uint32_t
    {
        kDarken = 1,
        kLighten = 2,
        kAddGrey = 3,
        kSubtractGrey = 4,
        kReverseSubtract = 5,
        kThreshold = 6,
    };
    constexpr uint32_t kInvert = 0x2000, kInvertHalf = 0x4000, kGrey = 0x8000;
    constexpr int kSystemColors = 31;
    const uint32_t index = value & 0xFF;
    COLORREF color = 0;
    switch (index)
    {
    case kFillBase:
    case kThisBase:
    case kFillThenLineBase: color = base.fill; break;
    case kLineOrFillBase:
    case kLineBase:
    case kLineBackBase: color = base.line; break;
    case kShadowBase: color = base.shadow; break;
    case kFillBackBase: color = base.fillBack; break;
    default:
        if (index >= kSystemColors)
            return std::nullopt;
        color = GetSysColor(static_cast<int>(index));
        break;
    }
    const int parameter = static_cast<int>((value >> 16) & 0xFF);
    const auto change = [&](int c) {
        switch ((value >> 8) & 0xF)
        {
        case kDarken: c = c * parameter / 255; break;
        case kLighten: c = c + (255 - c) * (255 - parameter) / 255; break;
        case kAddGrey: c += parameter; break;
        case kSubtractGrey: c -= parameter; break;
        case kReverseSubtract: c = parameter - c; break;
        case kThreshold: c = c < parameter ? 0 : 255; break;
        default: break;
        }
        return std::clamp(c, 0, 255);
    };
    int r = change(GetRValue(color)), g = change(GetGValue(color)), b = change(GetBValue(color));
    if (value & kGrey)
        r = g = b = (r * 299 + g * 587 + b * 114) / 1000;
    for (int* c : {&r, &g, &b})
    {
        if (value & kInvert)
            *c = 255 - *c;
        if (value & kInvertHalf)
            *c ^= 0x80;
    }
    return RGB(r, g, b);
}

bool SwitchesLineOff(uint32_t value)
{
    return (value & 0xE000F) == 0xE0006 || value == 0x180010 || (value & 0x8FFFF) == 0x80000;
}

// The editor's compound line of a drawing's line style: single, double, thick-thin, thin-thick, triple.
LineType LineStyleOf(int32_t value)
{
    switch (value)
    {
    case 1: return LineType::Double;
    case 2: return LineType::ThickThin;
    case 3: return LineType::ThinThick;
    case 4: return LineType::Triple;
    default: return LineType::Solid;
    }
}

// The editor's dashes of a drawing's dashing.
LineType DashingOf(int32_t value)
{
    switch (value)
    {
    case 1:
    case 6:
    case 7: return LineType::Dash;
    case 2:
    case 5: return LineType::Dot;
    case 3:
    case 8:
    case 9: return LineType::DashDot;
    case 4:
    case 10: return LineType::DashDotDot;
    default: return LineType::Solid;
    }
}

// The editor's arrowhead of a drawing's one: none, triangle, stealth, diamond, oval, open. The stealth and open
// heads keep kinds of their own (notched and deeply notched), which show them as the file does and are saved back
// as they came, rather than becoming triangles; a value beyond these changes nothing.
std::optional<ArrowType> ArrowTypeOf(int32_t value)
{
    switch (value)
    {
    case 0: return ArrowType::None;
    case 1: return ArrowType::Triangle;
    case 2: return ArrowType::Notched;
    case 3: return ArrowType::Diamond;
    case 4: return ArrowType::Oval;
    case 5: return ArrowType::DeepNotched;
    default: return std::nullopt;
    }
}

// A fill type that the editor has no kind for (such as the background's) leaves the fill as it is.
std::optional<FillType> FillTypeOf(int32_t value)
{
    switch (value)
    {
    case 0: return FillType::Solid;
    case 1: return FillType::Pattern;
    case 2:
    case 3: return FillType::Picture;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: return FillType::Gradient;
    default: return std::nullopt;
    }
}
} // namespace

void CWordConverter::ApplyShapeProperties(const CEscherShapeRecord& shape, CDrawItem& item, CRect* insets,
                                          CRect& wrap) const
{
    ShapeLook look;
    ApplyShapeProperties(shape, item, insets, wrap, look);
}

namespace
{
constexpr int kFirstShadePreset = 136;

// The editor's kind of gradient of a drawing's shaded fill type.
void ApplyGradientType(GradientParams& gradient, int32_t fillType)
{
    switch (fillType)
    {
    case 4:
    case 7:
    case 8: gradient.gradientType = GradientType::LinearByFocus; break;
    case 5:
        gradient.gradientType = GradientType::RectangularReversed;
        gradient.focusX = gradient.focusY = 0;
        break;
    case 6:
        gradient.gradientType = GradientType::Rectangular;
        gradient.focusParams = {0.5, 0.5, 0.5, 0.5};
        break;
    default: break;
    }
}

// The edges that a centred gradient runs to (left, top, right, bottom), which name the corner of its centre.
void ApplyGradientEdge(GradientParams& gradient, int side, int32_t value)
{
    if (gradient.gradientType != GradientType::RectangularReversed || side < 0 || side > 3)
        return;
    auto& edges = gradient.focusParams;
    edges[static_cast<size_t>(side)] = value;
    constexpr int kFull = 100;
    const auto centre = [&](int x, int y) {
        gradient.focusX = x;
        gradient.focusY = y;
    };
    if (side == 2 && edges[0] == 1 && edges[2] == 1 && edges[1] == 0 && edges[3] == 0)
        centre(kFull, 0);
    else if (side == 3 && edges[0] == 0 && edges[2] == 0 && edges[1] == 1 && edges[3] == 1)
        centre(0, kFull);
    else if (side == 3 && edges[0] == 1 && edges[1] == 1 && edges[2] == 1 && edges[3] == 1)
        centre(kFull, kFull);
}

// The scales, perspective and origin of an imported shadow.
void ApplyShadowShape(ImportedShadow& shadow, int32_t id, int value)
{
    switch (id)
    {
    case kShadowScaleXToX: shadow.scaleXToX = value; break;
    case kShadowScaleYToX: shadow.scaleYToX = value; break;
    case kShadowScaleXToY: shadow.scaleXToY = value; break;
    case kShadowScaleYToY: shadow.scaleYToY = value; break;
    case kShadowPerspectiveX: shadow.perspectiveX = value; break;
    case kShadowPerspectiveY: shadow.perspectiveY = value; break;
    case kShadowOriginX: shadow.origin.x = value; break;
    case kShadowOriginY: shadow.origin.y = value; break;
    default: break;
    }
}

// The perspective block of an autoshape, one property at a time; the values are carried as stored. An id of the
// range that names no value makes no block, which the shape would then carry into its saved file.
void ApplyPerspectiveProperty(CShape& shape, int32_t id, int32_t value)
{
    constexpr int32_t kType = 576, kFirstValue = 577, kWeight = 585, kOriginX = 586, kOriginY = 587, kFlags = 639;
    if (id > kOriginY && id != kFlags)
        return;
    CShapePerspective& perspective = shape.CreatePerspective();
    double* const values[] = {&perspective.offsetX,      &perspective.offsetY,     &perspective.scaleXToX,
                              &perspective.scaleYToX,    &perspective.scaleXToY,   &perspective.scaleYToY,
                              &perspective.perspectiveX, &perspective.perspectiveY};
    if (id >= kFirstValue && id < kFirstValue + static_cast<int32_t>(std::size(values)))
        *values[id - kFirstValue] = value;
    switch (id)
    {
    case kType: perspective.type = value; break;
    case kWeight: perspective.weight = value; break;
    case kOriginX: perspective.originX = value; break;
    case kOriginY: perspective.originY = value; break;
    case kFlags: perspective.flags = static_cast<uint32_t>(value); break;
    default: break;
    }
}

// The 3-D blocks of an autoshape, one property at a time. As with the perspective, an id that names no value makes
// no block.
void Apply3DProperty(CShape& shape, int32_t id, int32_t value)
{
    const double fixed = value >> 16;
    const double plain = value;
    const bool isObjectValue = (id >= 640 && id <= 648) || (id >= 700 && id <= 703);
    const bool isStyleValue = (id >= 704 && id <= 730) || (id >= 763 && id <= 767);
    if (isObjectValue)
    {
        CShape3DProps& object = shape.Create3DProps();
        switch (id)
        {
        case 640: object.specular = fixed; break;
        case 641: object.diffuse = fixed; break;
        case 642: object.shininess = value; break;
        case 643: object.edgeThickness = value; break;
        case 644: object.forwardDepth = value; break;
        case 645: object.backwardDepth = value; break;
        case 646: object.extrusionPlane = value; break;
        case 647: object.extrusionColor = static_cast<COLORREF>(value); break;
        case 648: object.extrusionColorModifier = value; break;
        case 700: object.lightFace = value; break;
        case 701: object.metallic = value; break;
        case 702: object.useExtrusionColor = value; break;
        case 703: object.flags = static_cast<uint32_t>(value); break;
        default: break;
        }
        return;
    }
    if (!isStyleValue)
        return;
    CShape3DStyle& style = shape.Create3DStyle();
    switch (id)
    {
    case 704: style.rotationY = fixed; break;
    case 705: style.rotationX = fixed; break;
    case 706: style.rotationAxis.x = value; break;
    case 707: style.rotationAxis.y = value; break;
    case 708: style.rotationAxis.z = value; break;
    case 709: style.rotationAngle = fixed; break;
    case 710: style.rotationCenterX = plain; break;
    case 711: style.rotationCenterY = plain; break;
    case 712: style.rotationCenterZ = value; break;
    case 713: style.renderMode = static_cast<Shape3DRenderMode>(value); break;
    case 714: style.tolerance = plain; break;
    case 715: style.viewpoint.x = value; break;
    case 716: style.viewpoint.y = value; break;
    case 717: style.viewpoint.z = value; break;
    case 718: style.viewpointOriginX = plain; break;
    case 719: style.viewpointOriginY = plain; break;
    case 720: style.skewAngle = fixed; break;
    case 721: style.skewAmount = value; break;
    case 722: style.ambientIntensity = value / 65536.0; break;
    case 723: style.keyLight.x = value; break;
    case 724: style.keyLight.y = value; break;
    case 725: style.keyLight.z = value; break;
    case 726: style.keyIntensity = plain; break;
    case 727: style.fillLight.x = value; break;
    case 728: style.fillLight.y = value; break;
    case 729: style.fillLight.z = value; break;
    case 730: style.fillIntensity = plain; break;
    case 763: style.constrainRotation = value; break;
    case 764: style.autoRotationCenter = value; break;
    case 765: style.parallel = value; break;
    case 766: style.keyHarsh = value; break;
    case 767: style.flags = static_cast<uint32_t>(value); break;
    default: break;
    }
}

// Degrees turned clockwise; the editor keeps no rotation, only the flips that a half or a quarter turn makes. A half
// turn is both flips at once.
void ApplyRotation(int32_t value, bool& flipH, bool& flipV)
{
    const int degrees = static_cast<int16_t>(-(value >> 16));
    const int r = ((degrees % 360) + 360) % 360;
    if ((r >= 90 && r < 180) || r >= 270)
        flipV = true;
    else if (r >= 180 && r < 270)
        flipH = flipV = true;
}
} // namespace

std::optional<int> CWordConverter::ReadFillPattern(uint32_t blipIndex) const
{
    if (blipIndex == 0 || m_parser->blips.empty())
        return std::nullopt;
    const size_t index = std::min<size_t>(blipIndex, m_parser->blips.size()) - 1;
    const CEscherBse* entry = m_parser->blips[index].get();
    if (!entry)
        return std::nullopt;
    const std::optional<PictureData> picture =
        ReadBlip(*entry, static_cast<uint32_t>(entry->delayOffset), BlipStream::Main);
    if (!picture)
        return std::nullopt;
    const DecodeResult decoded = DecodePictureBytes(picture->bytes, picture->type);
    if (!decoded.picture)
        return std::nullopt;
    const CGlobalLock lock(decoded.picture.Get());
    if (!lock)
        return std::nullopt;
    const int pattern = FindPatternIndex(std::as_bytes(lock.GetBytes()));
    return pattern == kNoFillPattern ? std::nullopt : std::optional(pattern);
}

void CWordConverter::ApplyShapeProperties(const CEscherShapeRecord& shape, CDrawItem& item, CRect* insets, CRect& wrap,
                                          ShapeLook& look) const
{
    constexpr int kDefaultLineWidth = 15;
    constexpr int kOpacityPattern = 6;
    constexpr int32_t kOpaque = 0x10000; // an opacity of 1 in 16.16 fixed point
    CLineStyle& line = item.GetLine();
    CFillStyle& fill = item.GetFill();
    CShape* autoShape = dynamic_cast<CShape*>(&item);
    line.SetWidth(kDefaultLineWidth);
    BaseColors base;
    bool clearFill = false;
    // In stored order: a later entry of the same id wins.
    for (const std::unique_ptr<CEscherPropEntry>& property : shape.properties)
    {
        if (!property || property->complex)
            continue;
        const int32_t value = property->value;
        const int32_t id = property->propertyId;
        if (autoShape && id >= kFirstAdjust && id <= kLastAdjust)
        {
            ShapeAdjust& adjust = autoShape->GetGeometry().GetAdjustValues()[static_cast<size_t>(id - kFirstAdjust)];
            adjust.value = value;
            adjust.isSet = true;
            continue;
        }
        if (autoShape && id >= 576 && id <= 639)
        {
            ApplyPerspectiveProperty(*autoShape, id, value);
            continue;
        }
        if (autoShape && id >= 640 && id <= 767)
        {
            Apply3DProperty(*autoShape, id, value);
            continue;
        }
        switch (id)
        {
        case kRotation: ApplyRotation(value, look.flipH, look.flipV); break;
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
        case kTextFlow: look.textFlow = value; break;
        case kTextBooleans:
        {
            // fFitShapeToText with the bit that says it is used.
            constexpr uint32_t kFitShapeToText = 0x20002;
            look.fitToText = (static_cast<uint32_t>(value) & kFitShapeToText) == kFitShapeToText;
            break;
        }
        case kPictureBlip:
            fill.SetType(FillType::Picture);
            if (value > 0)
                look.pendingPicture = value - 1;
            break;
        case kFillType:
            if (const std::optional<FillType> type = FillTypeOf(value))
            {
                fill.SetType(*type);
                ApplyGradientType(fill.GetGradient(), value);
            }
            break;
        case kFillAngle:
        {
            GradientParams& gradient = fill.GetGradient();
            const int degrees = -(value >> 16);
            if (gradient.gradientType == GradientType::RectangularReversed ||
                gradient.gradientType == GradientType::Rectangular || degrees == 45)
                gradient.angle = 135;
            else if (degrees == 90)
                gradient.angle = 90;
            else if (degrees == 135)
                gradient.angle = 45;
            break;
        }
        case kFillFocus: fill.GetGradient().focus = value; break;
        case kFillToLeft:
        case kFillToTop:
        case kFillToRight:
        case kFillToBottom: ApplyGradientEdge(fill.GetGradient(), id - kFillToLeft, value >> 16); break;
        case kFillShadePreset:
            if (value - kFirstShadePreset >= 0 && value - kFirstShadePreset < kGradientPresetCount &&
                value != kFirstShadePreset + 1)
                SetFillPreset(fill, value - kFirstShadePreset);
            break;
        case kFillColor:
            if (const std::optional<COLORREF> color = DerivedColor(static_cast<uint32_t>(value), base))
            {
                fill.SetColor(*color);
                base.fill = *color;
            }
            break;
        // A see-through fill is drawn as a pattern fill (setting the pattern makes the fill one) of half its dots;
        // one that lets all through is no fill, whatever colour it is given, and an opaque one stays as it is.
        case kFillOpacity:
            clearFill = value <= 0;
            if (value > 0 && value < kOpaque)
                fill.SetPattern(kOpacityPattern);
            break;
        case kFillBackColor:
            if (const std::optional<COLORREF> color = DerivedColor(static_cast<uint32_t>(value), base))
            {
                fill.SetBackColor(*color);
                base.fillBack = *color;
            }
            break;
        case kFillBlip:
            if (value <= 0)
                break;
            if (fill.GetType() == FillType::Pattern)
            {
                // A pattern whose bitmap matches none of the editor's stays solid.
                const COLORREF color = fill.GetColor();
                const COLORREF back = fill.GetBackColor();
                fill.SetPattern(ReadFillPattern(static_cast<uint32_t>(value)).value_or(kNoFillPattern));
                fill.SetColor(color);
                fill.SetBackColor(back);
            }
            else if (fill.GetType() == FillType::Picture)
                look.pendingPicture = value - 1;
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
            if (const std::optional<COLORREF> color = DerivedColor(static_cast<uint32_t>(value), base))
            {
                line.SetColor(*color);
                base.line = *color;
            }
            break;
        case kLineType:
        case kLineStyle: line.SetLineType(LineStyleOf(value)); break;
        case kLineDashing: line.SetLineType(DashingOf(value)); break;
        case kLineWidth: line.SetWidth(std::max(0, MulDiv(value, kTwipsPerPoint, kEmuPerPoint))); break;
        case kLineStartArrowhead:
            if (const std::optional<ArrowType> arrow = ArrowTypeOf(value))
                line.SetStartArrow(*arrow);
            break;
        case kLineEndArrowhead:
            if (const std::optional<ArrowType> arrow = ArrowTypeOf(value))
                line.SetEndArrow(*arrow);
            break;
        case kLineBooleans:
            if (SwitchesLineOff(static_cast<uint32_t>(value)))
            {
                line.SetColor(kNoColor);
                line.SetLineType(LineType::Solid);
                line.SetWidth(1);
            }
            break;
        case kShadowType:
            if (value >= 0 && value <= static_cast<int32_t>(ShadowType::Emboss))
                item.GetShadow().GetImported().type = static_cast<ShadowType>(value);
            break;
        case kShadowColor:
            if (const std::optional<COLORREF> color = DerivedColor(static_cast<uint32_t>(value), base))
            {
                item.GetShadow().SetColor(*color);
                base.shadow = *color;
            }
            break;
        case kShadowOffsetX:
        {
            CShadowStyle& shadow = item.GetShadow();
            shadow.SetOffset(CSize(EmuToTwips(value), shadow.GetOffset().cy));
            break;
        }
        case kShadowOffsetY:
        {
            CShadowStyle& shadow = item.GetShadow();
            shadow.SetOffset(CSize(shadow.GetOffset().cx, EmuToTwips(value)));
            break;
        }
        case kShadowScaleXToX:
        case kShadowScaleYToX:
        case kShadowScaleXToY:
        case kShadowScaleYToY:
        case kShadowPerspectiveX:
        case kShadowPerspectiveY:
        case kShadowOriginX:
        case kShadowOriginY: ApplyShadowShape(item.GetShadow().GetImported(), id, MulDiv(value, 1440, 575)); break;
        case kShadowSecondOffsetX: item.GetShadow().GetImported().secondOffset.cx = EmuToTwips(value); break;
        case kShadowSecondOffsetY: item.GetShadow().GetImported().secondOffset.cy = EmuToTwips(value); break;
        case kShadowBooleans:
            if ((static_cast<uint32_t>(value) & 0x2FFFF) == 0x20000)
                item.RemoveShadow();
            break;
        case kShapeFlagWord: look.shapeFlags = value; break;
        case kWrapLeft: wrap.left = EmuToTwips(value); break;
        case kWrapTop: wrap.top = EmuToTwips(value); break;
        case kWrapRight: wrap.right = EmuToTwips(value); break;
        case kWrapBottom: wrap.bottom = EmuToTwips(value); break;
        default: break;
        }
    }
    if (clearFill)
    {
        fill.SetType(FillType::None);
        fill.SetColor(kNoColor);
        fill.SetBackColor(kNoColor);
    }
    // A shadow of an imported kind takes the offset that comes nearest to it.
    if (item.FindShadow() && item.FindShadow()->GetImported().type != ShadowType::Unset)
        item.GetShadow().ApplyImportType();
}
