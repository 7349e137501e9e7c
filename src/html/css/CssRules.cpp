#include "html/css/CssRules.h"

#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "html/reader/HtmlDoc.h"
#include "html/reader/HtmlTagTable.h"
#include "html/tree/HtmlUnits.h"
#include "model/font/FaceKind.h"
#include "model/format/FontTable.h"
#include "model/format/StyleSheet.h"

namespace
{
constexpr int kDefaultRuleFontSize = 200; // twips, when a rule sets a size of 0
constexpr int kPercent = 100;
constexpr int kExPercent = 50; // an ex is half an em

struct RuleState
{
    CStyle style;
    CCssRule rule;
    CCssBox box;
    int count = 0;
    bool familyApplied = false;
    bool lineHeightAbsolute = false;
};

CMaskedCharFormat& Chars(RuleState& state)
{
    return state.style.charFormat;
}

CMaskedParaFormat& Paras(RuleState& state)
{
    return state.style.paraFormat;
}

void SetCharMask(RuleState& state, CharFormatMask bit)
{
    Chars(state).mask.Set(bit);
}

void SetParaMask(RuleState& state, ParaFormatMask bit)
{
    Paras(state).mask.Set(bit);
}

bool IsTdTagRule(const RuleState& state)
{
    return state.rule.kind == CssSelectorKind::Tag && EqualsNoCase(state.rule.key, L"TD");
}

void ApplyFontSize(RuleState& state, std::wstring_view value)
{
    Chars(state).SetSize(CssFontSizeToTwips(value));
    SetCharMask(state, CharFormatMask::WideSize);
    SetCharMask(state, CharFormatMask::LatinSize);
    ++state.count;
}

void ApplyFamily(CTavoWordDoc* document, RuleState& state, std::wstring_view value)
{
    CString name;
    const std::optional<int> font = document ? ChooseCssFontFamily(*document, value, &name) : std::nullopt;
    if (!font || state.familyApplied)
        return;
    state.familyApplied = true;
    const auto index = static_cast<std::uint16_t>(*font);
    if (Chars(state).mask.Has(CharFormatMask::WideFont) || ContainsHangulSyllable(name))
    {
        Chars(state).wideFont = index;
        Chars(state).latinFont = index;
        SetCharMask(state, CharFormatMask::WideFont);
    }
    else
        Chars(state).latinFont = index;
    SetCharMask(state, CharFormatMask::LatinFont);
    ++state.count;
}

void ApplyFontStyle(RuleState& state, std::wstring_view value)
{
    if (value == L"italic" || value == L"oblique")
    {
        Chars(state).attributes.Set(CharAttr::Italic);
        SetCharMask(state, CharFormatMask::Italic);
        ++state.count;
    }
    else if (value == L"normal")
        Chars(state).attributes.Clear(CharAttr::Italic);
}

void ApplyFontWeight(RuleState& state, std::wstring_view value)
{
    if (IsCssBoldWeight(value))
    {
        Chars(state).attributes.Set(CharAttr::Bold);
        SetCharMask(state, CharFormatMask::Bold);
        ++state.count;
    }
    else if (value == L"normal")
        Chars(state).attributes.Clear(CharAttr::Bold);
}

void ApplyLineHeight(RuleState& state, std::wstring_view value)
{
    const CssLength length = ParseCssLengthUnit(value);
    if (!length.IsExact())
        return;
    CMaskedParaFormat& pf = Paras(state);
    const double size = Chars(state).wideSize;
    switch (length.unit)
    {
    case CssLengthUnit::Number:
        pf.lineSpacingKind = LineSpacingKind::Percent;
        pf.lineSpacing = CutToTwips(length.value * kPercent);
        break;
    case CssLengthUnit::Em:
    case CssLengthUnit::Ex:
    case CssLengthUnit::Percent:
    {
        const double percent = length.unit == CssLengthUnit::Em   ? length.value * 100
                               : length.unit == CssLengthUnit::Ex ? length.value * kExPercent
                                                                  : length.value;
        pf.lineSpacingKind = LineSpacingKind::Exact;
        pf.lineSpacing = CutToTwips(percent * size * 0.01);
        state.lineHeightAbsolute = true;
        break;
    }
    default:
        pf.lineSpacingKind = LineSpacingKind::Exact;
        pf.lineSpacing = CssUnitToTwips(length.value, length.unit);
        state.lineHeightAbsolute = true;
        break;
    }
    SetParaMask(state, ParaFormatMask::LineSpacing);
    SetParaMask(state, ParaFormatMask::LineSpacingKind);
    ++state.count;
}

void ApplyLetterSpacing(RuleState& state, std::wstring_view value)
{
    const CssLength length = ParseCssLengthUnit(value);
    const int size = Chars(state).GetLargerSize();
    if (!length.IsExact() || size == 0)
        return;
    double percent = 0;
    switch (length.unit)
    {
    case CssLengthUnit::Number: percent = length.value * kCssTwipsPerPixel * kPercent / size; break;
    case CssLengthUnit::Em:
    case CssLengthUnit::Ex: percent = length.value * kExPercent; break;
    case CssLengthUnit::Percent: percent = length.value; break;
    default: percent = static_cast<double>(CssUnitToTwips(length.value, length.unit)) * kPercent / size; break;
    }
    Chars(state).letterSpacing = SaturateTo<std::int16_t>(CutToTwips(percent));
    SetCharMask(state, CharFormatMask::LetterSpacing);
    ++state.count;
}

void ApplyWordSpacing(RuleState& state, std::wstring_view value)
{
    const CssLength length = ParseCssLengthUnit(value);
    const int size = Chars(state).GetLargerSize();
    const int space = size / 3; // the normal space
    // Without a normal space there is nothing to compare with.
    if (!length.IsExact() || space == 0)
        return;
    double spacing = 0;
    switch (length.unit)
    {
    case CssLengthUnit::Number: spacing = length.value * kCssTwipsPerPixel; break;
    case CssLengthUnit::Em:
    case CssLengthUnit::Ex: spacing = length.value * size; break;
    case CssLengthUnit::Percent: spacing = space; break;
    default: spacing = CssUnitToTwips(length.value, length.unit); break;
    }
    const int wanted = std::max(CutToTwips(spacing), 0);
    Paras(state).wordSpacing = SaturateTo<std::int16_t>((std::int64_t(wanted) - space) * kPercent / space);
    SetParaMask(state, ParaFormatMask::WordSpacing);
    ++state.count;
}

void ApplyDefaultCellBorder(const CCssStore& store, CssSide side, std::wstring_view value)
{
    for (std::wstring_view word : CssWords(value))
    {
        if (word[0] == L'#')
            store.cellBorders[CellBorderColorIndex(side)] = static_cast<int>(HtmlColorOf(word));
        else if (IsAsciiDigit(word[0]))
            store.cellBorders[CellBorderWidthIndex(side)] = CssLengthToTwips(word);
    }
}

void ApplyDeclaration(CTavoWordDoc* document, const CCssStore& store, RuleState& state, CssPropertyId id,
                      const CString& value);

void ApplyFontShorthand(CTavoWordDoc* document, const CCssStore& store, RuleState& state, const CString& value)
{
    CssFontShorthand parts;
    if (!SplitCssFontShorthand(value, parts))
        return;
    if (!parts.size.IsEmpty() && CssFontSizeToTwips(parts.size) != 0)
        ApplyFontSize(state, parts.size);
    if (!parts.lineHeight.IsEmpty())
        ApplyDeclaration(document, store, state, CssPropertyId::LineHeight, parts.lineHeight);
    if (!parts.family.IsEmpty())
        ApplyDeclaration(document, store, state, CssPropertyId::FontFamily, parts.family);
    if (!parts.style.IsEmpty())
        ApplyFontStyle(state, parts.style);
    if (!parts.weight.IsEmpty())
        ApplyFontWeight(state, parts.weight);
}

void ApplyDeclaration(CTavoWordDoc* document, const CCssStore& store, RuleState& state, CssPropertyId id,
                      const CString& value)
{
    CMaskedCharFormat& cf = Chars(state);
    CMaskedParaFormat& pf = Paras(state);
    switch (id)
    {
    case CssPropertyId::Background:
        for (std::wstring_view word : CssWords(value))
            if (const COLORREF color = HtmlColorOf(word); color != kNoColor)
            {
                cf.backColor = color;
                cf.UseBackColor(true);
                SetCharMask(state, CharFormatMask::BackColor);
                SetCharMask(state, CharFormatMask::UseBackColor);
                ++state.count;
                break;
            }
        break;
    case CssPropertyId::BackgroundColor:
        cf.backColor = HtmlColorOf(value);
        cf.UseBackColor(true);
        SetCharMask(state, CharFormatMask::BackColor);
        SetCharMask(state, CharFormatMask::UseBackColor);
        ++state.count;
        break;
    case CssPropertyId::Color:
        if (const COLORREF color = HtmlColorOf(value); color != kNoColor)
        {
            cf.textColor = color;
            SetCharMask(state, CharFormatMask::TextColor);
            ++state.count;
        }
        break;
    case CssPropertyId::Font: ApplyFontShorthand(document, store, state, value); break;
    case CssPropertyId::FontFamily:
    case CssPropertyId::MsoHansiFontFamily: ApplyFamily(document, state, value); break;
    case CssPropertyId::FontSize: ApplyFontSize(state, value); break;
    case CssPropertyId::FontStyle: ApplyFontStyle(state, value); break;
    case CssPropertyId::FontWeight: ApplyFontWeight(state, value); break;
    case CssPropertyId::LetterSpacing: ApplyLetterSpacing(state, value); break;
    case CssPropertyId::LineHeight: ApplyLineHeight(state, value); break;
    case CssPropertyId::Margin:
    {
        CssBoxSides sides;
        ParseCssBoxSides(value, sides);
        pf.spaceBefore = std::max(sides.top, 0);
        pf.spaceAfter = std::max(sides.bottom, 0);
        SetParaMask(state, ParaFormatMask::SpaceBefore);
        SetParaMask(state, ParaFormatMask::SpaceAfter);
        ++state.count;
        break;
    }
    case CssPropertyId::MarginTop:
        pf.spaceBefore = std::max(CssLengthToTwips(value), 0);
        SetParaMask(state, ParaFormatMask::SpaceBefore);
        ++state.count;
        break;
    case CssPropertyId::MarginBottom:
        pf.spaceAfter = std::max(CssLengthToTwips(value), 0);
        SetParaMask(state, ParaFormatMask::SpaceAfter);
        ++state.count;
        break;
    case CssPropertyId::TextAlign:
        if (value == L"left")
            pf.alignment = ParaAlign::Left;
        else if (value == L"right")
            pf.alignment = ParaAlign::Right;
        else if (value == L"center")
            pf.alignment = ParaAlign::Center;
        else if (value == L"justify" || value == L"adjust")
            pf.alignment = ParaAlign::Justify;
        SetParaMask(state, ParaFormatMask::Alignment);
        ++state.count;
        break;
    case CssPropertyId::TextDecoration:
        // The value may name several lines at once: "underline line-through".
        for (const std::wstring_view word : CssWords(value))
        {
            if (word == L"underline")
            {
                cf.attributes.Set(CharAttr::Underline);
                SetCharMask(state, CharFormatMask::Underline);
            }
            else if (word == L"line-through")
            {
                cf.attributes.Set(CharAttr::StrikeThrough);
                SetCharMask(state, CharFormatMask::StrikeThrough);
            }
            else if (word == L"none")
                cf.attributes.Clear(CharAttr::Underline);
            else if (const std::optional<UnderlineShape> shape = CssUnderlineShape(word))
                cf.underlineShape = *shape;
        }
        ++state.count;
        break;
    case CssPropertyId::TextDecorationStyle:
        // It goes with the underline that the rule names: the underline's mask carries the shape.
        if (const std::optional<UnderlineShape> shape = CssUnderlineShape(value))
            cf.underlineShape = *shape;
        ++state.count;
        break;
    case CssPropertyId::TextIndent:
        pf.firstIndent = CssLengthToTwips(value);
        SetParaMask(state, ParaFormatMask::FirstIndent);
        ++state.count;
        break;
    case CssPropertyId::WordSpacing: ApplyWordSpacing(state, value); break;
    case CssPropertyId::BorderColor:
        state.box.SetBorderColors(value);
        pf.borderColor = HtmlColorOf(value);
        SetParaMask(state, ParaFormatMask::BorderColor);
        ++state.count;
        break;
    case CssPropertyId::BorderWidth:
        state.box.SetBorderWidths(value);
        pf.borderWidth = CssLengthToTwips(value);
        SetParaMask(state, ParaFormatMask::BorderWidth);
        ++state.count;
        break;
    case CssPropertyId::BorderStyle:
        state.box.SetBorderStyles(value);
        pf.borderStyle = static_cast<std::uint8_t>(std::max(ParseBorderStyle(value.c_str()), 0));
        SetParaMask(state, ParaFormatMask::BorderStyle);
        ++state.count;
        break;
    case CssPropertyId::Border: state.box.SetBorder(value); break;
    case CssPropertyId::BorderTop:
    case CssPropertyId::BorderRight:
    case CssPropertyId::BorderBottom:
    case CssPropertyId::BorderLeft:
        state.box.SetBorderSide(CssSideOf(id), value);
        if (IsTdTagRule(state))
            ApplyDefaultCellBorder(store, CssSideOf(id), value);
        break;
    case CssPropertyId::BorderTopColor:
    case CssPropertyId::BorderRightColor:
    case CssPropertyId::BorderBottomColor:
    case CssPropertyId::BorderLeftColor: state.box.SetSideColor(CssSideOf(id), value); break;
    case CssPropertyId::BorderTopStyle:
    case CssPropertyId::BorderRightStyle:
    case CssPropertyId::BorderBottomStyle:
    case CssPropertyId::BorderLeftStyle: state.box.SetSideStyle(CssSideOf(id), value); break;
    case CssPropertyId::BorderTopWidth:
    case CssPropertyId::BorderRightWidth:
    case CssPropertyId::BorderBottomWidth:
    case CssPropertyId::BorderLeftWidth: state.box.SetSideWidth(CssSideOf(id), value); break;
    case CssPropertyId::Padding: state.box.SetPadding(value); break;
    case CssPropertyId::PaddingTop:
    case CssPropertyId::PaddingRight:
    case CssPropertyId::PaddingBottom:
    case CssPropertyId::PaddingLeft: state.box.SetSidePadding(CssSideOf(id), value); break;
    case CssPropertyId::Position:
        state.rule.position = value == L"static"     ? CssPosition::Static
                              : value == L"absolute" ? CssPosition::Absolute
                              : value == L"relative" ? CssPosition::Relative
                              : value == L"fixed"    ? CssPosition::Fixed
                                                     : CssPosition::None;
        ++state.count;
        break;
    case CssPropertyId::Float:
        state.rule.floating = value == L"left" ? CssFloat::Left : value == L"right" ? CssFloat::Right : CssFloat::None;
        ++state.count;
        break;
    case CssPropertyId::Width:
    case CssPropertyId::Height:
    case CssPropertyId::Top:
    case CssPropertyId::Left:
    case CssPropertyId::Right:
    case CssPropertyId::Bottom:
    case CssPropertyId::Display:
    case CssPropertyId::ListStyleType:
    {
        static constexpr std::pair<CssPropertyId, CssLayoutText> kTexts[] = {
            {CssPropertyId::Width, CssLayoutText::Width},
            {CssPropertyId::Height, CssLayoutText::Height},
            {CssPropertyId::Top, CssLayoutText::Top},
            {CssPropertyId::Left, CssLayoutText::Left},
            {CssPropertyId::Right, CssLayoutText::Right},
            {CssPropertyId::Bottom, CssLayoutText::Bottom},
            {CssPropertyId::Display, CssLayoutText::Display},
            {CssPropertyId::ListStyleType, CssLayoutText::ListStyleType},
        };
        for (const auto& [property, text] : kTexts)
            if (property == id)
                state.rule.Text(text) = value;
        ++state.count;
        break;
    }
    default: break; // margin-left, margin-right, underbasic, vertical-align, visibility, z-index
    }
}

void ClassifySelector(const CString& selector, CssSelectorKind& kind, CString& key)
{
    kind = CssSelectorKind::Other;
    key = selector;
    if (selector.Contains(L':'))
        return;
    for (const auto& [mark, markKind] : {std::pair{L'.', CssSelectorKind::Class}, std::pair{L'#', CssSelectorKind::Id}})
    {
        const int at = selector.Find(mark);
        if (at < 0)
            continue;
        if (at == 0 || (at == 1 && selector[0] == L'*'))
        {
            kind = markKind;
            key = selector.Mid(at + 1);
        }
        return;
    }
    if (FindHtmlTag(selector) != HtmlTagId::None)
        kind = CssSelectorKind::Tag;
}

// Drops the comments of a sheet; an unclosed one runs to the end.
CString RemoveComments(std::wstring_view text)
{
    CString result;
    size_t at = 0;
    while (at < text.size())
    {
        const size_t open = text.find(L"/*", at);
        if (open == std::wstring_view::npos)
        {
            result += text.substr(at);
            break;
        }
        result += text.substr(at, open - at);
        const size_t close = text.find(L"*/", open + 2);
        if (close == std::wstring_view::npos)
            break;
        at = close + 2;
    }
    return result;
}
// The position after an at-rule that begins at `start`: after its ";" when it has no block (@charset, @import),
// else after the brace that closes its block, with the rules nested in it (@media, @font-face), which are not read.
size_t SkipAtRule(std::wstring_view sheet, size_t start)
{
    const size_t end = sheet.find_first_of(L";{", start);
    if (end == std::wstring_view::npos)
        return sheet.size();
    if (sheet[end] == L';')
        return end + 1;
    int depth = 0;
    for (size_t at = end; at < sheet.size(); ++at)
    {
        if (sheet[at] == L'{')
            ++depth;
        else if (sheet[at] == L'}' && --depth == 0)
            return at + 1;
    }
    return sheet.size();
}
} // namespace

