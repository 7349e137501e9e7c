#include "LayoutTest.h"

#include "framework/gdi/DC.h"
#include "imaging/codecs/Dib.h"
#include "imaging/tools/DibDrawing.h"
#include "layout/measure/Fonts.h"
#include "model/font/FontCache.h"
#include "model/font/HangulFaces.h"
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

// A Latin face has no Hangul; the syllables must come from a face that has them, at that face's width.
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
        // Measured as the substitute draws it, which sets a syllable within the size.
        CClientDC screen;
        const CScopedSelect selected(screen, linked->GetSafeHandle());
        const int advance = GetCharAdvance(doc, font, L'표', FontLinking::On);
        EXPECT_EQ(advance, GetDCCharWidth(screen, L'표'));
        EXPECT_GT(advance, kSize * 9 / 10);
        EXPECT_LE(advance, kSize);
        EXPECT_EQ(GetFaceOf(*GetCachedFont(doc, font)), CString(face));
    }
}

// Hangul that a Latin face lacks is shown in a face of the style that goes with it, and one of regular weight: a
// sans serif takes a gothic face, a serif a myeongjo face.
TEST_F(FontLinkTest, HangulThatALatinFaceLacksIsShownInAFaceOfItsStyle)
{
    const struct
    {
        const wchar_t* face;
        FaceKind style;
    } kCases[] = {
        {L"Arial", FaceKind::Sans},
        {L"Times New Roman", FaceKind::Serif},
        {L"Courier New", FaceKind::Fixed},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(ToUtf8(test.face));
        const std::optional<CString> expected = InstalledHangulFace(test.style);
        ASSERT_TRUE(expected) << "no face of the style is installed";
        const FontChoice font{.fontId = doc.GetFonts().AddFont(test.face), .size = 40};
        EXPECT_EQ(GetFaceOf(*GetCachedFont(doc, font, GetCharCodePages(L'가'), L'가')), *expected);
    }
    EXPECT_NE(*InstalledHangulFace(FaceKind::Sans), *InstalledHangulFace(FaceKind::Serif));
}

