#include "converter/numfmt/DecimalDigits.h"

#include "framework/core/Numeric.h"

#include <cfloat>
#include <charconv>

namespace
{
constexpr int kMostDigits = 15;

// The value is the digits times ten to the exponent.
struct Rounded
{
    std::wstring digits;
    int exponent = 0;
};

double GetMagnitude(double value)
{
    return std::isnan(value) ? 0 : std::min(std::abs(value), DBL_MAX);
}

// In two halves, so that adding a half loses nothing.
std::wstring RoundToDigits(double value)
{
    constexpr int64_t kHalfway = 1'000'000'000;
    const auto high = static_cast<int64_t>(value * 1e-9);
    const int64_t whole = high * kHalfway + static_cast<int64_t>(value - high * 1e9 + 0.5);
    char digits[24];
    return whole == 0 ? std::wstring() : std::wstring(digits, std::to_chars(digits, std::end(digits), whole).ptr);
}

Rounded RoundToSignificant(double magnitude, int precision)
{
    if (magnitude == 0)
        return {};
    const int shift = std::min(precision, kMostDigits) - static_cast<int>(std::log10(magnitude)) - (magnitude >= 1);
    const int firstShift = std::max(shift - DBL_MAX_10_EXP, 0);
    return {RoundToDigits(Scale10(Scale10(magnitude, firstShift), shift - firstShift)), -shift};
}

void TrimZeros(std::wstring& digits)
{
    digits.erase(digits.find_last_not_of(L'0') + 1);
}

CDecimalDigits PlaceFixed(const Rounded& rounded, double value)
{
    CDecimalDigits result{.isNegative = value < 0 && !rounded.digits.empty(), .integer = rounded.digits};
    if (rounded.exponent >= 0)
        result.integer.append(rounded.exponent, L'0');
    else
    {
        const int moved = std::min(-rounded.exponent, CountOf(rounded.digits));
        result.integer.resize(rounded.digits.size() - moved);
        result.fraction.assign(-rounded.exponent - moved, L'0').append(rounded.digits, result.integer.size());
        TrimZeros(result.fraction);
    }
    return result;
}

CDecimalDigits PlaceWithExponent(Rounded rounded, double value, int integerDigits)
{
    if (rounded.digits.empty())
        return {.integer = L"0", .exponent = L"0"};
    const int magnitude = rounded.exponent + CountOf(rounded.digits);
    TrimZeros(rounded.digits);
    const int kept = std::min(std::max(integerDigits, 1), CountOf(rounded.digits));
    return {value < 0, magnitude < kept, rounded.digits.substr(0, kept), rounded.digits.substr(kept),
            std::to_wstring(std::abs(magnitude - kept))};
}

int FindBestDenominator(double remainder, double limit)
{
    constexpr double kExact = 1e-14;
    int best = 1;
    double leastError = DBL_MAX;
    for (double m = std::max(std::floor(1 / remainder) - 1, 1.0); m < limit && leastError >= kExact; ++m)
        if (const double error = std::abs(std::floor(remainder * m + 0.5) / m - remainder); error < leastError)
        {
            leastError = error;
            best = static_cast<int>(m);
        }
    return best;
}
} // namespace

CDecimalDigits CDecimalDigits::Fixed(double value, int decimals)
{
    decimals = std::min(decimals, kMostDigits);
    const double scaled = Scale10(GetMagnitude(value), decimals);
    return PlaceFixed(scaled < 1e15 ? Rounded{RoundToDigits(scaled), -decimals}
                                    : RoundToSignificant(GetMagnitude(value), kMostDigits),
                      value);
}

CDecimalDigits CDecimalDigits::Scientific(double value, int precision, int integerDigits)
{
    return PlaceWithExponent(RoundToSignificant(GetMagnitude(value), precision), value, integerDigits);
}

CDecimalDigits CDecimalDigits::Shortest(double value, int precision, int threshold)
{
    const Rounded rounded = RoundToSignificant(GetMagnitude(value), precision);
    const int magnitude = CountOf(rounded.digits) + rounded.exponent;
    return magnitude <= threshold + 1 && magnitude > 1 - threshold ? PlaceFixed(rounded, value)
                                                                   : PlaceWithExponent(rounded, value, 1);
}

CString CDecimalDigits::WriteDigits() const
{
    std::wstring text(isNegative, L'-');
    text += integer.empty() ? L"0" : integer;
    if (!fraction.empty())
        text.append(L".").append(fraction);
    if (!exponent.empty())
        text.append(isExponentNegative ? L"E-" : L"E+").append(exponent.size() == 1, L'0').append(exponent);
    return text;
}

CString FormatGeneral(double value)
{
    constexpr int kThreshold = 20;
    return CDecimalDigits::Shortest(value, kMostDigits, kThreshold).WriteDigits();
}

Fraction ApproximateFraction(double value, bool hasWholePart, int denominatorDigits, int fixedDenominator)
{
    // The search tries every denominator.
    constexpr int kMostDenominatorDigits = 4;
    const double limit =
        fixedDenominator > 0 ? fixedDenominator : Scale10(1, std::min(denominatorDigits, kMostDenominatorDigits));
    value = GetMagnitude(value);
    const double whole = std::floor(value + 0.5 / std::max(limit - 1, 1.0));
    value = std::max(value, whole);

    Fraction fraction{.whole = hasWholePart ? whole : 0};
    if (fixedDenominator > 0)
        fraction.denominator = fixedDenominator;
    else if (value != whole)
        fraction.denominator = FindBestDenominator(value - whole, limit);
    fraction.numerator = std::floor((value - fraction.whole) * fraction.denominator + 0.5);
    if (fraction.numerator == 0)
        fraction.denominator = 1;
    return fraction;
}

double Scale10(double value, int power)
{
    constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int size = std::abs(power);
    const double factor = size < CountOf(kExactPowers) ? kExactPowers[size] : std::pow(10.0, size);
    return power >= 0 ? value * factor : value / factor;
}
