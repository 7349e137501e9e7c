// List numbers of Word paragraphs: counting, the number text, its cells and the editor's list definitions.

#include "filters/word/import/WordConverter.h"

#include "editsvc/lists/ListDef.h"
#include "editsvc/lists/ListDefArray.h"
#include "filters/word/import/WordText.h"
#include "framework/core/CodePage.h"
#include "framework/gdi/DC.h"
#include "model/DocBody.h"
#include "model/font/SystemFontList.h"
#include "model/text/Line.h"
#include "model/text/LineList.h"
#include "model/util/CharCodes.h"

namespace
{
constexpr uint8_t kBulletFormat = 23;
constexpr uint8_t kNoNumberFormat = 0xFF; // the level's placeholders show nothing
constexpr int kLevelCount = 9;
constexpr int kAutoSpace = 100; // twips of an automatic space, as Word stores it
constexpr uint8_t kFollowedByTab = 0;
constexpr uint8_t kFollowedBySpace = 1;
constexpr wchar_t kLastPlaceholder = 9;
constexpr wchar_t kFirstSymbolCode = 0xF000;
constexpr wchar_t kLastSymbolCode = 0xF0FF;
// The two settings of an imported list definition after its level count.
constexpr int kImportedListStyleFlags = 11;

constexpr WORD kMissingGlyph = 0xFFFF;

// Whether an installed face holds a code of one byte where a symbol face keeps it, in the private block. A face of a
// symbol face's name whose characters are ordinary ones draws something else for the byte.
bool HoldsSymbolCode(const CFontEntry& face, wchar_t code)
{
    const CFont font(face.logFont);
    CClientDC screen;
    const CScopedSelect selected(screen, font.GetSafeHandle());
    const auto inBlock = static_cast<wchar_t>(kFirstSymbolCode | code);
    WORD glyph = kMissingGlyph;
    return ::GetGlyphIndicesW(screen.GetSafeHdc(), &inBlock, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
           glyph != kMissingGlyph;
}

// The texts around a number stay UTF-16, so that Korean ones survive.
void AppendListText(CString& text, wchar_t code)
{
    text += code;
}
// The bullet character of a level as a list definition keeps it: the code of a symbol face, a character of one byte,
// or a double-byte code; 0 for a level without a bullet or with one that no code names.
std::uint16_t BulletCode(const CWordLvl& lvl)
{
    if (lvl.numberFormat != kBulletFormat || lvl.text.empty())
        return 0;
    const wchar_t code = lvl.text[0];
    if (code >= kFirstSymbolCode && code <= kLastSymbolCode)
        return static_cast<std::uint16_t>(code & 0xFF);
    return ListBulletCode(code);
}

// The texts around the number of a level of its own: a literal first character, and the literals after its last
// number. A bullet has none.
std::pair<CString, CString> LevelAffixes(const CWordLvl& lvl)
{
    std::pair<CString, CString> affixes;
    if (lvl.numberFormat == kBulletFormat)
        return affixes;
    const size_t suffixFrom = std::ranges::max(lvl.numberPositions);
    for (size_t v = 0; v < lvl.text.size(); ++v)
    {
        const wchar_t code = lvl.text[v];
        if (code == WordChar::kTab)
            break;
        if (code <= kLastPlaceholder || (v == 0 && code >= kFirstSymbolCode && code <= kLastSymbolCode))
            continue;
        if (v == 0)
            affixes.first += code;
        else if (v >= suffixFrom)
            affixes.second += code;
    }
    return affixes;
}
} // namespace

NumberingStyle NfcToNumberStyle(int nfc)
{
    switch (nfc)
    {
    case 1: return NumberingStyle::UpperRoman;
    case 2: return NumberingStyle::LowerRoman;
    case 3: return NumberingStyle::UpperLatin;
    case 4: return NumberingStyle::LowerLatin;
    case 11:
    case 44: return NumberingStyle::CjkDigit;
    case 18: return NumberingStyle::CircledNumber;
    case kBulletFormat: return NumberingStyle::Bullet;
    case 24:
    case 43: return NumberingStyle::HangulSyllable;
    case 25: return NumberingStyle::HangulInitial;
    case 41:
    case 42: return NumberingStyle::KoreanNumberWord;
    default: return NumberingStyle::Decimal;
    }
}

namespace
{
// The style of a level of an editor's list: a level whose text shows no number keeps only its texts, so that a save
// does not give it one.
NumberingStyle LevelStyle(const CWordLvl& lvl)
{
    if (lvl.numberFormat == kBulletFormat)
        return NumberingStyle::Bullet;
    const auto shown = std::ranges::find_if(lvl.text, [](wchar_t code) { return code <= kLastPlaceholder; });
    if (lvl.numberFormat == kNoNumberFormat || shown == lvl.text.end() || *shown == WordChar::kTab)
        return NumberingStyle::None;
    return NfcToNumberStyle(lvl.numberFormat);
}
} // namespace

std::optional<CWordConverter::ListLocation> CWordConverter::LocateListLevel(int ilfo, int ilvl) const
{
    if (!m_lists || m_lists->empty() || ilfo < 1 || ilfo > static_cast<int>(m_overrides->size()))
        return std::nullopt;
    const std::vector<std::unique_ptr<CWordLvl>>& levelTable = *m_levels;
    const int32_t lsid = (*m_overrides)[ilfo - 1].listId;
    size_t base = 0;
    for (const CWordLstf& list : *m_lists)
    {
        const int levels = list.simpleList ? 1 : kLevelCount;
        if (list.listId == lsid)
        {
            // A level outside the list reads its last one.
            const int level = std::clamp(ilvl, 0, levels - 1);
            if (base + level >= levelTable.size() || !levelTable[base + level])
                return std::nullopt;
            return ListLocation{base, level, levels};
        }
        base += levels;
    }
    // A list that the file does not define gives no number.
    return std::nullopt;
}

CWordLvl* CWordConverter::ListLevelAt(const ListLocation& where, int level) const
{
    const size_t index = where.base + static_cast<size_t>(std::max(level, 0));
    return level < where.levelCount && index < m_levels->size() ? (*m_levels)[index].get() : nullptr;
}

CWordConverter::ListInstance& CWordConverter::FindListInstance(int ilfo, const ListLocation& where)
{
    for (ListInstance& instance : m_listInstances)
    {
        if (instance.ilfo == ilfo)
            return instance;
    }
    return AddListInstance(ilfo, where);
}

CWordConverter::ListInstance& CWordConverter::AddListInstance(int ilfo, const ListLocation& where)
{
    ListInstance& instance = m_listInstances.emplace_back();
    instance.ilfo = ilfo;
    for (int level = 0; level < where.levelCount; ++level)
    {
        const CWordLvl* lvl = ListLevelAt(where, level);
        instance.counters[level] = lvl ? lvl->start : 1;
        instance.restarted[level] = true;
        instance.created[level] = true;
    }
    return instance;
}

void CWordConverter::CountListParagraph(ListInstance& instance, const ListLocation& where, int ilfo)
{
    const int level = where.level;
    if ((level < m_lastListLevel || ilfo != m_lastListIlfo) && level < kLevelCount - 1)
    {
        // A deeper level starts again where the file starts it.
        for (int deeper = level + 1; deeper < kLevelCount; ++deeper)
        {
            const CWordLvl* lvl = ListLevelAt(where, deeper);
            instance.counters[deeper] = lvl ? lvl->start : 1;
            instance.restarted[deeper] = true;
        }
    }
    // A restarted level keeps its value for its first paragraph.
    if (!instance.restarted[level])
        ++instance.counters[level];
    instance.restarted[level] = false;
    m_lastListLevel = level;
    m_lastListIlfo = ilfo;
}

int CWordConverter::ListNumberFormat(const CWordLvl& lvl, int textFormat)
{
    if (lvl.charProperties.empty())
        return textFormat;
    const CWordChp plain = m_properties.MakeChp();
    CWordChp chp = plain;
    chp.ApplyGrpprl(lvl.charProperties);
    CCharFormat format = m_body.GetCharFormats().GetAt(CWordFormatMapper::CharFormatIndexFromChp(chp));
    const CCharFormat unchanged = m_body.GetCharFormats().GetAt(CWordFormatMapper::CharFormatIndexFromChp(plain));
    const CCharFormat& text = m_body.GetCharFormats().GetAt(textFormat);
    // The number looks like the paragraph's text, with what the level's own modifiers add: a bold or coloured
    // number stays so.
    const CharAttrs added = format.attributes.Without(unchanged.attributes);
    if (format.textColor == unchanged.textColor)
        format.textColor = text.textColor;
    format.wideSize = format.latinSize = text.wideSize;
    format.attributes = text.attributes.Without(CharAttr::Underline) | added;
    return CharFormatIndex(format);
}

CWordPap CWordConverter::ListParagraphPap(const CWordLvl& lvl, const CWordPap& current)
{
    CWordPap pap(current);
    if (pap.dyaBefore == kAutoSpace && pap.fDyaBeforeAuto)
        pap.dyaBefore = pap.fDyaBeforeAuto = 0;
    if (pap.dyaAfter == kAutoSpace && pap.fDyaAfterAuto)
        pap.dyaAfter = pap.fDyaAfterAuto = 0;
    pap.ApplyGrpprl(lvl.paraProperties);
    // The indents that the paragraph sets itself win over the level's; those of its style do not, so that each level
    // of a list stands at its own indent.
    if (current.leftGiven && current.dxaLeft != 0)
        pap.dxaLeft = current.dxaLeft;
    if (current.firstLineGiven && current.dxaLeft1 != 0)
        pap.dxaLeft1 = current.dxaLeft1;
    return pap;
}

CWordConverter::ListText CWordConverter::ComposeListText(const ListInstance& instance, const ListLocation& where)
{
    const CWordLvl& lvl = *(*m_levels)[where.base + where.level];
    ListText result;
    int placeholders = 0;
    // The text after the last number is the suffix: "." of "1.2.", not ".2.".
    const size_t suffixFrom = std::ranges::max(lvl.numberPositions);
    for (size_t v = 0; v < lvl.text.size(); ++v)
    {
        const wchar_t code = lvl.text[v];
        if (v == 0 && code >= kFirstSymbolCode && code <= kLastSymbolCode)
        {
            result.bullet = static_cast<wchar_t>(code & 0xFF);
            continue;
        }
        if (code > kLastPlaceholder)
        {
            if (v == 0)
                AppendListText(result.prefix, code);
            else if (v >= suffixFrom)
                AppendListText(result.suffix, code);
            result.text += code;
            continue;
        }
        if (code == WordChar::kTab)
            break;
        // A placeholder names the level whose number stands there.
        const int named = std::min<int>(code, where.levelCount - 1);
        const CWordLvl* source = ListLevelAt(where, named);
        const bool multiLevel = lvl.numberPositions[1] != 0;
        const int counter =
            multiLevel ? instance.counters[std::min(placeholders, kLevelCount - 1)] : instance.counters[where.level];
        ++placeholders;
        if (!source || source->numberFormat != kNoNumberFormat)
            result.text += FormatNumberText(counter, NfcToNumberStyle(source ? source->numberFormat : 0)).View();
    }
    if (result.bullet)
        result.text = CString(result.bullet);
    if (lvl.follow == kFollowedByTab)
        result.text += WordChar::kTab;
    else if (lvl.follow == kFollowedBySpace)
        result.text += kSpaceCode;
    return result;
}

int CWordConverter::MakeListDef(const ListLocation& where, const ListText& text, int numberFormat, const CWordPap& pap)
{
    const CWordLvl& lvl = *(*m_levels)[where.base + where.level];
    const bool bullet = lvl.numberFormat == kBulletFormat;
    CListDef def;
    CCharFormat format = m_body.GetCharFormats().GetAt(numberFormat);
    def.SetFaceName(m_body.GetFonts().GetFaceName(format.wideFont).View());
    def.SetCharFaceName(m_body.GetFonts().GetFaceName(format.latinFont).View());
    format.wideFont = format.latinFont = 0;
    format.kind = CellKind::Character;
    format.flags = {};
    def.GetCharFormat() = format;
    def.SetTemplateNumber(kImportedListStyleFlags);
    // The cells of the list take its faces, as those of the editor's own lists do.
    def.SetFormatMask(CListDef::kTemplateMask);
    // A numbered definition holds the list's own levels: one for a simple list, nine otherwise. The levels that
    // follow them in the file belong to the next lists and would give this one their numbers.
    const int count = bullet ? 1 : where.levelCount;
    for (int level = 0; level < count && ListLevelAt(where, level); ++level)
    {
        // A list of bullets is the paragraph's level alone.
        const CWordLvl& source = bullet ? lvl : *ListLevelAt(where, level);
        CListLevel entry;
        entry.firstIndent = pap.dxaLeft1;
        entry.leftIndent = pap.dxaLeft;
        // Each level takes its own style: a list whose first paragraph is on a deeper level keeps the bullets or
        // numbers of the levels above it.
        entry.bulletChar = BulletCode(source);
        entry.style = bullet ? NumberingStyle::Bullet : LevelStyle(source);
        entry.continuesPrevious =
            level >= 1 && source.numberPositions[level - 1] != 0 && source.numberPositions[level] != 0;
        // Each level takes its own texts: the ")" of "a)" is not the bullet's of the level above it.
        if (!bullet)
            std::tie(entry.prefix, entry.suffix) =
                level == where.level ? std::pair(text.prefix, text.suffix) : LevelAffixes(source);
        def.SetLevel(level, entry);
    }
    return m_body.GetListDefs().Add(std::move(def)) + 1;
}

bool CWordConverter::SymbolFaceDraws(std::wstring_view face, wchar_t code)
{
    const CFontEntry* installed = GetSystemFontList().FindInstalled(face);
    return installed && installed->logFont.lfCharSet == SYMBOL_CHARSET && HoldsSymbolCode(*installed, code & 0xFF);
}

wchar_t CWordConverter::ShownBullet(wchar_t bullet, int numberFormat) const
{
    // A symbol face installed here that holds the code draws it, as it draws the bullets of the editor's own lists:
    // the bullet keeps the shape and the size that the face gives it. Else the bullet shows the character that the
    // face draws there, as the paragraph text's symbols do: the code of the face is not that character in any other
    // face.
    const CString face = m_body.GetFonts().GetFaceName(m_body.GetCharFormats().GetAt(numberFormat).latinFont);
    if (SymbolFaceDraws(face.View(), bullet))
        return bullet;
    return MapSymbolChar(static_cast<wchar_t>(kFirstSymbolCode | bullet), face.View()).value_or(bullet);
}

std::optional<CWordConverter::ListNumber> CWordConverter::MakeListNumber(const CWordPap& pap, int textFormat)
{
    const std::optional<ListLocation> where = LocateListLevel(pap.ilfo, pap.ilvl);
    if (!where)
        return std::nullopt;
    CWordLvl& lvl = *(*m_levels)[where->base + where->level];
    const bool bullet = lvl.numberFormat == kBulletFormat;
    ListInstance& instance = FindListInstance(pap.ilfo, *where);
    if (!bullet)
        CountListParagraph(instance, *where, pap.ilfo);
    ListNumber number;
    number.format = ListNumberFormat(lvl, textFormat);
    number.pap = ListParagraphPap(lvl, pap);
    const ListText text = ComposeListText(instance, *where);
    number.text = text.text;
    if (text.bullet)
        number.text.SetAt(0, ShownBullet(text.bullet, number.format));
    number.level = where->level;
    if (!bullet)
        // The first paragraph of a level keeps the number it starts at, which a save writes again.
        number.itemNumber = instance.created[where->level] ? instance.counters[where->level] : 0;
    instance.created[where->level] = false;

    // The levels of a list share the definition made at its first paragraph.
    if (lvl.listDefId == 0)
    {
        const int id = MakeListDef(*where, text, number.format, number.pap);
        for (int level = 0; level < where->levelCount; ++level)
        {
            CWordLvl* other = ListLevelAt(*where, level);
            if (other && other->listDefId == 0 && (!bullet || level == where->level))
                other->listDefId = id;
        }
    }
    // A list keeps one definition for all its levels, so that a saved file names the same list for each of its
    // paragraphs: no later paragraph, at whatever level, starts a definition of its own.
    number.listDefId = lvl.listDefId;
    ++lvl.useCount;
    return number;
}

bool CWordConverter::ImportListNumber(CLineList& lines)
{
    CLine* first = lines.GetLineByNumber(m_paragraphFirstLine + 1);
    if (!first)
        return false;
    const std::optional<ListNumber> number = MakeListNumber(m_properties.pap, m_charFormat);
    if (!number)
        return false;
    m_paraFormat = CWordFormatMapper::ParaFormatIndexFromPap(number->pap);
    int at = 0;
    while (at < first->GetCellCount() && first->GetCellAt(at)->GetKind(m_body.GetCharFormats()) == CellKind::Anchor)
        ++at;
    for (const wchar_t code : number->text)
        first->GetCells().InsertAt(at++, MakeCharCell(m_body.GetCharFormats(), code, number->format,
                                                      CellKind::Character, CellFlag::ListNumber));
    first->SetOwnListLevel(number->level);
    if (number->itemNumber)
        first->SetListItemNumber(*number->itemNumber);
    first->SetListDefNumber(number->listDefId);
    return true;
}
