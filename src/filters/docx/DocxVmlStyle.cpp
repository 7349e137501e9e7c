#include "filters/docx/DocxVmlStyle.h"

#include "filters/docx/DocxBuilder.h"
#include "filters/docx/DocxXml.h"
#include "model/text/LineList.h"

namespace
{
constexpr int kFixedPointDegree = 65536; // "fd" angles are 16.16 fixed point
constexpr int kMaxTextBoxWrapping = 16;  // content controls and revisions around a text box's paragraphs

template <typename Value>
struct Keyword
{
    std::wstring_view name;
    Value value;
};

template <typename Value, size_t count>
void SetKeyword(Value& field, std::wstring_view value, const Keyword<Value> (&keywords)[count])
{
    for (const Keyword<Value>& keyword : keywords)
        if (keyword.name == value)
        {
            field = keyword.value;
            return;
        }
}

constexpr Keyword<VmlPosition> kPositions[] = {
    {L"absolute", VmlPosition::Absolute}, {L"relative", VmlPosition::Relative}, {L"static", VmlPosition::Static}};
constexpr Keyword<VmlAlign> kHorizontalAligns[] = {{L"absolute", VmlAlign::Absolute}, {L"left", VmlAlign::Left},
                                                   {L"center", VmlAlign::Center},     {L"right", VmlAlign::Right},
                                                   {L"inside", VmlAlign::Inside},     {L"outside", VmlAlign::Outside}};
constexpr Keyword<VmlAlign> kVerticalAligns[] = {{L"absolute", VmlAlign::Absolute}, {L"top", VmlAlign::Top},
                                                 {L"center", VmlAlign::Center},     {L"bottom", VmlAlign::Bottom},
                                                 {L"inside", VmlAlign::Inside},     {L"outside", VmlAlign::Outside}};
constexpr Keyword<VmlRelativeTo> kHorizontalBases[] = {{L"margin", VmlRelativeTo::Margin},
                                                       {L"page", VmlRelativeTo::Page},
                                                       {L"text", VmlRelativeTo::Text},
                                                       {L"char", VmlRelativeTo::Char},
                                                       {L"left-margin-area", VmlRelativeTo::LeftMarginArea},
                                                       {L"inner-margin-area", VmlRelativeTo::LeftMarginArea},
                                                       {L"right-margin-area", VmlRelativeTo::RightMarginArea},
                                                       {L"outer-margin-area", VmlRelativeTo::RightMarginArea}};
constexpr Keyword<VmlRelativeTo> kVerticalBases[] = {{L"margin", VmlRelativeTo::Margin},
                                                     {L"page", VmlRelativeTo::Page},
                                                     {L"text", VmlRelativeTo::Text},
                                                     {L"line", VmlRelativeTo::Line},
                                                     {L"top-margin-area", VmlRelativeTo::TopMarginArea},
                                                     {L"inner-margin-area", VmlRelativeTo::TopMarginArea},
                                                     {L"bottom-margin-area", VmlRelativeTo::BottomMarginArea},
                                                     {L"outer-margin-area", VmlRelativeTo::BottomMarginArea}};
constexpr Keyword<VmlTextAnchor> kTextAnchors[] = {
    {L"top", VmlTextAnchor::Top}, {L"middle", VmlTextAnchor::Middle}, {L"bottom", VmlTextAnchor::Bottom}};

int IntegerValue(std::wstring_view value)
{
    const std::optional<VmlLength> number = ParseVmlLength(value);
    return number ? static_cast<int>(number->value < 0 ? std::ceil(number->value) : std::floor(number->value)) : 0;
}

constexpr Keyword<VmlRelativeTo> kWidthBases[] = {{L"margin", VmlRelativeTo::Margin},
                                                  {L"page", VmlRelativeTo::Page},
                                                  {L"left-margin-area", VmlRelativeTo::LeftMarginArea},
                                                  {L"inner-margin-area", VmlRelativeTo::LeftMarginArea},
                                                  {L"right-margin-area", VmlRelativeTo::RightMarginArea},
                                                  {L"outer-margin-area", VmlRelativeTo::RightMarginArea}};
constexpr Keyword<VmlRelativeTo> kHeightBases[] = {{L"margin", VmlRelativeTo::Margin},
                                                   {L"page", VmlRelativeTo::Page},
                                                   {L"top-margin-area", VmlRelativeTo::TopMarginArea},
                                                   {L"inner-margin-area", VmlRelativeTo::TopMarginArea},
                                                   {L"bottom-margin-area", VmlRelativeTo::BottomMarginArea},
                                                   {L"outer-margin-area", VmlRelativeTo::BottomMarginArea}};

constexpr int kWholePercent = 1000; // percentages are given in tenths
constexpr int kMaxPercent = 100 * kWholePercent;

std::optional<int> PercentValue(std::wstring_view value)
{
    const std::optional<VmlLength> number = ParseVmlLength(value);
    if (!number)
        return std::nullopt;
    return static_cast<int>(std::clamp(number->value, static_cast<double>(-kMaxPercent), double{kMaxPercent}));
}

int PercentOf(int extent, int percent)
{
    return static_cast<int>(int64_t{extent} * percent / kWholePercent);
}

// Where an area of the page lies along one axis, in twips from the paper's edge.
struct AreaSpan
{
    int start = 0;
    int extent = 0;
};

// The area that a base names along one axis, from the paper's side and the margins before and after the text.
AreaSpan SpanOf(VmlRelativeTo base, int paper, int before, int after)
{
    switch (base)
    {
    case VmlRelativeTo::Page: return {0, paper};
    case VmlRelativeTo::LeftMarginArea:
    case VmlRelativeTo::TopMarginArea: return {0, before};
    case VmlRelativeTo::RightMarginArea:
    case VmlRelativeTo::BottomMarginArea: return {paper - after, after};
    default: return {before, std::max(paper - before - after, 0)};
    }
}

// A place that is a percentage of its base's area, from the edge of the base that it is placed from: the paper's edge
// for the page and the margin areas, the margin for the others.
void PlaceByPercent(int percent, VmlRelativeTo& base, int paper, int before, int after, int& offset, int& left)
{
    const AreaSpan span = SpanOf(base, paper, before, after);
    const bool fromPaper = base == VmlRelativeTo::Page || base == VmlRelativeTo::LeftMarginArea ||
                           base == VmlRelativeTo::TopMarginArea || base == VmlRelativeTo::RightMarginArea ||
                           base == VmlRelativeTo::BottomMarginArea;
    offset = (fromPaper ? span.start : span.start - before) + PercentOf(span.extent, percent);
    left = 0;
    if (fromPaper)
        base = VmlRelativeTo::Page;
}

using Handler = void (*)(CDocxVmlStyle& style, std::wstring_view value);

struct Property
{
    std::wstring_view name;
    Handler apply;
};

constexpr Property kProperties[] = {
    {L"position", [](CDocxVmlStyle& s, std::wstring_view v) { SetKeyword(s.position, v, kPositions); }},
    {L"margin-left", [](CDocxVmlStyle& s, std::wstring_view v) { s.marginLeft = StyleLengthToTwips(v); }},
    {L"margin-top", [](CDocxVmlStyle& s, std::wstring_view v) { s.marginTop = StyleLengthToTwips(v); }},
    {L"left", [](CDocxVmlStyle& s, std::wstring_view v) { s.left = StyleLengthToTwips(v); }},
    {L"top", [](CDocxVmlStyle& s, std::wstring_view v) { s.top = StyleLengthToTwips(v); }},
    {L"width", [](CDocxVmlStyle& s, std::wstring_view v) { s.width = StyleLengthToTwips(v); }},
    {L"height", [](CDocxVmlStyle& s, std::wstring_view v) { s.height = StyleLengthToTwips(v); }},
    {L"z-index", [](CDocxVmlStyle& s, std::wstring_view v) { s.zIndex = IntegerValue(v); }},
    {L"mso-position-horizontal",
     [](CDocxVmlStyle& s, std::wstring_view v) { SetKeyword(s.hAlign, v, kHorizontalAligns); }},
    {L"mso-position-horizontal-relative",
     [](CDocxVmlStyle& s, std::wstring_view v) { SetKeyword(s.hRelativeTo, v, kHorizontalBases); }},
    {L"mso-position-vertical", [](CDocxVmlStyle& s, std::wstring_view v) { SetKeyword(s.vAlign, v, kVerticalAligns); }},
    {L"mso-position-vertical-relative",
     [](CDocxVmlStyle& s, std::wstring_view v) { SetKeyword(s.vRelativeTo, v, kVerticalBases); }},
    {L"mso-left-percent", [](CDocxVmlStyle& s, std::wstring_view v) { s.leftPercent = PercentValue(v); }},
    {L"mso-top-percent", [](CDocxVmlStyle& s, std::wstring_view v) { s.topPercent = PercentValue(v); }},
    {L"mso-width-percent", [](CDocxVmlStyle& s, std::wstring_view v) { s.widthPercent = PercentValue(v); }},
    {L"mso-height-percent", [](CDocxVmlStyle& s, std::wstring_view v) { s.heightPercent = PercentValue(v); }},
    {L"mso-width-relative",
     [](CDocxVmlStyle& s, std::wstring_view v) { SetKeyword(s.widthRelativeTo, v, kWidthBases); }},
    {L"mso-height-relative",
     [](CDocxVmlStyle& s, std::wstring_view v) { SetKeyword(s.heightRelativeTo, v, kHeightBases); }},
    {L"v-text-anchor",
     [](CDocxVmlStyle& s, std::wstring_view v) { SetKeyword(s.EnsureTextBox().anchor, v, kTextAnchors); }},
    {L"mso-wrap-distance-left",
     [](CDocxVmlStyle& s, std::wstring_view v) { s.EnsureTextBox().wrapDistLeft = PointLengthToTwips(v); }},
    {L"mso-wrap-distance-top",
     [](CDocxVmlStyle& s, std::wstring_view v) { s.EnsureTextBox().wrapDistTop = PointLengthToTwips(v); }},
    {L"mso-wrap-distance-right",
     [](CDocxVmlStyle& s, std::wstring_view v) { s.EnsureTextBox().wrapDistRight = PointLengthToTwips(v); }},
    {L"mso-wrap-distance-bottom",
     [](CDocxVmlStyle& s, std::wstring_view v) { s.EnsureTextBox().wrapDistBottom = PointLengthToTwips(v); }},
    {L"flip",
     [](CDocxVmlStyle& s, std::wstring_view v) {
         // A flag once set stays set.
         s.flipY = s.flipY || v.find(L'y') != std::wstring_view::npos;
         s.flipX = s.flipX || v.find(L'x') != std::wstring_view::npos;
     }},
    {L"rotation",
     [](CDocxVmlStyle& s, std::wstring_view v) {
         const int number = IntegerValue(v);
         s.rotation = v.find(L"fd") != std::wstring_view::npos ? MulDiv(number, 1, kFixedPointDegree) : number;
     }},
};

} // namespace

