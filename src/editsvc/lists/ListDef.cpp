#include "editsvc/lists/ListDef.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Numeric.h"
#include "model/font/SystemFontList.h"
#include "model/record/RecordArchive.h"
#include "model/util/CharCodes.h"

const CListLevel* CListDef::GetLevel(int index) const
{
    return IsValidIndex(m_levels, index) ? &m_levels[index] : nullptr;
}

CListLevel* CListDef::GetLevel(int index)
{
    return IsValidIndex(m_levels, index) ? &m_levels[index] : nullptr;
}

void CListDef::SetLevel(int index, CListLevel level)
{
    if (index < 0 || index >= kMaxLevels)
        return;
    // A level set past the count is kept, not dropped: the definition grows to reach it. An imported list gives its
    // levels one by one from the first, and adding a level is this step at the end.
    m_levels.resize(std::max(index + 1, GetLevelCount()));
    m_levels[index] = std::move(level);
}

void CListDef::AddLevel(CListLevel level)
{
    SetLevel(GetLevelCount(), std::move(level));
}

const CListLevel* CListDef::GetIndentLevel(int level) const
{
    return GetLevel(level < GetLevelCount() ? level : 0);
}

int CListDef::GetFirstIndent(int level) const
{
    const CListLevel* found = GetIndentLevel(level);
    return found ? found->firstIndent : 0;
}

int CListDef::GetLeftIndent(int level) const
{
    const CListLevel* found = GetIndentLevel(level);
    return found ? found->leftIndent : 0;
}

int CListDef::GetChainStart(int level) const
{
    while (level > 0 && level < GetLevelCount() && m_levels[level].continuesPrevious)
        --level;
    return level;
}

CString CListDef::FormatLevelText(int level, const LevelCounters& counters, ListAffixes affixes) const
{
    CString text;
    if (!GetLevel(level))
        return text;
    const int first = GetChainStart(level);
    for (int index = first; index <= level; ++index)
    {
        const CString part = m_levels[index].FormatText(
            counters[index], {.prefix = affixes.prefix || index != first, .suffix = affixes.suffix || index != level});
        if (part.IsEmpty())
            break;
        text += part;
    }
    return text;
}

void CListDef::ApplyToCharFormat(CTavoWordDoc& doc, CCharFormat& format) const
{
    const auto addFont = [&doc](const CString& face) {
        return doc.GetFonts().FindOrAdd(GetSystemFontList().FindByName(face));
    };
    if (m_formatMask.Has(CharFormatMask::WideFont))
        format.wideFont = addFont(m_faceName);
    if (m_formatMask.Has(CharFormatMask::LatinFont))
        format.latinFont = addFont(m_charFaceName);
    ApplyCharFormatMask(format, m_charFormat,
                        m_formatMask.Without(CharFormatMask::WideFont | CharFormatMask::LatinFont));
}

wchar_t CListDef::GetBulletGlyph() const
{
    return m_levels.empty() ? L'\0' : Cp949CodeToUnicode(m_levels.front().bulletChar);
}

const CString& CListDef::GetBulletFaceName() const
{
    const bool singleByte = !m_levels.empty() && m_levels.front().bulletChar < kFirstWideFontCode;
    return singleByte && !m_charFaceName.IsEmpty() ? m_charFaceName : m_faceName;
}

void CListDef::SerializeRecord(CRecordArchive& archive)
{
    int levelCount = GetLevelCount();
    CRecordText faceName(m_faceName);
    CRecordText charFaceName(m_charFaceName);
    if (!archive.ExchangeRecord(RecordTag::ListDef, m_reserved, StoredAs<std::uint8_t>(levelCount), m_templateNumber,
                                m_flag, m_formatMask, faceName, charFaceName))
    {
        return;
    }
    if (levelCount > kMaxLevels)
        CRecordArchive::FailLoad();
    ExchangeListText(archive, faceName);
    ExchangeListText(archive, charFaceName);
    m_charFormat.Serialize(archive);

    if (archive.IsLoading())
        m_levels.assign(levelCount, {});
    for (CListLevel& level : m_levels)
        level.SerializeRecord(archive);
}
