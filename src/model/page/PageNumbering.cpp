#include "model/page/PageNumbering.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Numeric.h"
#include "model/page/PageArray.h"
#include "model/record/RecordArchive.h"

CString CPageNumberEntry::FormatText(const CTavoWordDoc& document, int number, bool withDashes) const
{
    if (number <= 0)
        return {};
    CString text = FormatNumberText(number, numberFormat).Trim();
    if (g_bShowTotalPages)
    {
        text += L" / ";
        if (const int total = document.GetBodyPages().GetCount(); total > 0)
            text += FormatNumberText(total, numberFormat).Trim();
    }
    return withDashes && !separator.IsEmpty() ? L"- " + text + L" -" : text;
}

void CPageNumberEntry::SerializeRecord(CRecordArchive& archive)
{
    CRecordText separatorText(separator);
    CRecordText secondText(secondCharacter);
    CRecordText faceText(fontFace);
    const StoredEncoding encoding =
        archive.GetVersion() < kFirstCountedTextVersion ? StoredEncoding::Cp949 : StoredEncoding::Utf16;
    archive.ExchangeRecordWithTexts(RecordTag::PageNumberEntry, {&separatorText, &secondText, &faceText}, encoding,
                                    firstPage, pageCount, startNumber, vertical, horizontal, numberFormat, spare,
                                    fontStyle, bodyDistance, flags, fontSize, backColor, textColor, separatorText,
                                    secondText, faceText);
    if (archive.IsLoading())
    {
        separator.Truncate(1);
        secondCharacter.Truncate(1);
        fontFace.Truncate(LF_FACESIZE - 1);
    }
}

bool CPageNumbering::MatchesParity(int page) const
{
    return HasOddAndEvenPages() && (page % 2 != 0) == (m_parity == PageParity::Odd);
}

CPageNumberEntry* CPageNumbering::GetEntry(int index)
{
    return IsValidIndex(m_entries, index) ? &m_entries[index] : nullptr;
}

CPageNumberEntry* CPageNumbering::FindEntryForPage(int page)
{
    return const_cast<CPageNumberEntry*>(std::as_const(*this).FindEntryForPage(page));
}

const CPageNumberEntry* CPageNumbering::FindEntryForPage(int page) const
{
    for (const CPageNumberEntry& entry : m_entries)
    {
        if (entry.firstPage <= 0)
            break;
        if (entry.pageCount == 0 || (page >= entry.firstPage && page - entry.firstPage < entry.pageCount))
            return &entry;
    }
    return m_entries.empty() ? nullptr : &m_entries.front();
}

int CPageNumbering::GetNumberForPage(int page, int totalPages) const
{
    const CPageNumberEntry* entry = page > 0 && totalPages > 0 ? FindEntryForPage(page) : nullptr;
    if (!entry || entry->startNumber <= 0 || entry->firstPage <= 0 || page < entry->firstPage)
        return 0;
    return SaturateTo<int>(std::int64_t{entry->startNumber} + page - entry->firstPage);
}

void CPageNumbering::Serialize(CRecordArchive& archive)
{
    int count = CountOf(m_entries);
    if (!archive.ExchangeRecord(RecordTag::PageNumbering, m_bookbinding, m_parity, count, m_entrySize))
        return;
    if (archive.IsLoading())
        m_entries.clear();
    // An entry starts at its defaults before its record is read: what a short record lacks would be zero otherwise,
    // and a zero background fills the number's box in black.
    for (int index = 0; index < count; ++index)
        (archive.IsLoading() ? m_entries.emplace_back() : m_entries[index]).SerializeRecord(archive);
}
