#pragma once

#include "framework/core/String.h"

class CCellValue;
class CNumberFormat;

enum class DateSystem
{
    From1900,
    From1904
};

// The three runs of digit placeholders that a section can have.
enum DigitPart
{
    IntegerPart,
    FractionPart, // or the numerator
    ExponentPart, // or the denominator
    DigitPartCount
};

struct FormatToken
{
    enum class Kind
    {
        Literal,
        General,
        ValueText,
        Placeholder, // `text` is "0", "#" or "?"
        DecimalPoint,
        Exponent, // `text` is the code, such as "E+"
        FractionBar,
        Year,
        Month,
        Day,
        Hour,
        Minute,
        Second,
        AmPm, // `text` is the two words with their slash
    };

    bool IsDate() const { return kind >= Kind::Year && kind <= Kind::Day; }
    bool IsDateOrTime() const { return kind >= Kind::Year && kind <= Kind::Second; }

    Kind kind = Kind::Literal;
    CString text;
    int width = 0; // the letters of a date or time code
    DigitPart part = IntegerPart;
};

// What stands between the semicolons of a format code. Colours, fills and blank widths are checked and then dropped:
// only the text is shown.
struct CFormatSection
{
    enum class Kind
    {
        Undecided,
        General,
        Number,
        Currency,
        Percent,
        Fraction,
        Scientific,
        DateTime,
        Text
    };
    enum class Condition
    {
        AtMost,
        AtLeast,
        Unequal,
        Below,
        Equal,
        Above,
        Always,
        Unset
    };

    bool IsNumeric() const { return kind >= Kind::Number && kind <= Kind::Scientific; }
    bool MatchesCondition(double value) const;
    CString Render(const CCellValue& value, const CNumberFormat& locale, DateSystem dateSystem) const;

    Kind kind = Kind::Undecided;
    Condition condition = Condition::Unset;
    double operand = 0;
    std::vector<FormatToken> tokens;

    std::array<int, DigitPartCount> placeholders{};
    int scale = 0; // the value is divided by this power of ten
    bool groupsThousands = false;
    bool hasDecimalPoint = false;
    bool hasPaddedDenominator = false; // it has '?' or is fixed
    int fixedDenominator = 0;

    std::optional<FormatToken::Kind> elapsedUnit;
    int secondDecimals = 0;
    bool hasAmPm = false;
};

// What the workbook knows of a code besides its text. Showing a value uses none of it.
struct FormatCodeTraits
{
    uint16_t kind = 0; // a built-in code's kind word, or the index of a code from the file
    bool isLocaleVariant = false;
    bool isCurrency = false;
};

// A parsed number format.
class CFormatCode
{
public:
    // A code that cannot be parsed shows "#FMT!" for every value. Separators and the currency symbol are the
    // locale's.
    CFormatCode(std::wstring_view code, const CNumberFormat& locale, FormatCodeTraits traits = {});

    const FormatCodeTraits& GetTraits() const { return m_traits; }
    CString FormatValue(const CCellValue& value, const CNumberFormat& locale,
                        DateSystem dateSystem = DateSystem::From1900) const;

private:
    const CFormatSection* ChooseSection(const CCellValue& value) const;

    std::vector<CFormatSection> m_sections; // none for a failed code
    FormatCodeTraits m_traits;
};
