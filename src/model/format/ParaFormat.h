#pragma once

#include "framework/core/Flags.h"
#include "model/Units.h"
#include "model/format/FormatTable.h"

class CLine;
class CRecordArchive;

enum class ParaAlign : std::uint8_t
{
    Left,
    Right,
    Center,
    Justify,
    Distribute, // 5 and 7 act the same
    Spread = 6, // over all characters
};

// The bits above the alignment in the first byte of a stored format.
enum class ParaFlag : std::uint8_t
{
    KeepEnglishWords = 0x40,
    KeepKoreanWords = 0x80,
};
DECLARE_FLAGS(ParaFlag);

enum class LineSpacingKind : std::uint8_t
{
    Gap,     // twips added to the line's height
    Percent, // of the line's height
    Exact,   // the pitch, in twips
    AtLeast,
};

enum class TabKind : std::uint8_t
{
    Left,
    Right,
    Center,
    Decimal,
};

enum class BorderSide : std::uint8_t
{
    Top = 0x1,
    Bottom = 0x2,
    Left = 0x4,
    Right = 0x8,
    Box = 0xF,
    Rules = 0x10,  // under every line
    Shadow = 0x20, // only with a whole box
};
DECLARE_FLAGS(BorderSide);

enum class PaginationFlag : std::uint16_t
{
    FitEightyPercent = 0x1, // a line fits when most of it does
    WidowControl = 0x2,
    KeepWithNext = 0x4,
    KeepTogether = 0x8,
    PageBreakBefore = 0x10, // only carried for the Word filter
};
DECLARE_FLAGS(PaginationFlag);

// Names the attributes of a paragraph format.
enum class ParaFormatMask : std::uint32_t
{
    Alignment = 0x1,
    WordSpacing = 0x4,
    LineSpacing = 0x8,
    SpaceBefore = 0x10,
    FirstIndent = 0x20,
    LeftIndent = 0x40,
    RightIndent = 0x80,
    Tabs = 0x100,
    Auxiliary = 0x200,
    KeepKoreanWords = 0x400,
    KeepEnglishWords = 0x800,
    SpaceAfter = 0x1000,
    DefaultTabStep = 0x2000,
    LineSpacingKind = 0x4000,
    BorderStyle = 0x8000,
    BorderWidth = 0x10000,
    BorderColor = 0x20000,
    BackColor = 0x40000,
    BorderSides = 0x80000,
    All = 0xFFFFF,
};
DECLARE_FLAGS(ParaFormatMask);

using ParaMask = Flags<ParaFormatMask>;

constexpr int kMaxTabs = 10;
constexpr std::uint8_t kNoShadingPattern = 255;

struct TabStop
{
    int position = 0; // 0: the slot is empty
    int leader = 0;   // the character that fills the gap; 0 none
    TabKind kind = TabKind::Left;

    bool operator==(const TabStop&) const = default;
};

// The indents and tabs of a paragraph as the ruler shows them.
struct RulerParaInfo
{
    int firstLineStart = 0;
    int rightIndent = 0;
    int followingLinesOffset = 0; // from the start of the first line
    std::array<int, kMaxTabs> tabPositions{};
    int tabCount = 0;
    std::array<TabKind, kMaxTabs> tabKinds{};
    int defaultTabStep = 0;

    bool operator==(const RulerParaInfo&) const = default;
};

// Lengths are twips.
struct CParaFormat
{
    ParaAlign alignment = ParaAlign::Justify;
    Flags<ParaFlag> flags = ParaFlag::KeepEnglishWords;
    std::uint8_t auxiliary = 1; // only carried; the Word filter keeps the vertical alignment of characters in it
    int firstIndent = 0;        // from the left indent; negative: the following lines hang by this much
    int leftIndent = 0;
    int rightIndent = 0;
    LineSpacingKind lineSpacingKind = LineSpacingKind::Percent;
    int lineSpacing = 150;
    int spaceBefore = 0;
    int spaceAfter = 0;
    std::int16_t wordSpacing = 0;         // percent
    std::array<TabStop, kMaxTabs> tabs{}; // ascending
    int defaultTabStep = 800;             // 0: no implicit tab stops
    Flags<BorderSide> borderSides;
    std::uint8_t borderStyle = 1; // a line type of the drawing objects
    std::uint8_t shadingPattern = kNoShadingPattern;
    std::int16_t shadowWidth = 60;
    int borderWidth = 20;
    COLORREF borderColor = kBlack; // kNoColor: no border
    COLORREF backColor = kNoColor;
    COLORREF shadingColor = kWhite;
    COLORREF shadowColor = kBlack;
    Flags<PaginationFlag> pagination;

    bool operator==(const CParaFormat&) const = default;
    std::size_t GetHash() const;

    // The space that the line spacing adds to a line of this height; negative when an exact pitch is smaller.
    int GetLineGap(int lineHeight) const;
    // The same for a line; with skipInlineTables, 0 for one that anchors an inline table.
    int GetLineGap(const CLine& line, bool skipInlineTables) const;
    void StepLineSpacingUp();
    void StepLineSpacingDown();

    int GetTabCount() const;
    // Returns the tab's slot; none when all ten hold smaller positions. The last tab drops out of a full list.
    std::optional<int> AddTab(int position, int leader, TabKind kind);
    bool RemoveTab(int index);
    void ClearTabs() { tabs = {}; }
    // Where a tab at x leads, explicit or implicit; only a right tab may lie beyond the limit. The leader is not set.
    TabStop NextTabStop(int x, int limit) const;
    int GetTabLeaderAt(int x) const;

    // Between points, in which the dialogs work, and twips.
    void ToTwips();
    void FromTwips();
    RulerParaInfo ToRulerInfo() const;
    void FromRulerInfo(const RulerParaInfo& info);

    void SerializeRecord(CRecordArchive& archive);
    void KeepLengthsInBounds();
};

// A format of which only some attributes count.
struct CMaskedParaFormat : CParaFormat
{
    ParaMask mask;

    bool operator==(const CMaskedParaFormat&) const = default;
};

// Copies those masked attributes that styles inherit: not the kind of line spacing, the border or the shading.
void ApplyParaFormatMask(CParaFormat& target, const CParaFormat& source, ParaMask mask);

class CParaFormatTable : public CFormatTable<CParaFormat>
{
public:
    // A full table answers a new format with entry 0.
    std::uint16_t FindOrAdd(const CParaFormat& format);
    // Takes the other table's entries and leaves it empty.
    void TakeFrom(CParaFormatTable& other);
    void Serialize(CRecordArchive& archive);
};
