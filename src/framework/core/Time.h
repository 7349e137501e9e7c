#pragma once

#include "framework/core/String.h"

#include <ctime>

// A moment, to the second. Its fields are given in local time.
class CTime
{
public:
    CTime() = default;
    explicit CTime(int64_t secondsSince1970) : m_seconds(secondsSince1970) {}
    CTime(int year, int month, int day, int hour, int minute, int second);
    static CTime Now();

    SYSTEMTIME GetLocalFields() const;
    // As wcsftime does; what is no % directive is copied, whatever its script.
    CString Format(std::wstring_view pattern) const;

    auto operator<=>(const CTime&) const = default;

private:
    std::tm ToLocal() const;

    int64_t m_seconds = 0;
};
