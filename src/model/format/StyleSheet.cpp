#include "model/format/StyleSheet.h"

#include "document/TavoWordDoc.h"
#include "editsvc/lists/ListDef.h"
#include "framework/core/Module.h"
#include "model/format/FontTable.h"
#include "model/record/RecordArchive.h"
#include "resources/ids/ModelIds.h"

namespace
{
struct BuiltInStyle
{
    UINT nameId;
    int points = 10;
    CharAttrs attributes = {};
    StyleListKind listKind = StyleListKind::Keep;
};

// They get the ids from 2 on.
constexpr BuiltInStyle kBuiltInStyles[] = {
    {IDS_STYLE_HEADING1, 24, CharAttr::Bold},
    {IDS_STYLE_HEADING2, 18, CharAttr::Bold},
    {IDS_STYLE_HEADING3, 14, CharAttr::Bold},
    {IDS_STYLE_HEADING4, 12, CharAttr::Bold},
    {IDS_STYLE_HEADING5, 10, CharAttr::Bold},
    {IDS_STYLE_HEADING6, 8, CharAttr::Bold},
    {.nameId = IDS_STYLE_BULLET, .listKind = StyleListKind::Bullets},
    {.nameId = IDS_STYLE_NUMBERING, .listKind = StyleListKind::Numbering},
    {IDS_STYLE_HEADER},
    {IDS_STYLE_FOOTER},
    {IDS_STYLE_FOOTNOTE},
    {IDS_STYLE_ENDNOTE},
    {.nameId = IDS_STYLE_HTML_ADDRESS, .attributes = CharAttr::Italic},
};

// The layout of a header or footer moves these to the middle and the end of the line.
void SetHeaderTabs(CParaFormat& format)
{
    format.tabs[0] = {.position = 30, .kind = TabKind::Center};
    format.tabs[1] = {.position = 60, .kind = TabKind::Right};
}

std::shared_ptr<const CListDef> MakeListDef(StyleListKind kind)
{
    if (kind == StyleListKind::Keep)
        return nullptr;
    auto definition = std::make_shared<CListDef>();
    definition->LoadTemplate(kind == StyleListKind::Bullets ? CListDef::kFirstBulletTemplate
                                                            : CListDef::kFirstNumberingTemplate);
    return definition;
}

// The styles that this one is based on, the nearest first. The chain ends where it meets itself.
std::vector<const CStyle*> GetAncestors(const CStyleSheet& sheet, const CStyle& style)
{
    std::vector<const CStyle*> ancestors;
    std::set<int> visited{style.id};
    for (const CStyle* base = style.GetBasedOn(sheet); base && visited.insert(base->id).second;)
        base = ancestors.emplace_back(base)->GetBasedOn(sheet);
    return ancestors;
}
} // namespace

CStyle::CStyle() : name(LoadText(IDS_STYLE_NORMAL))
{
    charFormat.mask = CharFormatMask::All;
    paraFormat.mask = ParaFormatMask::All;
}

const CStyle* CStyle::GetBasedOn(const CStyleSheet& sheet) const
{
    return basedOnId != 0 ? sheet.FindById(basedOnId) : nullptr;
}

void CStyle::SerializeRecord(CRecordArchive& archive)
{
    CRecordText nameText(name), hangulFace(hangulFaceName), latinFace(latinFaceName);
    bool hasListDef = listDef != nullptr;
    if (!archive.ExchangeRecord(RecordTag::Style, id, type, basedOnId, nextId, listKind, listLevel, nameText,
                                hangulFace, latinFace, hasListDef, charFormat.mask, paraFormat.mask))
        return;
    for (CRecordText* text : {&nameText, &hangulFace, &latinFace})
        archive.ExchangeText(*text);
    charFormat.Serialize(archive);
    paraFormat.SerializeRecord(archive);
    if (!hasListDef)
        return;

    CListDef definition = archive.IsStoring() ? *listDef : CListDef();
    definition.SerializeRecord(archive);
    if (archive.IsLoading())
        listDef = std::make_shared<const CListDef>(std::move(definition));
}

CStyle* CStyleSheet::FindById(int id) const
{
    CStyle* style = GetAt(IndexOfId(id));
    return style && style->id == id ? style : nullptr;
}

CStyle* CStyleSheet::FindByName(std::wstring_view name) const
{
    const auto found = std::ranges::find_if(m_styles, [&](const auto& style) { return style->name == name; });
    return found != m_styles.end() ? found->get() : nullptr;
}

int CStyleSheet::IndexOfId(int id) const
{
    if (id > 0 && id <= GetCount() && m_styles[id - 1]->id == id)
        return id - 1;
    const auto found = std::ranges::find(m_styles, id, &CStyle::id);
    return found != m_styles.end() ? static_cast<int>(found - m_styles.begin()) : 0;
}

bool CStyleSheet::IsDerivedFrom(int id, int ancestorId) const
{
    const CStyle* style = id != 0 ? FindById(id) : nullptr;
    return style && (id == ancestorId || std::ranges::count(GetAncestors(*this, *style), ancestorId, &CStyle::id) > 0);
}

