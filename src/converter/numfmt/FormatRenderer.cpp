#include "converter/numfmt/FormatCode.h"

#include "converter/numfmt/DateParts.h"
#include "converter/numfmt/DecimalDigits.h"
#include "converter/numfmt/NumberFormat.h"
#include "converter/workbook/CellValue.h"
#include "framework/core/Numeric.h"

namespace
{
using Kind = CFormatSection::Kind;
using Condition = CFormatSection::Condition;
using Token = FormatToken::Kind;

// The digits of one part that are still to be written, and the placeholders still to come.
struct DigitQueue
{
    std::wstring_view digits;
    int placeholders = 0;
    bool isLeftAligned = false;
    bool groupsThousands = false;
};

class CSectionRenderer
{
public:
    CSectionRenderer(const CFormatSection& section, const CCellValue& value, const CNumberFormat& locale)
        : m_section(section), m_value(value), m_locale(locale)
    {
    }

    CString Render(DateSystem dateSystem)
    {
        constexpr int kOverflowLength = 255;
        if (m_section.kind == Kind::DateTime && !PrepareDate(dateSystem))
            return CString(L'#', kOverflowLength);
        if (m_section.IsNumeric())
            PrepareDigits();
        for (const FormatToken& token : m_section.tokens)
            Write(token);
        return std::move(m_text);
    }

private:
    // A section for the numbers below zero brings its own sign, if it wants one.
    bool ShowsSign() const { return m_section.condition != Condition::Below || m_section.operand != 0; }

    bool PrepareDate(DateSystem dateSystem)
    {
        constexpr int kDaysUntil1904 = 1462;
        const bool isShifted =
            dateSystem == DateSystem::From1904 && std::ranges::any_of(m_section.tokens, &FormatToken::IsDate);
        const auto parts =
            CDateParts::FromSerial(m_value.GetNumber() + (isShifted ? kDaysUntil1904 : 0), m_section.secondDecimals);
        m_date = parts.value_or(CDateParts());
        return parts.has_value();
    }

    void PrepareDigits()
    {
        const double number = Scale10(m_value.GetNumber(), -m_section.scale);
        const auto [integers, fractions, exponents] = m_section.placeholders;
        if (m_section.kind == Kind::Fraction)
            PrepareFraction(number);
        else if (m_section.kind == Kind::Scientific)
            m_digits = CDecimalDigits::Scientific(number, integers + fractions, integers);
        else
            m_digits = CDecimalDigits::Fixed(number, fractions);

        m_queues = {DigitQueue{m_digits.integer, integers, false, m_section.groupsThousands},
                    DigitQueue{m_digits.fraction, fractions, m_section.hasDecimalPoint},
                    DigitQueue{m_digits.exponent, exponents, m_section.hasPaddedDenominator}};
        if (m_digits.isNegative && ShowsSign())
            m_text += L'-';
    }

    void PrepareFraction(double number)
    {
        const bool hasWholePart = m_section.placeholders[IntegerPart] > 0;
        const Fraction fraction = ApproximateFraction(std::abs(number), hasWholePart,
                                                      m_section.placeholders[ExponentPart], m_section.fixedDenominator);
        m_digits.isNegative = number < 0;
        if (hasWholePart && (fraction.whole != 0 || fraction.numerator == 0))
            m_digits.integer = FormatGeneral(fraction.whole).View();
        m_isFractionBlank = fraction.numerator == 0 && m_section.hasPaddedDenominator && hasWholePart;
        if (m_isFractionBlank)
            return;
        m_digits.fraction = FormatGeneral(fraction.numerator).View();
        m_digits.exponent = FormatGeneral(fraction.denominator).View();
    }

    void Write(const FormatToken& token)
    {
        switch (token.kind)
        {
        case Token::Literal: m_text += token.text; break;
        case Token::General: WriteGeneral(); break;
        case Token::ValueText: m_text += m_value.GetRawText(); break;
        case Token::Placeholder: FillPlaceholder(m_queues[token.part], token.text[0]); break;
        case Token::DecimalPoint:
            WriteDigitsUntil(m_queues[IntegerPart], 0);
            m_text += m_locale.GetDecimalSeparator();
            break;
        case Token::Exponent:
            m_text += token.text[0];
            if (m_digits.isExponentNegative || token.text[1] == L'+')
                m_text += m_digits.isExponentNegative ? L'-' : L'+';
            break;
        case Token::FractionBar: m_text += m_isFractionBlank ? L"" : L"/"; break;
        case Token::AmPm: WriteAmPm(token.text); break;
        default: token.IsDate() ? WriteDate(token) : WriteTime(token);
        }
    }

    void WriteGeneral()
    {
        constexpr int kPrecision = 11, kThreshold = 10;
        const double number = m_value.GetNumber();
        m_text += m_value.GetType() != CellType::Number
                      ? m_value.GetRawText()
                      : CDecimalDigits::Shortest(ShowsSign() ? number : std::abs(number), kPrecision, kThreshold)
                            .WriteDigits();
    }

