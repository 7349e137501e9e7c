// The GDI fonts of a document's character formats, and the widths that they give.

#include "layout/measure/Fonts.h"

#include "control/EditorModule.h"
#include "document/TavoWordDoc.h"
#include "framework/gdi/DC.h"
#include "framework/gdi/GlyphAdvances.h"
#include "model/font/FontCache.h"
#include "model/font/HangulFaces.h"
#include "model/font/SystemFontList.h"
#include "model/format/FontTable.h"

#include <mlang.h>

namespace
{
constexpr CharAttrs kFontAttributes =
    CharAttr::Bold | CharAttr::Italic | CharAttr::Underline | CharAttr::StrikeThrough | CharAttr::Script;

LOGFONTW Describe(const CTavoWordDoc& doc, const FontChoice& font)
{
    return doc.GetFonts().GetLogFont(
        font.fontId,
        {.height = font.size, .attributes = font.attributes & kFontAttributes, .widthPercent = font.widthRatio});
}

std::wstring_view GetFace(const LOGFONTW& logFont)
{
    return {logFont.lfFaceName, wcsnlen(logFont.lfFaceName, LF_FACESIZE)};
}

// The face in which the system shows the code pages when the font cannot; else, and on any failure, the font's own.
CString FindSubstituteFace(const CFont& font, std::wstring_view face, DWORD codePages)
{
    CClientDC screen;
    const CScopedSelect selected(screen, font.GetSafeHandle());
    DWORD covered = 0;
    g_pFontLink->GetFontCodePages(screen.GetSafeHdc(), font.GetSafeHandle(), &covered);
    if (face != kPlaceholderFaceName && (covered == 0 || (covered & codePages) != 0))
        return CString(face);

    // Hangul is shown in a face of the style that goes with the font's own, which the service does not heed.
    if ((codePages & FS_WANSUNG) && (covered & codePages) == 0)
    {
        TEXTMETRICW metrics{};
        const std::optional<FaceKind> kind =
            ::GetTextMetricsW(screen.GetSafeHdc(), &metrics) ? KindOfFontMetrics(metrics) : std::nullopt;
        if (const std::optional<CString> hangul = kind ? InstalledHangulFace(*kind) : std::nullopt)
            return *hangul;
    }
    HFONT mapped = nullptr;
    if (FAILED(g_pFontLink->MapFont(screen.GetSafeHdc(), codePages, 0, &mapped)) || !mapped)
        return CString(face);
    // A mapped font may describe itself by its character set alone, with no face name; the face that the device
    // context then chooses is the one to remember.
    CString substitute;
    {
        const CScopedSelect chosen(screen, mapped);
        std::array<wchar_t, LF_FACESIZE> name{};
        if (::GetTextFaceW(screen.GetSafeHdc(), LF_FACESIZE, name.data()) > 0)
            substitute = CString(name.data());
    }
    g_pFontLink->ReleaseFont(mapped);
    return substitute.IsEmpty() ? CString(face) : substitute;
}

constexpr WORD kMissingGlyph = 0xFFFF;

bool HasGlyph(const CFont& font, wchar_t code)
{
    CClientDC screen;
    const CScopedSelect selected(screen, font.GetSafeHandle());
    WORD glyph = kMissingGlyph;
    return ::GetGlyphIndicesW(screen.GetSafeHdc(), &code, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
           glyph != kMissingGlyph;
}

void SetFace(LOGFONTW& logFont, std::wstring_view face)
{
    std::fill(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), L'\0');
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    logFont.lfCharSet = DEFAULT_CHARSET;
}

// The faces asked first for a character that a face lacks: those that hold the most of the general punctuation,
// the arrows and the geometric shapes; then every installed face, in the list's order.
constexpr std::wstring_view kGlyphFallbackFaces[] = {L"Times New Roman", L"Arial", L"Tahoma", L"DejaVu Sans"};

// The face that shows `code` in place of the given one; the given one when it does, or when none does.
std::wstring_view FindFaceWithGlyph(const LOGFONTW& logFont, const CFont& own, wchar_t code)
{
    static std::map<std::pair<std::wstring, wchar_t>, std::wstring> known;
    const std::wstring_view face = GetFace(logFont);
    const auto [entry, isNew] = known.try_emplace({std::wstring(face), code});
    if (!isNew)
        return entry->second.empty() ? face : std::wstring_view(entry->second);
    if (HasGlyph(own, code))
        return face;
    const auto tryFace = [&](std::wstring_view candidate) {
        if (candidate == face || candidate.empty() || candidate[0] == L'@')
            return false;
        LOGFONTW other = logFont;
        SetFace(other, candidate);
        const CFont* font = GetFontCache().GetFont(other);
        if (!font || !HasGlyph(*font, code))
            return false;
        entry->second = candidate;
        return true;
    };
    for (const std::wstring_view candidate : kGlyphFallbackFaces)
    {
        if (tryFace(candidate))
            return entry->second;
    }
    const CSystemFontList& installed = GetSystemFontList();
    for (int index = 1; index < installed.GetCount(); ++index)
    {
        if (tryFace(installed.GetAt(index).GetFaceName()))
            return entry->second;
    }
    return face;
}

// The font for the code pages, as the font-link service gives it.
CFont* GetCodePageFont(LOGFONTW& logFont, DWORD codePages)
{
    CFontCache& fonts = GetFontCache();
    if (codePages == 0 || logFont.lfCharSet == SYMBOL_CHARSET)
        return fonts.GetFont(logFont);

    CFontLinkCache& links = GetFontLinkCache();
    if (g_pFontLink && !links.Find(GetFace(logFont), codePages))
    {
        if (const CFont* own = fonts.GetFont(logFont))
            links.Add(GetFace(logFont), codePages, FindSubstituteFace(*own, GetFace(logFont), codePages));
    }
    if (const CString* face = links.Find(GetFace(logFont), codePages);
        face && std::wstring_view(*face) != GetFace(logFont))
    {
        SetFace(logFont, *face);
    }
    return fonts.GetFont(logFont);
}

// Whether a code is looked for in other faces when the font lacks it; blanks and controls show no glyph anyway.
bool IsShownByAnyFace(wchar_t code)
{
    return code >= kFirstWideFontCode || ::iswgraph(code);
}

// Whether a code is one of a symbol face's own, which shows what that face draws for it and no character of another
// face: its single bytes, and the private block that keeps them in Unicode text.
bool IsSymbolFaceCode(wchar_t code)
{
    constexpr wchar_t kFirstUnicodeCode = 0x100;
    constexpr wchar_t kFirstPrivateSymbol = 0xF000, kLastPrivateSymbol = 0xF0FF;
    return code < kFirstUnicodeCode || (code >= kFirstPrivateSymbol && code <= kLastPrivateSymbol);
}

// The font for the code pages; and when it still lacks `code` (a space of a set width, a bullet, an arrow, which a
// code page may name without the face holding it, a letter in a face made of symbols, or a character such as a smiling
// face in a symbol face), one of a face that has it.
CFont* GetLinkedFont(LOGFONTW logFont, DWORD codePages, wchar_t code = 0)
{
    CFont* font = GetCodePageFont(logFont, codePages);
    const bool symbolFace = logFont.lfCharSet == SYMBOL_CHARSET;
    if (!font || !IsShownByAnyFace(code) || (symbolFace && IsSymbolFaceCode(code)))
        return font;
    const std::wstring_view face = FindFaceWithGlyph(logFont, *font, code);
    if (face != GetFace(logFont))
        SetFace(logFont, std::wstring(face));
    // The faces tried on the way may have made enough fonts to push this one out of the cache: it is asked for again.
    return GetFontCache().GetFont(logFont);
}

// The advances measured so far, by font description and code, so that layout seldom has to ask GDI. A font of a
// document is found by its choice in the document's font table, so that a look-up builds no font description.
class CAdvanceCache
{
public:
    explicit CAdvanceCache(FontLinking linking) : m_linking(linking) {}

