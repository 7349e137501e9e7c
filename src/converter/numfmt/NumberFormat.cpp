#include "converter/numfmt/NumberFormat.h"

#include "framework/core/Numeric.h"

namespace
{
constexpr std::wstring_view kGeneral = L"General";
constexpr std::wstring_view kShortDate = L"yy/mm/dd";
constexpr std::wstring_view kShortTime = LR"(AM/PM\ h:mm)";
constexpr std::wstring_view kLongTime = LR"(AM/PM\ h:mm:ss)";

// The indexes 27 to 36 and from 50 on belong to East Asian locales, and get the nearest code of ours.
constexpr std::wstring_view kBuiltinCodes[] = {
    // 0
    kGeneral, L"0", L"0.00", L"#,##0", L"#,##0.00",
    // 5
    LR"("$"#,##0;\-"$"#,##0)", LR"("$"#,##0;[Red]\-"$"#,##0)", LR"("$"#,##0.00;\-"$"#,##0.00)",
    LR"("$"#,##0.00;[Red]\-"$"#,##0.00)",
    // 9
    L"0%", L"0.00%", L"0.00E+00", LR"(#\ ?/?)", LR"(#\ ??/??)",
    // 14
    kShortDate, L"d/mmm/yy", L"d/mmm", L"mmm/yy", kShortTime, kLongTime, L"h:mm", L"h:mm:ss", LR"(yy/mm/dd\ h:mm)",
    // 23
    LR"~(\$#,##0_);\(\$#,##0\))~", LR"~(\$#,##0_);[Red]\(\$#,##0\))~", LR"~(\$#,##0.00_);\(\$#,##0.00\))~",
    LR"~(\$#,##0.00_);[Red]\(\$#,##0.00\))~",
    // 27
    kGeneral, kGeneral, kGeneral, LR"(m\/d\/yy)", kShortDate, kShortTime, kLongTime, kGeneral, kGeneral, kGeneral,
    // 37
    LR"(#,##0;\-#,##0)", LR"(#,##0;[Red]\-#,##0)", LR"(#,##0.00;\-#,##0.00)", LR"(#,##0.00;[Red]\-#,##0.00)",
    // 41
    LR"(_-* #,##0_-;_-* \-#,##0_-;_-* "-"_-;_-* @_-)", LR"(_-"$"* #,##0_-;_-"$"* \-#,##0_-;_-"$"* "-"_-;_-* @_-)",
    LR"(_-* #,##0.00_-;_-* \-#,##0.00_-;_-* "-"_-;_-* @_-)",
    LR"(_-"$"* #,##0.00_-;_-"$"* \-#,##0.00_-;_-"$"* "-"_-;_-* @_-)",
    // 45
    L"mm:ss", L"[h]:mm:ss", L"mm:ss.0", L"##0.0E+0", L"@",
    // 50
    kGeneral, kGeneral, kGeneral, kGeneral, kGeneral, kShortDate, kShortDate, kShortDate, kShortDate,
    // 59
    kGeneral, kGeneral, kGeneral, kGeneral, kGeneral};
static_assert(CountOf(kBuiltinCodes) == 64);

constexpr std::wstring_view kDayNames[] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                           L"Thursday", L"Friday", L"Saturday"};
constexpr std::wstring_view kMonthNames[] = {L"January",   L"February", L"March",    L"April",
                                             L"May",       L"June",     L"July",     L"August",
                                             L"September", L"October",  L"November", L"December"};
} // namespace

int CNumberFormat::GetBuiltinCount()
{
    return CountOf(kBuiltinCodes);
}

std::wstring_view CNumberFormat::GetBuiltinText(int index)
{
    return kBuiltinCodes[index];
}

std::wstring_view CNumberFormat::GetDayName(int weekday)
{
    return kDayNames[weekday];
}

std::wstring_view CNumberFormat::GetMonthName(int month)
{
    return kMonthNames[month - 1];
}
