#include "drawing/style/FillType.h"
#include "html/css/CssValues.h"
#include "html/reader/HtmlAttributes.h"
#include "html/reader/HtmlDoc.h"
#include "html/tree/HtmlUnits.h"
#include "html/vml/VmlElement.h"
#include "html/vml/VmlGroup.h"
#include "html/vml/VmlPath.h"
#include "model/frame/FrameType.h"
#include "shapegeom/extrusion/EffectBlocks.h"

namespace
{
// A length in the coordinates of the group that is being read, when there is one.
int GroupLength(std::wstring_view text, CssPropertyId property)
{
    if (!g_vmlGroupTop)
        return CssCoordToTwips(text, property, nullptr);
    const CssCoordSpace space = g_vmlGroupTop->GetCoordSpace();
    return CssCoordToTwips(text, property, &space);
}

bool IsFalse(const wchar_t* text)
{
    return text && (EqualsNoCase(text, L"f") || EqualsNoCase(text, L"false"));
}

// The item of a comma list, or null past its end.
std::optional<CString> Item(const std::vector<CString>& items, size_t index)
{
    return index < items.size() ? std::optional<CString>(items[index]) : std::nullopt;
}

int HtmlLengthItem(const std::vector<CString>& items, size_t index, int defaultValue)
{
    const std::optional<CString> item = Item(items, index);
    return item ? ParseHtmlLength(item->c_str(), defaultValue) : defaultValue;
}

// An adjust value keeps its sign.
int ParseAdjustValue(std::wstring_view text)
{
    CString item(text);
    item.Trim();
    const bool negative = item.StartsWith(L"-");
    if (negative)
        item.Delete(0);
    const int value = ParseHtmlLength(item.c_str(), 0);
    return negative ? -value : value;
}

const wchar_t* Value(HtmlTagId tag, const CHtmlAttributes& attributes, std::wstring_view name)
{
    return attributes.Get(FindHtmlAttribute(tag, name));
}
} // namespace

VmlPosition ParseVmlPosition(std::wstring_view text)
{
    if (EqualsNoCase(text, L"absolute"))
        return VmlPosition::Absolute;
    if (EqualsNoCase(text, L"static"))
        return VmlPosition::Static;
    if (EqualsNoCase(text, L"relative"))
        return VmlPosition::Relative;
    if (EqualsNoCase(text, L"fixed"))
        return VmlPosition::Fixed;
    return VmlPosition::None;
}

VmlShapeKind FindVmlShapeKind(HtmlTagId tag)
{
    static constexpr std::pair<std::wstring_view, VmlShapeKind> kShapeTags[] = {
        {L"v:line", VmlShapeKind::Line},           {L"v:oval", VmlShapeKind::Oval},
        {L"v:polyline", VmlShapeKind::Polyline},   {L"v:rect", VmlShapeKind::Rect},
        {L"v:roundrect", VmlShapeKind::RoundRect}, {L"v:shape", VmlShapeKind::Shape},
        {L"v:textbox", VmlShapeKind::TextBox},     {L"v:image", VmlShapeKind::Image},
        {L"v:stroke", VmlShapeKind::Stroke},
    };
    const std::wstring_view name = GetHtmlTagName(tag);
    for (const auto& [tagName, kind] : kShapeTags)
    {
        if (name == tagName)
            return kind;
    }
    return VmlShapeKind::None;
}

VmlShapeAttributes VmlShapeAttributes::FromTag(HtmlTagId tag, const CHtmlAttributes& attributes)
{
    const auto get = [&](std::wstring_view name) { return Value(tag, attributes, name); };
    VmlShapeAttributes values;
    values.id = get(L"id");
    values.style = get(L"style");
    values.anchor = get(L"t:anchor");
    values.ra = get(L"t:ra");
    values.spt = get(L"o:spt");
    values.fillColor = get(L"fillcolor");
    values.filled = get(L"filled");
    values.strokeColor = get(L"strokecolor");
    values.stroked = get(L"stroked");
    values.strokeWeight = get(L"strokeweight");
    values.dashStyle = get(L"dashstyle");
    values.lineStyle = get(L"linestyle");
    values.src = get(L"src");
    values.from = get(L"from");
    values.to = get(L"to");
    values.startArrow = get(L"startarrow");
    values.endArrow = get(L"endarrow");
    values.arrowSize = get(L"t:arrowsize");
    values.type = get(L"type");
    values.adj = get(L"adj");
    values.coordSize = get(L"coordsize");
    values.path = tag == HtmlTagId::VPolyline ? get(L"points") : get(L"path");
    values.inset = get(L"inset");
    return values;
}

