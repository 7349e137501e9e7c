#include "ModelTesting.h"

#include "framework/gdi/DC.h"
#include "model/font/FaceKind.h"
#include "model/font/FontCache.h"
#include "model/font/FontLineClass.h"
#include "model/font/SystemFontList.h"

TEST(Font, ListPutsHangulFirstAndKnowsBothNamesOfAFace)
{
    const CString longName(L'x', 31);
    std::vector<CFontEntry> installed;
    for (const CString& name : {CString(L"batang"), CString(L"Arial"), CString(L"굴림"), longName})
        installed.emplace_back().SetFaceName(name);
    const CSystemFontList list(installed);

    EXPECT_EQ(list.IndexOfName(L"굴림"), 1);
    EXPECT_EQ(list.IndexOfName(L"ARIAL"), 2);
    for (const auto& [asked, found] : {std::pair<CString, CString>{L"GULIM", L"굴림"},
                                       {L"바탕", L"batang"},
                                       {longName + L"xxxxxxxxx", longName},
                                       {L"No Such Face", L"Arial"}})
        EXPECT_EQ(CString(list.FindByName(asked).GetFaceName()), found);
}

TEST(Font, TableHoldsInstalledFacesOnce)
{
    CFontTable table;
    ASSERT_EQ(table.GetCount(), 3);
    EXPECT_EQ(table.GetFaceName(2), L"DefaultFont");
    EXPECT_EQ(table.AddFont(L"courier new"), 3);
    EXPECT_EQ(table.AddFont(L"Courier New"), 3);
    EXPECT_EQ(table.AddFont(L"굴림"), 4);
    EXPECT_EQ(table.AddFont(L"No Such Face"), 0);
    EXPECT_EQ(table.AddFontChecked(L"No Such Face"), std::nullopt);
    EXPECT_EQ(table.AddFontChecked(table.GetFaceName(0)), 0);

    const LOGFONTW font = table.GetLogFont(999, {41, CharAttr::Bold | CharAttr::Subscript, 150});
    EXPECT_EQ(std::tuple(font.lfHeight, font.lfWidth, font.lfWeight), std::tuple(-20, 15, FW_BOLD));
    EXPECT_EQ(table.GetFaceName(0), font.lfFaceName);
}

TEST(Font, CacheMeasuresAndKeepsTheNewestTwenty)
{
    CFontTable table;
    const auto courier = [&](int height) { return table.GetLogFont(table.AddFont(L"Courier New"), {height}); };
    CFontCache cache;
    CClientDC screen;
    CFont* first = cache.GetFont(courier(100));
    EXPECT_EQ(cache.GetFont(courier(100)), first);
    EXPECT_EQ(cache.GetCharWidth(screen, *first, L'i'), 60);
    EXPECT_EQ(cache.GetCharWidth(screen, *first, L'가'), 0);

    for (int height = 1; height <= 20; ++height)
        cache.GetFont(courier(height));
    EXPECT_EQ(cache.FindByLogFont(courier(100)), nullptr);
    EXPECT_EQ(cache.GetCount(), 20);
}

TEST(Font, LineClassesGoByTheExactName)
{
    EXPECT_EQ(GetFontLineClass(L"Century Gothic", kWideLineClass), 20);
    EXPECT_EQ(GetLineHeightPercent(GetFontLineClass(L"휴먼엑스포", kWideLineClass)), 145);
    EXPECT_EQ(GetLineHeightPercent(GetFontLineClass(L"arial unicode ms", kWideLineClass)), 131);
    EXPECT_EQ(GetLineHeightPercent(60), 115);
}

