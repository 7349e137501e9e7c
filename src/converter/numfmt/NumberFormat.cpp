#include "converter/numfmt/NumberFormat.h"

#include "framework/core/Numeric.h"

namespace
{
// The units that stand for locale-dependent parts of a template.
enum Placeholder : wchar_t
{
    CurrencyDecimals = 1,
    FirstCurrencyPart = 2, // to 17: four parts (positive prefix and suffix, negative prefix and suffix) a group
    LastCurrencyPart = 17,
    TextPrefix = 18,
    TextSuffix = 19,
    LongYear = 20,
    FirstDateCode = 21, // to 23, in the order the locale shows them
    LastDateCode = 23,
    LeadingAmPm = 24,
    Hours = 25,
    TrailingAmPm = 26,
    DateSeparator = 27,
};

// The groups of four currency parts: a currency or plain number, in the short form or the accounting one.
constexpr int kFirstAccountingPart = 10;
constexpr int kPartsPerGroup = 4;
enum CurrencyPart
{
    PositivePrefix,
    PositiveSuffix,
    NegativePrefix,
    NegativeSuffix
};

// Templates in a readable form: {n} is the unit n.
constexpr std::wstring_view kReadableTemplates[CNumberFormat::kBuiltinCount] = {
    // 0
    L"General", L"0", L"0.00", L"#,##0", L"#,##0.00", L"{2}#,##0{3};{4}#,##0{5}", L"{2}#,##0{3};[Red]{4}#,##0{5}",
    L"{2}#,##0{1}{3};{4}#,##0{1}{5}", L"{2}#,##0{1}{3};[Red]{4}#,##0{1}{5}",
    // 9
    L"0%", L"0.00%", L"0.00E+00", LR"(#\ ?/?)",
    // A fraction with up to two digits below the bar.
    LR"(#\ ??/??)",
    // 14
    L"{21}/{22}/{23}", L"d{27}mmm{27}{20}", L"d{27}mmm", L"mmm{27}{20}", L"{24}{25}:mm{26}", L"{24}{25}:mm:ss{26}",
    L"{25}:mm", L"{25}:mm:ss", LR"({21}/{22}/{23}\ {25}:mm)",
    // 23
    LR"~(\$#,##0_);\(\$#,##0\))~", LR"~(\$#,##0_);[Red]\(\$#,##0\))~", LR"~(\$#,##0.00_);\(\$#,##0.00\))~",
    LR"~(\$#,##0.00_);[Red]\(\$#,##0.00\))~",
    // 27
    L"", L"", L"", LR"(m\/d\/yy)", L"", L"", L"", L"", L"", L"",
    // 37
    L"{6}#,##0{7};{8}#,##0{9}", L"{6}#,##0{7};[Red]{8}#,##0{9}", L"{6}#,##0{1}{7};{8}#,##0{1}{9}",
    L"{6}#,##0{1}{7};[Red]{8}#,##0{1}{9}",
    // 41
    L"{14}#,##0{15};{16}#,##0{17};{14}\"-\"{15};{18}@{19}", L"{10}#,##0{11};{12}#,##0{13};{10}\"-\"{11};{18}@{19}",
    L"{14}#,##0{1}{15};{16}#,##0{1}{17};{14}\"-\"{15};{18}@{19}",
    L"{10}#,##0{1}{11};{12}#,##0{1}{13};{10}\"-\"{11};{18}@{19}",
    // 45
    L"mm:ss", L"[h]:mm:ss", L"mm:ss.0", L"##0.0E+0", L"@",
    // 50
    L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L""};

CString DecodeTemplate(std::wstring_view readable)
{
    CString code;
    for (size_t at = 0; at < readable.size(); ++at)
    {
        const size_t close = readable[at] == L'{' ? readable.find(L'}', at) : std::wstring_view::npos;
        if (close == std::wstring_view::npos)
        {
            code += readable[at];
            continue;
        }
        int unit = 0;
        for (const wchar_t digit : readable.substr(at + 1, close - at - 1))
            unit = unit * 10 + (digit - L'0');
        code += static_cast<wchar_t>(unit);
        at = close;
    }
    return code;
}

const std::array<CString, CNumberFormat::kBuiltinCount>& GetTemplates()
{
    static const std::array<CString, CNumberFormat::kBuiltinCount> templates = [] {
        std::array<CString, CNumberFormat::kBuiltinCount> decoded;
        for (int index = 0; index < CNumberFormat::kBuiltinCount; ++index)
            decoded[index] = DecodeTemplate(kReadableTemplates[index]);
        return decoded;
    }();
    return templates;
}

// Indexes 0 to 26.
constexpr uint16_t kBuiltinKindWords[] = {0,   1, 257, 513, 769, 1025, 1281, 1537, 1793, 2,   258, 514, 770, 5,
                                          261, 7, 6,   262, 3,   259,  515,  771,  4,    260, 516, 772, 1028};

constexpr std::wstring_view kDayNames[] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                           L"Thursday", L"Friday", L"Saturday"};
constexpr std::wstring_view kShortDayNames[] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
constexpr std::wstring_view kMonthNames[] = {L"January",   L"February", L"March",    L"April",
                                             L"May",       L"June",     L"July",     L"August",
                                             L"September", L"October",  L"November", L"December"};
