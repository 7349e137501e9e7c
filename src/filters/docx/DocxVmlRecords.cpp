#include "filters/docx/DocxVmlRecords.h"

#include "filters/docx/DocxXml.h"

namespace
{
constexpr double kFixedPointOne = 65536.0; // bare fractions of the extrusion are 16.16 fixed point
constexpr double kEmuPerPoint = 12700.0;

constexpr std::wstring_view kExtrusionNames[] = {
    L"backdepth", L"lightface", L"lightharsh2",   L"lightposition",  L"lightposition2",
    L"on",        L"render",    L"rotationangle", L"skewamt",        L"skewangle",
    L"type",      L"v:ext",     L"viewpoint",     L"viewpointorigin"};
static_assert(std::size(kExtrusionNames) == static_cast<size_t>(VmlExtrusionAttr::Count));

int WholeNumber(std::wstring_view text)
{
    const std::optional<VmlLength> number = ParseVmlLength(text);
    return number ? static_cast<int>(std::clamp(std::trunc(number->value), -1e9, 1e9)) : 0;
}

double Fraction(std::wstring_view text)
{
    const std::optional<VmlLength> number = ParseVmlLength(text);
    return number ? number->value : 0;
}

// The parts of a comma-separated pair; a missing part is empty.
std::pair<std::wstring_view, std::wstring_view> SplitPair(std::wstring_view text)
{
    const size_t comma = text.find(L',');
    if (comma == std::wstring_view::npos)
        return {text, {}};
    std::wstring_view second = text.substr(comma + 1);
    return {text.substr(0, comma), second.substr(0, second.find(L','))};
}

int ClampedInt(double value)
{
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A back depth with its unit, EMU; none for a bare number, which leaves the depth as it was.
std::optional<int> BackDepthEmu(std::wstring_view text)
{
    const std::optional<VmlLength> length = ParseVmlLength(text);
    if (!length || length->unit == VmlUnit::None)
        return std::nullopt;
    if (length->unit == VmlUnit::Emu)
        return ClampedInt(length->value);
    // Through points, so that no unit loses its fraction.
    const double points = length->unit == VmlUnit::Points
                              ? length->value
                              : VmlLengthToTwips(*length, nullptr) / static_cast<double>(kTwipsPerPoint);
    return ClampedInt(points * kEmuPerPoint);
}

} // namespace

std::optional<bool> ParseVmlBoolean(std::wstring_view value)
{
    if (value == L"t" || value == L"true" || value == L"1")
        return true;
    if (value == L"f" || value == L"false" || value == L"0")
        return false;
    return std::nullopt;
}

double ParseExtrusionNumber(std::wstring_view text)
{
    const std::optional<VmlLength> length = ParseVmlLength(text);
    if (!length)
        return 0;
    switch (length->unit)
    {
    case VmlUnit::Points: return PointsToTwips(length->value);
    case VmlUnit::Inches: return std::trunc(length->value * kTwipsPerInch);
    case VmlUnit::Millimetres: return RoundHalfAwayFromZero(MillimetresToEmu(length->value));
    // Writers give an extrusion's numbers bare or in the three units above; any other unit keeps its bare number,
    // as the EMU of a plain number do.
    default: break;
    }
    const double whole = std::trunc(length->value);
    return whole == length->value ? whole : std::trunc(length->value * kFixedPointOne);
}

CDocxGradientInfo& CDocxVmlFill::EnsureGradient()
{
    if (!gradient)
        gradient = std::make_unique<CDocxGradientInfo>();
    return *gradient;
}

void CDocxVmlFill::Parse(const CXmlNode& element)
{
    for (const auto& [name, value] : element.Attributes())
    {
        if (name == L"r:id")
            rId = value;
        else if (name == L"o:title")
            title = value;
        else if (name == L"type")
            type = value;
        else if (name == L"color2")
            color2 = value;
        else if (name == L"method")
            EnsureGradient().method = value;
        else if (name == L"focus")
            EnsureGradient().focus = WholeNumber(value.View());
        else if (name == L"focusposition")
        {
            const auto [x, y] = SplitPair(value.View());
            EnsureGradient().focusX = Fraction(x);
            gradient->focusY = Fraction(y);
        }
        else if (name == L"focussize")
            EnsureGradient().focusSize = WholeNumber(value.View());
        else if (name == L"angle")
            EnsureGradient().angle = WholeNumber(value.View());
    }
}

void CDocxOFill::Parse(const CXmlNode& element)
{
    for (const auto& [name, value] : element.Attributes())
    {
        if (name == L"v:ext")
            vExt = value;
        else if (name == L"type")
            type = value;
    }
}

CDocxArrowInfo& CDocxVmlStroke::EnsureArrows()
{
    if (!arrows)
        arrows = std::make_unique<CDocxArrowInfo>();
    return *arrows;
}

void CDocxVmlStroke::Parse(const CXmlNode& element)
{
    for (const auto& [name, value] : element.Attributes())
    {
        if (name == L"dashstyle")
            dashStyle = value;
        else if (name == L"linestyle")
            lineStyle = value;
        else if (name == L"startarrow")
            EnsureArrows().startArrow = value;
        else if (name == L"endarrow")
            EnsureArrows().endArrow = value;
    }
}

void CDocxExtrusion::Parse(const CXmlNode& element)
{
    bool first = true;
    for (const auto& [name, value] : element.Attributes())
    {
        if (name.StartsWith(L"xmlns"))
            continue; // a namespace declaration is no attribute of the extrusion
        if (std::exchange(first, false))
            flags = flags == kInitialFlags ? kFirstAttributeFlags : kLaterAttributeFlags;
        for (size_t index = 0; index < std::size(kExtrusionNames); ++index)
            if (name == kExtrusionNames[index])
                texts[index] = value;
        const std::wstring_view text = value.View();
        if (name == L"on")
            on = ParseVmlBoolean(text).value_or(on);
        else if (name == L"backdepth")
            backDepth = BackDepthEmu(text).value_or(backDepth);
        else if (name == L"rotationangle")
        {
            const auto [x, y] = SplitPair(text);
            rotationX = ParseExtrusionNumber(x);
            if (text.find(L',') != std::wstring_view::npos)
                rotationY = ParseExtrusionNumber(y);
        }
        else if (name == L"render")
        {
            if (text == L"solid")
                render = 0;
            else if (text == L"wireFrame")
                render = 1;
            else if (text == L"boundingcube")
                render = 2;
        }
        else if (name == L"viewpoint")
        {
            const auto [x, y] = SplitPair(text);
            viewpointGiven = true;
            viewpointX = ClampedInt(ParseExtrusionNumber(x));
            if (viewpointX == kUnchangedViewpoint)
                viewpointX = 0;
            if (text.find(L',') != std::wstring_view::npos)
            {
                viewpointY = ClampedInt(ParseExtrusionNumber(y));
                if (viewpointY == -kUnchangedViewpoint)
                    viewpointY = 0;
            }
        }
        else if (name == L"viewpointorigin")
        {
            const auto [x, y] = SplitPair(text);
            originX = ParseExtrusionNumber(x);
            if (text.find(L',') != std::wstring_view::npos)
                originY = ParseExtrusionNumber(y);
        }
        else if (name == L"skewangle")
            skewAngle = WholeNumber(text);
        else if (name == L"skewamt")
            skewAmount = WholeNumber(text);
        else if (name == L"lightposition")
        {
            const auto [x, y] = SplitPair(text);
            lightX = ClampedInt(ParseExtrusionNumber(x));
            lightY = ClampedInt(ParseExtrusionNumber(y));
        }
        else if (name == L"lightposition2")
            light2X = ClampedInt(ParseExtrusionNumber(SplitPair(text).first));
        else if (name == L"type" && text == L"perspective")
            typeFlags = kPerspectiveType;
    }
}

void CDocxImageData::Parse(const CXmlNode& element)
{
    for (const auto& [name, value] : element.Attributes())
    {
        if (name == L"r:id")
            rId = value;
        else if (name == L"o:title")
            title = value;
    }
}
