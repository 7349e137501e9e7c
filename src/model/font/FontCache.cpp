#include "model/font/FontCache.h"

#include "framework/core/Bytes.h"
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

// Font tables by their tags, as GetFontData names them.
constexpr DWORD MakeTableTag(const char (&name)[5])
{
    return DWORD(BYTE(name[0])) | DWORD(BYTE(name[1])) << 8 | DWORD(BYTE(name[2])) << 16 | DWORD(BYTE(name[3])) << 24;
}
constexpr DWORD kGaspTable = MakeTableTag("gasp");
constexpr DWORD kHeadTable = MakeTableTag("head");
constexpr DWORD kHeadChecksumOffset = 8;
constexpr DWORD kHeadChecksumSize = 4;
// The size table: a version, a count of ranges, then each range's largest size in pixels per em and its behaviour.
constexpr size_t kGaspCountOffset = 2;
constexpr size_t kGaspFirstRange = 4;
constexpr size_t kGaspRangeSize = 4;
constexpr size_t kGaspBehaviourOffset = 2; // in a range
constexpr WORD kGaspDoGray = 0x0002;       // smoothing is asked for up to the range's size

uint16_t ReadBigEndian16(const ByteVector& bytes, size_t offset)
{
    return offset + 2 <= bytes.size() ? static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]) : 0;
}

std::optional<ByteVector> ReadFontTable(HDC dc, DWORD table, DWORD offset = 0, std::optional<DWORD> length = {})
{
    const DWORD size = length.value_or(::GetFontData(dc, table, offset, nullptr, 0));
    if (size == GDI_ERROR || size == 0)
        return std::nullopt;
    ByteVector bytes(size);
    if (::GetFontData(dc, table, offset, bytes.data(), size) != size)
        return std::nullopt;
    return bytes;
}

// Whether the face asks to be drawn smoothed at a size, by its table of sizes; nothing when it has none.
std::optional<bool> AsksForSmoothing(HDC dc)
{
    const std::optional<ByteVector> gasp = ReadFontTable(dc, kGaspTable);
    TEXTMETRICW metrics{};
    if (!gasp || !::GetTextMetricsW(dc, &metrics))
        return std::nullopt;
    const int pixelsPerEm = metrics.tmHeight - metrics.tmInternalLeading;
    const uint16_t ranges = ReadBigEndian16(*gasp, kGaspCountOffset);
    for (size_t range = 0, offset = kGaspFirstRange; range < ranges && offset + kGaspRangeSize <= gasp->size();
         ++range, offset += kGaspRangeSize)
    {
        if (pixelsPerEm <= ReadBigEndian16(*gasp, offset))
            return (ReadBigEndian16(*gasp, offset + kGaspBehaviourOffset) & kGaspDoGray) != 0;
    }
    return std::nullopt;
}

bool LeavesSmoothingToTheSystem(BYTE quality)
{
    return quality == DEFAULT_QUALITY || quality == DRAFT_QUALITY || quality == PROOF_QUALITY;
}

