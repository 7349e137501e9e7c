#pragma once

#include "framework/core/String.h"
#include "html/css/CssProperties.h"
#include "model/Units.h"
#include "model/format/CharFormat.h"

// The unit of a value read by ParseCssLengthUnit.
enum class CssLengthUnit : int
{
    Number = 0,
    Pt = 1,
    Pc = 2,
    Px = 3,
    Mm = 4,
    Cm = 5,
    In = 6,
    Em = 7,
    Ex = 8,
    Percent = 9,
    Other = 11,
    Empty = 12,
};

// The editor's line style codes of paragraph and cell borders, as far as CSS gives them.
enum class BorderLineStyle : int
{
    None = 0,
    Solid = 1,
    Dashed = 2,
    Dotted = 3,
    DotDotDash = 5,
    Double = 6,
};

bool ParseCssColor(std::wstring_view text, COLORREF& color);
// Twips; a percentage as its negated rounded number.
int CssLengthToTwips(std::wstring_view text);
int CssFontSizeToTwips(std::wstring_view text);

struct CssLength
{
    double value = 0;
    CssLengthUnit unit = CssLengthUnit::Empty;
    bool hasNumber = false;
    bool exact = false; // the text is the number and the unit, and nothing more

    bool IsExact() const { return hasNumber && exact; }
};
CssLength ParseCssLengthUnit(std::wstring_view text);
int CssUnitToTwips(double value, CssLengthUnit unit);

// The margin and padding shorthand. Returns how many values were taken, 0 to 4.
struct CssBoxSides
{
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;
};
int ParseCssBoxSides(std::wstring_view text, CssBoxSides& sides);

// The coordinate space of a VML group: its origin and size in its own coordinates, and its place in twips.
struct CssCoordSpace
{
    int originX = 0;
    int originY = 0;
    int coordWidth = 0;
    int coordHeight = 0;
    int left = 0;
    int top = 0;
    int width = 0; // -1 counts as 0
    int height = 0;
};
// Far beyond any page, yet small enough that the few lengths of which a place is made add up within an int.
constexpr int kFarthestCoordTwips = 1 << 26;
// A length of an element, in the coordinates of the group that holds it when there is one (null otherwise), held
// within kFarthestCoordTwips either way.
int CssCoordToTwips(std::wstring_view text, CssPropertyId property, const CssCoordSpace* group);

bool IsCssBorderStyle(std::wstring_view text);
BorderLineStyle CssBorderStyleToLineStyle(std::wstring_view text);
bool ContainsHangulSyllable(std::wstring_view text);

struct CssFontShorthand
{
    CString style;
    CString variant;
    CString weight;
    CString size;
    CString lineHeight;
    CString family;
};
// False when the value is not a font shorthand.
bool SplitCssFontShorthand(std::wstring_view text, CssFontShorthand& parts);

// The underline shape that a text-decoration-style word names; empty for another word. A wavy line is drawn solid.
std::optional<UnderlineShape> CssUnderlineShape(std::wstring_view word);
// The text-decoration-style that draws the shape; empty for a solid line. A triple line is written as a double one,
// the nearest style that CSS has.
std::wstring_view CssUnderlineStyle(UnderlineShape shape);

// Whether a font-weight value asks for bold.
bool IsCssBoldWeight(std::wstring_view weight);

// Lower-cases and trims a declaration's name and value. False for a part without ":".
bool SplitCssDeclaration(std::wstring_view part, CString& name, CString& value);
// The words of a value, at runs of spaces.
std::vector<std::wstring_view> CssWords(std::wstring_view value);
// ParseHtmlColor of a part of a value.
COLORREF HtmlColorOf(std::wstring_view text);
// The parts of a declaration list between semicolons.
std::vector<std::wstring_view> SplitCssList(std::wstring_view text, wchar_t separator);
