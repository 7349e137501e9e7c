#include "filters/docx/DocxVmlShapes.h"

#include "filters/docx/DocxBuilder.h"
#include "filters/docx/DocxXml.h"
#include "model/frame/Frame.h"
#include "model/frame/FrameList.h"

namespace
{
constexpr int kMaxPathNodes = 1 << 16;
constexpr int kMaxPoints = 1 << 16;
constexpr int kMaxAdjustValues = 10;
constexpr int kAppendAtTail = -99999; // a z-order that keeps document order
constexpr double kPercent = 100;
constexpr double kFixedPointOne = 65536; // "f" numbers are 16.16 fixed point

int IntegerOf(std::wstring_view text)
{
    const std::optional<VmlLength> number = ParseVmlLength(text);
    return number ? static_cast<int>(std::clamp(std::trunc(number->value), -1e9, 1e9)) : 0;
}

// A wrap element without a type still asks for text to wrap, so it gives the wrap around the shape, the square wrap
// that a writer means when it names no other.
VmlWrap WrapOf(const CXmlNode& element)
{
    const CString type = element.AttributeOr(L"type");
    return type == L"topAndBottom" ? VmlWrap::TopAndBottom : type == L"none" ? VmlWrap::None : VmlWrap::Around;
}

// The commands of a path and what each one makes: relative commands take their vertices from the previous one.
struct PathCommand
{
    std::wstring_view name;
    char command;
    bool relative;
};
// Longer names first, so that "wa" is not read as "w" and "a".
constexpr PathCommand kPathCommands[] = {
    {L"at", 'a', false}, {L"ar", 'a', false}, {L"wa", 'a', false}, {L"wr", 'a', false}, {L"qx", 'l', false},
    {L"qy", 'l', false}, {L"qb", 'c', false}, {L"ha", 'a', false}, {L"hb", 'a', false}, {L"hc", 'a', false},
    {L"hd", 'a', false}, {L"he", 'a', false}, {L"hf", 'a', false}, {L"hg", 'a', false}, {L"hh", 'a', false},
    {L"hi", 'a', false}, {L"nf", 0, false},   {L"ns", 0, false},   {L"ae", 'a', false}, {L"al", 'a', false},
    {L"m", 'm', false},  {L"l", 'l', false},  {L"r", 'r', true},   {L"t", 't', true},   {L"c", 'c', false},
    {L"v", 'v', true},   {L"x", 0, false},    {L"e", 0, false}};

} // namespace

std::pair<int, int> ParseVmlPair(std::wstring_view text, int (*convert)(std::wstring_view))
{
    const size_t comma = text.find(L',');
    if (comma == std::wstring_view::npos)
        return {convert(text), 0};
    return {convert(text.substr(0, comma)), convert(text.substr(comma + 1))};
}

