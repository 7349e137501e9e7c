#include "model/font/FontCache.h"

#include "framework/gdi/DC.h"
#include "framework/gdi/GlyphAdvances.h"
#include "model/font/SystemFontList.h"

#include <array>
#include <numeric>

namespace
{
constexpr int kMeasuredCount = 256;
constexpr int kAsciiCount = 128;
constexpr WORD kMissingGlyph = 0xFFFF;

std::vector<int> GetTableWidths(HDC dc, const TEXTMETRICW& metrics, int fontHeight)
{
    std::vector<int> widths(kMeasuredCount, std::abs(fontHeight) / 2);
    if (GetDrawnCharWidths(dc, 0, kMeasuredCount - 1, widths))
    {
        for (int& width : widths)
            width -= metrics.tmOverhang;
    }
    else if (ABC parts[kMeasuredCount]; ::GetCharABCWidthsW(dc, 0, kMeasuredCount - 1, parts))
    {
        for (int code = 0; code < kMeasuredCount; ++code)
            widths[code] =
                parts[code].abcA + static_cast<int>(parts[code].abcB) + parts[code].abcC + metrics.tmOverhang;
    }
    return widths;
}

// Empty when the font cannot be measured.
std::vector<int> MeasureWidths(CDC& dc, const CFontCacheEntry& entry)
{
    const CScopedSelect selection(dc, entry.font);
    TEXTMETRICW metrics{};
    if (!::GetTextMetricsW(dc.GetAttribDC(), &metrics))
        return {};
    std::vector<int> widths = GetTableWidths(dc.GetAttribDC(), metrics, entry.key.lfHeight);
    // Beyond ASCII a character may be drawn from another font, which the table knows nothing of; one that the font
    // has keeps the advance that it is drawn with.
    std::array<wchar_t, kMeasuredCount - kAsciiCount> codes{};
    std::iota(codes.begin(), codes.end(), static_cast<wchar_t>(kAsciiCount));
    std::array<WORD, codes.size()> glyphs{};
    const bool known = ::GetGlyphIndicesW(dc.GetAttribDC(), codes.data(), static_cast<int>(codes.size()), glyphs.data(),
                                          GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR;
    for (size_t index = 0; index < codes.size(); ++index)
    {
        if (!known || glyphs[index] == kMissingGlyph)
            widths[codes[index]] = std::max<int>(widths[codes[index]], dc.GetTextExtent({&codes[index], 1}).cx);
    }
    return widths;
}
} // namespace

CFont* CFontCache::FindByLogFont(const LOGFONTW& logFont)
{
    if (m_entries.size() > kKeptFontCount && m_lastHit < kKeptFontCount)
        m_entries.resize(kKeptFontCount);

    const auto matches = [&](const auto& entry) { return std::memcmp(&entry->key, &logFont, sizeof logFont) == 0; };
    if (m_lastHit < m_entries.size() && matches(m_entries[m_lastHit]))
        return &m_entries[m_lastHit]->font;
    const auto found = std::ranges::find_if(m_entries, matches);
    m_lastHit = found != m_entries.end() ? found - m_entries.begin() : 0;
    return found != m_entries.end() ? &(*found)->font : nullptr;
}

CFontCacheEntry* CFontCache::FindByFont(const CFont& font) const
{
    const auto found = std::ranges::find_if(m_entries, [&](const auto& entry) { return &entry->font == &font; });
    return found != m_entries.end() ? found->get() : nullptr;
}

CFontCacheEntry* CFontCache::CreateEntry(const LOGFONTW& logFont)
{
    CFontEntry wanted{.logFont = logFont, .flags = {}};
    if (!GetSystemFontList().FindExact(wanted.GetFaceName()))
        wanted.SetFaceName(GetSystemFontList().FindByName(wanted.GetFaceName()).GetFaceName());

    auto entry = std::make_unique<CFontCacheEntry>();
    entry->key = logFont;
    if (!entry->font.CreateFontIndirect(wanted.logFont))
        return nullptr;
    m_lastHit = 0;
    return m_entries.insert(m_entries.begin(), std::move(entry))->get();
}

CFont* CFontCache::GetFont(const LOGFONTW& logFont)
{
    if (CFont* font = FindByLogFont(logFont))
        return font;
    CFontCacheEntry* entry = CreateEntry(logFont);
    return entry ? &entry->font : nullptr;
}

int CFontCache::GetCharWidth(CDC& dc, const CFont& font, wchar_t character)
{
    CFontCacheEntry* entry = character < kMeasuredCount ? FindByFont(font) : nullptr;
    if (entry && entry->widths.empty())
        entry->widths = MeasureWidths(dc, *entry);
    return entry && !entry->widths.empty() ? entry->widths[character] : 0;
}

void CFontCache::RemoveAll()
{
    m_entries.clear();
    m_lastHit = 0;
}

const CString* CFontLinkCache::Find(std::wstring_view faceName, DWORD codePages) const
{
    const auto found = m_substitutes.find({codePages, faceName});
    return found != m_substitutes.end() ? &found->second : nullptr;
}

void CFontLinkCache::Add(std::wstring_view faceName, DWORD codePages, std::wstring_view substitute)
{
    m_substitutes[{codePages, faceName}] = substitute;
}

CFontCache& GetFontCache()
{
    static CFontCache cache;
    return cache;
}

CFontLinkCache& GetFontLinkCache()
{
    static CFontLinkCache cache;
    return cache;
}