    int GetAdvance(const CTavoWordDoc& doc, const FontChoice& font, wchar_t code)
    {
        Advances& advances = FindAdvances(doc, font);
        std::optional<int>& advance = code < kFirstWideFontCode ? advances.latin[code] : advances.wide[code];
        if (!advance)
            advance = Measure(advances.logFont, code);
        return *advance;
    }

private:
    static constexpr size_t kMaxFonts = 256;
    // Choices outlive their tables' revisions, and are forgotten now and then.
    static constexpr size_t kMaxChoices = 4096;

    using Key = std::array<char, sizeof(LOGFONTW)>;
    struct Advances
    {
        LOGFONTW logFont{};
        std::array<std::optional<int>, kFirstWideFontCode> latin;
        std::unordered_map<wchar_t, std::optional<int>> wide;
    };
    // A font of one state of a font table.
    struct Choice
    {
        std::uint64_t tableRevision = 0;
        FontChoice font;

        bool operator==(const Choice&) const = default;
    };
    struct HashChoice
    {
        size_t operator()(const Choice& choice) const
        {
            const FontChoice& font = choice.font;
            return std::hash<std::uint64_t>()(
                choice.tableRevision ^ (std::uint64_t(font.fontId) << 40) ^ (std::uint64_t(font.size) << 16) ^
                (std::uint64_t(font.attributes.Bits()) << 8) ^ std::uint64_t(font.widthRatio));
        }
    };

    Advances& FindAdvances(const CTavoWordDoc& doc, const FontChoice& font)
    {
        const Choice choice{doc.GetFonts().GetRevision(),
                            {font.fontId, font.size, font.attributes & kFontAttributes, font.widthRatio}};
        if (m_lastChoice && choice == *m_lastChoice)
            return *m_lastChoiceAdvances;
        Advances* advances = nullptr;
        if (const auto found = m_choices.find(choice); found != m_choices.end())
        {
            advances = found->second;
        }
        else
        {
            // Finding the description may forget the choices, so the new one is added after it.
            advances = &FindAdvances(Describe(doc, font));
            if (m_choices.size() > kMaxChoices)
                m_choices.clear();
            m_choices.emplace(choice, advances);
        }
        m_lastChoice = choice;
        m_lastChoiceAdvances = advances;
        return *advances;
    }

