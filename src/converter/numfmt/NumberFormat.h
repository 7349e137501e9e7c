#pragma once

#include "converter/numfmt/FormatCode.h"

// The fixed facts of one locale that its built-in formats are made from.
struct CLocaleData
{
    std::wstring_view name; // language, '_' and country, as in the list of known locales
    wchar_t decimalSeparator = L'.';
    wchar_t thousandsSeparator = L',';
    wchar_t listSeparator = L',';
    std::wstring_view currencySymbol;
    int currencyDecimals = 0; // 0 stands for 2 wherever decimals are made
    bool currencyAfterPositive = false;
    bool currencyAfterNegative = false;
    bool currencyBeforeSign = false;
    bool currencySpacePositive = false;
    bool currencySpaceNegative = false;
    bool trailingMinus = false;
    bool negativeInParentheses = false;
    // Pattern letters: y year, M month, d day; h 12-hour and H 24-hour hour, m minute, a the AM/PM word.
    std::wstring_view shortDatePattern;
    std::wstring_view shortTimePattern;
};

// What the workbook and its renderer ask of the locale that the built-in formats follow. The order is that of the
// engine's table of operations.
class INumberFormat
{
public:
    // 0 is Sunday.
    virtual std::wstring_view GetDayName(int weekday) const = 0;
    virtual std::wstring_view GetShortDayName(int weekday) const = 0;
    virtual int GetBuiltinCount() const = 0;
    // Locale-dependent parts stand as the units 1 to 27; an East Asian index gives the template it maps to.
    virtual CString GetBuiltinTemplate(int index) const = 0;
    virtual bool IsLocaleVariant(int index) const = 0;
    // The index whose code an East Asian built-in format shows here.
    virtual int MapEastAsianIndex(int index) const = 0;
    virtual bool IsCurrencyIndex(int index) const = 0;
    virtual const CLocaleData* GetLocaleData() const = 0;
    // 1 #NULL! to 8 #FORMULA!; any other code is #ERROR!.
    virtual std::wstring_view GetErrorText(int code) const = 0;
    // 1 is January.
    virtual std::wstring_view GetMonthName(int month) const = 0;
    virtual std::wstring_view GetShortMonthName(int month) const = 0;

protected:
    ~INumberFormat() = default;
};

// The workbook's number-format engine. The converter always runs it for English (US); other known locales derive
// their settings the same way.
class CNumberFormat final : public INumberFormat
{
public:
    enum class DateOrder : uint8_t
    {
        MonthDayYear,
        DayMonthYear,
        YearMonthDay
    };

    static constexpr int kBuiltinCount = 64;
    static constexpr int kLocaleRowSize = 34;

    // A locale of the list of known ones; any other gets the settings of English (US).
    explicit CNumberFormat(std::wstring_view language = L"en", std::wstring_view country = L"US");
    // A locale from its own facts, which must outlive the engine.
    explicit CNumberFormat(const CLocaleData& locale);
    CNumberFormat(const CNumberFormat&) = delete;
    CNumberFormat& operator=(const CNumberFormat&) = delete;

    std::wstring_view GetDayName(int weekday) const override;
    std::wstring_view GetShortDayName(int weekday) const override;
    int GetBuiltinCount() const override { return kBuiltinCount; }
    CString GetBuiltinTemplate(int index) const override;
    bool IsLocaleVariant(int index) const override;
    int MapEastAsianIndex(int index) const override;
    bool IsCurrencyIndex(int index) const override;
    const CLocaleData* GetLocaleData() const override { return m_localeData; }
    std::wstring_view GetErrorText(int code) const override { return LookUpErrorText(code); }
    std::wstring_view GetMonthName(int month) const override;
    std::wstring_view GetShortMonthName(int month) const override;

    // The template with its parts filled in; empty outside the built-in indexes. Kept until the engine goes.
    std::wstring_view GetBuiltinText(int index) const;
    // The kind word that the workbook stores with built-in code `index`: 0 from index 27 on.
    static uint16_t GetBuiltinKind(int index);
    FormatCodeTraits GetBuiltinTraits(int index) const
    {
        return {.kind = GetBuiltinKind(index),
                .isLocaleVariant = IsLocaleVariant(index),
                .isCurrency = IsCurrencyIndex(index)};
    }
    // For values that are shown without an engine at hand.
    static std::wstring_view LookUpErrorText(int code);

    const CString& GetLanguage() const { return m_language; }
    const CString& GetCountry() const { return m_country; }
    // Where the locale's row starts in the table of known locales; -kLocaleRowSize for none.
    int GetLocaleRowOffset() const { return m_localeRowOffset; }
    const CString& GetCurrencySymbol() const { return m_currencySymbol; }
    const CString& GetAmPmText() const { return m_amPmText; }
    wchar_t GetDecimalSeparator() const { return m_decimalSeparator; }
    wchar_t GetThousandsSeparator() const { return m_thousandsSeparator; }
    wchar_t GetDateSeparator() const { return m_dateSeparator; }
    wchar_t GetTimeSeparator() const { return m_timeSeparator; }
    DateOrder GetDateOrder() const { return m_dateOrder; }

private:
    void Derive(const CLocaleData& locale);
    void DeriveNumberSettings(const CLocaleData& locale);
    void DeriveDateSettings(std::wstring_view pattern);
    void DeriveTimeSettings(std::wstring_view pattern);

    CString Expand(std::wstring_view pattern) const;
    void AppendPart(CString& text, int placeholder) const;
    void AppendCurrencyPart(CString& text, int placeholder) const;
    CString GetCurrencyText(bool isNegative) const;

    CString m_language;
    CString m_country;
    int m_localeRowOffset = -kLocaleRowSize;
    const CLocaleData* m_localeData = nullptr;

    CString m_currencySymbol;
    CString m_amPmText;
    int m_currencyDecimals = 0;
    bool m_currencyAfterPositive = false;
    bool m_currencyAfterNegative = false;
    bool m_currencyBeforeSign = false;
    bool m_currencySpacePositive = false;
    bool m_currencySpaceNegative = false;
    bool m_trailingMinus = false;
    bool m_negativeInParentheses = false;

    wchar_t m_dateSeparator = L'/';
    DateOrder m_dateOrder = DateOrder::MonthDayYear;
    std::array<CString, 3> m_dateCodes; // in the order they are shown
    int m_monthDigits = 1;
    int m_dayDigits = 1;
    int m_yearDigits = 2;
    int m_hourDigits = 1;
    bool m_isAmPmFirst = false;
    bool m_hasAmPm = false;

    wchar_t m_decimalSeparator = L'.';
    wchar_t m_thousandsSeparator = L',';
    wchar_t m_timeSeparator = L':';
    wchar_t m_listSeparator = L',';
    wchar_t m_arrayColumnSeparator = L',';
    wchar_t m_arrayRowSeparator = L';';
    bool m_isMetric = false;
    bool m_isMeasurementKnown = true;

    mutable std::array<std::optional<CString>, kBuiltinCount> m_expanded;
};
