#include "converter/numfmt/FormatCode.h"

#include "converter/numfmt/NumberFormat.h"
#include "framework/core/Exception.h"
#include "framework/core/Numeric.h"

namespace
{
using Kind = CFormatSection::Kind;
using Condition = CFormatSection::Condition;
using Token = FormatToken::Kind;

constexpr std::wstring_view kDigits = L"0123456789";
constexpr size_t kMostSections = 4;

void Require(bool condition)
{
    if (!condition)
        throw CArchiveException();
}

class CFormatScanner
{
public:
    explicit CFormatScanner(std::wstring_view code) : m_code(code) {}

    bool AtEnd() const { return m_position >= m_code.size(); }
    // 0 outside the code.
    wchar_t PeekAt(int offset) const { return m_position + offset < m_code.size() ? m_code[m_position + offset] : 0; }
    wchar_t Peek() const { return PeekAt(0); }
    std::wstring_view GetRest() const { return m_code.substr(m_position); }

    std::wstring_view Take(size_t count)
    {
        Require(count <= GetRest().size());
        return m_code.substr(std::exchange(m_position, m_position + count), count);
    }
    std::wstring_view TakeWhile(std::wstring_view units)
    {
        return Take(std::min(GetRest().find_first_not_of(units), GetRest().size()));
    }
    // Up to the closing unit, which is passed over.
    std::wstring_view TakeEnclosed(wchar_t closing)
    {
        const std::wstring_view text = Take(GetRest().find(closing));
        Take(1);
        return text;
    }
    // Whatever the case.
    bool MatchText(std::wstring_view text) { return StartsWithNoCase(GetRest(), text) && !Take(text.size()).empty(); }
    // The length of the run of a letter, up to `limit`.
    int MatchRun(wchar_t letter, int limit)
    {
        int count = 0;
        while (count < limit && MatchText({&letter, 1}))
            ++count;
        return count;
    }

private:
    std::wstring_view m_code;
    size_t m_position = 0;
};

class CSectionParser
{
public:
    CSectionParser(CFormatScanner& scanner, const CNumberFormat& locale, Condition condition)
        : m_scanner(scanner), m_locale(locale), m_section{.condition = condition}
    {
    }

    CFormatSection Parse()
    {
        while (!m_scanner.AtEnd() && m_scanner.Peek() != L';')
            ParseItem();

        Require(m_section.kind != Kind::Fraction || m_section.placeholders[ExponentPart] > 0);
        if (m_section.tokens.empty() && !m_hasSpacing && (m_hasColour || m_hasCondition))
            AddGeneral();
        if (m_section.kind == Kind::Fraction || m_section.kind == Kind::Scientific)
            m_section.scale = 0;
        TellMinutesFromMonths();
        return std::move(m_section);
    }

private:
    void Add(Token kind, std::wstring_view text = {}, int width = 0)
    {
        m_section.tokens.push_back({kind, text, width, m_part});
    }

    void ParseItem()
    {
        if (ParseFixedDenominator() || ParseWord())
            return;
        const CString& currency = m_locale.GetCurrencySymbol();
        if (!currency.IsEmpty() && m_scanner.MatchText(currency))
            return AddText(currency);
        const wchar_t before = m_scanner.PeekAt(-1);
        const std::wstring_view unit = m_scanner.Take(1);
        switch (unit[0])
        {
        case L'"': return AddText(m_scanner.TakeEnclosed(L'"'));
        case L'\\': return Add(Token::Literal, m_scanner.Take(1));
        case L'[': return ParseBracket(CFormatScanner(m_scanner.TakeEnclosed(L']')));
        case L'0':
        case L'#':
        case L'?': return AddPlaceholder(unit);
        case L'.': return AddDecimalPoint();
        case L',': return ParseComma(before);
        case L'%': return AddPercent();
        case L'/': return AddSlash();
        case L'@': return AddValueText();
        case L'E':
        case L'e': return ParseExponent(unit[0]);
        case L'*': Require(!std::exchange(m_hasFill, true)); [[fallthrough]];
        case L'_':
            m_scanner.Take(1);
            m_hasSpacing = true;
            return;
        default: return Add(Token::Literal, unit);
        }
    }

    // A plain number takes the more special kind; other numeric kinds stay.
    void ClaimNumeric(Kind kind)
    {
        Require(m_section.kind == Kind::Undecided || m_section.IsNumeric());
        if (m_section.kind == Kind::Undecided || m_section.kind == Kind::Number || kind == Kind::Scientific)
            m_section.kind = kind;
    }

    void Claim(Kind kind)
    {
        Require(m_section.kind == Kind::Undecided || m_section.kind == kind);
        m_section.kind = kind;
    }

    void AddText(std::wstring_view text)
    {
        if (text == m_locale.GetCurrencySymbol().View())
            ClaimNumeric(Kind::Currency);
        Add(Token::Literal, text);
    }

