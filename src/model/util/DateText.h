#pragma once

#include "framework/core/String.h"
#include "model/format/CharFormat.h"

// The patterns that date cells choose from; none for an unknown class.
std::span<const wchar_t* const> GetDatePatterns(DateClass dateClass);

// Letters of a pattern: y year, M month, d day, E weekday, a morning or afternoon, h hour, m minute, s second.
// Without a time, the present local one.
CString FormatDateTime(std::wstring_view pattern, DateClass dateClass, std::optional<SYSTEMTIME> time = {});
// The text of a date cell in this format; an unknown class or pattern stands for the first.
CString FormatDateCell(const CCharFormat& format);
