#include "document/TavoWordDoc.h"
#include "editsvc/lists/ListDef.h"
#include "editsvc/lists/ListDefArray.h"
#include "editsvc/lists/ListLevel.h"
#include "filters/word/export/ExportWalk.h"
#include "layout/measure/FlowAxes.h"
#include "model/font/SymbolText.h"
#include "model/font/SystemFontList.h"
#include "model/format/CharFormat.h"
#include "model/format/FontTable.h"
#include "model/format/FormatTable.h"
#include "model/format/ParaFormat.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"

namespace
{
constexpr uint8_t kBulletNfc = 23;
constexpr uint8_t kIndentSaved = 0x10;
constexpr uint8_t kTentative = 0x80;
constexpr int32_t kSavedIndent = 400; // twips: the indent a paragraph of a level that counts alone had before
constexpr wchar_t kSymbolFontBase = 0xF000;
constexpr int kItemNumberMask = 0xFFFF;                       // a line keeps 16 bits of its item number
constexpr wchar_t kLevelBullets[] = {0xF06E, 0xF075, 0xF06C}; // levels 1, 4, 7; 2, 5, 8; 3, 6

// A bullet of one byte drawn in a symbol face is that face's code; a letter of another face, such as the "o" of a
// second level, is the letter itself.
bool IsSymbolBullet(wchar_t code, const CCharFormat& format, const CFontTable& fonts)
{
    if (code >= 0x100)
        return false;
    const CString face = fonts.GetFaceName(format.latinFont);
    const auto symbolCode = static_cast<wchar_t>(code | kSymbolFontBase);
    const CFontEntry* installed = GetSystemFontList().FindInstalled(face.View());
    return GetSymbolTextCode(face.View(), symbolCode) != symbolCode ||
           (installed && installed->logFont.lfCharSet == SYMBOL_CHARSET);
}

// Where the text after a bullet stands when it does not stand at the hanging indent: the editor's bullet is followed
// by a space, and the list gives the paragraph the hanging indent at which its text then starts, which the tab after a
// bullet in the file reaches too. A bullet made larger or smaller since moves its text with it, and the tab would
// take the text to the indent or to the next tab stop instead; a stop of the paragraph's own where the text stands
// keeps it there for every reader.
std::optional<int> MovedTextStart(const CTavoWordDoc& document, const CLine& line, wchar_t lastCode)
{
    const CFrame* frame = line.GetFrame();
    if (lastCode != kSpaceCode || !frame || !line.HasValidPositions())
        return std::nullopt;
    int text = 0;
    while (text < line.GetCellCount() && !line.GetCellAt(text)->IsListNumber())
        ++text;
    while (text < line.GetCellCount() && line.GetCellAt(text)->IsListNumber())
        ++text;
    int x = line.GetCellPosition(text);
    if (frame->IsTextBox() || frame->IsTableCell())
        x -= GetFlowInsets(*frame).left;
    const CParaFormat& format = document.GetParaFormats().GetAt(line.GetParaFormatIndex());
    if (x <= 0 || x == format.leftIndent - format.firstIndent)
        return std::nullopt;
    return x;
}

// Word's number format (nfc) of an editor numbering style.
uint8_t NumberFormat(NumberingStyle style)
{
    switch (style)
    {
    case NumberingStyle::UpperRoman: return 1;
    case NumberingStyle::LowerRoman: return 2;
    case NumberingStyle::UpperLatin: return 3;
    case NumberingStyle::LowerLatin: return 4;
    case NumberingStyle::HangulSyllable: return 24;
    case NumberingStyle::HangulInitial: return 25;
    case NumberingStyle::CjkDigit: return 44;
    case NumberingStyle::CircledNumber: return 18;
    case NumberingStyle::KoreanNumberWord: return 41;
    case NumberingStyle::Bullet:
    case NumberingStyle::None: return kBulletNfc;
    default: return 0;
    }
}

// The level text: the prefix, the numbers of the levels that the level shows, and the suffix. Each level keeps
// its own texts so that a list written "(1)" or "1)" keeps its brackets; a fixed "1." would change every such list.
void SetNumberText(CWordListLevel& word, const CListDef& def, int level)
{
    const CListLevel* own = def.GetLevel(level);
    const int chainStart = std::clamp(def.GetChainStart(level), 0, level);
    std::wstring text;
    if (own)
        text += std::wstring_view(own->prefix.c_str());
    size_t placeholders = 0;
    for (int j = chainStart; j <= level && placeholders < word.rgbxchNums.size(); ++j)
    {
        text += static_cast<wchar_t>(j);
        word.rgbxchNums[placeholders++] = static_cast<uint8_t>(text.size());
        if (j < level)
            text += L'.';
    }
    if (own)
        text += std::wstring_view(own->suffix.c_str());
    word.text = std::move(text);
}

// The first paragraph of a level of a numbered list gives the level its start: the number it shows.
void TakeStartNumber(CWordList& list, int level, const CLine& line)
{
    if (list.bullet || list.started[static_cast<size_t>(level)])
        return;
    list.started[static_cast<size_t>(level)] = true;
    const int number = line.GetListItemNumber() & kItemNumberMask;
    if (number > 0)
        list.levels[static_cast<size_t>(level)].iStartAt = number;
}

// Whether a reader counting the list reaches the paragraph's number: a level counts on from its last number, or
// begins at its start after a paragraph of a higher level.
bool CountsOnTo(const CWordList& list, int level, const CLine& line)
{
    const int number = line.GetListItemNumber() & kItemNumberMask;
    const auto at = static_cast<size_t>(level);
    if (list.bullet || number <= 0 || !list.started[at])
        return true;
    return number == (list.shown[at] > 0 ? list.shown[at] + 1 : list.levels[at].iStartAt);
}

void Count(CWordList& list, int level, const CLine& line)
{
    if (list.bullet)
        return;
    const int number = line.GetListItemNumber() & kItemNumberMask;
    list.shown[static_cast<size_t>(level)] = number;
    for (size_t deeper = static_cast<size_t>(level) + 1; deeper < list.shown.size(); ++deeper)
        list.shown[deeper] = 0;
}

// A list numbered again partway: a list of its own with the same levels, which starts at the paragraph's number
// and shows the numbers that the higher levels have reached.
CWordList Restarted(const CWordList& list, int level)
{
    CWordList restarted = list;
    restarted.started = {};
    restarted.shown = {};
    for (size_t higher = 0; higher < static_cast<size_t>(level); ++higher)
    {
        if (list.shown[higher] <= 0)
            continue;
        restarted.levels[higher].iStartAt = list.shown[higher];
        restarted.started[higher] = true;
    }
    return restarted;
}
} // namespace

