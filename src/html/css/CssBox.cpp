#include "html/css/CssBox.h"

namespace
{
constexpr std::array<CssSide, kCssSideCount> kAllSides = {CssSide::Top, CssSide::Right, CssSide::Bottom, CssSide::Left};

// Twips per unit of a length item; 0 for an item that is no length.
double TwipsPerUnit(CssBoxUnit unit)
{
    switch (unit)
    {
    case CssBoxUnit::Number:
    case CssBoxUnit::Px: return 15;
    case CssBoxUnit::Pt: return 20;
    case CssBoxUnit::Pc:
    case CssBoxUnit::Em: return 240;
    case CssBoxUnit::Mm: return 56.69291338582677;
    case CssBoxUnit::Cm: return 566.9291338582676;
    case CssBoxUnit::In: return 1440;
    case CssBoxUnit::Ex: return 120;
    default: return 0;
    }
}
} // namespace

CssSide CssSideOf(CssPropertyId id)
{
    switch (id)
    {
    case CssPropertyId::BorderTop:
    case CssPropertyId::BorderTopColor:
    case CssPropertyId::BorderTopStyle:
    case CssPropertyId::BorderTopWidth:
    case CssPropertyId::PaddingTop:
    case CssPropertyId::MarginTop: return CssSide::Top;
    case CssPropertyId::BorderRight:
    case CssPropertyId::BorderRightColor:
    case CssPropertyId::BorderRightStyle:
    case CssPropertyId::BorderRightWidth:
    case CssPropertyId::PaddingRight:
    case CssPropertyId::MarginRight: return CssSide::Right;
    case CssPropertyId::BorderBottom:
    case CssPropertyId::BorderBottomColor:
    case CssPropertyId::BorderBottomStyle:
    case CssPropertyId::BorderBottomWidth:
    case CssPropertyId::PaddingBottom:
    case CssPropertyId::MarginBottom: return CssSide::Bottom;
    default: return CssSide::Left;
    }
}

CssBoxUnit ParseCssBoxLength(std::wstring_view text, double& value)
{
    if (text.empty())
        return CssBoxUnit::StyleNone;
    const std::wstring copy(text);
    wchar_t* end = nullptr;
    const double number = std::wcstod(copy.c_str(), &end);
    const std::wstring_view unit(end);
    struct UnitName
    {
        const wchar_t* name;
        CssBoxUnit unit;
    };
    static constexpr UnitName kUnits[] = {
        {L"", CssBoxUnit::Number}, {L"%", CssBoxUnit::Percent}, {L"cm", CssBoxUnit::Cm}, {L"em", CssBoxUnit::Em},
        {L"ex", CssBoxUnit::Ex},   {L"in", CssBoxUnit::In},     {L"mm", CssBoxUnit::Mm}, {L"px", CssBoxUnit::Px},
        {L"pt", CssBoxUnit::Pt},   {L"pc", CssBoxUnit::Pc},
    };
    for (const UnitName& entry : kUnits)
        if (EqualsNoCase(unit, entry.name))
        {
            value = number;
            return entry.unit;
        }
    return CssBoxUnit::NotGiven;
}

CssBoxUnit ParseCssBorderWidth(std::wstring_view text, double& value)
{
    if (EqualsNoCase(text, L"thin") || EqualsNoCase(text, L"medium") || EqualsNoCase(text, L"thick"))
    {
        value = 0;
        return EqualsNoCase(text, L"thin") ? CssBoxUnit::Thin
                                           : (EqualsNoCase(text, L"medium") ? CssBoxUnit::Medium : CssBoxUnit::Thick);
    }
    return ParseCssBoxLength(text, value);
}

CssBoxUnit ParseCssBorderStyle(std::wstring_view text)
{
    struct StyleName
    {
        const wchar_t* name;
        CssBoxUnit unit;
    };
    static constexpr StyleName kStyles[] = {
        {L"none", CssBoxUnit::StyleNone},
        {L"hidden", CssBoxUnit::StyleHidden},
        {L"dotted", CssBoxUnit::StyleDotted},
        {L"dashed", CssBoxUnit::StyleDashed},
        {L"solid", CssBoxUnit::StyleSolid},
        {L"double", CssBoxUnit::StyleDouble},
        {L"groove", CssBoxUnit::StyleGroove},
        {L"ridge", CssBoxUnit::StyleRidge},
        {L"inset", CssBoxUnit::StyleInset},
        {L"outset", CssBoxUnit::StyleOutset},
        {L"dot-dot-dash", CssBoxUnit::StyleDotDotDash},
    };
    for (const StyleName& entry : kStyles)
        if (EqualsNoCase(text, entry.name))
            return entry.unit;
    return CssBoxUnit::NotGiven;
}

