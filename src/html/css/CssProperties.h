#pragma once

#include "framework/core/Numeric.h"

#include <cstdint>
#include <span>
#include <string_view>

// The CSS properties that the readers understand. The values are positions in CssPropertyNames, which is sorted.
enum class CssPropertyId : int
{
    None = -1,
    Background = 0,
    BackgroundColor,
    Border,
    BorderBottom,
    BorderBottomColor,
    BorderBottomStyle,
    BorderBottomWidth,
    BorderColor,
    BorderLeft,
    BorderLeftColor,
    BorderLeftStyle,
    BorderLeftWidth,
    BorderRight,
    BorderRightColor,
    BorderRightStyle,
    BorderRightWidth,
    BorderStyle,
    BorderTop,
    BorderTopColor,
    BorderTopStyle,
    BorderTopWidth,
    BorderWidth,
    Bottom,
    Color,
    Display,
    Float,
    Font,
    FontFamily,
    FontSize,
    FontStyle,
    FontWeight,
    Height,
    Left,
    LetterSpacing,
    LineHeight,
    ListStyleType,
    Margin,
    MarginBottom,
    MarginLeft,
    MarginRight,
    MarginTop,
    MsoHansiFontFamily,
    Padding,
    PaddingBottom,
    PaddingLeft,
    PaddingRight,
    PaddingTop,
    Position,
    Right,
    TextAlign,
    TextDecoration,
    TextDecorationStyle,
    TextIndent,
    Top,
    Underbasic, // this system's own
    VerticalAlign,
    Visibility,
    Width,
    WordSpacing,
    ZIndex,
};

constexpr int kCssPropertyCount = 60;
extern const wchar_t* const CssPropertyNames[kCssPropertyCount];

// A binary search of a table sorted by its lower-case spelling; -1 when the key is not there. Letter case is ignored.
int FindCssName(std::wstring_view key, std::span<const wchar_t* const> table);
CssPropertyId FindCssProperty(std::wstring_view name);

// The slots of the CSS 2 visual properties, in alphabetical order. Only three of them are read.
enum class CssStyleSlot : int
{
    FontSize = 43,
    Height = 49,
    Width = 99,
};
constexpr int kCssStyleSlotCount = 102;

// The kind of value in a slot. kCssUnreadable is what the parser gives for text it cannot read; it is never stored.
enum class CssStyleUnit : std::int16_t
{
    Unreadable = -1,
    Inherit = 0,
    Number = 3, // taken as pixels
    Pt = 4,
    Pc = 5,
    Px = 6,
    Mm = 7,
    Cm = 8,
    In = 9,
    Em = 10,
    Ex = 11,
    Percent = 12,
    Auto = 19,
    Medium = 62, // the font-size keyword
};

// An empty text gives Inherit (0) and leaves the value 0.
CssStyleUnit ParseCssStyleLength(std::wstring_view text, double& value);

// The style record of an element. Lengths are twips; a percentage is its negated whole number.
class CCssStyle
{
public:
    CCssStyle() { SetDefaults(); }
    virtual ~CCssStyle() = default;

    void SetDefaults();
    bool SetHeight(std::wstring_view text);
    bool SetWidth(std::wstring_view text);
    int GetFontSize() const;
    int GetHeight() const;
    int GetWidth() const;

private:
    bool SetLength(CssStyleSlot slot, double& value, std::wstring_view text);
    int GetLength(CssStyleSlot slot, double value) const;
    CssStyleUnit& Kind(CssStyleSlot slot) { return m_kinds[static_cast<int>(slot)]; }
    CssStyleUnit Kind(CssStyleSlot slot) const { return m_kinds[static_cast<int>(slot)]; }

    CssStyleUnit m_kinds[kCssStyleSlotCount];
    double m_height = 0;
    double m_width = 0;
};

// The length that the page does not give.
constexpr int kCssNoLength = -999999;

// An HTML or CSS pixel.
constexpr int kCssTwipsPerPixel = 15;

// Cuts a number from the page toward zero. A number that no int holds ("1e30", "nan") saturates, or is 0.
inline int CutToInt(double value)
{
    return SaturateTo<int>(value);
}

// Cuts a scaled length toward zero. The allowance keeps products such as 1.15 x 20 from falling a twip short.
inline int CutToTwips(double twips)
{
    constexpr double kAllowance = 1e-7;
    return CutToInt(twips < 0 ? twips - kAllowance : twips + kAllowance);
}