constexpr std::wstring_view kShortMonthNames[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                  L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
// By error code, from 1; the last is for every other code.
constexpr std::wstring_view kErrorTexts[] = {L"#NULL!", L"#DIV/0!", L"#VALUE!",   L"#REF!",  L"#NAME?",
                                             L"#NUM!",  L"#N/A",    L"#FORMULA!", L"#ERROR!"};

// Each name is six units long with its blank, so that a name's place divided by six is its row.
constexpr std::wstring_view kKnownLocales = L"ko_KR en_US ja_JP ";
constexpr size_t kLocaleNameStride = 6;

constexpr CLocaleData kLocaleRows[] = {
    {.name = L"ko_KR",
     .decimalSeparator = L'.',
     .thousandsSeparator = L',',
     .listSeparator = L',',
     .currencySymbol = L"\u20A9",
     .currencyDecimals = 0,
     .shortDatePattern = L"yyyy-MM-dd",
     .shortTimePattern = L"a h:mm"},
    {.name = L"en_US",
     .decimalSeparator = L'.',
     .thousandsSeparator = L',',
     .listSeparator = L',',
     .currencySymbol = L"$",
     .currencyDecimals = 0,
     .shortDatePattern = L"yy-MM-dd",
     .shortTimePattern = L"a h:mm"},
    {.name = L"ja_JP",
     .decimalSeparator = L'.',
     .thousandsSeparator = L',',
     .listSeparator = L',',
     .currencySymbol = L"\u00A5",
     .currencyDecimals = 0,
     .shortDatePattern = L"yyyy/MM/dd",
     .shortTimePattern = L"H:mm"},
};
constexpr int kEnglishRow = 1;

// The offset of the locale's row; -kLocaleRowSize when the locale is not one of ours.
int FindLocaleRow(std::wstring_view language, std::wstring_view country)
{
    if (country.size() != 2 || language.size() != 2)
        return -CNumberFormat::kLocaleRowSize;
    const std::wstring name = std::wstring(language) + L'_' + std::wstring(country) + L' ';
    const size_t position = kKnownLocales.find(name);
    if (position == std::wstring_view::npos || position % kLocaleNameStride != 0)
        return -CNumberFormat::kLocaleRowSize;
    return static_cast<int>(position / kLocaleNameStride) * CNumberFormat::kLocaleRowSize;
}

template <typename Names>
std::wstring_view NameAt(const Names& names, int index)
{
    return IsValidIndex(names, index) ? names[index] : std::wstring_view();
}

// The run of `letter` that starts at `at`.
size_t RunLength(std::wstring_view pattern, size_t at, wchar_t letter)
{
    size_t end = at;
    while (end < pattern.size() && pattern[end] == letter)
        ++end;
    return end - at;
}
} // namespace

