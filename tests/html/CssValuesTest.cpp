#include "html/css/CssValues.h"
#include "document/EditorState.h"
#include "html/css/CssBox.h"
#include "html/css/CssProperties.h"

#include <gtest/gtest.h>

TEST(CssPropertyNames, AreSortedAndFoundInAnyCase)
{
    for (int i = 1; i < kCssPropertyCount; ++i)
        EXPECT_LT(std::wstring_view(CssPropertyNames[i - 1]), std::wstring_view(CssPropertyNames[i]));
    for (int i = 0; i < kCssPropertyCount; ++i)
        EXPECT_EQ(FindCssName(ToUpper(CssPropertyNames[i]), CssPropertyNames), i);
    EXPECT_EQ(FindCssProperty(L"FONT-SIZE"), CssPropertyId::FontSize);
    EXPECT_EQ(static_cast<int>(CssPropertyId::FontSize), 28);
    EXPECT_EQ(static_cast<int>(CssPropertyId::ZIndex), kCssPropertyCount - 1);
    EXPECT_EQ(FindCssProperty(L"font size"), CssPropertyId::None);
    EXPECT_EQ(FindCssProperty(L""), CssPropertyId::None);
}

TEST(CssStyle, ConvertsWidthsAndHeights)
{
    struct Case
    {
        const wchar_t* text;
        int twips;
    };
    const Case cases[] = {
        {L"50%", -50},   {L"-3px", kCssNoLength}, {L"auto", kCssNoLength}, {L"inherit", kCssNoLength},
        {L"2em", 480},   {L"1ex", 120},           {L"1in", 1440},          {L"12", 180},
        {L"0.75pt", 15}, {L"10.5pt", 210},        {L"1pc", 240},
    };
    for (const Case& c : cases)
    {
        CCssStyle style;
        EXPECT_TRUE(style.SetHeight(c.text)) << c.text;
        EXPECT_EQ(style.GetHeight(), c.twips) << c.text;
        EXPECT_TRUE(style.SetWidth(c.text)) << c.text;
        EXPECT_EQ(style.GetWidth(), c.twips) << c.text;
    }
    CCssStyle style;
    ASSERT_TRUE(style.SetHeight(L"2em"));
    EXPECT_FALSE(style.SetHeight(L"10 px"));
    EXPECT_EQ(style.GetHeight(), 480);
    EXPECT_EQ(style.GetFontSize(), 240);
}

TEST(CssValues, ReadsColours)
{
    COLORREF color = 0;
    ASSERT_TRUE(ParseCssColor(L"#abc", color));
    EXPECT_EQ(color, RGB(0xAA, 0xBB, 0xCC));
    ASSERT_TRUE(ParseCssColor(L"FFFFFF", color));
    EXPECT_EQ(color, RGB(255, 255, 255));
    ASSERT_TRUE(ParseCssColor(L"rgb(255, 0, 300)", color));
    EXPECT_EQ(color, RGB(255, 0, 44));
    EXPECT_FALSE(ParseCssColor(L"rgb(1,2)", color));
    EXPECT_FALSE(ParseCssColor(L"rgb(1,2,3", color));
    EXPECT_FALSE(ParseCssColor(L"", color));
    ASSERT_TRUE(ParseCssColor(L"WindowText", color));
    EXPECT_EQ(color, GetSysColor(COLOR_WINDOWTEXT));
}

TEST(CssValues, ScaleLengthsBeforeCuttingThem)
{
    struct Case
    {
        const wchar_t* text;
        int length;
        int fontSize;
    };
    const Case cases[] = {
        {L"10mm", 567, 567},   {L"1in", 1440, 1440}, {L"12pt", 240, 240}, {L"12.7pt", 254, 254}, {L"0.75pt", 15, 15},
        {L"10.5pt", 210, 210}, {L"10", 150, 150},    {L"1.5px", 22, 22},  {L"small", 0, 240},    {L"150%", -150, 360},
        {L"1.2em", 18, 288},   {L"1ex", 15, 120},    {L"0px", 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CssLengthToTwips(c.text), c.length) << c.text;
        EXPECT_EQ(CssFontSizeToTwips(c.text), c.fontSize) << c.text;
    }
    EXPECT_EQ(CssLengthToTwips(L"50%"), -50);
    EXPECT_EQ(CssFontSizeToTwips(L"0"), GetEditorState().defaultFontSize * 20);
}

