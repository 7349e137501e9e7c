#include "WorkbookBuilder.h"
#include "converter/numfmt/NumberFormat.h"
#include "converter/workbook/Workbook.h"
#include "framework/core/CodePage.h"
#include "framework/core/Numeric.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::wstring_view kGeneral = L"General";
constexpr std::wstring_view kShortDate = L"yy/mm/dd";

// Every built-in text for English (US), as the parser receives it.
constexpr std::wstring_view kEnglishTexts[] = {
    // 0
    kGeneral, L"0", L"0.00", L"#,##0", L"#,##0.00", LR"("$"#,##0;\-"$"#,##0)", LR"("$"#,##0;[Red]\-"$"#,##0)",
    LR"("$"#,##0.00;\-"$"#,##0.00)", LR"("$"#,##0.00;[Red]\-"$"#,##0.00)", L"0%", L"0.00%", L"0.00E+00", LR"(#\ ?/?)",
    LR"(#\ ??/??)",
    // 14
    kShortDate, L"d/mmm/yy", L"d/mmm", L"mmm/yy", LR"(AM/PM\ h:mm)", LR"(AM/PM\ h:mm:ss)", L"h:mm", L"h:mm:ss",
    LR"(yy/mm/dd\ h:mm)",
    // 23
    LR"~(\$#,##0_);\(\$#,##0\))~", LR"~(\$#,##0_);[Red]\(\$#,##0\))~", LR"~(\$#,##0.00_);\(\$#,##0.00\))~",
    LR"~(\$#,##0.00_);[Red]\(\$#,##0.00\))~",
    // 27
    kGeneral, kGeneral, kGeneral, LR"(m\/d\/yy)", kShortDate, LR"(AM/PM\ h:mm)", LR"(AM/PM\ h:mm:ss)", kGeneral,
    kGeneral, kGeneral,
    // 37
    LR"(#,##0;\-#,##0)", LR"(#,##0;[Red]\-#,##0)", LR"(#,##0.00;\-#,##0.00)", LR"(#,##0.00;[Red]\-#,##0.00)",
    LR"(_-* #,##0_-;_-* \-#,##0_-;_-* "-"_-;_-* @_-)", LR"(_-"$"* #,##0_-;_-"$"* \-#,##0_-;_-"$"* "-"_-;_-* @_-)",
    LR"(_-* #,##0.00_-;_-* \-#,##0.00_-;_-* "-"_-;_-* @_-)",
    LR"(_-"$"* #,##0.00_-;_-"$"* \-#,##0.00_-;_-"$"* "-"_-;_-* @_-)",
    // 45
    L"mm:ss", L"[h]:mm:ss", L"mm:ss.0", L"##0.0E+0", L"@",
    // 50
    kGeneral, kGeneral, kGeneral, kGeneral, kGeneral, kShortDate, kShortDate, kShortDate, kShortDate, kGeneral,
    kGeneral, kGeneral, kGeneral, kGeneral};
static_assert(CountOf(kEnglishTexts) == CNumberFormat::kBuiltinCount);

struct IndexText
{
    int index;
    const wchar_t* text;
};

CCellValue MakeNumber(double number)
{
    CCellValue value;
    value.SetNumber(number);
    return value;
}

CString Show(const CNumberFormat& locale, int index, double number)
{
    return CFormatCode(locale.GetBuiltinText(index), locale).FormatValue(MakeNumber(number), locale);
}

void ExpectTexts(const CNumberFormat& locale, std::span<const IndexText> expected)
{
    for (const auto& [index, text] : expected)
        EXPECT_EQ(ToUtf8(locale.GetBuiltinText(index)), ToUtf8(text)) << index;
}
} // namespace

TEST(BuiltinFormats, EnglishTextsAreThoseOfTheFixedLocale)
{
    const CNumberFormat locale;
    EXPECT_EQ(locale.GetBuiltinCount(), 64);
    for (int index = 0; index < locale.GetBuiltinCount(); ++index)
        EXPECT_EQ(ToUtf8(locale.GetBuiltinText(index)), ToUtf8(kEnglishTexts[index])) << index;
    EXPECT_EQ(locale.GetBuiltinText(64), L"");
    EXPECT_EQ(locale.GetBuiltinText(-1), L"");
    // The cache hands out the same text each time.
    EXPECT_EQ(locale.GetBuiltinText(44).data(), locale.GetBuiltinText(44).data());
}

