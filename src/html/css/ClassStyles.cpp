#include "html/css/ClassStyles.h"

#include "document/TavoWordDoc.h"
#include "html/reader/HtmlDoc.h"
#include "model/format/StyleSheet.h"

namespace
{
using CF = CharFormatMask;
using PF = ParaFormatMask;

// Attribute bits that one character mask bit stands for.
struct CharAttrBits
{
    CharFormatMask mask;
    std::uint16_t bits;
};
constexpr CharAttrBits kCharAttrBits[] = {
    {CF::Bold, 0x8000},          {CF::Italic, 0x4000}, {CF::Underline, 0x2000}, {CF::StrikeThrough, 0x1000},
    {CF::Outline, 0x80},         {CF::Reverse, 0x40},  {CF::Shadow, 0x800},     {CF::DarkShadow, 0x400},
    {CF::ShadowDistance, 0x300}, {CF::Script, 0x3},    {CF::Emboss, 0x8},       {CF::Engrave, 0x4},
};

void TakeAttributeBits(CCharFormat& out, const CCharFormat& source, std::uint16_t bits)
{
    const std::uint16_t kept = static_cast<std::uint16_t>(out.attributes.Bits() & ~bits);
    out.attributes = CharAttrs::FromBits(static_cast<std::uint16_t>(kept | (source.attributes.Bits() & bits)));
}

void MergeCharFormats(const CMaskedCharFormat& first, const CMaskedCharFormat& second, CMaskedCharFormat& out)
{
    auto missing = [&](CharFormatMask bit) { return !first.mask.Has(bit) && second.mask.Has(bit); };
    auto take = [&](CharFormatMask bit, auto apply) {
        if (missing(bit))
        {
            apply();
            out.mask.Set(bit);
        }
    };
    take(CF::WideFont, [&] { out.wideFont = second.wideFont; });
    take(CF::LatinFont, [&] { out.latinFont = second.latinFont; });
    take(CF::WideSize, [&] { out.SetSize(second.wideSize); });
    take(CF::LatinSize, [&] { out.latinSize = second.latinSize; });
    for (const CharAttrBits& entry : kCharAttrBits)
        take(entry.mask, [&] { TakeAttributeBits(out, second, entry.bits); });
    take(CF::WidthRatio, [&] {
        out.widthRatio = second.widthRatio;
        out.secondWidthRatio = second.secondWidthRatio;
    });
    take(CF::TextColor, [&] { out.textColor = second.textColor; });
    take(CF::BackColor, [&] { out.backColor = second.backColor; });
    take(CF::UseBackColor, [&] { out.UseBackColor(second.HasBackColor()); });
    take(CF::CharStyle, [&] { out.charStyle = second.charStyle; });
    take(CF::Raise, [&] { out.raise = second.raise; });
    take(CF::LetterSpacing, [&] { out.letterSpacing = second.letterSpacing; });
}

void MergeParaFormats(const CMaskedParaFormat& first, const CMaskedParaFormat& second, CMaskedParaFormat& out)
{
    auto take = [&](ParaFormatMask bit, auto apply) {
        if (!first.mask.Has(bit) && second.mask.Has(bit))
        {
            apply();
            out.mask.Set(bit);
        }
    };
    take(PF::Alignment, [&] {
        out.alignment = second.alignment;
        out.flags = second.flags;
    });
    take(PF::KeepKoreanWords,
         [&] { out.flags.Set(ParaFlag::KeepKoreanWords, second.flags.Has(ParaFlag::KeepKoreanWords)); });
    take(PF::KeepEnglishWords,
         [&] { out.flags.Set(ParaFlag::KeepEnglishWords, second.flags.Has(ParaFlag::KeepEnglishWords)); });
    take(PF::WordSpacing, [&] { out.wordSpacing = second.wordSpacing; });
    take(PF::LineSpacing, [&] { out.lineSpacing = second.lineSpacing; });
    take(PF::LineSpacingKind, [&] { out.lineSpacingKind = second.lineSpacingKind; });
    take(PF::SpaceBefore, [&] { out.spaceBefore = second.spaceBefore; });
    take(PF::SpaceAfter, [&] { out.spaceAfter = second.spaceAfter; });
    take(PF::FirstIndent, [&] { out.firstIndent = second.firstIndent; });
    take(PF::LeftIndent, [&] { out.leftIndent = second.leftIndent; });
    take(PF::RightIndent, [&] { out.rightIndent = second.rightIndent; });
    take(PF::Auxiliary, [&] { out.auxiliary = second.auxiliary; });
    take(PF::BorderStyle, [&] { out.borderStyle = second.borderStyle; });
    take(PF::BorderWidth, [&] { out.borderWidth = second.borderWidth; });
    take(PF::BorderColor, [&] { out.borderColor = second.borderColor; });
    take(PF::BackColor, [&] { out.backColor = second.backColor; });
    take(PF::BorderSides, [&] { out.borderSides = second.borderSides; });
}

// The least weighty rule gives its layout values; each weightier one replaces those it gives.
void CombineLayout(CCssRule& combined, std::initializer_list<const CCssRule*> byWeight)
{
    bool first = true;
    for (const CCssRule* rule : byWeight)
    {
        if (!rule)
            continue;
        if (first)
        {
            combined.position = rule->position;
            combined.floating = rule->floating;
            combined.texts = rule->texts;
            first = false;
        }
        else
            combined.Merge(*rule);
    }
}
} // namespace

