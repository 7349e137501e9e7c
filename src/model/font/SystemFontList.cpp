#include "model/font/SystemFontList.h"

#include "document/EditorState.h"
#include "document/TavoWordDoc.h"
#include "framework/core/Module.h"
#include "framework/core/Numeric.h"
#include "framework/gdi/DC.h"
#include "resources/ids/ModelIds.h"

namespace
{
// The two names under which a face may be installed.
constexpr std::pair<std::wstring_view, std::wstring_view> kAliases[] = {
    {L"gulim", L"굴림"}, {L"gulimche", L"굴림체"}, {L"batang", L"바탕"},  {L"batangche", L"바탕체"},
    {L"dotum", L"돋움"}, {L"dotumche", L"돋움체"}, {L"gungsuh", L"궁서"}, {L"gungsuhche", L"궁서체"},
};

bool IsDoubleByteCharset(BYTE charset)
{
    return charset == SHIFTJIS_CHARSET || charset == HANGUL_CHARSET || charset == GB2312_CHARSET ||
           charset == CHINESEBIG5_CHARSET || charset == OEM_CHARSET;
}

int CALLBACK CollectFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM entries)
{
    const bool isVertical = font->lfFaceName[0] == L'@';
    if (isVertical || (type & (RASTER_FONTTYPE | DEVICE_FONTTYPE)))
        return TRUE;
    CFontEntry entry{.logFont = *font, .flags = FontEntryFlag::Enumerated};
    entry.SetFaceName(font->lfFaceName);
    entry.logFont.lfWidth = 0;
    entry.logFont.lfWeight = FW_NORMAL;
    entry.logFont.lfItalic = entry.logFont.lfUnderline = entry.logFont.lfStrikeOut = FALSE;
    entry.flags.Set(FontEntryFlag::DoubleByte, IsDoubleByteCharset(font->lfCharSet));
    reinterpret_cast<std::vector<CFontEntry>*>(entries)->push_back(entry);
    return TRUE;
}

// A face that several character sets offer is listed once: in its own double-byte set when it has one (Hangul first),
// which is where its wide characters are; else as it came first.
int RankCharset(BYTE charset)
{
    return charset == HANGUL_CHARSET ? 2 : IsDoubleByteCharset(charset) ? 1 : 0;
}

std::vector<CFontEntry> KeepOnePerFace(std::vector<CFontEntry> entries)
{
    std::vector<CFontEntry> faces;
    std::unordered_map<CString, size_t> indexByName; // in lower case
    for (CFontEntry& entry : entries)
    {
        const auto [found, added] = indexByName.try_emplace(ToLower(entry.GetFaceName()), faces.size());
        if (added)
            faces.push_back(std::move(entry));
        else if (RankCharset(entry.logFont.lfCharSet) > RankCharset(faces[found->second].logFont.lfCharSet))
            faces[found->second] = std::move(entry);
    }
    return faces;
}

CFontEntry GetStockFont()
{
    CFontEntry entry;
    for (const int stock : {DEFAULT_GUI_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FONT})
    {
        if (::GetObjectW(::GetStockObject(stock), sizeof entry.logFont, &entry.logFont))
            break;
    }
    return entry;
}
} // namespace

CSystemFontList::CSystemFontList(std::vector<CFontEntry> installed)
    : m_entries(std::move(installed)), m_stockFont(GetStockFont())
{
    std::ranges::stable_sort(m_entries, [](const CFontEntry& first, const CFontEntry& second) {
        return CompareFontNames(first.GetFaceName(), second.GetFaceName()) < 0;
    });
    CFontEntry placeholder = m_entries.empty() ? m_stockFont : m_entries.front();
    placeholder.SetFaceName(kPlaceholderFaceName);
    m_entries.insert(m_entries.begin(), placeholder);
    for (int index = 0; index < GetCount(); ++index)
        m_indexByName.try_emplace(ToLower(m_entries[index].GetFaceName()), index);
}

std::vector<CFontEntry> CSystemFontList::Enumerate()
{
    std::vector<CFontEntry> entries;
    ::EnumFontFamiliesW(CClientDC(), nullptr, CollectFont, reinterpret_cast<LPARAM>(&entries));
    return KeepOnePerFace(std::move(entries));
}

const CFontEntry& CSystemFontList::GetAt(int index) const
{
    return m_entries[IsValidIndex(m_entries, index) ? index : 0];
}

const CFontEntry* CSystemFontList::FindExact(std::wstring_view name) const
{
    const auto found = name.empty() ? m_indexByName.end() : m_indexByName.find(ToLower(name));
    return found != m_indexByName.end() ? &m_entries[found->second] : nullptr;
}

const CFontEntry* CSystemFontList::FindInstalled(std::wstring_view name) const
{
    if (const CFontEntry* entry = FindExact(name.substr(0, LF_FACESIZE - 1)))
        return entry;
    for (const auto& [romanised, korean] : kAliases)
    {
        if (name == korean || EqualsNoCase(name, romanised))
            return FindExact(name == korean ? romanised : korean);
    }
    return nullptr;
}

const CFontEntry& CSystemFontList::FindByName(std::wstring_view name) const
{
    const CFontEntry* entry = FindInstalled(name);
    return entry ? *entry : GetFallback();
}

const CFontEntry& CSystemFontList::GetFallback() const
{
    const CFontEntry* entry = FindExact(GetEditorState().defaultFontName);
    for (const UINT nameId : {IDS_FALLBACK_FACE, IDS_SECOND_FALLBACK_FACE})
        entry = entry ? entry : FindExact(LoadText(nameId));
    entry = entry ? entry : FindExact(m_stockFont.GetFaceName());
    return entry ? *entry : m_stockFont;
}

int CSystemFontList::IndexOfName(std::wstring_view name) const
{
    const CFontEntry* entry = FindExact(name);
    return entry ? static_cast<int>(entry - m_entries.data()) : 0;
}

int CSystemFontList::IndexOfDocumentFont(const CTavoWordDoc& document, int fontIndex) const
{
    return IndexOfName(document.GetFonts().GetFaceName(fontIndex));
}

std::uint16_t CSystemFontList::AddToDocument(CTavoWordDoc& document, int index) const
{
    return document.GetFonts().FindOrAdd(GetAt(index));
}

const CSystemFontList& GetSystemFontList()
{
    static const CSystemFontList list(CSystemFontList::Enumerate());
    return list;
}

int CompareFontNames(std::wstring_view first, std::wstring_view second)
{
    const auto rank = [](std::wstring_view name) { return name.empty() ? 2 : name[0] < kFirstWideFontCode ? 1 : 0; };
    return rank(first) != rank(second) ? rank(first) - rank(second) : CString(first).CompareNoCase(second);
}
