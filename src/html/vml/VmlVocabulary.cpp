#include "html/vml/VmlVocabulary.h"

#include "drawing/style/FillPattern.h"
#include "drawing/style/FillType.h"
#include "drawing/style/Gradient.h"
#include "drawing/style/LineType.h"
#include "framework/core/Numeric.h"
#include "shapegeom/extrusion/EffectBlocks.h"

namespace
{
struct LineWord
{
    std::wstring_view word;
    LineType type;
};

constexpr LineWord kDashStyles[] = {
    {L"dash", LineType::Dash}, {L"longdash", LineType::Dash},   {L"dot", LineType::Dot},
    {L"1 1", LineType::Dot},   {L"dashdot", LineType::DashDot}, {L"longdashdotdot", LineType::DashDot},
};

constexpr LineWord kLineStyles[] = {
    {L"thinthin", LineType::Double},
    {L"thickthin", LineType::ThickThin},
    {L"thinthick", LineType::ThinThick},
    {L"thickbetweenthin", LineType::Triple},
};

int FindLineWord(std::span<const LineWord> words, std::wstring_view text)
{
    for (const LineWord& entry : words)
    {
        if (EqualsNoCase(text, entry.word))
            return static_cast<int>(entry.type);
    }
    return kVmlUnset;
}

constexpr std::wstring_view kArrowNames[] = {L"", L"block", L"classic", L"open", L"diamond", L"oval"};

constexpr std::wstring_view kArrowSizeTexts[] = {
    L"",
    L" startarrowwidth=medium endarrowwidth=medium startarrowlength=short endarrowlength=short",
    L" startarrowwidth=wide endarrowwidth=wide startarrowlength=short endarrowlength=short",
    L" startarrowwidth=narrow endarrowwidth=narrow startarrowlength=medium endarrowlength=medium",
    L" startarrowwidth=medium endarrowwidth=medium startarrowlength=medium endarrowlength=medium",
    L" startarrowwidth=wide endarrowwidth=wide startarrowlength=medium endarrowlength=medium",
    L" startarrowwidth=narrow endarrowwidth=narrow startarrowlength=long endarrowlength=long",
    L" startarrowwidth=medium endarrowwidth=medium startarrowlength=long endarrowlength=long",
    L" startarrowwidth=wide endarrowwidth=wide startarrowlength=long endarrowlength=long",
};

constexpr std::wstring_view kPatternNames[kFillPatternCount] = {
    L"5%",
    L"10%",
    L"20%",
    L"25%",
    L"30%",
    L"40%",
    L"50%",
    L"60%",
    L"70%",
    L"75%",
    L"80%",
    L"90%",
    L"밝은 하향 대각선",
    L"밝은 상향 대각선",
    L"어두운 하향 대각선",
    L"어두운 상향 대각선",
    L"넓은 하향 대각선",
    L"넓은 상향 대각선",
    L"밝은 수직선",
    L"밝은 수평선",
    L"좁은 수직선",
    L"좁은 수평선",
    L"어두운 수직선",
    L"어두운 수평선",
    L"수평 하향 대각선",
    L"수평 상향 대각선",
    L"점선 수평선",
    L"점선 수직선",
    L"작은 색종이 조각",
    L"색종이 조각",
    L"지그재그",
    L"물결",
    L"벽돌 사선 무늬",
    L"수평 벽돌 무늬",
    L"평직",
    L"격자 무늬",
    L"양방향 사선",
    L"점선 눈금",
    L"점선 다이아몬드",
    L"지붕 널",
    L"격자 울타리",
    L"타원 무늬",
    L"좁은 눈금",
    L"넓은 눈금",
    L"좁은 체크 보드",
    L"넓은 체크 보드",
    L"체크 무늬",
    L"큰 다이아몬드",
};

// Back depths that office programs write as words, in EMU.
constexpr int kDepthOneInch = 914400;
constexpr int kDepthFarAway = 121920000;
constexpr int kDefaultBackDepth = 457200;
// The viewpoint that the writers express in millimetres, and the fixed-point half of the viewpoint origin.
constexpr int kViewpointDistance = 1250000;
constexpr int kFixedHalf = 32768;
constexpr int kDefaultSkewAmount = 50;
constexpr double kDefaultSkewAngle = -135;
constexpr int kDefaultKeyLightX = 50000;
constexpr int kDefaultFillLightX = -50000;

int Whole(double value)
{
    return SaturateTo<int>(value);
}

// The text before the first comma and the text after it; either may be missing.
std::pair<CString, std::optional<CString>> SplitPair(const wchar_t* text)
{
    const CString whole(text);
    const int comma = whole.Find(L',');
    if (comma < 0)
        return {whole, std::nullopt};
    return {whole.Left(comma), whole.Mid(comma + 1)};
}

// Calls `take` with the number of each part that is not empty.
template <class Take>
void ReadPair(VmlExtrusionAttr attribute, const wchar_t* text, Take take)
{
    auto [first, second] = SplitPair(text);
    first.Trim();
    if (!first.IsEmpty())
        take(0, ParseExtrusionNumber(attribute, first.c_str()));
    if (second && !second->Trim().IsEmpty())
        take(1, ParseExtrusionNumber(attribute, second->c_str()));
}

CString ViewpointOriginPart(double value)
{
    const int whole = Whole(value);
    if (whole == kFixedHalf)
        return L".5";
    if (whole == -kFixedHalf)
        return L"-.5";
    return CString::FromInt(whole);
}

void AppendAttribute(CString& text, std::wstring_view name, const CString& value)
{
    text += L" ";
    text += name;
    text += L"=\"";
    text += value;
    text += L"\"";
}
} // namespace

