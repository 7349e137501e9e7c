#pragma once

#include "framework/core/String.h"
#include "model/Units.h"

// The foreign units of a package: points in VML and CSS, millimetres in insets and 3-D attributes, EMU in DrawingML.
constexpr int kEmuPerInch = 914400;
constexpr int kTwipsPerPixel = 15; // at 96 pixels an inch
constexpr double kTwipsPerMillimetre = 14400.0 / 254.0;
constexpr double kEmuPerMillimetre = 36000.0;
// The character format of a run that has none chosen yet.
constexpr int kNoRunFormat = 0xFFFF;

// All truncate toward zero but EmuToTwips, which rounds halves away from zero.
int PointsToTwips(double points);
int MillimetresToTwips(double millimetres);
int EmuToTwips(int emu);
double MillimetresToEmu(double millimetres);
double RoundHalfAwayFromZero(double value);

// The unit of a length in a VML attribute.
enum class VmlUnit
{
    None,
    Points,
    Inches,
    Centimetres,
    Millimetres,
    Picas,
    Pixels,
    Emu,
};

// A decimal number with its unit: "1.5in", "-3.5pt", ".5", "36pt"; none when the text starts with no number.
struct VmlLength
{
    double value = 0;
    VmlUnit unit = VmlUnit::None;
};
std::optional<VmlLength> ParseVmlLength(std::wstring_view text);
// Twips of a length with a unit, truncated; `unitless` turns a bare number.
int VmlLengthToTwips(const VmlLength& length, double (*unitless)(double));
// Twips of a style length: a bare number is kept as it is (group coordinates rely on it); 0 for no number.
int StyleLengthToTwips(std::wstring_view text);
// Twips of a length whose bare numbers are points.
int PointLengthToTwips(std::wstring_view text);

// One run of text with the character format that it is to take.
class CDocxRunText
{
public:
    CDocxRunText() = default;
    virtual ~CDocxRunText() = default;

    int formatIndex = kNoRunFormat;
    CString text; // for example a single tab for w:tab
    int reserved[2] = {};
};
