#pragma once

#include "framework/core/String.h"
#include "framework/gdi/GdiObject.h"

#include <optional>
#include <unordered_map>

class CDC;

// Where the ink of a glyph lies in its advance, in pixels: the blank columns before and after it, negative where the
// ink overhangs.
struct CGlyphInk
{
    int before = 0;
    int after = 0;
};

// A GDI font, the description that it was asked for by, and the widths of its first 256 characters.
struct CFontCacheEntry
{
    LOGFONTW key{};
    CFont font;
    std::vector<int> widths;                                    // empty until measured
    std::unordered_map<wchar_t, std::optional<CGlyphInk>> inks; // each measured when first asked for
    std::unordered_map<wchar_t, int> displayWidths;             // likewise
};

// The most recently made GDI fonts. A font stays valid until some twenty others have been made after it.
class CFontCache
{
public:
    static constexpr std::size_t kKeptFontCount = 20;

    CFont* FindByLogFont(const LOGFONTW& logFont);
    CFontCacheEntry* FindByFont(const CFont& font) const;
    // Makes the font and puts it first; a face that is not installed gives the fallback. Null when GDI fails.
    CFontCacheEntry* CreateEntry(const LOGFONTW& logFont);
    // The cached font, or a new one.
    CFont* GetFont(const LOGFONTW& logFont);
    // The advance of a character below 256; 0 for the others, and for a font that is not cached.
    int GetCharWidth(CDC& dc, const CFont& font, wchar_t character);
    // The advance of any character on a display, or a bitmap like it, that maps a logical unit to a pixel: measured
    // on `dc` when first asked for, since the font draws alike on every such device. Measured each time for a font
    // that is not cached.
    int GetDisplayCharWidth(CDC& dc, const CFont& font, wchar_t character);
    // Where the glyph's ink lies in an advance of `advance` pixels, as the font draws it; none for a glyph without
    // ink, and for a font that is not cached.
    std::optional<CGlyphInk> GetGlyphInk(const CFont& font, wchar_t character, int advance);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    void RemoveAll();
    // Changes whenever a font is made or let go, so that a font found earlier may be kept while it stays the same.
    std::uint64_t GetGeneration() const { return m_generation; }

private:
    std::vector<std::unique_ptr<CFontCacheEntry>> m_entries; // newest first
    std::size_t m_lastHit = 0;
    std::uint64_t m_generation = 0;
};

// The faces that font linking has chosen for the characters that a face lacks.
class CFontLinkCache
{
public:
    // Null when nothing is known.
    const CString* Find(std::wstring_view faceName, DWORD codePages) const;
    void Add(std::wstring_view faceName, DWORD codePages, std::wstring_view substitute);
    void RemoveAll();
    // Changes with every substitute added or forgotten.
    std::uint64_t GetGeneration() const { return m_generation; }

private:
    std::map<std::pair<DWORD, CString>, CString> m_substitutes;
    std::uint64_t m_generation = 0;
};

// The caches of the process.
CFontCache& GetFontCache();
CFontLinkCache& GetFontLinkCache();