void CCssRule::Merge(const CCssRule& other)
{
    if (other.position != CssPosition::None)
        position = other.position;
    if (other.floating != CssFloat::None)
        floating = other.floating;
    for (int i = 0; i < kCssLayoutTextCount; ++i)
        if (!other.texts[i].IsEmpty())
            texts[i] = other.texts[i];
}

CString CCssRuleArray::IndexKey(CssSelectorKind kind, std::wstring_view key, bool combined)
{
    return CString::FromInt(static_cast<int>(kind)) + (combined ? L"+" : L":") + ToLower(key);
}

int CCssRuleArray::Add(std::unique_ptr<CCssRule> rule)
{
    const int index = GetCount();
    m_firstByKey.emplace(IndexKey(rule->kind, rule->key, rule->combined), index);
    m_rules.push_back(std::move(rule));
    return index;
}

int CCssRuleArray::Find(CssSelectorKind kind, std::wstring_view key) const
{
    const auto found = m_firstByKey.find(IndexKey(kind, key));
    return found == m_firstByKey.end() ? -1 : found->second;
}

int CCssRuleArray::FindCombined(std::wstring_view key) const
{
    const auto found = m_firstByKey.find(IndexKey(CssSelectorKind::Other, key, true));
    return found == m_firstByKey.end() ? -1 : found->second;
}

