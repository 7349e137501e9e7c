#pragma once

// What the one fixed locale says about formats: the built-in codes, and the names that they show.
class CNumberFormat
{
public:
    static constexpr wchar_t kDateSeparator = L'-';

    static int GetBuiltinCount();
    static std::wstring_view GetBuiltinText(int index);

    // 0 is Sunday.
    static std::wstring_view GetDayName(int weekday);
    static std::wstring_view GetShortDayName(int weekday) { return GetDayName(weekday).substr(0, 3); }
    // 1 is January.
    static std::wstring_view GetMonthName(int month);
    static std::wstring_view GetShortMonthName(int month) { return GetMonthName(month).substr(0, 3); }
};
