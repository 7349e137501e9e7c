#include "model/Units.h"
#include "html/tree/HtmlTextBuffer.h"
#include "html/tree/HtmlUnits.h"

#include <gtest/gtest.h>

TEST(HtmlUnits, PixelsAndTwips)
{
    EXPECT_EQ(PixelsToTwips(kHtmlLengthUnset), kHtmlLengthUnset);
    EXPECT_EQ(PixelsToTwips(-4), -60);
    for (const auto& [twips, pixels] :
         {std::pair{4, 0}, {5, 1}, {7, 1}, {8, 1}, {15, 1}, {16, 2}, {22, 2}, {30, 2}, {-16, -2}, {1500, 100}})
        EXPECT_EQ(TwipsToPixels(twips), pixels) << twips;
}

TEST(HtmlUnits, CssAndHtmlLengths)
{
    const std::tuple<const wchar_t*, int, CssLengthClass> cases[] = {
        {L" 12pt ", 240, CssLengthClass::Absolute},
        {L"1.5em", 150, CssLengthClass::FontRelative},
        {L"2ex", 140, CssLengthClass::FontRelative},
        {L"50%", 5000, CssLengthClass::Percent},
        {L"12", 1200, CssLengthClass::Number},
        {L"3cx", 0, CssLengthClass::Absolute},
        {L"", 0, CssLengthClass::Percent},
        {L"1in", 1440, CssLengthClass::Absolute},
        {L"0.75pt", 15, CssLengthClass::Absolute},
        {L"2cm", 1133, CssLengthClass::Absolute},
        {L"10px", 150, CssLengthClass::Absolute},
        {L"1.2 PC", 288, CssLengthClass::Absolute},
        // Numbers that no int holds saturate; zero times an overflowing power is no number at all.
        {L"1e30x", INT_MAX, CssLengthClass::Percent},
        {L"-1e30x", INT_MIN, CssLengthClass::Percent},
        {L"0e400pt", 0, CssLengthClass::Absolute},
    };
    for (const auto& [text, value, lengthClass] : cases)
    {
        CssLengthClass found = CssLengthClass::Number;
        EXPECT_EQ(ParseCssLength(text, &found), value) << text;
        EXPECT_EQ(found, lengthClass) << text;
    }
    for (const auto& [text, value] : {std::pair{L"50%", -50},
                                      {L"120px", 120},
                                      {L"", 7},
                                      {L"x1", 7},
                                      {L"-3", 7},
                                      {L"10mm", 28},
                                      {L"2147483648", INT_MAX},
                                      {L"-99999999999%", INT_MAX}})
        EXPECT_EQ(ParseHtmlLength(text, 7), value) << text;
    EXPECT_EQ(ParseHtmlLength(nullptr, 9), 9);
}

TEST(HtmlUnits, AlignmentWords)
{
    EXPECT_EQ(ParseAlign(L"absmiddle", 1), 3);
    EXPECT_EQ(ParseAlign(nullptr, 2), 2);
    EXPECT_EQ(ParseAlign(L"Center", -1), 2);
    EXPECT_EQ(ParseAlign(L"middle", -1), 2);
    EXPECT_EQ(ParseAlign(L"nonsense", -1), 0);
    EXPECT_EQ(ParseVAlign(L"MIDDLE"), 1);
    EXPECT_EQ(ParseVAlign(L"bottom"), 2);
    EXPECT_EQ(AlignName(3), L"justify");
    EXPECT_EQ(AlignName(9), L"left");
    EXPECT_EQ(VAlignName(0), L"top");
    EXPECT_EQ(ParseBorderStyle(L"DOTTED"), 3);
    EXPECT_EQ(ParseBorderStyle(L"groove"), 1);
    EXPECT_EQ(ParseBorderStyle(L""), -1);
    EXPECT_EQ(BorderStyleName(7), L"double");
    EXPECT_EQ(BorderStyleName(10), L"");
}