CNumberFormat::CNumberFormat(std::wstring_view language, std::wstring_view country)
    : m_language(language), m_country(country), m_localeRowOffset(FindLocaleRow(language, country))
{
    const int row = m_localeRowOffset < 0 ? kEnglishRow : m_localeRowOffset / kLocaleRowSize;
    Derive(kLocaleRows[row]);
}

CNumberFormat::CNumberFormat(const CLocaleData& locale)
{
    const size_t separator = locale.name.find(L'_');
    m_language = locale.name.substr(0, separator);
    m_country = separator == std::wstring_view::npos ? std::wstring_view() : locale.name.substr(separator + 1);
    m_localeRowOffset = FindLocaleRow(m_language, m_country);
    Derive(locale);
}

void CNumberFormat::Derive(const CLocaleData& locale)
{
    m_localeData = &locale;
    DeriveNumberSettings(locale);
    DeriveDateSettings(locale.shortDatePattern);
    DeriveTimeSettings(locale.shortTimePattern);
}

void CNumberFormat::DeriveNumberSettings(const CLocaleData& locale)
{
    m_decimalSeparator = locale.decimalSeparator;
    m_thousandsSeparator = locale.thousandsSeparator;
    m_currencySymbol = locale.currencySymbol;
    m_currencyDecimals = locale.currencyDecimals;
    m_currencyAfterPositive = locale.currencyAfterPositive;
    m_currencyAfterNegative = locale.currencyAfterNegative;
    m_currencyBeforeSign = locale.currencyBeforeSign;
    m_currencySpacePositive = locale.currencySpacePositive;
    m_currencySpaceNegative = locale.currencySpaceNegative;
    m_trailingMinus = locale.trailingMinus;
    m_negativeInParentheses = locale.negativeInParentheses;

    // Array constants need a column separator that is not the decimal separator.
    m_listSeparator = locale.listSeparator;
    m_arrayColumnSeparator = m_listSeparator != m_decimalSeparator ? m_listSeparator : L'\\';
    m_arrayRowSeparator = m_arrayColumnSeparator != L';' ? L';' : L'|';
    m_isMetric = m_country != L"US";
    m_isMeasurementKnown = true;
}

void CNumberFormat::DeriveDateSettings(std::wstring_view pattern)
{
    const size_t month = pattern.find(L'M'), day = pattern.find(L'd'), year = pattern.find(L'y');
    m_dateOrder = day < month && month < year   ? DateOrder::DayMonthYear
                  : year < month && month < day ? DateOrder::YearMonthDay
                                                : DateOrder::MonthDayYear;
    m_monthDigits = pattern.find(L"MM") != std::wstring_view::npos ? 2 : 1;
    m_dayDigits = pattern.find(L"dd") != std::wstring_view::npos ? 2 : 1;
    m_yearDigits = pattern.find(L"yyyy") != std::wstring_view::npos ? 4 : 2;

    const CString monthCode = m_monthDigits == 2 ? L"mm" : L"m";
    const CString dayCode = m_dayDigits == 2 ? L"dd" : L"d";
    const CString yearCode = m_yearDigits == 4 ? L"yyyy" : L"yy";
    switch (m_dateOrder)
    {
    case DateOrder::DayMonthYear: m_dateCodes = {dayCode, monthCode, yearCode}; break;
    case DateOrder::YearMonthDay: m_dateCodes = {yearCode, monthCode, dayCode}; break;
    default: m_dateCodes = {monthCode, dayCode, yearCode};
    }

    const size_t first = std::min(month, day);
    if (first != std::wstring_view::npos)
    {
        const size_t after = first + RunLength(pattern, first, pattern[first]);
        if (after < pattern.size())
            m_dateSeparator = pattern[after];
    }
}