int ParseVmlDashStyle(std::wstring_view text)
{
    return FindLineWord(kDashStyles, text);
}

int ParseVmlLineStyle(std::wstring_view text)
{
    return FindLineWord(kLineStyles, text);
}

std::wstring_view VmlLineTypeText(int lineType)
{
    switch (static_cast<LineType>(lineType))
    {
    case LineType::Dash: return L" dashstyle=dash";
    case LineType::Dot: return L" dashstyle=dot";
    case LineType::DashDot:
    case LineType::DashDotDot: return L" dashstyle=dashdot";
    case LineType::Double: return L" linestyle=thinthin";
    case LineType::ThickThin: return L" linestyle=thickthin";
    case LineType::ThinThick: return L" linestyle=thinthick";
    case LineType::Triple: return L" linestyle=thickbetweenthin";
    default: return {};
    }
}

int ParseVmlArrowHead(std::wstring_view text)
{
    for (int code = 1; code < CountOf(kArrowNames); ++code)
    {
        if (text == kArrowNames[code])
            return code;
    }
    return 0;
}

std::wstring_view VmlArrowName(int code)
{
    return IsValidIndex(kArrowNames, code) ? kArrowNames[code] : std::wstring_view();
}

std::wstring_view VmlArrowSizeText(int size)
{
    return IsValidIndex(kArrowSizeTexts, size) ? kArrowSizeTexts[size] : std::wstring_view();
}

int ParseVmlFillType(std::wstring_view text)
{
    if (EqualsNoCase(text, L"gradient"))
        return static_cast<int>(FillType::Gradient);
    if (EqualsNoCase(text, L"pattern"))
        return static_cast<int>(FillType::Pattern);
    if (EqualsNoCase(text, L"frame") || EqualsNoCase(text, L"tile"))
        return static_cast<int>(FillType::Picture);
    return static_cast<int>(FillType::Solid);
}

int FindVmlGradientStyle(int angle, int focus)
{
    const std::span<const GradientStyle> styles = GetGradientStyles();
    for (int style = 0; style < CountOf(styles); ++style)
    {
        if (styles[style].angle == angle && styles[style].focus == focus)
            return style;
    }
    return kVmlUnset;
}

VmlGradient GetVmlGradient(int style)
{
    const std::span<const GradientStyle> styles = GetGradientStyles();
    const GradientStyle& entry = styles[IsValidIndex(styles, style) ? style : 0];
    return {entry.angle, entry.focus};
}