void MergeStyles(const CStyle& first, const CStyle& second, CStyle& out)
{
    out = first;
    MergeCharFormats(first.charFormat, second.charFormat, out.charFormat);
    MergeParaFormats(first.paraFormat, second.paraFormat, out.paraFormat);
}

int CreateCombinedCssRule(CTavoWordDoc* document, CCssRuleArray& rules, int idRule, int classRule, int tagRule)
{
    const int given = (idRule >= 0) + (classRule >= 0) + (tagRule >= 0);
    if (given == 0)
        return -1;
    if (given == 1)
        return idRule >= 0 ? idRule : (classRule >= 0 ? classRule : tagRule);
    const CString key = rules.ComposeKey(idRule, classRule, tagRule);
    if (const int found = rules.FindCombined(key); found >= 0)
        return found;
    if (const int found = FindCssRule(rules, CssSelectorKind::Other, key); found >= 0)
        return found;
    if (key.IsEmpty() || !document)
        return -1;

    CCssBoxArray unusedBoxes;
    CssCellBorderDefaults unusedBorders{};
    CCssStore store{rules, unusedBoxes, unusedBorders};
    CStyle working;
    const int id = MakeRuleStyle(*document, store, key, working);
    if (id == 0)
        return -1;
    const int basedOn = working.basedOnId;
    const int next = working.nextId;

    CStyleSheet& styles = document->GetStyles();
    const CCssRule* idOne = rules.GetAt(idRule);
    const CCssRule* classOne = rules.GetAt(classRule);
    const CCssRule* tagOne = rules.GetAt(tagRule);
    const CStyle* idStyle = idOne ? styles.FindById(idOne->styleId) : nullptr;
    const CStyle* classStyle = classOne ? styles.FindById(classOne->styleId) : nullptr;
    const CStyle* tagStyle = tagOne ? styles.FindById(tagOne->styleId) : nullptr;
    // A missing style counts as one that sets nothing.
    const CStyle empty = [] {
        CStyle style;
        style.charFormat.mask = {};
        style.paraFormat.mask = {};
        return style;
    }();
    auto or_empty = [&](const CStyle* style) -> const CStyle& { return style ? *style : empty; };
    if (tagOne && classOne)
    {
        CStyle classAndTag;
        MergeStyles(or_empty(classStyle), or_empty(tagStyle), classAndTag);
        if (idOne)
            MergeStyles(or_empty(idStyle), classAndTag, working);
        else
            working = classAndTag;
    }
    else if (classOne)
        MergeStyles(or_empty(idStyle), or_empty(classStyle), working);
    else
        MergeStyles(or_empty(idStyle), or_empty(tagStyle), working);
    working.name = key;
    working.id = id;
    working.basedOnId = basedOn;
    working.nextId = next;
    if (CStyle* stored = styles.FindById(id))
        *stored = working;

    auto combined = std::make_unique<CCssRule>();
    CombineLayout(*combined, {tagOne, classOne, idOne});
    combined->kind = CssSelectorKind::Other;
    combined->key = key;
    combined->keyCopy = key;
    combined->styleId = id;
    combined->combined = true;
    return rules.Add(std::move(combined));
}

int ResolveClassStyle(CTavoWordDoc* document, CCssRuleArray& rules, const wchar_t* classText, const wchar_t* idText,
                      const wchar_t* tagName)
{
    if (rules.IsEmpty())
        return -1;
    // A rule that a sheet wrote for the selector itself wins; a tag that is no HTML tag, such as HYPERLINK, is found so
    // too. A combination made for another element is no such rule: "p.n" made for a P of class n must not stand for
    // one that also has an id.
    if (const int found = FindCssRule(rules, CssSelectorKind::Other, ComposeSelectorKey(nullptr, classText, tagName));
        found >= 0)
        return found;
    if (const int found = FindCssRule(rules, CssSelectorKind::Other, ComposeSelectorKey(idText, nullptr, tagName));
        found >= 0)
        return found;
    int idRule = -1;
    if (idText)
        if (const std::wstring_view id = Trimmed(idText); !id.empty())
            idRule = FindCssRule(rules, CssSelectorKind::Id, id);
    const int classRule = classText ? FindCssRule(rules, CssSelectorKind::Class, classText) : -1;
    const int tagRule = tagName ? FindCssRule(rules, CssSelectorKind::Tag, tagName) : -1;
    return CreateCombinedCssRule(document, rules, idRule, classRule, tagRule);
}

void CHtmlDoc::ApplyClassStyles(CTavoWordDoc* document, CHtmlElement* target, const wchar_t* classText,
                                const wchar_t* idText, const wchar_t* tagName)
{
    if (!target || target->styleEntry != -1 || !FindCssRules())
        return;
    target->styleEntry = ResolveClassStyle(document, GetCssRules(), classText, idText, tagName);
}

int CHtmlDoc::CreateCombinedRule(CTavoWordDoc* document, int idRule, int classRule, int tagRule)
{
    return CreateCombinedCssRule(document, GetCssRules(), idRule, classRule, tagRule);
}

int CHtmlDoc::GetRuleStyleId(int styleEntry) const
{
    const CCssRule* rule = FindCssRules() ? FindCssRules()->GetAt(styleEntry) : nullptr;
    return rule && rule->styleId > 0 ? rule->styleId : -1;
}