    void WriteDigit(const DigitQueue& queue, wchar_t digit, size_t following)
    {
        m_text += digit;
        if (queue.groupsThousands && following > 0 && following % 3 == 0)
            m_text += m_locale.GetThousandsSeparator();
    }

    void WriteDigitsUntil(DigitQueue& queue, size_t left)
    {
        for (; queue.digits.size() > left; queue.digits.remove_prefix(1))
            WriteDigit(queue, queue.digits[0], queue.digits.size() - 1);
    }

    void FillPlaceholder(DigitQueue& queue, wchar_t placeholder)
    {
        const size_t later = --queue.placeholders;
        if (queue.digits.size() > later)
            WriteDigitsUntil(queue, later);
        else if (queue.isLeftAligned && !queue.digits.empty())
            WriteDigitsUntil(queue, queue.digits.size() - 1);
        else if (placeholder == L'0')
            WriteDigit(queue, L'0', later);
    }

    void WritePadded(int64_t number, int width)
    {
        const CString digits = CString::FromInt(number);
        m_text += CString(L'0', width - digits.GetLength()) + digits;
    }

    void WriteDate(const FormatToken& token)
    {
        constexpr int kShortName = 3, kLongName = 4;
        const bool isMonth = token.kind == Token::Month;
        if (token.kind == Token::Year)
            token.width <= 2 ? WritePadded(m_date.year % 100, 2) : WritePadded(m_date.year, 4);
        else if (token.width < kShortName)
            WritePadded(isMonth ? m_date.month : m_date.day, token.width);
        else if (token.width == kShortName)
            m_text += isMonth ? m_locale.GetShortMonthName(m_date.month) : m_locale.GetShortDayName(m_date.weekday);
        else if (token.width == kLongName)
            m_text += isMonth ? m_locale.GetMonthName(m_date.month) : m_locale.GetDayName(m_date.weekday);
        else
            m_text += m_locale.GetMonthName(m_date.month).substr(0, 1);
    }

    void WriteTime(const FormatToken& token)
    {
        const bool isElapsed = m_section.elapsedUnit == token.kind;
        if (token.kind == Token::Hour)
            WritePadded(isElapsed           ? m_date.TotalHours()
                        : m_section.hasAmPm ? (m_date.hour + 11) % 12 + 1
                                            : m_date.hour,
                        token.width);
        else if (token.kind == Token::Minute)
            WritePadded(isElapsed ? m_date.TotalMinutes() : m_date.minute, token.width);
        else
        {
            // Elapsed seconds pad to their token's width, as elapsed hours and minutes do: "[s]" shows 5, "[ss]" 05.
            WritePadded(isElapsed ? m_date.TotalSeconds() : m_date.second, token.width);
            if (m_section.secondDecimals > 0)
            {
                m_text += m_locale.GetDecimalSeparator();
                WritePadded(m_date.secondFraction, m_section.secondDecimals);
            }
        }
    }

    void WriteAmPm(const CString& words)
    {
        const int slash = words.Find(L'/');
        m_text += slash < 0 ? words : m_date.hour < 12 ? words.Left(slash) : words.Mid(slash + 1);
    }

    const CFormatSection& m_section;
    const CCellValue& m_value;
    const CNumberFormat& m_locale;
    CString m_text;
    CDecimalDigits m_digits;
    std::array<DigitQueue, DigitPartCount> m_queues;
    bool m_isFractionBlank = false;
    CDateParts m_date;
};
} // namespace

bool CFormatSection::MatchesCondition(double value) const
{
    switch (condition)
    {
    case Condition::AtMost: return value <= operand;
    case Condition::AtLeast: return value >= operand;
    case Condition::Unequal: return value != operand;
    case Condition::Below: return value < operand;
    case Condition::Equal: return value == operand;
    case Condition::Above: return value > operand;
    default: return true;
    }
}

CString CFormatSection::Render(const CCellValue& value, const CNumberFormat& locale, DateSystem dateSystem) const
{
    return CSectionRenderer(*this, value, locale).Render(dateSystem);
}

CString CFormatCode::FormatValue(const CCellValue& value, const CNumberFormat& locale, DateSystem dateSystem) const
{
    if (value.GetType() == CellType::Empty)
        return {};
    if (m_sections.empty())
        return L"#FMT!";
    const CFormatSection* section = ChooseSection(value);
    return section ? section->Render(value, locale, dateSystem) : value.GetRawText();
}

const CFormatSection* CFormatCode::ChooseSection(const CCellValue& value) const
{
    // Only the last section can be one for text.
    const CFormatSection& last = m_sections.back();
    if (value.GetType() != CellType::Number || m_sections[0].kind == Kind::Text)
        return last.kind == Kind::Text || last.kind == Kind::General ? &last : nullptr;
    for (const CFormatSection& section : m_sections)
        if (section.kind != Kind::Text && section.MatchesCondition(value.GetNumber()))
            return &section;
    return nullptr;
}