CString CStyleSheet::MakeUniqueName() const
{
    const CString pattern = LoadText(IDS_NEW_STYLE_NAME);
    for (int number = 1;; ++number)
    {
        if (CString name = CString::Formatted(pattern, number); !FindByName(name))
            return name;
    }
}

int CStyleSheet::Add(const CStyle& style)
{
    if (FindByName(style.name))
        return 0;
    int index = 0;
    while (index < GetCount() && m_styles[index]->id <= index + 1)
        ++index;
    CStyle& added = **m_styles.insert(m_styles.begin() + index, std::make_unique<CStyle>(style));
    added.id = index + 1;
    if (added.basedOnId == added.id)
        added.basedOnId = 0;
    return added.id;
}

bool CStyleSheet::RemoveById(int id)
{
    if (!FindById(id))
        return false;
    m_styles.erase(m_styles.begin() + IndexOfId(id));
    return true;
}

void CStyleSheet::ClearBasedOn(int id)
{
    for (const std::unique_ptr<CStyle>& style : m_styles)
    {
        if (style->basedOnId == id)
            style->basedOnId = 0;
        // The id is given to the next new style, which must not become the follower of an unrelated one.
        if (style->nextId == id)
            style->nextId = 0;
    }
}

void CStyleSheet::Reset()
{
    RemoveAll();
    CStyle normal;
    normal.charFormat.mask = CharMask::FromBits(UINT32_MAX);
    normal.paraFormat.mask = ParaMask::FromBits(UINT32_MAX);
    Add(normal);
    CreateBuiltInStyles();
}

void CStyleSheet::CreateBuiltInStyles()
{
    for (const BuiltInStyle& builtIn : kBuiltInStyles)
    {
        CStyle style;
        style.name = LoadText(builtIn.nameId);
        style.charFormat.SetSize(builtIn.points * kTwipsPerPoint);
        style.charFormat.attributes = builtIn.attributes;
        style.listKind = builtIn.listKind;
        style.listDef = MakeListDef(builtIn.listKind);
        if (builtIn.nameId == IDS_STYLE_HEADER || builtIn.nameId == IDS_STYLE_FOOTER)
            SetHeaderTabs(style.paraFormat);
        Add(style);
    }
}

void CStyleSheet::CopyFrom(const CStyleSheet& other)
{
    std::vector<std::unique_ptr<CStyle>> copies;
    for (const std::unique_ptr<CStyle>& style : other)
        copies.push_back(std::make_unique<CStyle>(*style));
    m_styles = std::move(copies);
}

void CStyleSheet::MoveFrom(CStyleSheet& other)
{
    if (other.GetCount() > 0)
        m_styles = std::exchange(other.m_styles, {});
}

void CStyleSheet::Serialize(CRecordArchive& archive)
{
    const std::optional<int> count = archive.ExchangeCount(RecordTag::StyleSheet, m_styles.size());
    if (count && archive.IsLoading())
        RemoveAll();
    for (int index = 0; index < count.value_or(0); ++index)
    {
        if (archive.IsLoading())
            m_styles.push_back(std::make_unique<CStyle>());
        m_styles[index]->SerializeRecord(archive);
    }
}

CMaskedCharFormat GetStyleCharFormat(const CStyleSheet& sheet, const CStyle& style)
{
    CMaskedCharFormat format = style.charFormat;
    if (const CStyle* base = style.GetBasedOn(sheet))
    {
        ApplyCharFormatMask(format, base->charFormat, base->charFormat.mask.Without(format.mask));
        // A plain base style must not take away the attributes that this one sets.
        ApplyCharFormatMask(format, style.charFormat, style.charFormat.mask.Without(CharFormatMask::WideSize));
        format.mask |= base->charFormat.mask;
    }
    return format;
}

CMaskedParaFormat GetStyleParaFormat(const CStyleSheet& sheet, const CStyle& style)
{
    CMaskedParaFormat format = style.paraFormat;
    for (const CStyle* base : GetAncestors(sheet, style))
    {
        if (base->basedOnId == base->id)
            break;
        ApplyParaFormatMask(format, base->paraFormat, base->paraFormat.mask.Without(format.mask));
        format.mask |= base->paraFormat.mask;
    }
    return format;
}

StyleIndexes EnsureStyleByName(CTavoWordDoc& document, std::wstring_view name)
{
    CStyleSheet& sheet = document.GetStyles();
    if (!sheet.FindByName(name))
    {
        CStyle style;
        style.name = name;
        if (name == LoadText(IDS_STYLE_HEADER, kLanguageKorean) || name == LoadText(IDS_STYLE_FOOTER, kLanguageKorean))
            SetHeaderTabs(style.paraFormat);
        style.paraFormat.mask = ParaFormatMask::FirstIndent | ParaFormatMask::Tabs | ParaFormatMask::DefaultTabStep;
        sheet.Add(style);
    }
    const CStyle& style = *sheet.FindByName(name);
    return {style.id, document.GetCharFormats().FindOrAdd(style.charFormat),
            document.GetParaFormats().FindOrAdd(style.paraFormat)};
}