std::wstring_view VmlPatternName(int index)
{
    return IsValidIndex(kPatternNames, index) ? kPatternNames[index] : std::wstring_view();
}

int FindVmlPattern(std::wstring_view name)
{
    for (int index = 0; index < CountOf(kPatternNames); ++index)
    {
        if (EqualsNoCase(name, kPatternNames[index]))
            return index;
    }
    return kVmlUnset;
}

double ParseExtrusionNumber(VmlExtrusionAttr attribute, const wchar_t* text)
{
    const bool isOrigin = attribute == VmlExtrusionAttr::ViewpointOrigin;
    const std::wstring_view value = text ? text : L"";
    if (value.empty() || value == L"0")
        return 0;
    if (value == L".5")
        return isOrigin ? kFixedHalf : 0.5;
    if (value == L"-.5")
        return isOrigin ? -kFixedHalf : -0.5;
    if (value == L"34.72222mm")
        return kViewpointDistance;
    if (value == L"-34.72222mm")
        return -kViewpointDistance;
    return _wtoi(text);
}

void ReadVmlExtrusion(const VmlExtrusionValues& values, CShape3DProps& props, CShape3DStyle& style)
{
    using enum VmlExtrusionAttr;
    const auto value = [&values](VmlExtrusionAttr attribute) { return values[static_cast<size_t>(attribute)]; };
    const auto number = [&value](VmlExtrusionAttr attribute) {
        return ParseExtrusionNumber(attribute, value(attribute));
    };

    if (const wchar_t* depth = value(BackDepth))
    {
        if (EqualsNoCase(depth, L"1in"))
            props.backwardDepth = kDepthOneInch;
        else if (EqualsNoCase(depth, L"9600pt"))
            props.backwardDepth = kDepthFarAway;
        else
            props.backwardDepth = Whole(number(BackDepth));
    }
    // Only the writer's constant "on" follows from the attribute; an extrusion is on unless a light face says not.
    props.flags = value(LightFace) ? kShape3DOff : kShape3DOn;
    props.lightFace = value(LightFace) && std::wstring_view(value(LightFace)) == L"t" ? 1 : 0;
    if (const wchar_t* harsh = value(LightHarsh2))
        style.flags = EqualsNoCase(harsh, L"false") ? kShape3DPerspective : kShape3DParallel;
    if (value(LightPosition))
        ReadPair(LightPosition, value(LightPosition),
                 [&style](int part, double read) { (part == 0 ? style.keyLight.x : style.keyLight.y) = Whole(read); });
    if (value(LightPosition2))
        style.fillLight.x = Whole(number(LightPosition2));
    if (value(RotationAngle))
        ReadPair(RotationAngle, value(RotationAngle),
                 [&style](int part, double read) { (part == 0 ? style.rotationX : style.rotationY) = read; });
    if (value(SkewAmount))
        style.skewAmount = Whole(number(SkewAmount));
    if (value(SkewAngle))
        style.skewAngle = number(SkewAngle);
    if (value(Viewpoint))
        ReadPair(Viewpoint, value(Viewpoint), [&style](int part, double read) {
            (part == 0 ? style.viewpoint.x : style.viewpoint.y) = Whole(read);
        });
    if (value(ViewpointOrigin))
        ReadPair(ViewpointOrigin, value(ViewpointOrigin), [&style](int part, double read) {
            (part == 0 ? style.viewpointOriginX : style.viewpointOriginY) = read;
        });
    if (const wchar_t* type = value(Type))
        style.flags = EqualsNoCase(type, L"perspective") ? kShape3DPerspective : kShape3DParallel;
    if (const wchar_t* render = value(Render))
    {
        style.renderMode = Shape3DRenderMode::Full;
        if (EqualsNoCase(render, L"wireframe"))
            style.renderMode = Shape3DRenderMode::WireFrame;
        else if (EqualsNoCase(render, L"boundingcube"))
            style.renderMode = Shape3DRenderMode::BoundingCube;
    }
}

