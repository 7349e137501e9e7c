#pragma once

// The calendar and clock parts of a serial number: days since day 0 of January 1900, in a calendar that has a
// 29 February 1900.
struct CDateParts
{
    // Rounds to so many decimals of a second (0 to 3). Nothing before 1900 or after 9999.
    static std::optional<CDateParts> FromSerial(double serial, int secondDecimals);

    int64_t TotalHours() const { return int64_t{days} * 24 + hour; }
    int64_t TotalMinutes() const { return TotalHours() * 60 + minute; }
    int64_t TotalSeconds() const { return TotalMinutes() * 60 + second; }

    int days = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int weekday = 0; // 0 is Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int secondFraction = 0; // in units of the last decimal
};