TEST(FaceKind, HangulFaceNamesTellTheirKind)
{
    const struct
    {
        const wchar_t* face;
        std::optional<FaceKind> style;
    } kCases[] = {
        {L"함초롬돋움", FaceKind::Sans},    {L"HY견고딕", FaceKind::Sans},
        {L"Malgun Gothic", FaceKind::Sans}, {L"휴먼명조", FaceKind::Serif},
        {L"한컴바탕", FaceKind::Serif},     {L"BatangChe", FaceKind::Serif},
        {L"나눔고딕코딩", FaceKind::Fixed}, {L"", std::nullopt},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(KindOfFace(test.face), test.style) << ToUtf8(test.face);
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

// A font asked for again is the one it was while the cache keeps it; once more fonts than the cache keeps have been
// made, it is made anew rather than given from what the cache let go.
TEST_F(FontLinkTest, AFontAskedForAgainIsOneThatTheCacheHolds)
{
    const FontChoice font{.fontId = doc.GetFonts().AddFont(L"Arial"), .size = 40};
    const CFont* first = GetCachedFont(doc, font, GetCharCodePages(L'가'), L'가');
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetCachedFont(doc, font, GetCharCodePages(L'가'), L'가'), first);
    const CString face = GetFaceOf(*first);
    for (int size = 1; size <= 2 * static_cast<int>(CFontCache::kKeptFontCount); ++size)
    {
        ASSERT_NE(GetCachedFont(doc, {.fontId = font.fontId, .size = font.size + size}), nullptr);
        const CFont* again = GetCachedFont(doc, font, GetCharCodePages(L'가'), L'가');
        ASSERT_NE(again, nullptr);
        ASSERT_NE(GetFontCache().FindByFont(*again), nullptr) << size;
        EXPECT_EQ(GetFaceOf(*again), face) << size;
    }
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

namespace
{
// A line of a metafile's text: its face, where it stands, how it is aligned there and the advance of each character.
struct MetafileLine
{
    std::wstring_view face;
    POINT at;
    UINT alignment;
    std::wstring_view text;
    std::vector<INT> advances;
};

constexpr CSize kMetafileSize{240, 60};
constexpr int kMetafileFontHeight = -30;

LOGFONTW DescribeMetafileFont(std::wstring_view face)
{
    LOGFONTW logFont{};
    logFont.lfHeight = kMetafileFontHeight;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfQuality = NONANTIALIASED_QUALITY;
    SetFaceName(logFont, face);
    return logFont;
}

CDecodedPicture RecordEnhancedMetafile(std::span<const MetafileLine> lines)
{
    // Both metafiles of a comparison are placed by the same frame, in hundredths of a millimetre.
    CClientDC screen;
    const RECT frame{0, 0, kMetafileSize.cx * screen.GetDeviceCaps(HORZSIZE) * 100 / screen.GetDeviceCaps(HORZRES),
                     kMetafileSize.cy * screen.GetDeviceCaps(VERTSIZE) * 100 / screen.GetDeviceCaps(VERTRES)};
    const HDC recorder = ::CreateEnhMetaFileW(screen.GetSafeHdc(), nullptr, &frame, nullptr);
    ::SetBkMode(recorder, TRANSPARENT);
    for (const MetafileLine& line : lines)
    {
        const CFont font(DescribeMetafileFont(line.face));
        const HGDIOBJ previous = ::SelectObject(recorder, font.GetSafeHandle());
        ::SetTextAlign(recorder, line.alignment);
        ::ExtTextOutW(recorder, line.at.x, line.at.y, 0, nullptr, line.text.data(), static_cast<UINT>(line.text.size()),
                      line.advances.data());
        ::SelectObject(recorder, previous);
    }
    return WrapMetafile(::CloseEnhMetaFile(recorder), CRect(CPoint(), kMetafileSize));
}

std::vector<uint8_t> DrawnPixels(const CDecodedPicture& picture)
{
    const CDecodedPicture drawn = RenderPictureToDib(picture.Get(), kMetafileSize, 24);
    const CDib dib(drawn.Get());
    if (!dib)
        return {};
    const uint8_t* bits = dib.GetBits();
    return {bits, bits + CDib::GetStride(dib.GetWidth(), 24) * dib.GetHeight()};
}
} // namespace

// A metafile's text in a face that lacks some of its characters draws them from the faces that the document's text
// takes them from, each where the line's advances put it; the characters that the face has stay in it. The line is
// centred on its point as a whole, as the system centres it.
TEST_F(FontLinkTest, MetafileTextTakesTheCharactersThatItsFaceLacksFromAFaceThatHasThem)
{
    constexpr std::wstring_view kLatinFace = L"Arial";
    const CFont latin(DescribeMetafileFont(kLatinFace));
    ASSERT_FALSE(HasGlyph(latin, L'가')) << "else the case shows nothing";
    const CString hangulFace = GetFaceShowing(DescribeMetafileFont(kLatinFace), L'가');
    ASSERT_TRUE(HasGlyph(CFont(DescribeMetafileFont(hangulFace)), L'가'));

    const MetafileLine mixed{kLatinFace, {120, 10}, TA_CENTER | TA_TOP, L"A가나B", {30, 40, 40, 30}};
    const MetafileLine parts[] = {
        {kLatinFace, {50, 10}, TA_LEFT | TA_TOP, L"A", {30}},
        {hangulFace, {80, 10}, TA_LEFT | TA_TOP, L"가나", {40, 40}},
        {kLatinFace, {160, 10}, TA_LEFT | TA_TOP, L"B", {30}},
    };
    const std::vector<uint8_t> drawn = DrawnPixels(RecordEnhancedMetafile({&mixed, 1}));
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn == DrawnPixels(RecordEnhancedMetafile(parts)));
}

namespace
{
CDecodedPicture RecordWindowsMetafile(std::wstring_view face, std::wstring_view text)
{
    const HDC recorder = ::CreateMetaFileW(nullptr);
    ::SetWindowOrgEx(recorder, 0, 0, nullptr);
    ::SetWindowExtEx(recorder, kMetafileSize.cx, kMetafileSize.cy, nullptr);
    ::SetBkMode(recorder, TRANSPARENT);
    const CFont font(DescribeMetafileFont(face));
    ::SelectObject(recorder, font.GetSafeHandle());
    ::TextOutW(recorder, 10, 10, text.data(), static_cast<int>(text.size()));
    return WrapMetafile(::CloseMetaFile(recorder), CRect(CPoint(), kMetafileSize));
}
} // namespace

// A Windows metafile's text, in the code page of its font, is drawn from a face that has its characters too.
TEST_F(FontLinkTest, WindowsMetafileTextTakesTheCharactersThatItsFaceLacksFromAFaceThatHasThem)
{
    const std::optional<CString> face = FindFaceWithoutLatinLetters();
    if (!face)
        GTEST_SKIP() << "every installed face has Latin letters";
    const CString latin = GetFaceShowing(DescribeMetafileFont(*face), L'A');
    ASSERT_TRUE(HasGlyph(CFont(DescribeMetafileFont(latin)), L'A')) << ToUtf8(*face);

    const std::vector<uint8_t> drawn = DrawnPixels(RecordWindowsMetafile(*face, L"AAA"));
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn == DrawnPixels(RecordWindowsMetafile(latin, L"AAA"))) << ToUtf8(*face) << " " << ToUtf8(latin);
}