    void AddGeneral()
    {
        Require(std::exchange(m_section.kind, Kind::General) == Kind::Undecided);
        Add(Token::General);
    }

    void AddValueText()
    {
        Claim(Kind::Text);
        Require(!m_hasCondition);
        Add(Token::ValueText);
    }

    void AddPlaceholder(std::wstring_view unit)
    {
        if (m_section.fixedDenominator > 0)
            return Add(Token::Literal, unit);
        ClaimNumeric(Kind::Number);
        if (m_section.kind == Kind::Fraction)
        {
            Require(unit == L"?" || !m_section.hasPaddedDenominator);
            m_section.hasPaddedDenominator = unit == L"?";
        }
        Add(Token::Placeholder, unit);
        ++m_section.placeholders[m_part];
    }

    void AddDecimalPoint()
    {
        Add(Token::DecimalPoint);
        if (m_part == IntegerPart)
        {
            m_part = FractionPart;
            m_section.hasDecimalPoint = true;
        }
    }

    void ParseComma(wchar_t before)
    {
        constexpr int kThousand = 3;
        const auto isPlaceholder = [](wchar_t unit) { return unit == L'0' || unit == L'#'; };
        if (!isPlaceholder(before))
            Add(Token::Literal, L",");
        else if (isPlaceholder(m_scanner.Peek()))
            m_section.groupsThousands = true;
        else
            m_section.scale += kThousand * (1 + CountOf(m_scanner.TakeWhile(L",")));
    }

    void AddPercent()
    {
        ClaimNumeric(Kind::Percent);
        m_section.scale -= 2;
        Add(Token::Literal, L"%");
    }

    void ParseExponent(wchar_t letter)
    {
        ClaimNumeric(Kind::Scientific);
        const std::wstring_view sign = m_scanner.Take(1);
        Require(sign == L"+" || sign == L"-");
        Add(Token::Exponent, CString(letter) + sign);
        m_part = ExponentPart;
    }

    void AddSlash()
    {
        if (m_section.kind != Kind::Number || m_part != IntegerPart)
            return Add(Token::Literal, CString(m_hasDate ? m_locale.GetDateSeparator() : L'/'));

        // The placeholders right before the bar turn out to be the numerator.
        auto token = m_section.tokens.rbegin();
        for (int back = -2; std::wstring_view(L"0#?").find(m_scanner.PeekAt(back)) != std::wstring_view::npos &&
                            token != m_section.tokens.rend() && token->kind == Token::Placeholder;
             --back, ++token)
        {
            token->part = FractionPart;
            --m_section.placeholders[IntegerPart];
            ++m_section.placeholders[FractionPart];
        }
        Add(Token::FractionBar);
        m_section.kind = Kind::Fraction;
        m_part = ExponentPart;
    }

    bool ParseFixedDenominator()
    {
        if (m_section.kind != Kind::Fraction || m_section.placeholders[ExponentPart] > 0 || m_scanner.Peek() == L'0' ||
            !IsAsciiDigit(m_scanner.Peek()))
            return false;
        const std::wstring_view digits = m_scanner.TakeWhile(kDigits);
        for (size_t i = 0; i < digits.size(); ++i)
            AddPlaceholder(L"?");
        m_section.fixedDenominator = ParseInt(digits);
        return true;
    }

    void ParseBracket(CFormatScanner block)
    {
        if (block.MatchText(L"$"))
        {
            // What follows a hyphen is the number of a locale.
            const std::wstring_view symbol = block.GetRest().substr(0, block.GetRest().find(L'-'));
            if (!symbol.empty())
                ClaimNumeric(Kind::Currency);
            return Add(Token::Literal, symbol);
        }
        if (!ParseCondition(block) && !ParseColour(block))
        {
            m_section.elapsedUnit = ParseClockCode(block);
            Require(m_section.elapsedUnit.has_value());
        }
        Require(block.AtEnd());
    }

    bool ParseCondition(CFormatScanner& block)
    {
        // In the order of the conditions.
        constexpr std::wstring_view kOperators[] = {L"<=", L">=", L"<>", L"<", L"=", L">"};
        const auto found =
            std::ranges::find_if(kOperators, [&](std::wstring_view text) { return block.MatchText(text); });
        if (found == std::end(kOperators))
            return false;
        Require(!std::exchange(m_hasCondition, true));
        m_section.condition = static_cast<Condition>(found - kOperators);
        m_section.operand = ParseDouble(block.TakeWhile(L"0123456789.+-eE"));
        return true;
    }

    bool ParseColour(CFormatScanner& block)
    {
        constexpr std::wstring_view kNames[] = {L"Black",   L"Blue", L"Cyan",  L"Green",
                                                L"Magenta", L"Red",  L"White", L"Yellow"};
        if (block.MatchText(L"Color"))
            block.TakeWhile(kDigits);
        else if (std::ranges::none_of(kNames, [&](std::wstring_view name) { return block.MatchText(name); }))
            return false;
        Require(!std::exchange(m_hasColour, true));
        return true;
    }

