#pragma once

#include "framework/core/String.h"

// A number as digit strings, with at most 15 significant digits and no zeros at the end of the fraction.
// Halves round away from zero, and a value that rounds to zero has no sign.
struct CDecimalDigits
{
    // A value below one has no integer digits.
    static CDecimalDigits Fixed(double value, int decimals);
    static CDecimalDigits Scientific(double value, int precision, int integerDigits);
    // In fixed form while the first digit lies within about `threshold` places of the point.
    static CDecimalDigits Shortest(double value, int precision, int threshold);

    CString WriteDigits() const;

    bool isNegative = false;
    bool isExponentNegative = false;
    std::wstring integer;
    std::wstring fraction;
    std::wstring exponent; // empty in fixed form
};

// A number that has no format.
CString FormatGeneral(double value);

struct Fraction
{
    double whole = 0;
    double numerator = 0;
    double denominator = 1;
};

// The nearest fraction to a value that is not negative; improper unless `hasWholePart`.
Fraction ApproximateFraction(double value, bool hasWholePart, int denominatorDigits, int fixedDenominator);

// The value times ten to the power.
double Scale10(double value, int power);