CString CCssRuleArray::ComposeKey(int idRule, int classRule, int tagRule) const
{
    CString key;
    if (const CCssRule* tag = GetAt(tagRule))
        key = tag->key;
    if (const CCssRule* classOne = GetAt(classRule))
    {
        if (!key.IsEmpty())
            key += L'.';
        key += classOne->key;
    }
    if (const CCssRule* id = GetAt(idRule))
    {
        if (!key.IsEmpty())
            key += L'#';
        key += id->key;
    }
    return key;
}

void CCssRuleArray::RemoveAll()
{
    m_rules.clear();
    m_firstByKey.clear();
}

int FindCssRule(const CCssRuleArray& rules, CssSelectorKind kind, std::wstring_view key)
{
    return rules.Find(kind, key);
}

CString ComposeSelectorKey(const wchar_t* id, const wchar_t* classText, const wchar_t* tag)
{
    CString key = tag ? tag : L"";
    if (classText)
        key += CString(L".") + classText;
    if (id)
        key += CString(L"#") + id;
    return key;
}

int CellBorderColorIndex(CssSide side)
{
    switch (side)
    {
    case CssSide::Left: return 0;
    case CssSide::Right: return 1;
    case CssSide::Bottom: return 2;
    default: return 3;
    }
}

bool CCssRuleArray::IsOwnStyle(int id) const
{
    return std::find(m_madeStyleIds.begin(), m_madeStyleIds.end(), id) != m_madeStyleIds.end();
}