TEST(BuiltinFormats, KoreanAndJapaneseDatesAndCurrencies)
{
    const CNumberFormat korean(L"ko", L"KR");
    ExpectTexts(korean, std::initializer_list<IndexText>{
                            {5, LR"("₩"#,##0;\-"₩"#,##0)"},
                            {6, LR"("₩"#,##0;[Red]\-"₩"#,##0)"},
                            {7, LR"("₩"#,##0.00;\-"₩"#,##0.00)"},
                            {8, LR"("₩"#,##0.00;[Red]\-"₩"#,##0.00)"},
                            {14, L"yyyy/mm/dd"},
                            {15, L"d/mmm/yyyy"},
                            {16, L"d/mmm"},
                            {17, L"mmm/yyyy"},
                            {18, LR"(AM/PM\ h:mm)"},
                            {19, LR"(AM/PM\ h:mm:ss)"},
                            {22, LR"(yyyy/mm/dd\ h:mm)"},
                            {31, L"yyyy/mm/dd"},
                            {32, LR"(AM/PM\ h:mm)"},
                            {39, LR"(#,##0.00;\-#,##0.00)"},
                            {42, LR"(_-"₩"* #,##0_-;_-"₩"* \-#,##0_-;_-"₩"* "-"_-;_-* @_-)"},
                            {44, LR"(_-"₩"* #,##0.00_-;_-"₩"* \-#,##0.00_-;_-"₩"* "-"_-;_-* @_-)"},
                            {57, L"yyyy/mm/dd"},
                        });

    const CNumberFormat japanese(L"ja", L"JP");
    ExpectTexts(japanese, std::initializer_list<IndexText>{
                              {5, LR"("¥"#,##0;\-"¥"#,##0)"},
                              {8, LR"("¥"#,##0.00;[Red]\-"¥"#,##0.00)"},
                              {14, L"yyyy/mm/dd"},
                              {15, LR"(d\-mmm\-yyyy)"},
                              {16, LR"(d\-mmm)"},
                              {17, LR"(mmm\-yyyy)"},
                              {18, LR"(h:mm\ AM/PM)"},
                              {19, LR"(h:mm:ss\ AM/PM)"},
                              {20, L"h:mm"},
                              {22, LR"(yyyy/mm/dd\ h:mm)"},
                              {32, L"h:mm"},
                              {33, L"h:mm:ss"},
                              {42, LR"(_-"¥"* #,##0_-;_-"¥"* \-#,##0_-;_-"¥"* "-"_-;_-* @_-)"},
                              {55, L"yyyy/mm/dd"},
                          });

    // Shown with each locale's own separators: 15 June 2005, half past three in the afternoon.
    EXPECT_EQ(Show(korean, 14, 38518), L"2005-06-15");
    EXPECT_EQ(Show(korean, 15, 38518), L"15-Jun-2005");
    EXPECT_EQ(Show(korean, 22, 38518 + 15.5 / 24), L"2005-06-15 15:30");
    EXPECT_EQ(Show(korean, 7, -1234.5), L"-₩1,234.50");
    EXPECT_EQ(Show(japanese, 14, 38518), L"2005/06/15");
    EXPECT_EQ(Show(japanese, 15, 38518), L"15-Jun-2005");
    EXPECT_EQ(Show(japanese, 18, 15.5 / 24), L"3:30 PM");
    EXPECT_EQ(Show(japanese, 6, -1234), L"-¥1,234");
}