    Advances& FindAdvances(const LOGFONTW& logFont)
    {
        if (m_fonts.size() > kMaxFonts)
        {
            // The choices point into the fonts.
            m_choices.clear();
            m_fonts.clear();
        }
        Key key;
        std::memcpy(key.data(), &logFont, sizeof logFont);
        const auto [entry, isNew] = m_fonts.try_emplace(key);
        if (isNew)
            entry->second.logFont = logFont;
        return entry->second;
    }

    int Measure(const LOGFONTW& logFont, wchar_t code) const
    {
        const bool linked = m_linking == FontLinking::On;
        const CFont* font = GetLinkedFont(logFont, linked ? GetCharCodePages(code) : 0, linked ? code : 0);
        if (!font)
            return 0;
        CClientDC screen;
        if (code < kFirstWideFontCode)
            return GetFontCache().GetCharWidth(screen, *font, code);
        const CScopedSelect selected(screen, font->GetSafeHandle());
        return GetDCCharWidth(screen, code);
    }

    FontLinking m_linking;
    std::map<Key, Advances> m_fonts;
    std::unordered_map<Choice, Advances*, HashChoice> m_choices;
    std::optional<Choice> m_lastChoice;
    Advances* m_lastChoiceAdvances = nullptr;
};
} // namespace

int GetCharAdvance(const CTavoWordDoc& doc, const FontChoice& font, wchar_t code, FontLinking linking)
{
    static CAdvanceCache linked(FontLinking::On);
    static CAdvanceCache plain(FontLinking::Off);
    return (linking == FontLinking::On ? linked : plain).GetAdvance(doc, font, code);
}

int GetDCCharWidth(CDC& dc, wchar_t code)
{
    int width = 0;
    if (!GetDrawnCharWidths(dc.GetSafeHdc(), code, code, {&width, 1}))
        return 0;
    return width - dc.GetTextMetrics().tmOverhang;
}

DWORD GetCharCodePages(wchar_t code)
{
    static std::unordered_map<wchar_t, DWORD> known;
    if (!g_pFontLink)
        return 0;
    const auto [entry, isNew] = known.try_emplace(code, 0);
    if (isNew && FAILED(g_pFontLink->GetCharCodePages(code, &entry->second)))
        entry->second = 0;
    return entry->second;
}

namespace
{
// The fonts found for a document's font choices, while the font cache and the link cache stay as they were: finding
// one anew takes several look-ups by name, and drawing asks for each character of a run in another face.
class CFoundFonts
{
public:
    CFont* Find(const CTavoWordDoc& doc, const FontChoice& font, DWORD codePages, wchar_t code)
    {
        ForgetIfChanged();
        const auto found = m_fonts.find(FontCharKey{doc.GetFonts().GetRevision(), font, codePages, code});
        return found != m_fonts.end() ? found->second : nullptr;
    }

    void Add(const CTavoWordDoc& doc, const FontChoice& font, DWORD codePages, wchar_t code, CFont& found)
    {
        ForgetIfChanged();
        if (m_fonts.size() > kMaxFonts)
            m_fonts.clear();
        m_fonts.emplace(FontCharKey{doc.GetFonts().GetRevision(), font, codePages, code}, &found);
    }

private:
    static constexpr size_t kMaxFonts = 1 << 16;

    // A font that the cache let go leaves a dangling pointer, and a new substitute another answer.
    void ForgetIfChanged()
    {
        const std::pair generations{GetFontCache().GetGeneration(), GetFontLinkCache().GetGeneration()};
        if (generations != m_generations)
            m_fonts.clear();
        m_generations = generations;
    }

    std::unordered_map<FontCharKey, CFont*, HashFontCharKey> m_fonts;
    std::pair<std::uint64_t, std::uint64_t> m_generations;
};
} // namespace

size_t HashFontCharKey::operator()(const FontCharKey& key) const
{
    return std::hash<std::uint64_t>()(
        key.tableRevision ^ (std::uint64_t(key.font.fontId) << 44) ^ (std::uint64_t(key.font.size) << 32) ^
        (std::uint64_t(key.font.attributes.Bits()) << 24) ^ (std::uint64_t(key.font.widthRatio) << 16) ^ key.code ^
        (std::uint64_t(key.codePages) << 20));
}

CFont* GetCachedFont(const CTavoWordDoc& doc, const FontChoice& font, DWORD codePages, wchar_t code)
{
    static CFoundFonts found;
    if (CFont* known = found.Find(doc, font, codePages, code))
        return known;
    CFont* linked = GetLinkedFont(Describe(doc, font), codePages, code);
    if (linked)
        found.Add(doc, font, codePages, code, *linked);
    return linked;
}

CString GetFaceShowing(const LOGFONTW& logFont, wchar_t code)
{
    const CFont* font = GetLinkedFont(logFont, GetCharCodePages(code), code);
    return font ? CString(GetFace(font->GetLogFont())) : CString();
}