void CCssRuleArray::AddOwnStyle(int id, const CString& name)
{
    m_madeStyleIds.push_back(id);
    m_madeStyleByName[name] = id;
}

void CCssRuleArray::DropOwnStyle(int id, const CString& name)
{
    std::erase(m_madeStyleIds, id);
    m_madeStyleByName.erase(name);
}

int CCssRuleArray::FindOwnStyle(const CString& name) const
{
    const auto found = m_madeStyleByName.find(name);
    return found == m_madeStyleByName.end() ? 0 : found->second;
}

void CCssRuleArray::RemoveStyles(CTavoWordDoc& document)
{
    for (int id : m_madeStyleIds)
        document.GetStyles().RemoveById(id);
    m_madeStyleIds.clear();
    m_madeStyleByName.clear();
}

CCssStore GetCssStore(CHtmlDoc& html)
{
    return {html.GetCssRules(), html.GetCssBoxes(), html.defaultCellBorders};
}

void CCssRuleArrayDeleter::operator()(CCssRuleArray* rules) const
{
    delete rules;
}

void CCssBoxArrayDeleter::operator()(CCssBoxArray* boxes) const
{
    delete boxes;
}

CCssRuleArray& CHtmlDoc::GetCssRules()
{
    if (!m_cssRules)
        m_cssRules.reset(new CCssRuleArray);
    return *m_cssRules;
}