CDocxVmlStyle::CDocxVmlStyle() = default;
CDocxVmlStyle::~CDocxVmlStyle() = default;

CDocxTextBoxLayout& CDocxVmlStyle::EnsureTextBox()
{
    if (!textBox)
        textBox = std::make_unique<CDocxTextBoxLayout>();
    return *textBox;
}

void CDocxVmlStyle::Parse(std::wstring_view styleText)
{
    while (!styleText.empty())
    {
        const size_t end = styleText.find(L';');
        ParseDeclaration(styleText.substr(0, end));
        styleText.remove_prefix(end == std::wstring_view::npos ? styleText.size() : end + 1);
    }
}

void CDocxVmlStyle::ParseDeclaration(std::wstring_view declaration)
{
    const size_t nameStart = declaration.find_first_not_of(L':');
    if (nameStart == std::wstring_view::npos)
        return;
    declaration.remove_prefix(nameStart);
    const size_t colon = declaration.find(L':');
    if (colon == std::wstring_view::npos)
        return; // a name without a value
    const std::wstring_view name = declaration.substr(0, colon);
    std::wstring_view value = declaration.substr(colon + 1);
    value = value.substr(0, value.find(L':'));
    if (value.empty())
        return;
    for (const Property& property : kProperties)
        if (property.name == name)
        {
            property.apply(*this, value);
            return;
        }
}