void CNumberFormat::DeriveTimeSettings(std::wstring_view pattern)
{
    constexpr std::wstring_view kHourLetters = L"hH";
    m_hourDigits =
        pattern.find(L"hh") != std::wstring_view::npos || pattern.find(L"HH") != std::wstring_view::npos ? 2 : 1;
    const size_t amPm = pattern.find(L'a'), hour = pattern.find_first_of(kHourLetters);
    m_hasAmPm = amPm != std::wstring_view::npos;
    m_isAmPmFirst = m_hasAmPm && amPm < hour;
    if (hour != std::wstring_view::npos)
    {
        const size_t after = hour + RunLength(pattern, hour, pattern[hour]);
        if (after < pattern.size())
            m_timeSeparator = pattern[after];
    }
    // The code word, which the renderer shows as the words for morning and afternoon.
    m_amPmText = L"AM/PM";
}

std::wstring_view CNumberFormat::GetDayName(int weekday) const
{
    return NameAt(kDayNames, weekday);
}

std::wstring_view CNumberFormat::GetShortDayName(int weekday) const
{
    return NameAt(kShortDayNames, weekday);
}

std::wstring_view CNumberFormat::GetMonthName(int month) const
{
    return NameAt(kMonthNames, month - 1);
}

std::wstring_view CNumberFormat::GetShortMonthName(int month) const
{
    return NameAt(kShortMonthNames, month - 1);
}

std::wstring_view CNumberFormat::LookUpErrorText(int code)
{
    return code >= 1 && code < CountOf(kErrorTexts) ? kErrorTexts[code - 1] : kErrorTexts[CountOf(kErrorTexts) - 1];
}

uint16_t CNumberFormat::GetBuiltinKind(int index)
{
    return IsValidIndex(kBuiltinKindWords, index) ? kBuiltinKindWords[index] : 0;
}

CString CNumberFormat::GetBuiltinTemplate(int index) const
{
    if (!IsValidIndex(GetTemplates(), index))
        return {};
    const CString& code = GetTemplates()[index];
    return code.IsEmpty() ? GetTemplates()[MapEastAsianIndex(index)] : code;
}

int CNumberFormat::MapEastAsianIndex(int index) const
{
    constexpr int kGeneral = 0, kShortDate = 14, kShortTime = 18, kLongTime = 19, kClockTime = 20, kClockSeconds = 21;
    if ((index >= 27 && index <= 29) || (index >= 34 && index <= 36) || (index >= 50 && index <= 54) ||
        (index >= 59 && index <= 63))
        return kGeneral;
    if (index == 31 || (index >= 55 && index <= 58))
        return kShortDate;
    if (index == 32)
        return m_hasAmPm ? kShortTime : kClockTime;
    if (index == 33)
        return m_hasAmPm ? kLongTime : kClockSeconds;
    return index;
}

bool CNumberFormat::IsCurrencyIndex(int index) const
{
    return (index >= 5 && index <= 8) || (index >= 23 && index <= 26) || (index >= 37 && index <= 44);
}

bool CNumberFormat::IsLocaleVariant(int index) const
{
    // The dollar codes 23 to 26 are this locale's own when its currency codes come out the same.
    constexpr std::wstring_view kDollarCode = LR"~("$"#,##0_);\("$"#,##0\))~";
    constexpr std::wstring_view kDollarCents = LR"~("$"#,##0.00_);\("$"#,##0.00\))~";
    if (index == 23 || index == 24)
        return GetBuiltinText(5) == kDollarCode;
    if (index == 25 || index == 26)
        return GetBuiltinText(7) == kDollarCents;
    if (index == 30)
        return m_dateOrder == DateOrder::MonthDayYear;
    return (index >= 27 && index <= 29) || (index >= 31 && index <= 36) || (index >= 50 && index <= 63);
}

std::wstring_view CNumberFormat::GetBuiltinText(int index) const
{
    if (!IsValidIndex(m_expanded, index))
        return {};
    std::optional<CString>& text = m_expanded[index];
    if (!text)
        text = Expand(GetBuiltinTemplate(index));
    return *text;
}

CString CNumberFormat::Expand(std::wstring_view pattern) const
{
    CString text;
    for (const wchar_t unit : pattern)
    {
        if (unit >= CurrencyDecimals && unit <= DateSeparator)
            AppendPart(text, unit);
        else
            text += unit;
    }
    return text;
}