CCssBoxArray& CHtmlDoc::GetCssBoxes()
{
    if (!m_cssBoxes)
        m_cssBoxes.reset(new CCssBoxArray);
    return *m_cssBoxes;
}

int MakeRuleStyle(CTavoWordDoc& document, const CCssStore& store, std::wstring_view name, CStyle& working)
{
    CStyleSheet& styles = document.GetStyles();
    const CString key(name);
    if (const int made = store.rules.FindOwnStyle(key); made != 0)
        if (const CStyle* existing = styles.FindById(made))
        {
            working = *existing;
            return existing->id;
        }
    CStyle offered;
    offered.name = key;
    int id = styles.Add(offered);
    if (id == 0)
    {
        // The document's own style of that name stays as it is; the rule works on a namesake.
        offered.name = styles.MakeUniqueName();
        id = styles.Add(offered);
        if (id == 0)
            return 0;
    }
    const CStyle* stored = styles.FindById(id);
    if (!stored)
        return 0;
    store.rules.AddOwnStyle(id, key);
    working = *stored;
    working.nextId = id;
    working.charFormat.mask = {};
    working.paraFormat.mask = {};
    return id;
}

std::optional<int> ChooseCssFontFamily(CTavoWordDoc& document, std::wstring_view value, CString* chosenName)
{
    CFontTable& fonts = document.GetFonts();
    const CString firstFace = fonts.GetFaceName(0);
    auto usable = [&](std::wstring_view name) -> std::optional<int> {
        if (EqualsNoCase(name, firstFace))
            return 0;
        if (name.empty())
            return std::nullopt;
        if (std::optional<std::uint16_t> index = fonts.AddFontChecked(name); index && *index != 0)
            return *index;
        // A generic family stands for an installed face of its kind, so that a list of sans serif faces that are
        // all missing here still shows a sans serif face.
        if (const std::optional<FaceKind> kind = KindOfGenericFamily(name))
        {
            if (const std::optional<CString> face = InstalledFaceOfKind(*kind))
                return fonts.AddFont(face->View());
        }
        return std::nullopt;
    };
    // Style sheets quote names with either mark; a name in single quotes is found as well as one in double quotes.
    constexpr std::wstring_view kNameTrim = L" \"'";
    std::wstring_view name = Trimmed(value, kNameTrim);
    std::wstring_view firstName = name;
    if (value.find(L',') != std::wstring_view::npos)
    {
        bool first = true;
        for (std::wstring_view part : SplitCssList(value, L','))
        {
            name = Trimmed(part, kNameTrim);
            if (std::exchange(first, false))
                firstName = name;
            if (usable(name))
                break;
        }
    }
    if (chosenName)
        *chosenName = name;
    if (const std::optional<int> font = usable(name))
        return font;
    // A list of faces that are all missing, with no generic family, is shown in a face of the first one's kind
    // where its name tells it.
    const std::optional<FaceKind> kind = KindOfFace(firstName);
    const std::optional<CString> face = kind ? InstalledFaceOfKind(*kind) : std::nullopt;
    if (!face)
        return std::nullopt;
    if (chosenName)
        *chosenName = *face;
    return fonts.AddFont(face->View());
}