TEST(HtmlUnits, Colours)
{
    EXPECT_EQ(ParseHtmlColor(L"#abc"), ParseHtmlColor(L"#aabbcc"));
    EXPECT_EQ(ParseHtmlColor(L"#aabbcc"), RGB(0xAA, 0xBB, 0xCC));
    EXPECT_EQ(ParseHtmlColor(L"grey"), ParseHtmlColor(L"gray"));
    EXPECT_EQ(ParseHtmlColor(L"GREY"), RGB(128, 128, 128));
    EXPECT_EQ(ParseHtmlColor(L"DarkSlateGrey"), RGB(0x2F, 0x4F, 0x4F));
    EXPECT_EQ(ParseHtmlColor(L"yellowgreen"), RGB(0x9A, 0xCD, 0x32));
    EXPECT_EQ(ParseHtmlColor(L"aliceblue"), RGB(0xF0, 0xF8, 0xFF));
    EXPECT_EQ(ParseHtmlColor(L"102030"), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(ParseHtmlColor(L"windowtext"), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(ParseHtmlColor(L" red"), RGB(255, 0, 0));
    EXPECT_EQ(ParseHtmlColor(L"#ff0000 "), RGB(255, 0, 0));
    for (const wchar_t* notColour : {L"#abcd", L"", L"reddish", L"#gggggg", L"12345"})
        EXPECT_EQ(ParseHtmlColor(notColour), kNoColor) << notColour;
    EXPECT_EQ(ParseHtmlColor(nullptr), kNoColor);
    EXPECT_EQ(ColorToHtml(RGB(255, 0, 0)), L"red");
    EXPECT_EQ(ColorToHtml(RGB(0, 255, 255)), L"aqua");
    EXPECT_EQ(ColorToHtml(RGB(1, 2, 0xAB)), L"#0102ab");
}

TEST(HtmlUnits, CssNumbersAndQuotes)
{
    EXPECT_EQ(IntToCss(12, CssUnitSuffix::Point), L"12pt");
    EXPECT_EQ(IntToCss(-5, CssUnitSuffix::Percent, true), L"\"-5%\"");
    const std::tuple<double, CssUnitSuffix, const wchar_t*> decimals[] = {
        {1.5, CssUnitSuffix::None, L"1.50"}, {1.05, CssUnitSuffix::None, L"1.05"},
        {2.996, CssUnitSuffix::None, L"3"},  {-0.5, CssUnitSuffix::Point, L"-0.50pt"},
        {0.996, CssUnitSuffix::None, L"1"},  {7, CssUnitSuffix::Pixel, L"7px"},
    };
    for (const auto& [value, unit, text] : decimals)
        EXPECT_EQ(DecimalToCss(value, unit), text) << value;
    // A quote in the value cannot end it.
    EXPECT_EQ(QuoteValue(L"a\"b' onclick=x"), L"\"a&quot;b' onclick=x\"");
    EXPECT_EQ(QuoteValueSingle(L"it's"), L"'it&#39;s'");
    EXPECT_EQ(AttrName(0, 2), L" href=");
}

TEST(HtmlTextBuffer, GrowsAndKeepsItsTerminator)
{
    CHtmlTextBuffer buffer;
    for (int count = 0; count < 511; ++count)
        buffer.Append(L'a');
    EXPECT_EQ(buffer.GetCapacity(), 512);
    buffer.Append(L'\0');
    EXPECT_EQ(buffer.GetLength(), 511);
    buffer.Append(L'b');
    EXPECT_EQ(buffer.GetCapacity(), 1024);
    EXPECT_EQ(buffer.CStr()[buffer.GetLength()], L'\0');
    EXPECT_EQ(buffer.CharAt(511), L'b');
    EXPECT_EQ(buffer.CharAt(512), L'\0');
    EXPECT_EQ(buffer.CharAt(-1), L'\0');
    buffer.SetCharAt(0, L'z');
    buffer.SetCharAt(600, L'y');
    buffer.Truncate(3);
    EXPECT_EQ(buffer.ToString(), L"zaa");
    buffer.Truncate(10);
    buffer.RemoveLast();
    EXPECT_EQ(buffer.View(), L"za");
    EXPECT_EQ(std::wcslen(buffer.CStr()), 2u);
    buffer.AppendAscii('\xE9');
    EXPECT_EQ(buffer.CharAt(2), static_cast<wchar_t>(static_cast<char>('\xE9')));
    buffer.Clear();
    EXPECT_TRUE(buffer.IsEmpty());
    EXPECT_EQ(buffer.CStr()[0], L'\0');

    // A buffer made from a text has room for it alone, and still grows and keeps its terminator.
    for (const std::wstring_view text : {L"", L"ab"})
    {
        CHtmlTextBuffer exact(text);
        EXPECT_EQ(exact.View(), text);
        EXPECT_EQ(exact.GetCapacity(), static_cast<int>(text.size()) + 1);
        exact.AppendString(L"cde");
        EXPECT_EQ(exact.View(), std::wstring(text) + L"cde");
        EXPECT_EQ(exact.CStr()[exact.GetLength()], L'\0');
    }
}