VmlPath ParseVmlPath(std::wstring_view text)
{
    VmlPath path;
    char command = 0;
    bool relative = false;
    bool firstOfCommand = false;
    bool commandEndsNumber = false; // the letter came straight after a number
    std::optional<int> pending;     // the first number of a vertex
    const auto addVertex = [&](int second) {
        if (static_cast<int>(path.nodes.size()) >= kMaxPathNodes)
            return;
        path.nodes.push_back({firstOfCommand ? command : char{0}, relative, *pending, second});
        firstOfCommand = false;
        pending.reset();
    };
    const auto addNumber = [&](int number) {
        if (command == 0 && !firstOfCommand)
            return; // numbers before any command, or after x and e, are no vertices
        if (pending)
            addVertex(number);
        else
            pending = number;
    };
    size_t at = 0;
    while (at < text.size())
    {
        const wchar_t unit = text[at];
        if (unit == L',')
        {
            // An empty number between two commas is 0.
            const size_t next = text.find_first_not_of(L' ', at + 1);
            if (next == std::wstring_view::npos || text[next] == L',')
                addNumber(0);
            ++at;
        }
        else if (unit == L'-' || unit == L'+' || unit == L'.' || (unit >= L'0' && unit <= L'9'))
        {
            size_t end = at + 1;
            while (end < text.size() && ((text[end] >= L'0' && text[end] <= L'9') || text[end] == L'.'))
                ++end;
            addNumber(IntegerOf(text.substr(at, end - at)));
            at = end;
        }
        else if (unit == L'@')
        {
            // A reference to a formula: its value is not computed.
            size_t end = at + 1;
            while (end < text.size() && text[end] >= L'0' && text[end] <= L'9')
                ++end;
            addNumber(0);
            at = end;
        }
        else if (unit >= L'a' && unit <= L'z')
        {
            if (pending)
                addVertex(0);
            const std::wstring_view rest = text.substr(at);
            const auto found =
                std::ranges::find_if(kPathCommands, [&](const PathCommand& c) { return rest.starts_with(c.name); });
            if (found == std::end(kPathCommands))
            {
                ++at;
                continue;
            }
            if (found->name == L"x")
                path.closed = true;
            command = found->command;
            relative = found->relative;
            firstOfCommand = command != 0;
            commandEndsNumber = at > 0 && ((text[at - 1] >= L'0' && text[at - 1] <= L'9') || text[at - 1] == L'.');
            at += found->name.size();
        }
        else
            ++at;
    }
    // The first number of a command that a number ran into ends the path unfinished, and is dropped.
    if (pending && !(firstOfCommand && commandEndsNumber))
        addVertex(0);
    return path;
}

CDocxVmlElement::~CDocxVmlElement() = default;

CDocxVmlStyle& CDocxVmlElement::EnsureStyle()
{
    if (!style)
    {
        style = std::make_unique<CDocxVmlStyle>();
        style->SetBuilder(builder);
    }
    return *style;
}

CDocxVmlStroke& CDocxVmlElement::EnsureStroke()
{
    if (!stroke)
        stroke = std::make_unique<CDocxVmlStroke>();
    return *stroke;
}

// Fill and stroke attributes belong to every shape element, lines and polylines included; reading them only on
// some would draw those with the default colour and weight.
bool CDocxVmlElement::ParseCommonAttribute(const CString& name, const CString& value)
{
    if (name == L"id")
        id = value;
    else if (name == L"style")
    {
        EnsureStyle().Parse(value.View());
        if (!inGroup && builder)
            style->ResolvePercentages(builder->pageArea);
    }
    else if (name == L"fillcolor")
        fillColor = value;
    else if (name == L"filled")
        filled = ParseVmlBoolean(value.View()).value_or(filled);
    else if (name == L"stroked")
        stroked = ParseVmlBoolean(value.View()).value_or(stroked);
    else if (name == L"strokecolor")
        EnsureStroke().color = value;
    else if (name == L"strokeweight")
        EnsureStroke().SetWeight(value.View());
    else
        return false;
    return true;
}

void CDocxVmlElement::ParseElementChildren(const CXmlNode& element, unsigned kinds)
{
    for (CXmlNode child = element.FirstChild(); child; child = child.Next())
    {
        const CString name = child.Name();
        if ((kinds & kFillChildren) && name == L"v:fill")
        {
            // The last one wins.
            fill = std::make_unique<CDocxVmlFill>();
            fill->Parse(child);
            // A fill holds only fill extensions: an image or text box inside it must not become the shape's own.
            ParseElementChildren(child, kinds & kFillChildren);
        }
        else if ((kinds & kFillChildren) && name == L"o:fill")
        {
            oFill = std::make_unique<CDocxOFill>();
            oFill->Parse(child);
        }
        else if ((kinds & kFillChildren) && name == L"o:extrusion")
        {
            extrusion = std::make_unique<CDocxExtrusion>();
            extrusion->Parse(child);
        }
        else if ((kinds & kWrapChild) && name == L"w10:wrap")
        {
            wrap = WrapOf(child);
            wrapSide = WrapSideOf(child.AttributeOr(L"side"));
        }
        else if (name == L"w10:anchorlock")
            anchorLock = true;
        else if (name == L"v:stroke")
            EnsureStroke().Parse(child);
        else if ((kinds & kTextBoxChild) && name == L"v:textbox")
            EnsureStyle().ParseTextBox(child);
        else if ((kinds & kImageChild) && name == L"v:imagedata")
        {
            if (!imageData)
                imageData = std::make_unique<CDocxImageData>();
            imageData->Parse(child);
        }
    }
}