void ApplyCssRule(CTavoWordDoc* document, const CCssStore& store, const wchar_t* selector,
                  std::wstring_view declarations, CCssRule** lastRule)
{
    const CString selectorText = selector ? selector : L"STYLE";
    RuleState state;
    ClassifySelector(selectorText, state.rule.kind, state.rule.key);
    state.box = CCssBox(selector ? selector : L"");

    const bool existed = store.rules.FindOwnStyle(state.rule.key) != 0;
    int styleId = 0;
    if (document)
    {
        styleId = MakeRuleStyle(*document, store, state.rule.key, state.style);
        if (styleId == 0)
            return;
    }
    const bool added = document && !existed;

    for (std::wstring_view part : SplitCssList(declarations, L';'))
    {
        CString name;
        CString value;
        if (!SplitCssDeclaration(part, name, value) || value.IsEmpty())
            continue;
        const CssPropertyId id = FindCssProperty(name);
        if (id != CssPropertyId::None)
            ApplyDeclaration(document, store, state, id, value);
    }

    if (!state.box.IsEmpty())
    {
        auto box = std::make_unique<CCssBox>(state.box);
        store.boxes.Add(box);
    }

    if (state.count == 0)
    {
        if (added)
        {
            document->GetStyles().RemoveById(styleId);
            store.rules.DropOwnStyle(styleId, state.rule.key);
        }
        return;
    }

    CMaskedParaFormat& pf = state.style.paraFormat;
    if (state.lineHeightAbsolute)
    {
        const CMaskedCharFormat& cf = state.style.charFormat;
        int size = GetEditorState().defaultFontSize * kTwipsPerPoint;
        if (cf.mask.Has(CharFormatMask::WideSize))
            size = cf.wideSize;
        if (size <= 0)
            size = kDefaultRuleFontSize;
        pf.lineSpacingKind = LineSpacingKind::Percent;
        pf.lineSpacing = SaturateTo<int>(std::int64_t(pf.lineSpacing) * kPercent / size);
    }
    if (CStyle* stored = document ? document->GetStyles().FindById(styleId) : nullptr)
    {
        state.style.id = styleId;
        *stored = state.style;
    }

    CCssRule* rule = nullptr;
    const int found = FindCssRule(store.rules, state.rule.kind, state.rule.key);
    if (found < 0)
    {
        auto made = std::make_unique<CCssRule>(state.rule);
        made->keyCopy = made->key;
        made->styleId = styleId;
        rule = store.rules.GetAt(store.rules.Add(std::move(made)));
    }
    else
    {
        rule = store.rules.GetAt(found);
        rule->styleId = styleId;
        rule->keyCopy = rule->key;
        rule->Merge(state.rule);
    }
    if (lastRule)
        *lastRule = rule;
}