    bool ParseWord()
    {
        if (m_scanner.MatchText(L"General"))
        {
            AddGeneral();
            return true;
        }
        for (const std::wstring_view words : {L"AM/PM", L"A/P", L"AM\\PM\\", L"A\\P"})
            if (StartsWithNoCase(m_scanner.GetRest(), words))
            {
                Claim(Kind::DateTime);
                Add(Token::AmPm, m_scanner.Take(words.size()));
                return m_section.hasAmPm = true;
            }
        if (ParseDateCode())
            return true;
        const std::optional<Token> clock = ParseClockCode(m_scanner);
        if (clock == Token::Second && m_scanner.MatchText(L".0"))
            m_section.secondDecimals = 1 + m_scanner.MatchRun(L'0', 2);
        return clock.has_value();
    }

    bool AddRun(CFormatScanner& scanner, wchar_t letter, int limit, Token token)
    {
        const int width = scanner.MatchRun(letter, limit);
        if (width > 0)
        {
            Claim(Kind::DateTime);
            Add(token, {}, width);
        }
        return width > 0;
    }

    bool ParseDateCode()
    {
        const bool found = AddRun(m_scanner, L'm', 5, Token::Month) || AddRun(m_scanner, L'd', 4, Token::Day) ||
                           AddRun(m_scanner, L'y', 4, Token::Year);
        m_hasDate |= found;
        return found;
    }

    std::optional<Token> ParseClockCode(CFormatScanner& scanner)
    {
        for (const auto& [letter, token] : {std::pair(L'h', Token::Hour), {L'm', Token::Minute}, {L's', Token::Second}})
            if (AddRun(scanner, letter, 2, token))
                return token;
        return std::nullopt;
    }

    // "m" and "mm" are minutes after hours and before seconds.
    void TellMinutesFromMonths()
    {
        FormatToken* previous = nullptr;
        const auto makeMinutes = [](FormatToken& token) {
            if (token.kind == Token::Month && token.width <= 2)
                token.kind = Token::Minute;
        };
        for (FormatToken& token : m_section.tokens)
        {
            if (!token.IsDateOrTime())
                continue;
            if (previous && previous->kind == Token::Hour)
                makeMinutes(token);
            if (previous && token.kind == Token::Second)
                makeMinutes(*previous);
            previous = &token;
        }
    }

    CFormatScanner& m_scanner;
    const CNumberFormat& m_locale;
    CFormatSection m_section;
    DigitPart m_part = IntegerPart;
    bool m_hasFill = false;
    bool m_hasSpacing = false;
    bool m_hasColour = false;
    bool m_hasCondition = false;
    bool m_hasDate = false;
};

// Two sections part the numbers at zero unless they say otherwise. What no condition takes is shown as General.
void SetDefaultConditions(std::vector<CFormatSection>& sections)
{
    const bool endsWithText = sections.size() == 3 && sections[2].kind == Kind::Text;
    const size_t count = std::min<size_t>(sections.size() - endsWithText, 3);
    Condition& first = sections[0].condition;
    Condition& last = sections[std::min<size_t>(count - 1, 1)].condition;
    const bool isOpenEnded = count < 3 && last != Condition::Unset;

    if (count > 1 && first == Condition::Unset)
        first = count == 2 && last == Condition::Unset ? Condition::AtLeast : Condition::Above;
    if (last == Condition::Unset)
    {
        const bool followsZero = count == 2 && first == Condition::AtLeast && sections[0].operand == 0;
        last = count == 3 || followsZero ? Condition::Below : Condition::Always;
    }
    if (isOpenEnded)
        sections.insert(sections.begin() + count,
                        {.kind = Kind::General, .condition = Condition::Always, .tokens = {{Token::General}}});
}

std::vector<CFormatSection> ParseSections(CFormatScanner scanner, const CNumberFormat& locale)
{
    std::vector<CFormatSection> sections;
    do
    {
        Require(sections.size() < kMostSections && (sections.empty() || sections.back().kind != Kind::Text));
        sections.push_back(
            CSectionParser(scanner, locale, sections.size() < 2 ? Condition::Unset : Condition::Always).Parse());
    } while (scanner.MatchText(L";"));

    if (sections.size() == kMostSections)
    {
        Kind& kind = sections.back().kind;
        kind = kind == Kind::Undecided ? Kind::Text : kind;
        Require(kind == Kind::Text || kind == Kind::General);
    }
    SetDefaultConditions(sections);
    for (CFormatSection& section : sections)
        if (section.kind == Kind::Undecided)
            section.kind = Kind::Number;
    return sections;
}
} // namespace

CFormatCode::CFormatCode(std::wstring_view code, const CNumberFormat& locale, FormatCodeTraits traits)
    : m_traits(traits)
{
    try
    {
        m_sections = ParseSections(CFormatScanner(code), locale);
    }
    catch (const CArchiveException&)
    {
        // Without sections the code counts as failed.
    }
}