TEST(CssValues, LengthsThatNoIntHoldsSaturate)
{
    struct Case
    {
        const wchar_t* text;
        int length;
    };
    const Case cases[] = {
        {L"1e30pt", INT_MAX}, {L"-1e30px", INT_MIN}, {L"1e400in", INT_MAX}, {L"-1e30mm", INT_MIN},
        {L"1e30%", INT_MIN},  {L"-1e30%", INT_MAX},  {L"3e9", INT_MAX},     {L"nanpt", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CssLengthToTwips(c.text), c.length) << c.text;
    EXPECT_EQ(CssFontSizeToTwips(L"1e30em"), INT_MAX);
    // A coordinate is held closer, so that the sums that place a shape still fit.
    EXPECT_EQ(CssCoordToTwips(L"3e9", CssPropertyId::Width, nullptr), kFarthestCoordTwips);
    CssCoordSpace group{100, 0, 1000, 0, 500, 300, 2000, 4000};
    EXPECT_EQ(CssCoordToTwips(L"-1e30", CssPropertyId::Left, &group), -kFarthestCoordTwips);
}

TEST(CssValues, ReadsNumbersWithUnits)
{
    CssLength half = ParseCssLengthUnit(L".5em");
    EXPECT_EQ(half.value, 0.5);
    EXPECT_EQ(half.unit, CssLengthUnit::Em);
    EXPECT_TRUE(half.IsExact());
    CssLength trailing = ParseCssLengthUnit(L"12px;");
    EXPECT_EQ(trailing.unit, CssLengthUnit::Px);
    EXPECT_FALSE(trailing.exact);
    EXPECT_EQ(ParseCssLengthUnit(L"-2pt").value, -2);
    EXPECT_EQ(ParseCssLengthUnit(L"").unit, CssLengthUnit::Empty);
    EXPECT_EQ(ParseCssLengthUnit(L"auto").unit, CssLengthUnit::Other);
    EXPECT_EQ(ParseCssLengthUnit(L"40%").unit, CssLengthUnit::Percent);
    EXPECT_EQ(CssUnitToTwips(2, CssLengthUnit::Em), 480);
    EXPECT_EQ(CssUnitToTwips(1, CssLengthUnit::In), 1440);
    EXPECT_EQ(CssUnitToTwips(3, CssLengthUnit::Ex), 360);
}

TEST(CssValues, ReadsBoxSides)
{
    CssBoxSides sides;
    EXPECT_EQ(ParseCssBoxSides(L"10px auto", sides), 2);
    EXPECT_EQ(sides.top, 150);
    EXPECT_EQ(sides.bottom, 150);
    EXPECT_EQ(sides.right, 0);
    EXPECT_EQ(sides.left, 0);
    EXPECT_EQ(ParseCssBoxSides(L"5 10", sides), 2);
    EXPECT_EQ(sides.top, 75);
    EXPECT_EQ(sides.left, 150);
    EXPECT_EQ(ParseCssBoxSides(L"1pt 2pt 3pt 4pt 5pt", sides), 4);
    EXPECT_EQ(sides.left, 80);
    EXPECT_EQ(ParseCssBoxSides(L"10 px", sides), 1);
    EXPECT_EQ(sides.bottom, 150);
    EXPECT_EQ(ParseCssBoxSides(L"auto", sides), 0);
    EXPECT_EQ(sides.top, 0);
}

TEST(CssValues, ScalesGroupCoordinatesAndSurvivesAnEmptyCoordinateSize)
{
    CssCoordSpace group{100, 0, 1000, 0, 500, 300, 2000, 4000};
    EXPECT_EQ(CssCoordToTwips(L"500", CssPropertyId::Width, &group), 1000);
    EXPECT_EQ(CssCoordToTwips(L"300", CssPropertyId::Left, &group), 900);
    EXPECT_EQ(CssCoordToTwips(L"20", CssPropertyId::Top, &group), 320);
    EXPECT_EQ(CssCoordToTwips(L"2pt", CssPropertyId::Width, &group), 40);
    EXPECT_EQ(CssCoordToTwips(L"20", CssPropertyId::Width, nullptr), 300);
}

TEST(CssValues, SplitsTheFontShorthand)
{
    CssFontShorthand parts;
    ASSERT_TRUE(SplitCssFontShorthand(L"bold 12pt/14pt Times New Roman", parts));
    EXPECT_EQ(parts.weight, L"bold");
    EXPECT_EQ(parts.size, L"12pt");
    EXPECT_EQ(parts.lineHeight, L"14pt");
    EXPECT_EQ(parts.family, L"Times New Roman");
    CssFontShorthand spaced;
    ASSERT_TRUE(SplitCssFontShorthand(L"italic small-caps 10px / 2 serif", spaced));
    EXPECT_EQ(spaced.style, L"italic");
    EXPECT_EQ(spaced.variant, L"small-caps");
    EXPECT_EQ(spaced.lineHeight, L"2");
    EXPECT_EQ(spaced.family, L"serif");
    CssFontShorthand none;
    EXPECT_FALSE(SplitCssFontShorthand(L"/12pt", none));
    EXPECT_TRUE(ContainsHangulSyllable(L"a\uD55Cb"));
    EXPECT_FALSE(ContainsHangulSyllable(L"abc"));
    EXPECT_EQ(CssBorderStyleToLineStyle(L"double"), BorderLineStyle::Double);
    EXPECT_EQ(CssBorderStyleToLineStyle(L"groove"), BorderLineStyle::Solid);
    EXPECT_TRUE(IsCssBorderStyle(L"outset"));
    EXPECT_FALSE(IsCssBorderStyle(L"thin"));
}

TEST(CssBox, ReadsBorderShorthands)
{
    CCssBox box;
    ASSERT_TRUE(box.SetBorder(L"1px solid red"));
    for (CssSide side : {CssSide::Top, CssSide::Right, CssSide::Bottom, CssSide::Left})
    {
        EXPECT_EQ(box.GetBorderWidth(side), 15);
        EXPECT_EQ(box.GetLineStyle(side), 1);
        EXPECT_EQ(box.GetColor(side), RGB(255, 0, 0));
    }
    ASSERT_TRUE(box.SetBorder(L"none"));
    EXPECT_EQ(box.GetBorderWidth(CssSide::Left), 0);
    EXPECT_EQ(box.GetLineStyle(CssSide::Left), 0);
    EXPECT_EQ(box.GetColor(CssSide::Left), kNoColor);

    CCssBox thick;
    ASSERT_TRUE(thick.SetBorder(L"thick"));
    EXPECT_EQ(thick.GetBorderWidth(CssSide::Bottom), 40);
    EXPECT_FALSE(thick.SetSideWidth(CssSide::Top, L"thick"));

    CCssBox dotted;
    ASSERT_TRUE(dotted.SetBorder(L"1px dotted"));
    ASSERT_TRUE(dotted.SetBorderStyles(L"double"));
    EXPECT_EQ(dotted.GetLineStyle(CssSide::Top), 6);
    EXPECT_EQ(dotted.GetBorderWidth(CssSide::Top), 15);
    ASSERT_TRUE(dotted.SetSideStyle(CssSide::Left, L"hidden"));
    EXPECT_EQ(dotted.GetBorderWidth(CssSide::Left), 0);
}

TEST(CssBox, SpreadsOneToFourValues)
{
    CCssBox box;
    ASSERT_TRUE(box.SetBorderColors(L"red blue"));
    EXPECT_EQ(box.GetColor(CssSide::Top), RGB(255, 0, 0));
    EXPECT_EQ(box.GetColor(CssSide::Bottom), RGB(255, 0, 0));
    EXPECT_EQ(box.GetColor(CssSide::Right), RGB(0, 0, 255));
    EXPECT_EQ(box.GetColor(CssSide::Left), RGB(0, 0, 255));
    ASSERT_TRUE(box.SetPadding(L"1px 2px 3px"));
    EXPECT_EQ(box.GetPadding(CssSide::Top), 15);
    EXPECT_EQ(box.GetPadding(CssSide::Right), 30);
    EXPECT_EQ(box.GetPadding(CssSide::Left), 30);
    EXPECT_EQ(box.GetPadding(CssSide::Bottom), 45);
    ASSERT_TRUE(box.SetPadding(L"10%"));
    EXPECT_EQ(box.GetPadding(CssSide::Top), -1);
    ASSERT_TRUE(box.SetBorderWidths(L"2em"));
    EXPECT_EQ(box.GetBorderWidth(CssSide::Right), 480);
    EXPECT_FALSE(box.SetBorderWidths(L"wide"));
    EXPECT_EQ(box.GetBorderWidth(CssSide::Right), 480);
}

TEST(CssBoxArray, MergesBoxesOfOneNameAndFindsThemInAnyCase)
{
    CCssBoxArray boxes;
    auto first = std::make_unique<CCssBox>(L"TD.x");
    first->SetBorder(L"1px solid red");
    EXPECT_EQ(boxes.Add(first), 0);
    EXPECT_EQ(first, nullptr);
    auto second = std::make_unique<CCssBox>(L"td.X");
    second->SetSideColor(CssSide::Top, L"blue");
    EXPECT_EQ(boxes.Add(second), -1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(boxes.Find(L"td.x"), 0);
    EXPECT_EQ(boxes.Find(L"  "), -1);
    EXPECT_EQ(boxes.GetAt(0)->GetColor(CssSide::Top), RGB(0, 0, 255));
    EXPECT_EQ(boxes.GetAt(0)->GetColor(CssSide::Left), RGB(255, 0, 0));
    auto unnamed = std::make_unique<CCssBox>();
    unnamed->SetBorder(L"none");
    EXPECT_EQ(boxes.Add(unnamed), -1);

    CCssBox target;
    target.SetSideColor(CssSide::Top, L"green");
    target.Merge(*boxes.GetAt(0), false);
    EXPECT_EQ(target.GetColor(CssSide::Top), RGB(0, 128, 0));
    EXPECT_EQ(target.GetLineStyle(CssSide::Top), 1);
    target.Merge(*boxes.GetAt(0), true);
    EXPECT_EQ(target.GetColor(CssSide::Top), RGB(0, 0, 255));
}