CssBoxUnit ParseCssBoxColor(std::wstring_view text, COLORREF& color)
{
    if (ParseCssColor(text, color))
        return CssBoxUnit::Color;
    color = 0;
    return CssBoxUnit::NotGiven;
}

bool CCssBox::ReadBorderWords(std::wstring_view value, std::span<const CssSide> sides)
{
    bool taken = false;
    for (std::wstring_view word : CssWords(value))
    {
        COLORREF color = 0;
        double width = 0;
        CssBoxUnit unit = CssBoxUnit::NotGiven;
        if (ParseCssBoxColor(word, color) == CssBoxUnit::Color)
            for (CssSide side : sides)
            {
                ColorKind(side) = CssBoxUnit::Color;
                m_colors[Index(side)] = color;
            }
        else if ((unit = ParseCssBorderStyle(word)) != CssBoxUnit::NotGiven)
            for (CssSide side : sides)
                StyleKind(side) = unit;
        else if ((unit = ParseCssBorderWidth(word, width)) != CssBoxUnit::NotGiven)
            for (CssSide side : sides)
            {
                WidthKind(side) = unit;
                m_widths[Index(side)] = width;
            }
        else
            break;
        taken = true;
    }
    return taken;
}

bool CCssBox::SetBorder(std::wstring_view value)
{
    if (EqualsNoCase(value, L"none"))
    {
        for (CssSide side : kAllSides)
        {
            ColorKind(side) = CssBoxUnit::Color;
            m_colors[Index(side)] = kNoColor;
            StyleKind(side) = CssBoxUnit::StyleNone;
            WidthKind(side) = CssBoxUnit::Number;
            m_widths[Index(side)] = 0;
        }
        return true;
    }
    return ReadBorderWords(value, kAllSides);
}

bool CCssBox::SetBorderSide(CssSide side, std::wstring_view value)
{
    const CssSide sides[] = {side};
    return ReadBorderWords(value, sides);
}

bool CCssBox::SetSideColor(CssSide side, std::wstring_view value)
{
    COLORREF color = 0;
    if (ParseCssBoxColor(value, color) != CssBoxUnit::Color)
        return false;
    ColorKind(side) = CssBoxUnit::Color;
    m_colors[Index(side)] = color;
    return true;
}

bool CCssBox::SetSideStyle(CssSide side, std::wstring_view value)
{
    const CssBoxUnit unit = ParseCssBorderStyle(value);
    if (unit == CssBoxUnit::NotGiven)
        return false;
    StyleKind(side) = unit;
    return true;
}

bool CCssBox::SetSideWidth(CssSide side, std::wstring_view value)
{
    double width = 0;
    const CssBoxUnit unit = ParseCssBoxLength(value, width);
    if (unit == CssBoxUnit::NotGiven)
        return false;
    WidthKind(side) = unit;
    m_widths[Index(side)] = width;
    return true;
}

bool CCssBox::SetSidePadding(CssSide side, std::wstring_view value)
{
    double padding = 0;
    const CssBoxUnit unit = ParseCssBoxLength(value, padding);
    if (unit == CssBoxUnit::NotGiven)
        return false;
    PaddingKind(side) = unit;
    m_paddings[Index(side)] = padding;
    return true;
}

// Reads up to four words; `read` stores one word into one side and tells whether it took it.
template <typename Reader>
bool CCssBox::SetFourValues(std::wstring_view value, Reader read)
{
    // Which word each side takes, by the number of words.
    static constexpr int kWordOfSide[4][kCssSideCount] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    std::vector<std::wstring_view> words;
    for (std::wstring_view word : CssWords(value))
    {
        if (words.size() == kCssSideCount)
            break;
        CCssBox probe;
        if (!(probe.*read)(CssSide::Top, word))
            break;
        words.push_back(word);
    }
    if (words.empty())
        return false;
    for (CssSide side : kAllSides)
        (this->*read)(side, words[kWordOfSide[words.size() - 1][Index(side)]]);
    return true;
}

bool CCssBox::SetBorderColors(std::wstring_view value)
{
    return SetFourValues(value, &CCssBox::SetSideColor);
}

bool CCssBox::SetBorderStyles(std::wstring_view value)
{
    return SetFourValues(value, &CCssBox::SetSideStyle);
}

bool CCssBox::SetBorderWidths(std::wstring_view value)
{
    auto setWidth = [](CCssBox& box, CssSide side, std::wstring_view word) {
        double width = 0;
        const CssBoxUnit unit = ParseCssBorderWidth(word, width);
        if (unit == CssBoxUnit::NotGiven)
            return false;
        box.WidthKind(side) = unit;
        box.m_widths[Index(side)] = width;
        return true;
    };
    std::vector<std::wstring_view> words;
    for (std::wstring_view word : CssWords(value))
    {
        CCssBox probe;
        if (words.size() == kCssSideCount || !setWidth(probe, CssSide::Top, word))
            break;
        words.push_back(word);
    }
    if (words.empty())
        return false;
    static constexpr int kWordOfSide[4][kCssSideCount] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    for (CssSide side : kAllSides)
        setWidth(*this, side, words[kWordOfSide[words.size() - 1][Index(side)]]);
    return true;
}