// The kind of a face from what a font table says of it: its pitch and PANOSE number before a word of its name, and
// that before its family; symbols have no kind.
TEST(Font, FaceKindComesFromTheFontTable)
{
    const auto panose = [](std::uint8_t family, std::uint8_t serif, std::uint8_t proportion) {
        FaceTraits traits;
        traits.panose = {family, serif, 5, proportion, 2, 2, 2, 2, 2, 4};
        return traits;
    };
    const auto family = [](BYTE bits) {
        FaceTraits traits;
        traits.pitchAndFamily = bits;
        return traits;
    };
    FaceTraits symbols = family(VARIABLE_PITCH | FF_ROMAN);
    symbols.symbols = true;
    const struct
    {
        const wchar_t* name;
        FaceTraits traits;
        std::optional<FaceKind> kind;
    } cases[] = {
        {L"Calibri", panose(2, 15, 2), FaceKind::Sans},
        {L"Century Gothic", panose(2, 11, 2), FaceKind::Sans},
        {L"Cambria", panose(2, 4, 3), FaceKind::Serif},
        {L"Lucida Console", panose(2, 11, 9), FaceKind::Fixed},
        // The serif style of a face that is not for Latin text says nothing.
        {L"Dingbat Face", panose(5, 15, 2), std::nullopt},
        {L"Lucida Console", family(FIXED_PITCH | FF_MODERN), FaceKind::Fixed},
        {L"Absent Plain", family(FIXED_PITCH | FF_DONTCARE), FaceKind::Fixed},
        {L"Absent Grotesque", family(VARIABLE_PITCH | FF_SWISS), FaceKind::Sans},
        {L"Absent Book", family(VARIABLE_PITCH | FF_ROMAN), FaceKind::Serif},
        // A name that tells its kind outweighs the family, which writers often leave at roman.
        {L"ヒラギノ角ゴ Pro W3", family(DEFAULT_PITCH | FF_ROMAN), FaceKind::Sans},
        {L"Yu Mincho", family(VARIABLE_PITCH | FF_SWISS), FaceKind::Serif},
        {L"Helvetica", family(DEFAULT_PITCH | FF_ROMAN), FaceKind::Sans},
        {L"GEORGIA", {}, FaceKind::Serif},
        {L"MS Reference Sans Serif", {}, FaceKind::Sans},
        {L"Source Code Mono", family(VARIABLE_PITCH | FF_SWISS), FaceKind::Fixed},
        {L"함초롬돋움", {}, FaceKind::Sans},
        {L"Absent", {}, std::nullopt},
        {L"Absent Sans", symbols, std::nullopt},
        {L"Absent Sans", family(VARIABLE_PITCH | FF_DECORATIVE), std::nullopt},
        {L"Monotype Corsiva", family(VARIABLE_PITCH | FF_SCRIPT), std::nullopt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(KindOfFace(test.name, test.traits), test.kind) << test.name;

    EXPECT_EQ(KindOfGenericFamily(L"Sans-Serif"), FaceKind::Sans);
    EXPECT_EQ(KindOfGenericFamily(L"serif"), FaceKind::Serif);
    EXPECT_EQ(KindOfGenericFamily(L"monospace"), FaceKind::Fixed);
    EXPECT_EQ(KindOfGenericFamily(L"cursive"), std::nullopt);
}

// An installed face shows itself; a missing one its other name where that is installed, else a face of its kind.
TEST(Font, MissingFaceIsShownInAnInstalledFaceOfItsKind)
{
    const CSystemFontList& installed = GetSystemFontList();
    EXPECT_EQ(ShownFace(L"Courier New", L"", FaceKind::Sans), L"Courier New");
    EXPECT_EQ(ShownFace(L"Absent Face", L"Courier New", FaceKind::Sans), L"Courier New");
    EXPECT_EQ(ShownFace(L"Absent Face", L"Absent Other", std::nullopt), L"Absent Face");
    const struct
    {
        FaceKind kind;
        BYTE bits;
        BYTE mask;
    } kinds[] = {
        {FaceKind::Fixed, FIXED_PITCH, 0x03}, {FaceKind::Sans, FF_SWISS, 0xF0}, {FaceKind::Serif, FF_ROMAN, 0xF0}};
    for (const auto& [kind, bits, mask] : kinds)
    {
        const CString shown = ShownFace(L"Absent Face", L"Absent Other", kind);
        const CFontEntry* entry = installed.FindInstalled(shown.View());
        ASSERT_TRUE(entry) << shown.c_str();
        EXPECT_EQ(entry->logFont.lfPitchAndFamily & mask, bits) << shown.c_str();
    }
}

// The table keeps a missing face as named; its font is that of an installed face of the kind its entry tells, and
// follows the entry when the entry changes.
TEST(Font, TableKeepsAMissingFaceAndDrawsItInAFaceOfItsKind)
{
    CFontTable table;
    CFontEntry missing;
    missing.SetFaceName(L"Absent Face");
    missing.logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    const std::uint16_t index = table.FindOrAdd(missing);
    EXPECT_EQ(table.GetFaceName(index), L"Absent Face");
    const auto drawnFamily = [&] {
        const LOGFONTW drawn = table.GetLogFont(index, {20, CharAttr::Bold});
        EXPECT_EQ(std::tuple(drawn.lfHeight, drawn.lfWeight), std::tuple(-20, FW_BOLD));
        const CFontEntry* shown = GetSystemFontList().FindInstalled(drawn.lfFaceName);
        return shown ? shown->logFont.lfPitchAndFamily & 0xF0 : -1;
    };
    EXPECT_EQ(drawnFamily(), FF_SWISS);

    // A PANOSE number that the import gave tells more than the family: a serif style of a serif face.
    missing.panose = {2, 2, 6, 3, 5, 4, 5, 2, 3, 4};
    table.SetAt(index, missing);
    EXPECT_EQ(drawnFamily(), FF_ROMAN);
    // An installed other name comes first.
    missing.otherName = L"Courier New";
    table.SetAt(index, missing);
    EXPECT_EQ(std::wstring(table.GetLogFont(index, {20}).lfFaceName), L"Courier New");
    EXPECT_EQ(table.GetFaceName(index), L"Absent Face");
}

// A file's font table may give an installed face a character set that the face has not got (a .doc names a Latin
// face with a Japanese or a Chinese one). Its text is still drawn in that face, not in another that has the set.
TEST(Font, AnInstalledFaceIsDrawnInItselfWhateverCharacterSetItsEntryNames)
{
    for (const BYTE charset : {SHIFTJIS_CHARSET, GB2312_CHARSET, HANGUL_CHARSET})
    {
        CFontTable table;
        CFontEntry entry;
        entry.SetFaceName(L"Courier New");
        entry.logFont.lfCharSet = charset;
        entry.logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
        const std::uint16_t index = table.FindOrAdd(entry);
        CFont* font = GetFontCache().GetFont(table.GetLogFont(index, {20, CharAttr::Italic}));
        ASSERT_TRUE(font);
        CClientDC screen;
        const CScopedSelect selected(screen, *font);
        std::array<wchar_t, LF_FACESIZE> drawn{};
        ASSERT_GT(::GetTextFaceW(screen.GetSafeHdc(), LF_FACESIZE, drawn.data()), 0);
        EXPECT_EQ(std::wstring(drawn.data()), L"Courier New") << int(charset);
        EXPECT_EQ(table.GetAt(index).logFont.lfCharSet, charset) << "the document keeps what its file says";
        EXPECT_TRUE(font->GetLogFont().lfItalic);
    }
}