CDocxVmlShape::CDocxVmlShape(CDocxBuilder* builder, bool inGroup) : CDocxVmlElement(builder, inGroup)
{
    if (builder)
    {
        builderFormat = builder->currentFormat;
        std::ranges::copy(builder->currentCharFormats, builderCharFormats);
    }
}

void CDocxVmlShape::ParseAttributes(const CXmlNode& element)
{
    for (const auto& [name, value] : element.Attributes())
    {
        if (ParseCommonAttribute(name, value))
            continue;
        if (name == L"type")
            type = value;
        else if (name == L"coordsize")
            std::tie(coordWidth, coordHeight) = ParseVmlPair(value.View(), IntegerOf);
        else if (name == L"path")
            path = ParseVmlPath(value.View());
        else if (name == L"adj")
        {
            // A shape has at most ten adjust handles; further values have nothing to move. An empty list names no
            // value, so the shape keeps its own adjustments, as without the attribute.
            adj.clear();
            for (const CString& part : Split(value.View(), L','))
                if (adj.size() < kMaxAdjustValues)
                    adj.push_back(IntegerOf(part.View()));
        }
    }
    ParseChildren(element);
}

void CDocxVmlShape::ParseChildren(const CXmlNode& element)
{
    ParseElementChildren(element, kFillChildren | kTextBoxChild | kImageChild | kWrapChild);
    for (CXmlNode child = element.FirstChild(); child; child = child.Next())
        if (child.Name() == L"v:textpath" && ParseVmlBoolean(child.AttributeOr(L"on").View()).value_or(true))
        {
            textPath = std::make_unique<CDocxTextPath>();
            textPath->Parse(child);
        }
}

void CDocxTextPath::Parse(const CXmlNode& element)
{
    text = element.AttributeOr(L"string");
    fitShape = ParseVmlBoolean(element.AttributeOr(L"fitshape").View()).value_or(false);
    const CString styleText = element.AttributeOr(L"style");
    std::wstring_view rest = styleText.View();
    while (!rest.empty())
    {
        const size_t end = rest.find(L';');
        const std::wstring_view declaration = rest.substr(0, end);
        rest.remove_prefix(end == std::wstring_view::npos ? rest.size() : end + 1);
        const size_t colon = declaration.find(L':');
        if (colon == std::wstring_view::npos)
            continue;
        const auto trimmed = [](std::wstring_view part) {
            const size_t first = part.find_first_not_of(L" \t\"'");
            const size_t last = part.find_last_not_of(L" \t\"'");
            return first == std::wstring_view::npos ? std::wstring_view() : part.substr(first, last - first + 1);
        };
        const std::wstring_view name = trimmed(declaration.substr(0, colon));
        const std::wstring_view value = trimmed(declaration.substr(colon + 1));
        if (name == L"font-family")
            face = CString(value);
        else if (name == L"font-size")
            size = PointLengthToTwips(value);
        else if (name == L"font-weight")
            bold = value == L"bold" || value == L"bolder" || value == L"700" || value == L"800" || value == L"900";
        else if (name == L"font-style")
            italic = value == L"italic" || value == L"oblique";
        else if (name == L"v-text-align")
            align = CString(value);
    }
}