int CVmlElement::ParseArrowHead(const wchar_t* text)
{
    return text ? ParseVmlArrowHead(text) : 0;
}

void CVmlElement::ReadShapeAttributes(VmlShapeKind kind, const VmlShapeAttributes& values)
{
    shapeKind = kind;
    if (values.type)
        typeReference = values.type;
    if (values.adj)
    {
        for (const CString& item : Split(values.adj, L','))
            adjustValues.push_back(ParseAdjustValue(item));
    }
    if (values.coordSize)
    {
        const std::vector<CString> items = Split(values.coordSize, L',');
        coordWidth = HtmlLengthItem(items, 0, 0);
        coordHeight = HtmlLengthItem(items, 1, 0);
    }
    if (values.inset)
    {
        const std::vector<int> sides = ParseLengthList(values.inset, L',');
        // Each side no farther than the coordinates of the page reach, so that the text's extent sums within an int.
        const auto side = [&sides](size_t index) {
            return index < sides.size() ? std::clamp(sides[index], -kFarthestCoordTwips, kFarthestCoordTwips) : 0;
        };
        inset = CRect(side(0), side(1), side(2), side(3));
    }
    const auto readPoint = [](const wchar_t* text) {
        const CString value(text);
        const std::vector<CString> items = Split(value, value.Contains(L' ') ? L' ' : L',');
        const std::optional<CString> x = Item(items, 0);
        const std::optional<CString> y = Item(items, 1);
        return CPoint(x ? GroupLength(*x, CssPropertyId::Left) : 0, y ? GroupLength(*y, CssPropertyId::Top) : 0);
    };
    if (values.from)
        from = readPoint(values.from);
    if (values.to)
        to = readPoint(values.to);
    if (values.startArrow)
        startArrow = ParseArrowHead(values.startArrow);
    if (values.endArrow)
        endArrow = ParseArrowHead(values.endArrow);
    if (values.arrowSize)
        arrowSize = ParseHtmlLength(values.arrowSize, 0);
    if (values.strokeColor)
    {
        CString color(values.strokeColor);
        if (const int blank = color.Find(L' ', 1); blank > 0)
            color.Truncate(blank);
        strokeColor = ParseHtmlColor(color.c_str());
    }
    if (IsFalse(values.stroked))
        stroked = false;
    if (values.fillColor)
        fillColor = ParseHtmlColor(values.fillColor);
    if (IsFalse(values.filled))
        filled = false;
    if (values.strokeWeight)
        strokeWeight = CssLengthToTwips(values.strokeWeight);
    if (values.dashStyle)
        dashStyle = ParseVmlDashStyle(values.dashStyle);
    if (values.lineStyle)
        lineStyle = ParseVmlLineStyle(values.lineStyle);
    if (values.spt)
        shapeType = ParseHtmlLength(values.spt, 0);
    if (values.style)
        ReadStyle(values.style);
    if (values.src)
        imageSource = values.src;
    if (values.path)
        pathText += values.path;
}

void CVmlElement::ReadStyle(std::wstring_view style)
{
    for (const CString& declaration : Split(style, L';'))
    {
        const int colon = declaration.Find(L':');
        if (colon < 0)
            continue;
        const CString name = CString(Trimmed(declaration.Left(colon)));
        const CString value = CString(Trimmed(declaration.Mid(colon + 1)));
        if (EqualsNoCase(name, L"flip"))
        {
            flip = ToLower(value);
            continue;
        }
        if (EqualsNoCase(name, L"rotation"))
        {
            rotation = ToLower(value);
            continue;
        }
        switch (const CssPropertyId property = FindCssProperty(name))
        {
        case CssPropertyId::Left: givenLeft = GroupLength(value, property); break;
        case CssPropertyId::Top: givenTop = GroupLength(value, property); break;
        case CssPropertyId::Width: width = GroupLength(value, property); break;
        case CssPropertyId::Height: height = GroupLength(value, property); break;
        case CssPropertyId::MarginLeft: marginLeft = GroupLength(value, property); break;
        case CssPropertyId::MarginTop: marginTop = GroupLength(value, property); break;
        case CssPropertyId::ZIndex: zIndex = ParseHtmlLength(value.c_str(), 0); break;
        case CssPropertyId::Position: position = ParseVmlPosition(value); break;
        case CssPropertyId::TextAlign: textAlign = static_cast<uint8_t>(ParseAlign(value.c_str(), 0)); break;
        case CssPropertyId::Underbasic: underBasic = true; break;
        case CssPropertyId::VerticalAlign: verticalAlign = ParseHtmlLength(value.c_str(), 0); break;
        default: break;
        }
    }
}

