#include "converter/workbook/Workbook.h"
#include "framework/core/CodePage.h"

#include <gtest/gtest.h>

namespace
{
CCellValue MakeNumber(double number)
{
    CCellValue value;
    value.SetNumber(number);
    return value;
}
} // namespace

TEST(NumberFormat, RendersNumbersDatesAndTimes)
{
    const struct
    {
        const wchar_t* code;
        double value;
        const char* text;
    } cases[] = {
        {L"#,##0.00", 1234567.5, "1,234,567.50"},
        {L"00,000", 123, "00,123"},
        {L"0", 1234.5, "1235"},
        {L"0", 1e20, "100000000000000000000"},
        {L"0.00", -0.001, "0.00"},
        {L".00", 12, "12.00"},
        {L"0.0#", 0.05, "0.05"},
        {L"#,##0,", 1234567, "1,235"},
        {L"0.0%", -0.125, "-12.5%"},
        {L"000-0000", 5551234, "555-1234"},
        {L"0;(0)", -5, "(5)"},
        {L"0;-0;\"nil\"", 0, "nil"},
        {L"0;;", -1, ""},
        {L"[>100]0.0", 7.25, "7.25"},
        {L"[Color10][$EUR-407] 0", 3, "EUR 3"},
        {L"0.00E+00", 5, "5.00E+00"},
        {L"##0.0E+0", 0.00012, "12.0E-5"},
        {L"# ?/?", 0.5, " 1/2"},
        {L"## ?/?", 3, "3 "},
        {L"?/?", -1.333, "-4/3"},
        {L"# ?/16", 2.3, "2 5/16"},
        {L"General", 1.5e11, "1.5E+11"},
        {L"General", -1.5e10, "-15000000000"},
        {L"General", 1e-8, "0.00000001"},
        {L"General", 1e-10, "1E-10"},
        {L"General", 0, "0"},
        {L"m/d/yyyy", 38518, "6-15-2005"},
        {L"[$-409]mmmm d, yyyy", 38518, "June 15, 2005"},
        {L"[$-F800]ddd mmmmm;@", 38518, "Wed J"},
        {L"yyyy/mm/dd", 0, "1900-01-00"},
        {L"yyyy/mm/dd", 60, "1900-02-29"},
        {L"yyyy/mm/dd", 61, "1900-03-01"},
        {L"d h:mm:ss", 0.99999999, "1 0:00:00"},
        {L"mm:ss.0", 0.5 + 0.6 / 86400, "00:00.6"},
        {L"[h]:mm", 1.5, "36:00"},
        {L"h a/p", 0.5, "12 p"},
        {L"0;0;0;@;0", 1, "#FMT!"},
        {L"0 \"open", 1, "#FMT!"},
        {L"# ?/", 1, "#FMT!"},
        {L"yy0", 1, "#FMT!"},
    };
    const CNumberFormat locale;
    for (const auto& [code, value, text] : cases)
        EXPECT_EQ(ToUtf8(CFormatCode(code, locale).FormatValue(MakeNumber(value), locale)), text) << ToUtf8(code);
    EXPECT_EQ(CFormatCode(L"yy", locale).FormatValue(MakeNumber(-1), locale), CString(L'#', 255));
}

TEST(NumberFormat, BuiltInCodesFollowTheFixedLocale)
{
    CWorkbook workbook;
    EXPECT_EQ(workbook.FormatValue(MakeNumber(38518), 14), L"05-06-15");
    EXPECT_EQ(workbook.FormatValue(MakeNumber(15.5 / 24), 18), L"PM 3:30");
    EXPECT_EQ(workbook.FormatValue(MakeNumber(0.3125), 13), L" 5/16");
    EXPECT_EQ(workbook.FormatValue(MakeNumber(-1234), 44), L"$-1,234.00");
    for (int index = 0; index < 64; ++index)
        EXPECT_NE(workbook.FormatValue(MakeNumber(1), index), L"#FMT!") << index;
    workbook.SetDateSystem(DateSystem::From1904);
    EXPECT_EQ(workbook.FormatValue(MakeNumber(37056), 14), L"05-06-15");
    EXPECT_EQ(workbook.FormatValue(MakeNumber(1.5), 46), L"36:00:00");
}

TEST(NumberFormat, TextTakesOnlyTheTextSection)
{
    const CNumberFormat locale;
    CCellValue value;
    EXPECT_EQ(CFormatCode(L"\"x\"@", locale).FormatValue(value, locale), L"");
    value.SetText(L"abc");
    EXPECT_EQ(CFormatCode(L"0;0;0;\"<\"@", locale).FormatValue(value, locale), L"<abc");
    EXPECT_EQ(CFormatCode(L"0.00", locale).FormatValue(value, locale), L"abc");
}