bool CCssBox::SetPadding(std::wstring_view value)
{
    return SetFourValues(value, &CCssBox::SetSidePadding);
}

int CCssBox::GetLineStyle(CssSide side) const
{
    switch (StyleKind(side))
    {
    case CssBoxUnit::StyleNone:
    case CssBoxUnit::StyleHidden: return static_cast<int>(BorderLineStyle::None);
    case CssBoxUnit::StyleDotted: return static_cast<int>(BorderLineStyle::Dotted);
    case CssBoxUnit::StyleDashed: return static_cast<int>(BorderLineStyle::Dashed);
    case CssBoxUnit::StyleSolid: return static_cast<int>(BorderLineStyle::Solid);
    case CssBoxUnit::StyleDouble:
    case CssBoxUnit::StyleGroove:
    case CssBoxUnit::StyleRidge:
    case CssBoxUnit::StyleInset:
    case CssBoxUnit::StyleOutset: return static_cast<int>(BorderLineStyle::Double);
    case CssBoxUnit::StyleDotDotDash: return static_cast<int>(BorderLineStyle::DotDotDash);
    default: return -1;
    }
}

COLORREF CCssBox::GetColor(CssSide side) const
{
    return ColorKind(side) == CssBoxUnit::Color ? m_colors[Index(side)] : kNoColor;
}

int CCssBox::GetBorderWidth(CssSide side) const
{
    const CssBoxUnit style = StyleKind(side);
    if (style == CssBoxUnit::StyleNone || style == CssBoxUnit::StyleHidden)
        return 0;
    switch (WidthKind(side))
    {
    case CssBoxUnit::Thin: return 15;
    case CssBoxUnit::Medium: return 20;
    case CssBoxUnit::Thick: return 40;
    default: break;
    }
    const double factor = TwipsPerUnit(WidthKind(side));
    return factor == 0 ? -1 : CutToTwips(m_widths[Index(side)] * factor);
}

int CCssBox::GetPadding(CssSide side) const
{
    const double factor = TwipsPerUnit(PaddingKind(side));
    return factor == 0 ? -1 : CutToTwips(m_paddings[Index(side)] * factor);
}

void CCssBox::CopyItem(const CCssBox& other, int item)
{
    m_kinds[item] = other.m_kinds[item];
    const int side = item % kCssSideCount;
    switch (item / kCssSideCount)
    {
    case 0: m_colors[side] = other.m_colors[side]; break;
    case 2: m_widths[side] = other.m_widths[side]; break;
    case 3: m_paddings[side] = other.m_paddings[side]; break;
    default: break;
    }
}

void CCssBox::Merge(const CCssBox& other, bool overwrite)
{
    for (int item = 0; item < kItemCount; ++item)
        if (other.m_kinds[item] != CssBoxUnit::NotGiven && (overwrite || m_kinds[item] == CssBoxUnit::NotGiven))
            CopyItem(other, item);
}

void CCssBox::InheritSide(const CCssBox& other, CssSide side)
{
    for (int group = 0; group < 3; ++group)
    {
        const int item = group * kCssSideCount + Index(side);
        if (m_kinds[item] == CssBoxUnit::NotGiven)
            CopyItem(other, item);
    }
}

bool CCssBox::IsEmpty() const
{
    return std::all_of(m_kinds.begin(), m_kinds.end(), [](CssBoxUnit kind) { return kind == CssBoxUnit::NotGiven; });
}

int CCssBoxArray::Find(std::wstring_view name) const
{
    if (Trimmed(name, L" ").empty())
        return -1;
    const auto found = m_indexByName.find(ToLower(name));
    return found == m_indexByName.end() ? -1 : found->second;
}

int CCssBoxArray::Add(std::unique_ptr<CCssBox>& box)
{
    if (!box || box->GetName().IsEmpty())
        return -1;
    const CString key = ToLower(box->GetName());
    if (const auto found = m_indexByName.find(key); found != m_indexByName.end())
    {
        m_boxes[found->second]->Merge(*box, true);
        return -1;
    }
    const int index = GetCount();
    m_boxes.push_back(std::move(box));
    m_indexByName.emplace(key, index);
    return index;
}

void CCssBoxArray::RemoveAll()
{
    m_boxes.clear();
    m_indexByName.clear();
}
