#include "ModelTesting.h"

#include "framework/gdi/DC.h"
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