TEST(BuiltinFormats, LocalesDeriveTheirSettings)
{
    const struct
    {
        const wchar_t* language;
        const wchar_t* country;
        int rowOffset;
        const wchar_t* currency;
        wchar_t dateSeparator;
        CNumberFormat::DateOrder order;
    } cases[] = {
        {L"ko", L"KR", 0, L"₩", L'-', CNumberFormat::DateOrder::YearMonthDay},
        {L"en", L"US", 34, L"$", L'-', CNumberFormat::DateOrder::YearMonthDay},
        {L"ja", L"JP", 68, L"¥", L'/', CNumberFormat::DateOrder::YearMonthDay},
        {L"en", L"USA", -34, L"$", L'-', CNumberFormat::DateOrder::YearMonthDay},
        {L"en", L"KR", -34, L"$", L'-', CNumberFormat::DateOrder::YearMonthDay},
    };
    for (const auto& [language, country, rowOffset, currency, dateSeparator, order] : cases)
    {
        const CNumberFormat locale(language, country);
        EXPECT_EQ(locale.GetLocaleRowOffset(), rowOffset) << ToUtf8(language) << ToUtf8(country);
        EXPECT_EQ(locale.GetCurrencySymbol(), currency);
        EXPECT_EQ(locale.GetDateSeparator(), dateSeparator);
        EXPECT_EQ(locale.GetDateOrder(), order);
        EXPECT_EQ(locale.GetAmPmText(), L"AM/PM");
        EXPECT_EQ(locale.GetTimeSeparator(), L':');
        ASSERT_NE(locale.GetLocaleData(), nullptr);
    }

    // Day before month before year, one-digit parts and a four-digit year, a 24-hour clock with two digits.
    const CLocaleData british{.name = L"en_GB",
                              .decimalSeparator = L'.',
                              .thousandsSeparator = L',',
                              .listSeparator = L',',
                              .currencySymbol = L"£",
                              .currencyDecimals = 3,
                              .shortDatePattern = L"d.M.yyyy",
                              .shortTimePattern = L"HH:mm"};
    const CNumberFormat locale(british);
    EXPECT_EQ(locale.GetLocaleData(), &british);
    EXPECT_EQ(locale.GetLocaleRowOffset(), -34);
    EXPECT_EQ(locale.GetDateOrder(), CNumberFormat::DateOrder::DayMonthYear);
    ExpectTexts(locale, std::initializer_list<IndexText>{{7, LR"("£"#,##0.000;\-"£"#,##0.000)"},
                                                         {14, L"d/m/yyyy"},
                                                         {15, L"d/mmm/yyyy"},
                                                         {18, LR"(hh:mm\ AM/PM)"},
                                                         {32, L"hh:mm"}});
    EXPECT_EQ(Show(locale, 14, 38518), L"15.6.2005");
}

TEST(BuiltinFormats, CurrencyPlacementsOfOtherLocales)
{
    CLocaleData data{.name = L"xx_XX",
                     .decimalSeparator = L'.',
                     .thousandsSeparator = L',',
                     .listSeparator = L';',
                     .currencySymbol = L"kr",
                     .currencyAfterPositive = true,
                     .currencyAfterNegative = true,
                     .currencySpacePositive = true,
                     .currencySpaceNegative = true,
                     .shortDatePattern = L"yyyy-MM-dd",
                     .shortTimePattern = L"HH:mm"};
    {
        const CNumberFormat after(data);
        ExpectTexts(after, std::initializer_list<IndexText>{
                               {5, LR"(#,##0\ "kr";\-#,##0\ "kr")"},
                               {37, LR"(#,##0_k_r;\-#,##0_k_r)"},
                               {42, LR"(_-* #,##0\ "kr"_-;_-* \-#,##0\ "kr"_-;_-* "-"\ "kr"_-;_-* @_-)"},
                           });
        EXPECT_EQ(Show(after, 5, -1234), L"-1,234 kr");
    }

    data = {.name = L"xx_XX",
            .currencySymbol = L"$",
            .negativeInParentheses = true,
            .shortDatePattern = L"M/d/yyyy",
            .shortTimePattern = L"h:mm a"};
    {
        const CNumberFormat parentheses(data);
        ExpectTexts(parentheses, std::initializer_list<IndexText>{
                                     {5, LR"~("$"#,##0_);\("$"#,##0\))~"},
                                     {41, LR"~(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(* @_))~"},
                                     {18, LR"(h:mm\ AM/PM)"},
                                     {14, L"m/d/yyyy"},
                                 });
        // Its dollar codes and its short date are its own.
        EXPECT_TRUE(parentheses.IsLocaleVariant(23));
        EXPECT_TRUE(parentheses.IsLocaleVariant(25));
        EXPECT_TRUE(parentheses.IsLocaleVariant(30));
    }

    data = {.name = L"xx_XX", .currencySymbol = L"$", .trailingMinus = true, .shortDatePattern = L"yy-MM-dd"};
    ExpectTexts(CNumberFormat(data), std::initializer_list<IndexText>{
                                         {5, LR"("$"#,##0_-;"$"#,##0\-)"},
                                         {37, LR"(#,##0_-;#,##0\-)"},
                                         {41, LR"(_-* #,##0_-;_-* \-#,##0_-;_-* "-"_-;_-* @_-)"},
                                     });
    data.currencyBeforeSign = true;
    data.trailingMinus = false;
    ExpectTexts(CNumberFormat(data), std::initializer_list<IndexText>{{5, LR"("$"#,##0;"$"\-#,##0)"}});
}

