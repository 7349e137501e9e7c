#include "converter/numfmt/DateParts.h"

#include <chrono>

namespace
{
constexpr int kFirstInvalidSerial = 2958466;
constexpr int kPhantomLeapDay = 60;
constexpr int kMillisecondsPerDay = 86'400'000;

void SetDate(CDateParts& parts)
{
    using namespace std::chrono;
    // These two days, 0 January and 29 February 1900, are counted on from the real day before or after them.
    const bool isPhantom = parts.days == 0 || parts.days == kPhantomLeapDay;
    const int sinceNewYear = parts.days == 0 ? 0 : parts.days - (parts.days >= kPhantomLeapDay ? 2 : 1);
    const year_month_day date = sys_days(1900y / January / 1) + days(sinceNewYear);
    parts.year = static_cast<int>(date.year());
    parts.month = static_cast<unsigned>(date.month());
    parts.day = static_cast<unsigned>(date.day()) + (!isPhantom ? 0 : parts.days == 0 ? -1 : 1);
    parts.weekday = (parts.days + 6) % 7;
}
} // namespace

std::optional<CDateParts> CDateParts::FromSerial(double serial, int secondDecimals)
{
    if (!(serial >= 0 && serial < kFirstInvalidSerial))
        return std::nullopt;

    constexpr int kUnits[] = {1000, 100, 10, 1};
    const int unit = kUnits[secondDecimals];
    CDateParts parts{.days = static_cast<int>(serial)};
    int milliseconds = static_cast<int>((serial - parts.days) * kMillisecondsPerDay + 0.5);
    milliseconds = (milliseconds + unit / 2) / unit * unit;
    parts.days += milliseconds / kMillisecondsPerDay;
    milliseconds %= kMillisecondsPerDay;

    SetDate(parts);
    parts.hour = milliseconds / 3'600'000;
    parts.minute = milliseconds / 60'000 % 60;
    parts.second = milliseconds / 1000 % 60;
    parts.secondFraction = milliseconds % 1000 / unit;
    return parts;
}