void CExportWalk::StopTabAt(const CLine& line, std::optional<int> position)
{
    if (!position)
        return;
    CParaFormat format = m_document.GetParaFormats().GetAt(line.GetParaFormatIndex());
    const int count = format.GetTabCount();
    if (count >= kMaxTabs)
        return;
    const auto end = format.tabs.begin() + count;
    const auto at =
        std::ranges::find_if(format.tabs.begin(), end, [&](const TabStop& tab) { return tab.position >= *position; });
    if (at != end && at->position == *position)
        return;
    std::move_backward(at, end, end + 1);
    *at = {*position, 0, TabKind::Left};
    m_listParaFormat = static_cast<uint16_t>(m_document.GetParaFormats().FindOrAdd(format));
    m_writer.chars.paraFormat = *m_listParaFormat;
}

void CExportWalk::MakeListFromNumbering(const CLine& line)
{
    const PendingNumber pending = std::exchange(m_pending, {});
    const int listIndex = line.GetListDefNumber();
    const CListDef* def = listIndex > 0 ? m_document.GetListDefs().GetDef(listIndex - 1) : nullptr;
    if (!def || def->GetLevelCount() == 0 || pending.codes.empty())
        return;
    const int lineLevel = std::clamp(line.GetListLevel(), 0, kWordListLevels - 1);
    const CListLevel* reference = def->GetLevel(std::min(lineLevel, def->GetLevelCount() - 1));
    if (!reference)
        return;
    const bool bullet = reference->IsBullet();
    const wchar_t firstCode = pending.codes.front();
    const wchar_t bulletCode = IsSymbolBullet(firstCode, Formats().GetAt(pending.format), m_document.GetFonts())
                                   ? static_cast<wchar_t>(firstCode | kSymbolFontBase)
                                   : firstCode;
    if (bullet)
        StopTabAt(line, MovedTextStart(m_document, line, pending.codes.back()));

    // A bullet list is shared by its bullet; a numbered one only by the same editor list, so that separate lists
    // count on their own. The last list of an editor list is the one that counts on.
    for (size_t i = m_writer.lists.size(); i-- > 0;)
    {
        const CWordList& list = m_writer.lists[i];
        const bool same = bullet ? list.bullet && !list.levels[0].text.empty() && list.levels[0].text[0] == bulletCode
                                 : !list.bullet && list.sourceIndex == listIndex;
        if (!same)
            continue;
        size_t current = i;
        if (!CountsOnTo(list, lineLevel, line))
        {
            m_writer.lists.push_back(Restarted(list, lineLevel));
            current = m_writer.lists.size() - 1;
        }
        TakeStartNumber(m_writer.lists[current], lineLevel, line);
        Count(m_writer.lists[current], lineLevel, line);
        m_writer.chars.list = static_cast<uint16_t>(current + 1);
        // A bullet list's first level holds the paragraph's own bullet, whatever its level in the editor; the other
        // levels hold other bullets. The paragraph's indent keeps its place.
        m_writer.chars.listLevel = static_cast<uint8_t>(bullet ? 0 : lineLevel);
        return;
    }

    CWordList list;
    list.sourceIndex = listIndex;
    list.bullet = bullet;
    const CCharFormat& numberFormat = Formats().GetAt(pending.format);
    for (int i = 0; i < kWordListLevels; ++i)
    {
        CWordListLevel& level = list.levels[static_cast<size_t>(i)];
        // The editor's list definitions have no outline kind, so every level takes the simple indents of its
        // number; the line's own indent is the paragraph's, which its paragraph properties carry.
        level.grpprlPapx = CPapxRunList::BuildListLevelPapx(i, false);
        level.grpprlChpx = CChpxRunList::BuildListLevelChpx(numberFormat);
        level.flags = i == 0 ? kIndentSaved : kIndentSaved | kTentative;
        if (bullet)
        {
            level.nfc = kBulletNfc;
            level.text =
                i == 0 ? std::wstring(1, bulletCode) : std::wstring(1, kLevelBullets[static_cast<size_t>((i - 1) % 3)]);
            continue;
        }
        const CListLevel* own = def->GetLevel(std::min(i, def->GetLevelCount() - 1));
        level.nfc = own ? NumberFormat(own->style) : 0;
        if (level.nfc == kBulletNfc)
            level.nfc = 0;
        SetNumberText(level, *def, std::min(i, def->GetLevelCount() - 1) == i ? i : 0);
        if (def->GetLevelCount() <= i)
        {
            // A level that the editor's list does not have counts alone.
            level.text = std::wstring(1, static_cast<wchar_t>(i)) + (pending.codes.size() >= 3 ? L"." : L"");
            level.rgbxchNums = {1};
        }
        if (def->GetLevelCount() > i && def->GetChainStart(i) < i)
        {
            // A level that shows the numbers of the levels above it saves no indent, and from the second level on
            // neither does the first.
            level.flags = 0;
            if (i == 1)
            {
                list.levels[0].flags = static_cast<uint8_t>(list.levels[0].flags & ~kIndentSaved);
                list.levels[0].dxaIndentSav = 0;
            }
        }
        else
            level.dxaIndentSav = kSavedIndent;
    }
    TakeStartNumber(list, lineLevel, line);
    Count(list, lineLevel, line);
    m_writer.lists.push_back(std::move(list));
    m_writer.chars.list = static_cast<uint16_t>(m_writer.lists.size());
    m_writer.chars.listLevel = static_cast<uint8_t>(bullet ? 0 : lineLevel);
}