TEST(BuiltinFormats, IndexAnswers)
{
    const CNumberFormat english, japanese(L"ja", L"JP");
    const auto inRanges = [](int index, std::initializer_list<std::pair<int, int>> ranges) {
        return std::ranges::any_of(ranges, [&](auto range) { return index >= range.first && index <= range.second; });
    };
    for (int index = 0; index < CNumberFormat::kBuiltinCount; ++index)
    {
        EXPECT_EQ(english.IsCurrencyIndex(index), inRanges(index, {{5, 8}, {23, 26}, {37, 44}})) << index;
        EXPECT_EQ(english.IsLocaleVariant(index), inRanges(index, {{27, 29}, {31, 36}, {50, 63}})) << index;
        if (index == 32 || index == 33)
            continue;
        const int expected = inRanges(index, {{27, 29}, {34, 36}, {50, 54}, {59, 63}}) ? 0
                             : index == 31 || inRanges(index, {{55, 58}})              ? 14
                                                                                       : index;
        EXPECT_EQ(english.MapEastAsianIndex(index), expected) << index;
        EXPECT_EQ(japanese.MapEastAsianIndex(index), expected) << index;
    }
    // The clock codes follow whether the locale has AM/PM.
    EXPECT_EQ(english.MapEastAsianIndex(32), 18);
    EXPECT_EQ(english.MapEastAsianIndex(33), 19);
    EXPECT_EQ(japanese.MapEastAsianIndex(32), 20);
    EXPECT_EQ(japanese.MapEastAsianIndex(33), 21);
    EXPECT_FALSE(english.IsCurrencyIndex(64));

    // Templates keep their placeholders; an empty one is that of the index it maps to.
    EXPECT_EQ(english.GetBuiltinTemplate(5), std::wstring_view(L"\x02#,##0\x03;\x04#,##0\x05"));
    EXPECT_EQ(english.GetBuiltinTemplate(15), std::wstring_view(L"d\x1Bmmm\x1B\x14"));
    EXPECT_EQ(english.GetBuiltinTemplate(32), english.GetBuiltinTemplate(18));
    EXPECT_EQ(japanese.GetBuiltinTemplate(32), japanese.GetBuiltinTemplate(20));
    EXPECT_EQ(english.GetBuiltinTemplate(60), L"General");
    EXPECT_EQ(english.GetBuiltinTemplate(64), L"");
}

TEST(BuiltinFormats, NamesAndErrorTexts)
{
    const CNumberFormat locale;
    const INumberFormat& engine = locale;
    EXPECT_EQ(engine.GetDayName(0), L"Sunday");
    EXPECT_EQ(engine.GetShortDayName(6), L"Sat");
    EXPECT_EQ(engine.GetMonthName(12), L"December");
    EXPECT_EQ(engine.GetShortMonthName(1), L"Jan");
    EXPECT_EQ(engine.GetMonthName(0), L"");
    EXPECT_EQ(engine.GetDayName(7), L"");
    const std::wstring_view errors[] = {L"#ERROR!", L"#NULL!", L"#DIV/0!",   L"#VALUE!", L"#REF!",  L"#NAME?",
                                        L"#NUM!",   L"#N/A",   L"#FORMULA!", L"#ERROR!", L"#ERROR!"};
    for (int code = 0; code < CountOf(errors); ++code)
        EXPECT_EQ(engine.GetErrorText(code), errors[code]) << code;
    EXPECT_EQ(engine.GetErrorText(-1), L"#ERROR!");
    CCellValue error;
    error.SetError(CellError::NotAvailable);
    EXPECT_EQ(error.GetRawText(), L"#N/A");
}

TEST(BuiltinFormats, WorkbookListCarriesKindsAndFlags)
{
    CWorkbook workbook;
    workbook.SetFormat(66, L"0.0");
    ASSERT_TRUE(workbook.LoadStreams(CWorkbookBuilder().Sheet("one").Number(0, 0, 1).GetFile()));

    const struct
    {
        int index;
        FormatCodeTraits traits;
    } cases[] = {
        {0, {0, false, false}},    {2, {257, false, false}}, {5, {1025, false, true}}, {14, {261, false, false}},
        {26, {1028, false, true}}, {27, {0, true, false}},   {30, {0, false, false}},  {42, {0, false, true}},
        {63, {0, true, false}},    {64, {0, true, false}},   {66, {66, false, false}},
    };
    for (const auto& [index, traits] : cases)
    {
        const CFormatCode* code = workbook.GetFormatCode(index);
        ASSERT_NE(code, nullptr) << index;
        EXPECT_EQ(code->GetTraits().kind, traits.kind) << index;
        EXPECT_EQ(code->GetTraits().isLocaleVariant, traits.isLocaleVariant) << index;
        EXPECT_EQ(code->GetTraits().isCurrency, traits.isCurrency) << index;
    }
    EXPECT_EQ(workbook.FormatValue(MakeNumber(1), 65), L"Hide 65");
    EXPECT_EQ(workbook.FormatValue(MakeNumber(1), 66), L"1.0");
}