void CVmlElement::ReadExtrusion(const VmlExtrusionValues& values)
{
    Release3D();
    props3D = new CShape3DProps;
    style3D = new CShape3DStyle;
    m_owns3D = true;
    ReadVmlExtrusion(values, *props3D, *style3D);
}

void CVmlElement::Release3D()
{
    if (m_owns3D)
    {
        delete props3D;
        delete style3D;
    }
    props3D = nullptr;
    style3D = nullptr;
    m_owns3D = false;
}

std::pair<std::unique_ptr<CShape3DProps>, std::unique_ptr<CShape3DStyle>> CVmlElement::Take3D()
{
    if (!m_owns3D)
        return {};
    std::pair<std::unique_ptr<CShape3DProps>, std::unique_ptr<CShape3DStyle>> blocks{props3D, style3D};
    props3D = nullptr;
    style3D = nullptr;
    m_owns3D = false;
    return blocks;
}

void CVmlElement::ReadWrap(const wchar_t* type)
{
    if (!type)
        return;
    if (EqualsNoCase(type, L"square"))
        wrapMode = static_cast<uint8_t>(WrapMode::Around);
    else if (EqualsNoCase(type, L"topAndBottom"))
        wrapMode = static_cast<uint8_t>(WrapMode::TopAndBottom);
    else
        return;
    isInline = false;
}

void CVmlShapeTypeElement::ReadAttributes(const wchar_t* idText, const wchar_t* pathValue, const wchar_t* spt,
                                          const wchar_t* adj, const wchar_t* coordSize)
{
    if (idText)
        id = idText;
    if (pathValue)
        path = pathValue;
    shapeType = ParseHtmlLength(spt, -1);
    firstAdjust = ParseHtmlLength(adj, 0);
    if (coordSize)
    {
        const std::vector<CString> items = Split(coordSize, L',');
        coordWidth = HtmlLengthItem(items, 0, 0);
        coordHeight = HtmlLengthItem(items, 1, 0);
    }
}

void CVmlShadowElement::ReadAttributes(const wchar_t* colorText, const wchar_t* offset)
{
    color = colorText ? ParseHtmlColor(colorText) : 0;
    if (!offset)
        return;
    const std::vector<CString> items = Split(offset, L',');
    if (const std::optional<CString> x = Item(items, 0))
        offsetX = CssLengthToTwips(Trimmed(*x));
    if (const std::optional<CString> y = Item(items, 1))
        offsetY = CssLengthToTwips(Trimmed(*y));
}

namespace
{
// "-50%" gives -50.
std::optional<int> ParseSignedNumber(const wchar_t* text)
{
    if (!text)
        return std::nullopt;
    const std::wstring_view value = Trimmed(text);
    if (value.empty())
        return std::nullopt;
    return ParseInt(value);
}
} // namespace

void CVmlFillElement::ReadAttributes(const wchar_t* gradId, const wchar_t* title, const wchar_t* color2Text,
                                     const wchar_t* type, const wchar_t* focusText, const wchar_t* angleText)
{
    if (color2Text)
        color2 = ParseHtmlColor(color2Text);
    gradientId = ParseHtmlLength(gradId, kVmlUnset);
    if (title)
        patternIndex = FindVmlPattern(title);
    if (type)
        fillType = ParseVmlFillType(type);
    if (gradId || fillType != static_cast<int>(FillType::Gradient))
        return;
    const std::optional<int> givenFocus = ParseSignedNumber(focusText);
    const std::optional<int> givenAngle = ParseSignedNumber(angleText);
    if (givenFocus)
        focus = *givenFocus;
    if (givenAngle)
        angle = *givenAngle;
    if (const int style = FindVmlGradientStyle(angle, focus); style != kVmlUnset)
        gradientId = style;
    else if (givenFocus && givenAngle)
        gradientId = 0;
}

