#include "LayoutTest.h"

#include "framework/gdi/DC.h"
#include "layout/measure/Fonts.h"
#include "model/font/FontCache.h"
#include "model/font/SystemFontList.h"
#include "model/format/FontTable.h"

namespace
{
// A control in the process starts the font-link service.
class FontLinkTest : public CLayoutTest
{
protected:
    CHostedEditor editor;
};

CString GetFaceOf(const CFont& font)
{
    LOGFONTW logFont{};
    ::GetObjectW(font.GetSafeHandle(), sizeof logFont, &logFont);
    return CString(logFont.lfFaceName);
}
} // namespace

// A Latin face has no Hangul; the syllables must come from a face that has them, at their full width.
TEST_F(FontLinkTest, HangulInALatinFaceIsTakenFromAFaceThatHasIt)
{
    constexpr int kSize = 40;
    for (const wchar_t* face : {L"Times New Roman", L"Arial"})
    {
        SCOPED_TRACE(ToUtf8(face));
        const FontChoice font{.fontId = doc.GetFonts().AddFont(face), .size = kSize};
        const CFont* linked = GetCachedFont(doc, font, GetCharCodePages(L'표'));
        ASSERT_NE(linked, nullptr);
        const CString substitute = GetFaceOf(*linked);
        EXPECT_FALSE(substitute.IsEmpty());
        EXPECT_NE(substitute, CString(face));
        EXPECT_EQ(GetCharAdvance(doc, font, L'표', FontLinking::On), kSize);
        EXPECT_EQ(GetFaceOf(*GetCachedFont(doc, font)), CString(face));
    }
}

namespace
{
bool HasGlyph(const CFont& font, wchar_t code)
{
    CClientDC screen;
    const CScopedSelect selected(screen, font.GetSafeHandle());
    WORD glyph = 0;
    return ::GetGlyphIndicesW(screen.GetSafeHdc(), &code, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 &&
           glyph != 0xFFFF;
}
} // namespace

// Spaces of set widths, bullets and arrows belong to no code page: a face that lacks one lends it from a face that
// has it, and keeps the characters it has.
TEST_F(FontLinkTest, ACharacterThatTheFaceLacksIsTakenFromAFaceThatHasIt)
{
    const FontChoice font{.fontId = doc.GetFonts().AddFont(L"바탕"), .size = 40};
    const CFont* own = GetCachedFont(doc, font);
    ASSERT_NE(own, nullptr);
    for (const wchar_t code : {L'\u2002', L'\u2022', L'\u2011', L'\u221E'})
    {
        SCOPED_TRACE(static_cast<int>(code));
        const CFont* shown = GetCachedFont(doc, font, GetCharCodePages(code), code);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(HasGlyph(*shown, code));
        if (HasGlyph(*own, code))
        {
            EXPECT_EQ(GetFaceOf(*shown), GetFaceOf(*own));
        }
    }
    EXPECT_FALSE(HasGlyph(*own, L'\u2002')); // else the case shows nothing
    EXPECT_EQ(GetFaceOf(*GetCachedFont(doc, font, 0, L'가')), GetFaceOf(*own));
}

// A character that no installed face has makes the search try every face, more fonts than the cache keeps; the font
// given back is still one that the cache holds.
TEST_F(FontLinkTest, AFontGivenAfterASearchOfEveryFaceIsStillCached)
{
    const FontChoice font{.fontId = doc.GetFonts().AddFont(L"Arial"), .size = 40};
    for (const wchar_t code : {L'\u0378', L'\u0379', L'\uFDD0'})
    {
        SCOPED_TRACE(static_cast<int>(code));
        const CFont* shown = GetCachedFont(doc, font, GetCharCodePages(code), code);
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(GetFontCache().FindByFont(*shown), nullptr);
        EXPECT_EQ(GetFaceOf(*shown), CString(L"Arial"));
    }
    EXPECT_GT(GetSystemFontList().GetCount(), static_cast<int>(CFontCache::kKeptFontCount))
        << "else the case shows nothing";
}

namespace
{
// An installed face of letters' character set that has no Latin letters (one of symbols made for text), if any.
std::optional<CString> FindFaceWithoutLatinLetters()
{
    const CSystemFontList& installed = GetSystemFontList();
    for (int index = 1; index < installed.GetCount(); ++index)
    {
        const CFontEntry& entry = installed.GetAt(index);
        if (entry.logFont.lfCharSet == SYMBOL_CHARSET || entry.GetFaceName().starts_with(L'@'))
            continue;
        LOGFONTW logFont = entry.logFont;
        logFont.lfHeight = -40;
        CFont font;
        if (font.CreateFontIndirect(logFont) && !HasGlyph(font, L'A') && !HasGlyph(font, L'z'))
            return CString(entry.GetFaceName());
    }
    return std::nullopt;
}
} // namespace

// A face that has no Latin letters still shows them, from a face that has them; measured as they are drawn.
TEST_F(FontLinkTest, LatinLettersThatTheFaceLacksAreTakenFromAFaceThatHasThem)
{
    const std::optional<CString> face = FindFaceWithoutLatinLetters();
    if (!face)
        GTEST_SKIP() << "every installed face has Latin letters";
    const FontChoice font{.fontId = doc.GetFonts().AddFont(*face), .size = 40};
    for (const wchar_t code : {L'A', L'z', L'\u00E9'})
    {
        SCOPED_TRACE(static_cast<int>(code));
        const CFont* shown = GetCachedFont(doc, font, GetCharCodePages(code), code);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(HasGlyph(*shown, code)) << ToUtf8(*face);
        CClientDC screen;
        const CScopedSelect selected(screen, shown->GetSafeHandle());
        EXPECT_EQ(GetCharAdvance(doc, font, code, FontLinking::On), GetFontCache().GetCharWidth(screen, *shown, code));
    }
}