void CDocxVmlRect::ParseAttributes(const CXmlNode& element)
{
    for (const auto& [name, value] : element.Attributes())
    {
        if (ParseCommonAttribute(name, value) || name != L"arcsize")
            continue;
        // A fraction, a percentage or a 16.16 fixed-point number: 0.1, 10% and 6554f are the same.
        const std::wstring_view text = value.View();
        const std::optional<VmlLength> number = ParseVmlLength(text);
        if (!number)
            continue;
        if (text.ends_with(L'%'))
            arcSize = number->value / kPercent;
        else if (text.ends_with(L'f'))
            arcSize = number->value / kFixedPointOne;
        else
            arcSize = number->value;
        arcSize = std::clamp(arcSize, 0.0, 1.0);
    }
    ParseChildren(element);
}

void CDocxVmlRect::ParseChildren(const CXmlNode& element)
{
    ParseElementChildren(element, kFillChildren | kTextBoxChild | kWrapChild);
}

void CDocxVmlLine::ParseAttributes(const CXmlNode& element)
{
    for (const auto& [name, value] : element.Attributes())
    {
        if (name == L"style")
            EnsureStyle().Parse(value.View()); // a line has no text box, so its style needs no builder
        else if (ParseCommonAttribute(name, value))
            continue;
        else if (name == L"from")
            std::tie(fromX, fromY) = ParseVmlPair(value.View(), StyleLengthToTwips);
        else if (name == L"to")
            std::tie(toX, toY) = ParseVmlPair(value.View(), StyleLengthToTwips);
    }
    ParseChildren(element);
}

void CDocxVmlLine::ParseChildren(const CXmlNode& element)
{
    ParseElementChildren(element, kWrapChild);
}

void CDocxVmlPolyline::ParseAttributes(const CXmlNode& element)
{
    for (const auto& [name, value] : element.Attributes())
    {
        if (ParseCommonAttribute(name, value))
            continue;
        if (name == L"points")
        {
            points.clear();
            for (const CString& part : Split(value.View(), L','))
                if (static_cast<int>(points.size()) < kMaxPoints)
                    points.push_back(StyleLengthToTwips(part.View()));
        }
        else if (name == L"coordsize")
            std::tie(coordWidth, coordHeight) = ParseVmlPair(value.View(), IntegerOf);
    }
    ParseChildren(element);
}

void CDocxVmlPolyline::ParseChildren(const CXmlNode& element)
{
    // Its w10:wrap is read and nothing of it kept.
    ParseElementChildren(element, kTextBoxChild);
}

void CDocxVmlGroup::ParseAttributes(const CXmlNode& element)
{
    for (const auto& [name, value] : element.Attributes())
    {
        if (ParseCommonAttribute(name, value))
            continue;
        if (name == L"type")
            type = value;
        else if (name == L"coordsize")
            std::tie(coordWidth, coordHeight) = ParseVmlPair(value.View(), IntegerOf);
        else if (name == L"coordorigin")
            std::tie(originX, originY) = ParseVmlPair(value.View(), IntegerOf);
    }
    // A group without a coordinate size would divide by zero; one without a style maps onto an empty box.
    if (coordWidth <= 0)
        coordWidth = kDefaultCoordSize;
    if (coordHeight <= 0)
        coordHeight = kDefaultCoordSize;
    EnsureStyle();
}

int CDocxVmlGroup::MapX(int x) const
{
    const CDocxVmlStyle& g = *style;
    const double mapped = (static_cast<double>(x) - originX) * (static_cast<double>(g.width) / coordWidth) + g.left;
    return static_cast<int>(std::clamp(std::trunc(mapped), -1e9, 1e9)) + g.marginLeft;
}

int CDocxVmlGroup::MapY(int y) const
{
    const CDocxVmlStyle& g = *style;
    const double mapped = (static_cast<double>(y) - originY) * (static_cast<double>(g.height) / coordHeight) + g.top;
    return static_cast<int>(std::clamp(std::trunc(mapped), -1e9, 1e9)) + g.marginTop;
}