std::unique_ptr<CHtmlElement> CreateVmlElement(HtmlTagId tag, const CHtmlAttributes& attributes)
{
    const auto get = [&](std::wstring_view name) { return Value(tag, attributes, name); };
    const VmlShapeKind kind = FindVmlShapeKind(tag);
    switch (tag)
    {
    case HtmlTagId::VShapetype:
    {
        auto shapeType = std::make_unique<CVmlShapeTypeElement>();
        shapeType->ReadAttributes(get(L"id"), get(L"path"), get(L"o:spt"), get(L"adj"), get(L"coordsize"));
        return shapeType;
    }
    case HtmlTagId::VShadow:
    {
        auto shadow = std::make_unique<CVmlShadowElement>();
        shadow->ReadAttributes(get(L"color"), get(L"offset"));
        return shadow;
    }
    case HtmlTagId::VFill:
    {
        auto fill = std::make_unique<CVmlFillElement>();
        fill->ReadAttributes(get(L"t:gradid"), get(L"o:title"), get(L"color2"), get(L"type"), get(L"focus"),
                             get(L"angle"));
        return fill;
    }
    case HtmlTagId::VImagedata:
    {
        auto imageData = std::make_unique<CVmlImageDataElement>();
        imageData->SetSource(get(L"src"));
        return imageData;
    }
    default:
        if (kind == VmlShapeKind::None)
            return nullptr;
        break;
    }

    // Each tag reads its own attributes only.
    VmlShapeAttributes all = VmlShapeAttributes::FromTag(tag, attributes);
    VmlShapeAttributes values;
    switch (kind)
    {
    case VmlShapeKind::Line:
        values = {.id = all.id,
                  .style = all.style,
                  .anchor = all.anchor,
                  .ra = all.ra,
                  .strokeColor = all.strokeColor,
                  .stroked = all.stroked,
                  .strokeWeight = all.strokeWeight,
                  .from = all.from,
                  .to = all.to,
                  .coordSize = all.coordSize};
        break;
    case VmlShapeKind::Polyline:
        values = {.style = all.style,
                  .fillColor = all.fillColor,
                  .strokeColor = all.strokeColor,
                  .strokeWeight = all.strokeWeight,
                  .path = all.path};
        break;
    case VmlShapeKind::TextBox: values = {.coordSize = all.coordSize, .inset = all.inset}; break;
    case VmlShapeKind::Stroke:
        values = {.dashStyle = all.dashStyle,
                  .lineStyle = all.lineStyle,
                  .startArrow = all.startArrow,
                  .endArrow = all.endArrow,
                  .arrowSize = all.arrowSize,
                  .coordSize = all.coordSize};
        break;
    default:
        values = {.id = all.id,
                  .style = all.style,
                  .anchor = all.anchor,
                  .ra = all.ra,
                  .spt = all.spt,
                  .fillColor = all.fillColor,
                  .filled = all.filled,
                  .strokeColor = all.strokeColor,
                  .stroked = all.stroked,
                  .strokeWeight = all.strokeWeight,
                  .coordSize = all.coordSize,
                  .inset = all.inset};
        if (kind == VmlShapeKind::Shape)
        {
            values.type = all.type;
            values.adj = all.adj;
            values.path = all.path;
        }
        if (kind == VmlShapeKind::Image)
        {
            values.inset = nullptr;
            values.src = all.src;
        }
        break;
    }
    auto element = std::make_unique<CVmlElement>();
    element->ReadShapeAttributes(kind, values);
    return element;
}

void ApplyVmlTagToCurrent(CHtmlDoc& html, HtmlTagId tag, const CHtmlAttributes& attributes)
{
    // The current VML element may be a shapetype or a group, which have no 3-D blocks and no wrap.
    CVmlElement* element = html.currentVmlElement;
    if (!element)
        return;
    if (tag == HtmlTagId::OExtrusion)
    {
        static constexpr std::wstring_view kNames[] = {
            L"backdepth", L"lightface", L"lightharsh2",   L"lightposition",  L"lightposition2",
            L"on",        L"render",    L"rotationangle", L"skewamt",        L"skewangle",
            L"type",      L"v:ext",     L"viewpoint",     L"viewpointorigin"};
        static_assert(std::size(kNames) == static_cast<size_t>(VmlExtrusionAttr::Count));
        VmlExtrusionValues values{};
        for (size_t attribute = 0; attribute < values.size(); ++attribute)
            values[attribute] = Value(tag, attributes, kNames[attribute]);
        element->ReadExtrusion(values);
    }
    else if (tag == HtmlTagId::WWrap)
        element->ReadWrap(Value(tag, attributes, L"type"));
}
