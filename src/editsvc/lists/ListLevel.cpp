#include "editsvc/lists/ListLevel.h"

#include "framework/core/CodePage.h"
#include "model/record/RecordArchive.h"
#include "model/util/CharCodes.h"

namespace
{

CString FormatAffix(const CString& affix)
{
    if (affix.GetLength() != 2)
        return affix.GetLength() == 1 ? affix : CString();
    const wchar_t unit = Cp949CodeToUnicode(MAKEWORD(affix[1], affix[0]));
    return unit ? CString(unit) : CString();
}

} // namespace

std::uint16_t ListBulletCode(wchar_t bullet)
{
    constexpr wchar_t kFirstWideCode = 0x100;
    if (bullet < kFirstWideCode)
        return bullet;
    // Read as code page 949 whatever the system's code page is.
    const std::string bytes = EncodeText({&bullet, 1}, kCodePageKorean);
    if (bytes.size() != 2)
        return 0;
    const auto code = static_cast<std::uint16_t>(static_cast<BYTE>(bytes[0]) << 8 | static_cast<BYTE>(bytes[1]));
    return code >= kFirstWideCode && Cp949CodeToUnicode(code) == bullet ? code : 0;
}

void ExchangeListText(CRecordArchive& archive, CRecordText& text)
{
    const bool unicode = archive.GetVersion() >= kFirstCountedTextVersion;
    archive.ExchangeText(text, unicode ? StoredEncoding::Utf16 : StoredEncoding::Cp949);
}

CString CListLevel::FormatText(int number, ListAffixes affixes) const
{
    CString text = affixes.prefix ? FormatAffix(prefix) : CString();
    if (!IsBullet())
        text += FormatNumberText(number, style);
    else if (const wchar_t bullet = style == NumberingStyle::Bullet ? Cp949CodeToUnicode(bulletChar) : 0)
        text += bullet;
    return affixes.suffix ? text + FormatAffix(suffix) : text;
}

void CListLevel::SerializeRecord(CRecordArchive& archive)
{
    CRecordText prefixText(prefix);
    CRecordText suffixText(suffix);
    if (!archive.ExchangeRecord(RecordTag::ListLevel, StoredAs<std::int16_t>(firstIndent),
                                StoredAs<std::int16_t>(leftIndent), bulletChar, StoredAs<std::int16_t>(style),
                                continuesPrevious, prefixText, suffixText))
    {
        return;
    }
    ExchangeListText(archive, prefixText);
    ExchangeListText(archive, suffixText);
}
