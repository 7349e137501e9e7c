#include "filters/docx/DocxUnits.h"

namespace
{
constexpr double kPointsPerPica = 12;
constexpr double kCentimetresPerInch = 2.54;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kMaxLength = 1e9; // twips; beyond any page, and within an int

struct UnitName
{
    std::wstring_view name;
    VmlUnit unit;
};
constexpr UnitName kUnits[] = {
    {L"pt", VmlUnit::Points}, {L"in", VmlUnit::Inches}, {L"cm", VmlUnit::Centimetres}, {L"mm", VmlUnit::Millimetres},
    {L"pc", VmlUnit::Picas},  {L"px", VmlUnit::Pixels}, {L"emu", VmlUnit::Emu},
};

int Truncated(double twips)
{
    return static_cast<int>(std::clamp(twips, -kMaxLength, kMaxLength));
}

double Unchanged(double value)
{
    return value;
}

double FromPoints(double value)
{
    return value * kTwipsPerPoint;
}

} // namespace

int PointsToTwips(double points)
{
    return Truncated(points * kTwipsPerPoint);
}

int MillimetresToTwips(double millimetres)
{
    return Truncated(millimetres * 14400 * 0.003937007874015748);
}

int EmuToTwips(int emu)
{
    return MulDiv(emu, kTwipsPerInch, kEmuPerInch);
}

double MillimetresToEmu(double millimetres)
{
    return millimetres * 56.69291338582677 * 635;
}

double RoundHalfAwayFromZero(double value)
{
    return value > 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
}

std::optional<VmlLength> ParseVmlLength(std::wstring_view text)
{
    size_t at = 0;
    const bool negative = at < text.size() && text[at] == L'-';
    if (negative || (at < text.size() && text[at] == L'+'))
        ++at;
    double value = 0;
    bool digits = false;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at, digits = true)
        value = std::min(value * 10 + (text[at] - L'0'), kMaxLength);
    if (at < text.size() && text[at] == L'.')
        for (double scale = 0.1; ++at < text.size() && text[at] >= L'0' && text[at] <= L'9'; scale /= 10)
        {
            value += (text[at] - L'0') * scale;
            digits = true;
        }
    if (!digits)
        return std::nullopt;
    VmlLength length{negative ? -value : value, VmlUnit::None};
    const std::wstring_view rest = text.substr(at);
    for (const UnitName& unit : kUnits)
        if (rest.starts_with(unit.name))
            length.unit = unit.unit;
    return length;
}

int VmlLengthToTwips(const VmlLength& length, double (*unitless)(double))
{
    const double value = length.value;
    switch (length.unit)
    {
    case VmlUnit::Points: return Truncated(value * kTwipsPerPoint);
    case VmlUnit::Inches: return Truncated(value * kTwipsPerInch);
    case VmlUnit::Centimetres: return Truncated(value * kTwipsPerInch / kCentimetresPerInch);
    case VmlUnit::Millimetres: return Truncated(value * kTwipsPerInch / kMillimetresPerInch);
    case VmlUnit::Picas: return Truncated(value * kPointsPerPica * kTwipsPerPoint);
    case VmlUnit::Pixels: return Truncated(value * kTwipsPerPixel);
    case VmlUnit::Emu: return Truncated(value * kTwipsPerInch / kEmuPerInch);
    case VmlUnit::None: break;
    }
    return Truncated(unitless(value));
}

int StyleLengthToTwips(std::wstring_view text)
{
    const std::optional<VmlLength> length = ParseVmlLength(text);
    return length ? VmlLengthToTwips(*length, Unchanged) : 0;
}

int PointLengthToTwips(std::wstring_view text)
{
    const std::optional<VmlLength> length = ParseVmlLength(text);
    return length ? VmlLengthToTwips(*length, FromPoints) : 0;
}
