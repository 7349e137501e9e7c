#pragma once

#include "model/Units.h"
#include "model/format/FormatTable.h"
#include "model/text/CellKind.h"

class CRecordArchive;

enum class CharAttr : std::uint16_t
{
    Superscript = 0x0001,
    Subscript = 0x0002,
    Script = 0x0003, // either of the two
    Engrave = 0x0004,
    Emboss = 0x0008,
    NoBreakSpace = 0x0020, // the space came from a no-break space
    Reverse = 0x0040,
    Outline = 0x0080,
    ShadowDistance = 0x0300, // two bits: see CCharFormat::GetShadowDistance
    DarkShadow = 0x0400,
    Shadow = 0x0800,
    StrikeThrough = 0x1000,
    Underline = 0x2000,
    Italic = 0x4000,
    Bold = 0x8000,
};
DECLARE_FLAGS(CharAttr);

using CharAttrs = Flags<CharAttr>;

// How an underline is drawn, when the format has one. A stored value that the editor does not know draws solid, and
// files that never set it read as solid.
enum class UnderlineShape : std::uint16_t
{
    Solid,
    Dashed,
    Dotted,
    Double, // two lines
    Triple, // three lines
};

// How characters stand in vertical text.
enum class VerticalTextFlag : std::uint8_t
{
    PairLatin = 0x40, // two ASCII letters or digits share a cell
    Sideways = 0x80,
};
DECLARE_FLAGS(VerticalTextFlag);

enum class BackgroundFlag : std::uint8_t
{
    UseColor = 0x1,
    UseFontSpace = 0x20, // in text from HWP: a space is as wide as the font has it, not half the size
};

// The set of names and patterns that a date cell uses.
enum class DateClass : std::uint8_t
{
    Korean,
    English,
    Cjk,
};

// Names the attributes of a character format.
enum class CharFormatMask : std::uint32_t
{
    WideFont = 0x1,
    LatinFont = 0x2,
    WideSize = 0x4, // applying it sets both sizes
    LatinSize = 0x8,
    Plain = 0x10, // no attribute but subscript or superscript
    Bold = 0x20,
    Italic = 0x40,
    Underline = 0x80, // with the underline's shape
    StrikeThrough = 0x100,
    Outline = 0x200,
    Reverse = 0x400,
    Shadow = 0x800,
    DarkShadow = 0x1000,
    ShadowDistance = 0x2000,
    Script = 0x4000,
    WidthRatio = 0x8000,
    TextColor = 0x20000,
    BackColor = 0x40000,
    UseBackColor = 0x80000,
    CharStyle = 0x100000,
    Raise = 0x200000,
    Emboss = 0x400000,
    Engrave = 0x800000,
    LetterSpacing = 0x1000000,
    All = 0x1FFFFFF,
};
DECLARE_FLAGS(CharFormatMask);

using CharMask = Flags<CharFormatMask>;

// Whether applying a size or a line spacing takes the source's value, or moves the target's by one step.
enum class FormatStep
{
    None,
    Up,
    Down,
};

constexpr int kDefaultFontSize = 10 * kTwipsPerPoint;
// Codes below this are set in the Latin font, the others in the wide font, except the letters of the alphabets.
constexpr int kFirstWideFontCode = 256;
// Whether a code is set in the Latin font at the Latin size: the single-byte range, and the letters of the alphabets
// that a Latin face holds beyond it (Latin with its accents, Greek and Cyrillic), which an East Asian face would set
// in cells of the wide size.
bool IsSetInLatinFont(wchar_t code);

// How a run of cells looks, and what kind of cells they are. Sizes are in twentieths of a point.
struct CCharFormat
{
    CellKind kind = CellKind::Character;
    CellFlags flags;
    std::uint16_t wideFont = 0; // indexes into the CFontTable
    std::uint16_t latinFont = 0;
    UnderlineShape underlineShape = UnderlineShape::Solid; // counts only with CharAttr::Underline
    std::uint16_t wideSize = kDefaultFontSize;
    std::uint16_t latinSize = kDefaultFontSize;
    std::uint16_t extraWord2 = 0;
    CharAttrs attributes;
    std::uint16_t widthRatio = 0; // percent; 0 means 100
    std::uint16_t secondWidthRatio = 0;
    std::uint8_t extraByte = 0;
    Flags<VerticalTextFlag> verticalFlags;
    std::int16_t letterSpacing = 0; // percent of the size
    std::int16_t raise = 0;         // twips
    std::uint16_t charStyle = 0;    // a style id; 0 none
    COLORREF textColor = 0;         // 0 draws in the default text colour; kNoColor in a masked format: not given
    COLORREF backColor = kWhite;
    Flags<BackgroundFlag> backgroundFlags;
    DateClass dateClass = DateClass::Korean;
    std::uint8_t datePattern = 0;

    // Equality covers the stored fields only. A field that counted here but was neither copied nor stored
    // would make a copy unequal to its source, and nothing would ever set it, so there is none.
    bool operator==(const CCharFormat&) const = default;
    std::size_t GetHash() const;

    bool Has(CharAttr attribute) const { return attributes.Has(attribute); }
    bool HasBackColor() const { return backgroundFlags.Has(BackgroundFlag::UseColor); }
    void UseBackColor(bool use) { backgroundFlags.Set(BackgroundFlag::UseColor, use); }
    // A format of characters or of a field's text.
    bool IsText() const;
    // 0 to 3.
    int GetShadowDistance() const;
    int GetLargerSize() const { return std::max(wideSize, latinSize); }
    void SetSize(int size) { wideSize = latinSize = static_cast<std::uint16_t>(size); }
    void SetFont(int index) { wideFont = latinFont = static_cast<std::uint16_t>(index); }
    // Exchanges text and background colour, and turns the background on.
    void ReverseColours();

    void Serialize(CRecordArchive& archive);
};

// A format of which only some attributes count.
struct CMaskedCharFormat : CCharFormat
{
    CharMask mask;

    bool operator==(const CMaskedCharFormat&) const = default;
};

// Copies the attributes named by the mask. With a step, the masked sizes move to the next whole point instead.
void ApplyCharFormatMask(CCharFormat& target, const CCharFormat& source, CharMask mask,
                         FormatStep step = FormatStep::None);
// The mask without the attributes in which the two formats differ.
CharMask GetCommonCharFormatMask(const CCharFormat& first, const CCharFormat& second, CharMask mask);

class CCharFormatTable : public CFormatTable<CCharFormat>
{
public:
    // A full table answers a new format with an entry of the same kind and flags, else with entry 0.
    std::uint16_t FindOrAdd(const CCharFormat& format);
    // Takes the other table's entries and leaves it empty.
    void MoveFrom(CCharFormatTable& other);
    void Serialize(CRecordArchive& archive);
};