// A face without an italic of its own is slanted by the system, which then smooths it even at the sizes where the
// face asks for plain pixels, and leaves thin strokes a faint grey smear. The slanted font is drawn as the upright
// one is: without smoothing at those sizes.
void KeepUprightSmoothing(LOGFONTW& logFont)
{
    if (!logFont.lfItalic || !LeavesSmoothingToTheSystem(logFont.lfQuality))
        return;
    LOGFONTW upright = logFont;
    upright.lfItalic = FALSE;
    CFont slanted;
    CFont plain;
    if (!slanted.CreateFontIndirect(logFont) || !plain.CreateFontIndirect(upright))
        return;
    CClientDC screen;
    const auto checksumOf = [&](const CFont& font) {
        const CScopedSelect selected(screen, font);
        return ReadFontTable(screen.GetSafeHdc(), kHeadTable, kHeadChecksumOffset, kHeadChecksumSize);
    };
    const std::optional<ByteVector> own = checksumOf(slanted);
    if (!own || own != checksumOf(plain))
        return;
    const CScopedSelect selected(screen, plain);
    if (AsksForSmoothing(screen.GetSafeHdc()) == false)
        logFont.lfQuality = NONANTIALIASED_QUALITY;
}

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
// Draws the glyph black on white and finds its first and last inked columns; the font's hinting and smoothing at
// this size decide them, which the outline's metrics do not tell.
std::optional<CGlyphInk> MeasureGlyphInk(const CFont& font, wchar_t character, int advance)
{
    constexpr int kInkLevel = 3 * 128; // the sum of the three channels below which a pixel counts as ink
    LOGFONTW logFont{};
    ::GetObjectW(font.GetSafeHandle(), sizeof logFont, &logFont);
    // Room of two heights on each side for ink that overhangs the advance, and a height above and below the glyph's
    // top for what reaches beyond its ascent and descent.
    const int height = std::max(std::abs(static_cast<int>(logFont.lfHeight)), 1);
    const int origin = 2 * height;
    const CSize size(2 * origin + std::max(advance, 0), 3 * height);
    CBitmap bitmap;
    const auto* pixels = static_cast<const RGBQUAD*>(bitmap.CreateDIBSection(size.cx, -size.cy));
    if (!pixels)
        return std::nullopt;
    CBitmapDC dc(bitmap);
    ::PatBlt(dc, 0, 0, size.cx, size.cy, WHITENESS);
    {
        const CScopedSelect selected(dc, font.GetSafeHandle());
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::TextOutW(dc, origin, height, &character, 1);
        ::GdiFlush();
    }
    std::optional<int> first;
    int last = 0;
    for (int x = 0; x < size.cx; ++x)
    {
        for (int y = 0; y < size.cy; ++y)
        {
            const RGBQUAD& pixel = pixels[y * size.cx + x];
            if (pixel.rgbRed + pixel.rgbGreen + pixel.rgbBlue < kInkLevel)
            {
                first = first.value_or(x);
                last = x;
                break;
            }
        }
    }
    if (!first)
        return std::nullopt;
    return CGlyphInk{*first - origin, origin + advance - 1 - last};
}

int MeasureDrawnWidth(CDC& dc, const CFont& font, wchar_t character)
{
    const CScopedSelect selected(dc, font.GetSafeHandle());
    int width = 0;
    if (!GetDrawnCharWidths(dc.GetSafeHdc(), character, character, {&width, 1}))
        return 0;
    return width - dc.GetTextMetrics().tmOverhang;
}
} // namespace

CFont* CFontCache::FindByLogFont(const LOGFONTW& logFont)
{
    if (m_entries.size() > kKeptFontCount && m_lastHit < kKeptFontCount)
    {
        m_entries.resize(kKeptFontCount);
        ++m_generation;
    }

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
    // A face not installed under this exact name goes through the aliases first, as when it was added to the
    // font table, so that a face named by its other name draws in that face and not in the fallback.
    if (!GetSystemFontList().FindExact(wanted.GetFaceName()))
        wanted.SetFaceName(GetSystemFontList().FindByName(wanted.GetFaceName()).GetFaceName());

    KeepUprightSmoothing(wanted.logFont);

    auto entry = std::make_unique<CFontCacheEntry>();
    entry->key = logFont;
    if (!entry->font.CreateFontIndirect(wanted.logFont))
        return nullptr;
    m_lastHit = 0;
    ++m_generation;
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

int CFontCache::GetDisplayCharWidth(CDC& dc, const CFont& font, wchar_t character)
{
    CFontCacheEntry* entry = FindByFont(font);
    if (!entry)
        return MeasureDrawnWidth(dc, font, character);
    const auto [found, added] = entry->displayWidths.try_emplace(character);
    if (added)
        found->second = MeasureDrawnWidth(dc, entry->font, character);
    return found->second;
}

std::optional<CGlyphInk> CFontCache::GetGlyphInk(const CFont& font, wchar_t character, int advance)
{
    CFontCacheEntry* entry = FindByFont(font);
    if (!entry)
        return std::nullopt;
    const auto [found, added] = entry->inks.try_emplace(character);
    if (added)
        found->second = MeasureGlyphInk(entry->font, character, advance);
    return found->second;
}

void CFontCache::RemoveAll()
{
    m_entries.clear();
    m_lastHit = 0;
    ++m_generation;
}

const CString* CFontLinkCache::Find(std::wstring_view faceName, DWORD codePages) const
{
    const auto found = m_substitutes.find({codePages, faceName});
    return found != m_substitutes.end() ? &found->second : nullptr;
}

void CFontLinkCache::Add(std::wstring_view faceName, DWORD codePages, std::wstring_view substitute)
{
    m_substitutes[{codePages, faceName}] = substitute;
    ++m_generation;
}

void CFontLinkCache::RemoveAll()
{
    m_substitutes.clear();
    ++m_generation;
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
