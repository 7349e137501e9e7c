#pragma once

#include "framework/core/Bytes.h"

#include <unordered_map>
#include <unordered_set>

struct CCharFormat;
class CCharFormatTable;
class CParaFormatTable;
class CWordWriter;
class CWordTap;

// The lists of character items, paragraphs and list runs that the export walk fills and the page builders cut
// into formatted disk pages.

// Run kinds of the character items.
enum class RunKind : uint8_t
{
    Text = 0,
    Special = 2,
    Paragraph = 3,
    CellEnd = 4,
    RowEnd = 5,
};

// Format codes above the editor's format indexes.
namespace SpecialFormat
{
constexpr uint16_t kFirst = 0xFF00;
constexpr uint16_t kAnchor = 0xFF01;
constexpr uint16_t kTableMark = 0xFF02;
constexpr uint16_t kInlinePicture = 0xFF04;
constexpr uint16_t kNoteReference = 0xFF09;
constexpr uint16_t kSpaceBeforeTable = 0xFF0C;
constexpr uint16_t kFieldMark = 0xFF0D;  // the start, separator or end of a field, in the format of its text
constexpr uint16_t kRaisedText = 0xFF0E; // text in the format of its argument, raised as the note mark beside it
constexpr uint16_t kPrevious = 0xFFFF;   // the format of the run before
} // namespace SpecialFormat

// Characters of the Word text with a meaning of their own.
namespace WordChar
{
constexpr uint16_t kPicture = 1;
constexpr uint16_t kNoteReference = 2;
constexpr uint16_t kCellMark = 7;
constexpr uint16_t kAnchor = 8;
constexpr uint16_t kLineBreak = 11;
constexpr uint16_t kPageBreak = 12;
constexpr uint16_t kParagraphMark = 13;
constexpr uint16_t kColumnBreak = 14;
constexpr uint16_t kFieldBegin = 19;
constexpr uint16_t kFieldSeparator = 20;
constexpr uint16_t kFieldEnd = 21;
constexpr uint16_t kNoBreakHyphen = 30;
constexpr uint16_t kOptionalHyphen = 31;
constexpr uint16_t kSpace = 32;
} // namespace WordChar

// Field types (flt) that the writer makes.
enum class WordFieldType : uint8_t
{
    Page = 33,
    PageCount = 26,
    Hyperlink = 88,
};

// Story kinds of the context.
constexpr uint8_t kStoryTableCell = 15;
constexpr uint8_t kStoryTextBox = 16;
constexpr uint8_t kStoryHeader = 19;
constexpr uint8_t kStoryFooter = 20;

// A run of characters of the text that share every property, and after the paragraph pass one run of the formatted
// disk pages. The characters themselves are kept apart, in the list's text.
struct ChpxRun
{
    RunKind kind = RunKind::Text;
    uint8_t story = 0;
    uint8_t listLevel = 0;
    uint8_t key = 0; // table depth
    uint16_t format = 0;
    uint16_t list = 0;
    uint16_t paraFormat = 0;
    uint16_t lineValue = 0;
    int32_t length = 1;    // characters
    bool measured = false; // a character of it counts for the paragraph's line height
    // Of the list's blocks (cb, then cb bytes of modifiers); 0 is the empty block. One text can have millions of
    // characters and only a few distinct blocks, so the runs share them.
    uint32_t block = kNoBlock;
    static constexpr uint32_t kNoBlock = 0;
    bool HasBlock() const { return block != kNoBlock; }
};

// The characters in stream order, recorded as runs: a character that shares every property with the one before
// joins its run as it is added. A mark that ends a paragraph and a picture are runs of their own. The paragraph
// pass then joins neighbouring runs of one format and kind into the runs of the pages.
class CChpxRunList
{
public:
    explicit CChpxRunList(const CCharFormatTable* formats = nullptr) : m_formats(formats) {}
    void SetFormats(const CCharFormatTable* formats) { m_formats = formats; }

    ChpxRun& AddRun(RunKind kind, uint16_t character, uint16_t format, uint8_t key, uint32_t value1 = 0,
                    uint32_t value2 = 0);
    // Runs.
    int GetCount() const { return static_cast<int>(m_runs.size()); }
    ChpxRun& operator[](int index) { return m_runs[static_cast<size_t>(index)]; }
    const ChpxRun& operator[](int index) const { return m_runs[static_cast<size_t>(index)]; }
    ChpxRun* GetLast() { return m_runs.empty() ? nullptr : &m_runs.back(); }
    // Characters.
    int GetCharCount() const { return static_cast<int>(m_text.size()); }
    const std::vector<uint16_t>& GetText() const { return m_text; }
    uint16_t GetLastCharacter() const { return m_text.empty() ? 0 : m_text.back(); }
    // Replaces the last character, a run of its own, with another that stands alone, as a mark that becomes a break.
    void SetLastCharacter(uint16_t character);
    const ByteVector& BlockOf(const ChpxRun& run) const { return m_blocks[run.block]; }
    // The block of the first run with this format code and kind that has one; kNoBlock when none.
    uint32_t FindBlockOf(uint16_t format, RunKind kind) const;
    // Rebuilds the runs, the text unchanged. `step(run, first, open)` sees each run as it was added, with the position
    // of its first character and the run before it as rebuilt so far (nullptr for the first); it may change the run,
    // and says whether the run joins that one.
    template <typename Step>
    void JoinRuns(Step step)
    {
        size_t kept = 0;
        int first = 0;
        for (size_t i = 0; i < m_runs.size(); ++i)
        {
            ChpxRun run = m_runs[i];
            const int length = run.length;
            ChpxRun* open = kept > 0 ? &m_runs[kept - 1] : nullptr;
            if (step(run, first, open) && open)
                open->length += length;
            else
                m_runs[kept++] = run;
            first += length;
        }
        m_runs.resize(kept);
    }
    void Clear();