void CNumberFormat::AppendPart(CString& text, int placeholder) const
{
    constexpr int kDefaultDecimals = 2;
    if (placeholder >= FirstCurrencyPart && placeholder <= LastCurrencyPart)
        return AppendCurrencyPart(text, placeholder);
    switch (placeholder)
    {
    case CurrencyDecimals:
        text += L'.';
        text += CString(L'0', m_currencyDecimals > 0 ? m_currencyDecimals : kDefaultDecimals);
        break;
    case TextPrefix: text += m_negativeInParentheses ? L"_(* " : L"_-* "; break;
    case TextSuffix: text += m_negativeInParentheses ? L"_)" : L"_-"; break;
    case LongYear: text += m_yearDigits == 4 ? L"yyyy" : L"yy"; break;
    case LeadingAmPm:
        if (m_isAmPmFirst)
            text += m_amPmText + LR"(\ )";
        break;
    case Hours: text += CString(L'h', m_hourDigits); break;
    case TrailingAmPm:
        if (!m_isAmPmFirst)
            text += LR"(\ )" + m_amPmText;
        break;
    case DateSeparator: text += m_dateSeparator == L'/' ? LR"(\-)" : L"/"; break;
    default: text += m_dateCodes[placeholder - FirstDateCode];
    }
}

CString CNumberFormat::GetCurrencyText(bool isNegative) const
{
    const bool isAfter = isNegative ? m_currencyAfterNegative : m_currencyAfterPositive;
    const bool hasSpace = isNegative ? m_currencySpaceNegative : m_currencySpacePositive;
    const CString symbol = CString(L'"') + m_currencySymbol + L'"';
    // The blank stands between the symbol and the number, whichever side the symbol is on.
    if (!hasSpace)
        return symbol;
    return isAfter ? LR"(\ )" + symbol : symbol + LR"(\ )";
}

void CNumberFormat::AppendCurrencyPart(CString& text, int placeholder) const
{
    const int group = placeholder - FirstCurrencyPart;
    const auto part = static_cast<CurrencyPart>(group % kPartsPerGroup);
    const bool isAccounting = placeholder >= kFirstAccountingPart;
    const bool hasCurrency = group % (2 * kPartsPerGroup) < kPartsPerGroup;
    const bool isNegative = part == NegativePrefix || part == NegativeSuffix;
    const bool isAfter = isNegative ? m_currencyAfterNegative : m_currencyAfterPositive;
    const bool isBefore = hasCurrency && !isAfter;
    const CString currency = GetCurrencyText(isNegative);
    const auto appendAfter = [&] {
        if (!isAfter)
            return;
        if (hasCurrency)
            return void(text += currency);
        // A plain number keeps the room that the symbol takes in its currency form.
        for (const wchar_t unit : m_currencySymbol)
            text += CString(L'_') + unit;
    };

    switch (part)
    {
    case PositivePrefix:
        if (isAccounting)
            text += m_negativeInParentheses ? L"_(" : L"_-";
        if (isBefore)
            text += currency;
        if (isAccounting)
            text += L"* ";
        break;
    case PositiveSuffix:
        appendAfter();
        if (m_negativeInParentheses)
            text += L"_)";
        else if (isAccounting || m_trailingMinus)
            text += L"_-";
        break;
    case NegativePrefix:
    {
        const bool isBeforeSign = isBefore && (isAccounting || m_currencyBeforeSign);
        if (isAccounting)
            text += m_negativeInParentheses ? L"_(" : L"_-";
        if (isBeforeSign)
            text += currency;
        if (isAccounting)
            text += L"* ";
        if (m_negativeInParentheses)
            text += LR"(\()";
        else if (isAccounting || !m_trailingMinus)
            text += LR"(\-)";
        if (isBefore && !isBeforeSign)
            text += currency;
        break;
    }
    case NegativeSuffix:
        appendAfter();
        if (m_negativeInParentheses)
            text += LR"(\))";
        else if (isAccounting)
            text += L"_-";
        else if (m_trailingMinus)
            text += LR"(\-)";
        break;
    }
}