void CDocxVmlGroup::MapChildStyle(CDocxVmlStyle& child) const
{
    const CDocxVmlStyle& g = *style;
    // The margins of a child are group coordinates too: they become part of its place.
    child.left = MapX(child.left + child.marginLeft);
    child.top = MapY(child.top + child.marginTop);
    if (child.width > 0)
        child.width = static_cast<int>(std::trunc(static_cast<double>(g.width) * child.width / coordWidth));
    if (child.height > 0)
        child.height = static_cast<int>(std::trunc(static_cast<double>(g.height) * child.height / coordHeight));
    child.marginLeft = 0;
    child.marginTop = 0;
}

void CDocxVmlGroup::AddChild(std::unique_ptr<CFrame> frame)
{
    if (frame && groupFrame && groupFrame->GetMembers())
        groupFrame->GetMembers()->AddByZOrder(std::move(frame), kAppendAtTail);
}

void CDocxVmlGroup::ReadWrap(const CXmlNode& element)
{
    if (!groupFrame)
        return;
    wrap = WrapOf(element);
    groupFrame->SetWrapMode(wrap == VmlWrap::TopAndBottom ? WrapMode::TopAndBottom
                            : wrap == VmlWrap::None       ? WrapMode::None
                                                          : WrapMode::Around);
}

void CDocxVmlGroup::ParseChildren(const CXmlNode& element)
{
    if (!groupFrame || !builder || !style)
        return;
    for (CXmlNode child = element.FirstChild(); child; child = child.Next())
    {
        const CString name = child.Name();
        if (name == L"v:group")
        {
            if (m_depth + 1 >= kMaxNesting)
                continue;
            CDocxVmlGroup nested(builder, true, m_depth + 1);
            nested.ParseAttributes(child);
            MapChildStyle(*nested.style);
            std::unique_ptr<CFrame> frame = builder->BuildVmlGroup(nested, true);
            nested.groupFrame = frame.get();
            nested.ParseChildren(child);
            if (frame && frame->GetMembers()->IsEmpty())
                continue; // a group of nothing is nothing
            AddChild(std::move(frame));
        }
        else if (name == L"v:shape")
        {
            CDocxVmlShape shape(builder, true);
            shape.ParseAttributes(child);
            MapChildStyle(shape.EnsureStyle());
            const CDocxVmlStyle& s = *shape.style;
            // A member is placed in the group's own coordinates and moves with the group, so a picture in a group is
            // a floating member whatever its style's position says. An image that names no part has no picture to
            // show, so its shape is built with the outline and fill it has.
            if (shape.imageData && !shape.imageData->rId.IsEmpty())
                AddChild(builder->BuildVmlPicture(CRect(s.left, s.top, s.left + s.width, s.top + s.height),
                                                  shape.imageData->rId, shape));
            else
                AddChild(builder->BuildVmlShape(shape, true));
        }
        else if (name == L"v:line")
        {
            CDocxVmlLine line(true);
            line.ParseAttributes(child);
            line.fromX = MapX(line.fromX);
            line.fromY = MapY(line.fromY);
            line.toX = MapX(line.toX);
            line.toY = MapY(line.toY);
            AddChild(builder->BuildVmlLine(line, true));
        }
        else if (name == L"v:rect" || name == L"v:roundrect" || name == L"v:oval")
        {
            CDocxVmlRect rect(builder, true);
            rect.frameType = name == L"v:oval" ? CFrameType::Ellipse : CFrameType::RoundRect;
            rect.ParseAttributes(child);
            MapChildStyle(rect.EnsureStyle());
            AddChild(builder->BuildVmlRect(rect, true));
        }
        else if (name == L"v:polyline")
        {
            CDocxVmlPolyline polyline(builder);
            polyline.inGroup = true;
            polyline.ParseAttributes(child);
            MapChildStyle(polyline.EnsureStyle());
            AddChild(builder->BuildVmlPolyline(polyline));
        }
        else if (name == L"w10:wrap")
            ReadWrap(child);
        else if (name == L"w10:anchorlock")
            anchorLock = true;
    }
}