namespace
{
// A line of four letters in a face that has them, each given an advance wider than the letter.
constexpr std::wstring_view kSpacedText = L"HHHH";
constexpr INT kSpacedAdvance = 30;
const INT kSpacedAdvances[] = {kSpacedAdvance, kSpacedAdvance, kSpacedAdvance, kSpacedAdvance};

CDecodedPicture RecordSpacedWindowsMetafile()
{
    const HDC recorder = ::CreateMetaFileW(nullptr);
    ::SetWindowOrgEx(recorder, 0, 0, nullptr);
    ::SetWindowExtEx(recorder, kMetafileSize.cx, kMetafileSize.cy, nullptr);
    ::SetBkMode(recorder, TRANSPARENT);
    const CFont font(DescribeMetafileFont(L"Arial"));
    ::SelectObject(recorder, font.GetSafeHandle());
    ::ExtTextOutW(recorder, 10, 10, 0, nullptr, kSpacedText.data(), static_cast<UINT>(kSpacedText.size()),
                  kSpacedAdvances);
    return WrapMetafile(::CloseMetaFile(recorder), CRect(CPoint(), kMetafileSize));
}

// Each run of columns that hold ink, first and last.
std::vector<std::pair<int, int>> FindInkColumns(const CDecodedPicture& picture, CSize size)
{
    const CDecodedPicture drawn = RenderPictureToDib(picture.Get(), size, 24);
    const CDib dib(drawn.Get());
    std::vector<std::pair<int, int>> runs;
    if (!dib)
        return runs;
    const uint64_t stride = CDib::GetStride(dib.GetWidth(), 24);
    for (int x = 0; x < dib.GetWidth(); ++x)
    {
        bool hasInk = false;
        for (int y = 0; y < dib.GetHeight() && !hasInk; ++y)
            hasInk = dib.GetBits()[y * stride + x * 3] < 128;
        if (!hasInk)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

// How far apart the letters stand, in widths of a letter.
double MeasureLetterPitch(const std::vector<std::pair<int, int>>& letters)
{
    const double width = letters.front().second - letters.front().first + 1;
    return (letters.back().first - letters.front().first) / (letters.size() - 1) / width;
}
} // namespace

// A metafile drawn wider than it was made, as an object's icon and caption are drawn in a box wider than their
// picture's frame, keeps each line's letters as close as they were: the advances grow no more than the glyphs do,
// whether or not the system widens the glyphs with the mapping.
TEST_F(FontLinkTest, MetafileTextDrawnWiderKeepsItsLettersAsCloseAsTheyWere)
{
    const MetafileLine spaced{
        L"Arial", {10, 10}, TA_LEFT | TA_TOP, kSpacedText, {std::begin(kSpacedAdvances), std::end(kSpacedAdvances)}};
    const struct
    {
        const char* kind;
        CDecodedPicture picture;
    } cases[] = {{"enhanced", RecordEnhancedMetafile({&spaced, 1})}, {"windows", RecordSpacedWindowsMetafile()}};
    for (const auto& [kind, picture] : cases)
    {
        SCOPED_TRACE(kind);
        const auto own = FindInkColumns(picture, kMetafileSize);
        const auto wider = FindInkColumns(picture, CSize(kMetafileSize.cx * 2, kMetafileSize.cy));
        ASSERT_EQ(own.size(), kSpacedText.size());
        ASSERT_EQ(wider.size(), kSpacedText.size());
        EXPECT_NEAR(MeasureLetterPitch(wider), MeasureLetterPitch(own), 0.15 * MeasureLetterPitch(own));
    }
}

// A face of symbols keeps its own codes, but a character that it lacks, such as the smiling face that a symbol of a
// ".doc" shows, is taken from a face that has it, measured as it is drawn.
TEST_F(FontLinkTest, ACharacterThatASymbolFaceLacksIsTakenFromAFaceThatHasIt)
{
    CFontEntry entry;
    entry.SetToSystemDefault();
    entry.SetFaceName(L"Wingdings");
    entry.logFont.lfCharSet = SYMBOL_CHARSET;
    const FontChoice font{.fontId = doc.GetFonts().FindOrAdd(entry), .size = 40};
    const CFont* own = GetCachedFont(doc, font);
    ASSERT_NE(own, nullptr);
    ASSERT_FALSE(HasGlyph(*own, L'\u263A')) << "else the case shows nothing";
    for (const wchar_t code : {L'\u263A', L'\u2639'})
    {
        SCOPED_TRACE(static_cast<int>(code));
        const CFont* shown = GetCachedFont(doc, font, GetCharCodePages(code), code);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(HasGlyph(*shown, code));
        CClientDC screen;
        const CScopedSelect selected(screen, shown->GetSafeHandle());
        EXPECT_EQ(GetCharAdvance(doc, font, code, FontLinking::On), GetDCCharWidth(screen, code));
    }
    for (const wchar_t code : {L'l', L'\uF06C'})
        EXPECT_EQ(GetFaceOf(*GetCachedFont(doc, font, GetCharCodePages(code), code)), GetFaceOf(*own)) << int{code};
}
