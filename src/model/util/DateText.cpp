#include "model/util/DateText.h"

#include "framework/core/Numeric.h"
#include "framework/core/Time.h"

namespace
{
constexpr const wchar_t* kKoreanPatterns[] = {
    L"yyyy-MM-dd",
    L"yyyy년 M월 d일 EEEE",
    L"yyyy년 M월 d일 (EEE)",
    L"yyyy년 M월 d일",
    L"서기 yyyy년 M월 d일",
    L"yyyy/M/d",
    L"yyyy/MM/dd",
    L"yyMMdd",
    L"yyyy년 M월",
    L"yyyy년 M월 d일 a h시 m분",
    L"yyyy년 M월 d일 a h시 m분 s초",
    L"a h시 m분",
    L"a h시 m분 s초",
    L"hh시 mm분",
    L"hh시 mm분 ss초",
};

constexpr const wchar_t* kEnglishPatterns[] = {
    L"M/d/yyyy",
    L"EEEE, MMMM d, yyyy",
    L"EEEE, MMMM d, yyyy AD",
    L"MMMM d, yyyy",
    L"M/d/yy",
    L"yyyy-MM-dd",
    L"d-MMM-yy",
    L"d.M.yyyy",
    L"MMM. d, yy",
    L"d MMMM yyyy",
    L"MMMM yy",
    L"MMM-yy",
    L"M/d/yyyy h:m a",
    L"M/d/yyyy h:m:s a",
    L"h:m a",
    L"h:m:s a",
    L"hh:mm",
    L"hh:mm:ss",
};

constexpr const wchar_t* kCjkPatterns[] = {
    L"yyyy-MM-dd",
    L"yyyy年 M月 d日 EEEE",
    L"yyyy年 M月 d日 (EEE)",
    L"yyyy年 M月 d日",
    L"西紀 yyyy年 M月 d日",
    L"yyyy/M/d",
    L"yyyy/MM/dd",
    L"yyMMdd",
    L"yyyy年 M月",
    L"yyyy年 M月 d日 a h時 m分",
    L"yyyy年 M月 d日 a h時 m分 s秒",
    L"a h時 m分",
    L"a h時 m分 s秒",
    L"hh時 mm分",
    L"hh時 mm分 ss秒",
};

constexpr std::wstring_view kMonthNames[] = {L"January",   L"February", L"March",    L"April",
                                             L"May",       L"June",     L"July",     L"August",
                                             L"September", L"October",  L"November", L"December"};

struct DateNames
{
    const wchar_t* weekdays[7];
    const wchar_t* weekdaySuffix;
    const wchar_t* morning;
    const wchar_t* afternoon;
};

// In the order of DateClass.
constexpr DateNames kDateNames[] = {
    {{L"일", L"월", L"화", L"수", L"목", L"금", L"토"}, L"요일", L"오전", L"오후"},
    {{L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday"}, L"", L"AM", L"PM"},
    {{L"日", L"月", L"火", L"水", L"木", L"金", L"土"}, L"曜日", L"午前", L"午後"},
};

constexpr int kNoon = 12;

// The number of equal characters at the start of the text.
int RunLength(std::wstring_view text)
{
    return static_cast<int>(std::min(text.find_first_not_of(text[0]), text.size()));
}

// A run of two letters asks for two digits.
CString FormatNumber(int value, int run)
{
    return CString::Formatted(run == 2 ? L"%02d" : L"%d", value);
}

// Each letter of a run that stands for a word gives the word.
CString Repeat(const wchar_t* word, int run)
{
    CString text;
    for (int count = 0; count < run; ++count)
        text += word;
    return text;
}

CString FormatMonth(int month, int run)
{
    const std::wstring_view name = IsValidIndex(kMonthNames, month - 1) ? kMonthNames[month - 1] : L"";
    if (run <= 2)
        return FormatNumber(month, run);
    return run == 3 ? name.substr(0, 3) : run == 4 ? name : L"";
}

CString FormatRun(wchar_t letter, int run, const SYSTEMTIME& time, const DateNames& names)
{
    switch (letter)
    {
    case L'E':
        return CString(names.weekdays[time.wDayOfWeek % std::size(names.weekdays)]) +
               (run == 4 ? names.weekdaySuffix : L"");
    case L'M': return FormatMonth(time.wMonth, run);
    case L'd': return run <= 2 ? FormatNumber(time.wDay, run) : CString();
    case L'y': return run == 4 || run == 2 ? FormatNumber(run == 2 ? time.wYear % 100 : time.wYear, run) : CString();
    case L'h': return FormatNumber(run == 1 && time.wHour > kNoon ? time.wHour - kNoon : time.wHour, run);
    case L'm': return FormatNumber(time.wMinute, run);
    case L's': return FormatNumber(time.wSecond, run);
    case L'a': return Repeat(time.wHour < kNoon ? names.morning : names.afternoon, run);
    default: return CString(letter, run);
    }
}
} // namespace

std::span<const wchar_t* const> GetDatePatterns(DateClass dateClass)
{
    switch (dateClass)
    {
    case DateClass::Korean: return kKoreanPatterns;
    case DateClass::English: return kEnglishPatterns;
    case DateClass::Cjk: return kCjkPatterns;
    }
    return {};
}

CString FormatDateTime(std::wstring_view pattern, DateClass dateClass, std::optional<SYSTEMTIME> time)
{
    const DateNames& names = kDateNames[IsValidIndex(kDateNames, ToNumber(dateClass)) ? ToNumber(dateClass) : 0];
    const SYSTEMTIME moment = time ? *time : CTime::Now().GetLocalFields();
    CString text;
    while (!pattern.empty())
    {
        const int run = pattern[0] == L'a' ? 1 : RunLength(pattern);
        text += FormatRun(pattern[0], run, moment, names);
        pattern.remove_prefix(run);
    }
    return text;
}

CString FormatDateCell(const CCharFormat& format)
{
    const DateClass dateClass = GetDatePatterns(format.dateClass).empty() ? DateClass::Korean : format.dateClass;
    const std::span<const wchar_t* const> patterns = GetDatePatterns(dateClass);
    return FormatDateTime(patterns[IsValidIndex(patterns, format.datePattern) ? format.datePattern : 0], dateClass);
}