CString WriteVmlExtrusion(const CShape3DProps& props, const CShape3DStyle& style)
{
    if (props.flags != kShape3DOn)
        return {};
    const CShape3DStyle defaults;
    CString text = L"> <o:extrusion";
    if (props.backwardDepth != kDefaultBackDepth)
    {
        CString depth = CString::FromInt(props.backwardDepth);
        if (props.backwardDepth == kDepthOneInch)
            depth = L"1in";
        else if (props.backwardDepth == kDepthFarAway)
            depth = L"9600pt";
        AppendAttribute(text, L"backdepth", depth);
    }
    if (props.useExtrusionColor == 0)
        AppendAttribute(text, L"v:ext", L"view");
    // Always: a reader that misses it keeps the shape flat.
    AppendAttribute(text, L"on", L"t");
    if (style.rotationX != 0 || style.rotationY != 0)
    {
        CString angles = style.rotationX != 0 ? CString::FromInt(Whole(style.rotationX)) : CString();
        if (style.rotationY != 0)
            angles += L"," + CString::FromInt(Whole(style.rotationY));
        AppendAttribute(text, L"rotationangle", angles);
    }
    if (style.renderMode != Shape3DRenderMode::Full)
        AppendAttribute(text, L"render", L"wireframe");
    if (style.viewpoint.x != kViewpointDistance || style.viewpoint.y != -kViewpointDistance)
    {
        CString viewpoint;
        if (style.viewpoint.x == -kViewpointDistance)
            viewpoint = L"-34.72222mm";
        else if (style.viewpoint.x != kViewpointDistance)
            viewpoint = CString::FromInt(style.viewpoint.x);
        if (style.viewpoint.y != -kViewpointDistance)
            viewpoint += style.viewpoint.y == kViewpointDistance ? CString(L",34.72222mm")
                                                                 : L"," + CString::FromInt(style.viewpoint.y);
        AppendAttribute(text, L"viewpoint", viewpoint);
    }
    if (style.viewpointOriginX != defaults.viewpointOriginX || style.viewpointOriginY != defaults.viewpointOriginY)
    {
        CString origin;
        if (style.viewpointOriginX != defaults.viewpointOriginX)
            origin = ViewpointOriginPart(style.viewpointOriginX);
        if (style.viewpointOriginY != defaults.viewpointOriginY)
            origin += L"," + ViewpointOriginPart(style.viewpointOriginY);
        AppendAttribute(text, L"viewpointorigin", origin);
    }
    if (style.skewAngle != kDefaultSkewAngle)
        AppendAttribute(text, L"skewangle", CString::FromInt(Whole(style.skewAngle)));
    if (style.skewAmount != kDefaultSkewAmount)
        AppendAttribute(text, L"skewamt", CString::FromInt(style.skewAmount));
    if (style.keyLight.x != kDefaultKeyLightX || style.keyLight.y != 0)
    {
        CString position = style.keyLight.x != kDefaultKeyLightX ? CString::FromInt(style.keyLight.x) : CString();
        if (style.keyLight.y != 0)
            position += L"," + CString::FromInt(style.keyLight.y);
        AppendAttribute(text, L"lightposition", position);
    }
    if (style.fillLight.x != kDefaultFillLightX)
        AppendAttribute(text, L"lightposition2", CString::FromInt(style.fillLight.x));
    if (style.parallel == 0)
        AppendAttribute(text, L"type", L"perspective");
    text += L"/";
    return text;
}

CString WriteVmlStroke(int lineType, int startArrow, int endArrow, int arrowSize)
{
    if (lineType < static_cast<int>(LineType::Dash) && startArrow <= 0 && endArrow <= 0)
        return {};
    CString text = L"<v:stroke ";
    if (startArrow > 0)
        text += CString(L" startarrow=") + CString(VmlArrowName(startArrow));
    if (endArrow > 0)
        text += CString(L" endarrow=") + CString(VmlArrowName(endArrow));
    if (arrowSize > 0)
    {
        text += VmlArrowSizeText(arrowSize);
        text += L" t:arrowsize=" + CString::FromInt(arrowSize);
    }
    text += VmlLineTypeText(lineType);
    text += L"></v:stroke>";
    return text;
}
