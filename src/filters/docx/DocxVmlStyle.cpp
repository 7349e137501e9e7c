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