void ParseStyleSheet(CTavoWordDoc* document, const CCssStore& store, std::wstring_view text, CCssRule** lastRule)
{
    const CString sheet = RemoveComments(text);
    std::wstring_view rest = sheet.View();
    // A sheet inside a comment of the page: the comment's opening is no part of the first selector.
    rest = Trimmed(rest, L" \t\r\n");
    if (rest.starts_with(L"<!--"))
        rest.remove_prefix(4);
    else if (rest.starts_with(L"!--"))
        rest.remove_prefix(3);

    size_t at = 0;
    while (at < rest.size())
    {
        if (const size_t start = rest.find_first_not_of(L" \t\r\n", at);
            start != std::wstring_view::npos && rest[start] == L'@')
        {
            at = SkipAtRule(rest, start);
            continue;
        }
        const size_t open = rest.find(L'{', at);
        if (open == std::wstring_view::npos)
            break;
        const size_t close = rest.find(L'}', open + 1);
        if (close == std::wstring_view::npos)
            break; // the declarations are lost
        const CString selector(Trimmed(rest.substr(at, open - at)));
        const std::wstring_view declarations = Trimmed(rest.substr(open + 1, close - open - 1), L" \"");
        at = close + 1;
        if (selector.IsEmpty())
            continue;
        if (selector.Contains(L','))
        {
            for (std::wstring_view part : SplitCssList(selector, L','))
            {
                const CString one(Trimmed(part));
                ApplyCssRule(document, store, one.c_str(), declarations, lastRule);
            }
        }
        else
            ApplyCssRule(document, store, selector.c_str(), declarations, lastRule);
    }
}