void CDocxVmlStyle::ResolvePercentages(const DocxPageArea& area)
{
    const CRect& margins = area.margins;
    if (widthPercent && *widthPercent > 0)
        width = PercentOf(SpanOf(widthRelativeTo, area.paper.cx, margins.left, margins.right).extent, *widthPercent);
    if (heightPercent && *heightPercent > 0)
        height = PercentOf(SpanOf(heightRelativeTo, area.paper.cy, margins.top, margins.bottom).extent, *heightPercent);
    // An alignment wins over a place; a place from the paragraph or the line has no area to be a part of.
    if (leftPercent && hAlign == VmlAlign::Absolute)
        PlaceByPercent(*leftPercent, hRelativeTo, area.paper.cx, margins.left, margins.right, marginLeft, left);
    if (topPercent && vAlign == VmlAlign::Absolute && vRelativeTo != VmlRelativeTo::Text &&
        vRelativeTo != VmlRelativeTo::Line)
        PlaceByPercent(*topPercent, vRelativeTo, area.paper.cy, margins.top, margins.bottom, marginTop, top);
}

void CDocxVmlStyle::ParseTextBox(const CXmlNode& element)
{
    if (!textLines)
        textLines = std::make_unique<CLineList>();
    if (const std::optional<CString> inset = element.Attribute(L"inset"))
    {
        // Left, top, right, bottom; a bare number is millimetres, and an empty part keeps its default.
        CDocxTextBoxLayout& layout = EnsureTextBox();
        int* const sides[] = {&layout.insetLeft, &layout.insetTop, &layout.insetRight, &layout.insetBottom};
        const std::vector<CString> parts = Split(inset->View(), L',');
        for (size_t side = 0; side < std::size(sides) && side < parts.size(); ++side)
            if (const std::optional<VmlLength> length = ParseVmlLength(parts[side].View()))
                *sides[side] = VmlLengthToTwips(*length, [](double mm) { return mm * kTwipsPerMillimetre; });
    }
    if (!m_builder)
        return;
    for (CXmlNode content = element.FirstChild(); content; content = content.Next())
        if (content.Name() == L"w:txbxContent")
            ParseTextBoxContent(content, 0);
}

void CDocxVmlStyle::ParseTextBoxContent(const CXmlNode& parent, int depth)
{
    // Tables and other blocks of a text box are left out; content controls and revisions are looked into.
    for (CXmlNode child = parent.FirstChild(); child; child = child.Next())
    {
        const CString name = child.Name();
        if (name == L"w:p")
        {
            if (const std::optional<CString> revision = child.Attribute(L"w:rsidR"))
                m_builder->paragraphRevision = *revision;
            m_builder->ParseParagraph(child, *textLines);
        }
        else if (depth >= kMaxTextBoxWrapping)
            continue;
        else if (name == L"w:sdt")
            ParseTextBoxContent(child.Child(L"w:sdtContent"), depth + 1);
        else if (name == L"w:customXml" || name == L"w:ins" || name == L"w:moveTo" || name == L"w:smartTag")
            ParseTextBoxContent(child, depth + 1);
    }
}