    static ByteVector BuildFormatBlock(const CCharFormat& format, uint16_t character);
    // The modifiers of a list level's characters.
    static ByteVector BuildListLevelChpx(const CCharFormat& format);
    // Characters that are always runs of their own: they end a paragraph, or start a picture.
    static bool StandsAlone(uint16_t character);

    // The context that every added run copies.
    uint8_t story = 0;
    uint8_t listLevel = 0;
    uint16_t list = 0;
    uint16_t paraFormat = 0;
    uint16_t lineValue = 0;

private:
    ByteVector BuildSpecialBlock(uint16_t format, uint32_t value1, uint32_t value2);
    const CCharFormat& FormatAt(uint16_t index) const;
    // The index of the block among the list's; an empty one is kNoBlock.
    uint32_t AddBlock(ByteVector block);
    static uint64_t ShareKey(uint16_t format, RunKind kind, uint8_t key)
    {
        return uint64_t{format} << 16 | uint64_t{static_cast<uint8_t>(kind)} << 8 | key;
    }

    const CCharFormatTable* m_formats;
    std::vector<ChpxRun> m_runs;
    std::vector<uint16_t> m_text;
    std::vector<ByteVector> m_blocks{ByteVector{0}};
    std::unordered_set<uint64_t> m_formatsBuilt;           // (format, kind, key) whose block has been built
    std::unordered_map<uint32_t, uint32_t> m_firstBlockOf; // (format, kind) to the block of its first run with one
};

// One paragraph with its PAPX: byte 0, byte cb', then 2 cb' bytes of istd and modifiers.
struct PapxRun
{
    uint8_t story = 0;
    RunKind kind = RunKind::Paragraph;
    uint8_t listLevel = 0;
    uint16_t list = 0;
    int32_t length = 0;
    int32_t largestSize = 0;
    uint16_t paraFormat = 0;
    uint8_t depth = 0;
    bool huge = false;
    bool hasInlinePicture = false;
    ByteVector block{0, 0};
};

// The paragraphs in stream order.
class CPapxRunList
{
public:
    PapxRun& AddParagraph(const ChpxRun& last, int length, int largestSize, bool hasInlinePicture, CWordWriter& writer);
    int GetCount() const { return static_cast<int>(m_runs.size()); }
    const PapxRun& operator[](int index) const { return m_runs[static_cast<size_t>(index)]; }
    int GetDefaultTabStep() const { return m_defaultTabStep; }
    void Clear()
    {
        m_runs.clear();
        m_listSeen = false;
    }

    // The paragraph modifiers of a list level (0 to 8).
    static ByteVector BuildListLevelPapx(int level, bool outline, int* count = nullptr);

private:
    void BuildPapx(PapxRun& run, CWordWriter& writer);

    std::vector<PapxRun> m_runs;
    int m_defaultTabStep = 0;
    bool m_listSeen = false; // a listed paragraph has been written
};

// One list run per paragraph, for the third bin table; their blocks are always empty.
struct LvcRun
{
    uint16_t key = 0;
    int32_t length = 0;
};

class CLvcRunList
{
public:
    void AddRun(const ChpxRun& last, int length);
    int GetCount() const { return static_cast<int>(m_runs.size()); }
    const LvcRun& operator[](int index) const { return m_runs[static_cast<size_t>(index)]; }
    void Clear() { m_runs.clear(); }

private:
    std::vector<LvcRun> m_runs;
};

// Appends modifiers with their operands, little-endian.
class CSprmWriter
{
public:
    explicit CSprmWriter(ByteVector& bytes) : m_bytes(bytes) {}
    void Add8(uint16_t opcode, uint8_t value);
    void Add16(uint16_t opcode, uint16_t value);
    void Add32(uint16_t opcode, uint32_t value);
    // A variable operand: a length byte, then the bytes.
    void AddVariable(uint16_t opcode, ByteSpan operand);
    void Put16(uint16_t value);
    void Put32(uint32_t value);
    void Put8(uint8_t value) { m_bytes.push_back(value); }
    int GetCount() const { return m_count; }

private:
    ByteVector& m_bytes;
    int m_count = 0;
};
