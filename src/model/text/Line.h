#pragma once

#include "framework/core/Geometry.h"
#include "model/format/StyleId.h"
#include "model/text/CharCell.h"

class CLineList;
class CPage;

enum class LineFlag : std::uint32_t
{
    // What the line holds, as layout last found it.
    HasAnchors = 0x1,
    HasBookmarks = 0x2,
    HasFootnoteRefs = 0x4,
    HasEndnoteRefs = 0x8,
    HasFields = 0x10,
    HasCharStyles = 0x80000,
    HasFootnoteNumbers = 0x1000000,
    HasEndnoteNumbers = 0x2000000,

    ParagraphStart = 0x40,
    ParagraphEnd = 0x80,
    NeedsLayout = 0x10000,
    Touched = 0x20000,     // by the reflow under way
    Laid = 0x40000,        // the cell positions are valid
    Inherited = 0x4000000, // only handed on when a line is split
    Transient = 0x8000000, // never survives loading

    // Fields of several bits, for which CLine has accessors.
    TableContinuationBits = 0xFF00,
    ListLevelBits = 0xF00000,
};
DECLARE_FLAGS(LineFlag);

// How a line takes part in an inline table that is split over several lines.
enum class TableContinuation : std::uint8_t
{
    HasTable = 0x1,
    FromPrevious = 0x2, // it begins with a part of the table that the previous line ends with
    IntoNext = 0x4,
};
DECLARE_FLAGS(TableContinuation);

// The y of a line that layout has not placed.
constexpr int kNotPlaced = -1;

// Whether a search for anchors trusts the line's flags to say that it has none.
enum class AnchorSearch
{
    ByFlags,
    Always,
};

struct AnchoredRectOptions
{
    bool withMargins = false;
    bool avoidFirstAnchor = false; // go below a top-and-bottom frame that the line's first cell anchors
    bool withShapeText = false;
};

// One laid-out line of a paragraph: its cells, the paragraph's properties and the results of layout.
// Lengths are twips. A paragraph runs from a line with ParagraphStart to one with ParagraphEnd.
class CLine
{
public:
    CLine();
    // Everything but the place in a list; the cell positions only when they are valid.
    CLine(const CLine& source);
    CLine& operator=(const CLine&) = delete;
    ~CLine();

    // Whether a pointer that was held across an edit still points to a line.
    static bool IsLive(const CLine* line);
    // Grows whenever a line is made, dropped or marked for layout, as every edit of the text does: what was found
    // in the text stands as it was while this keeps its value.
    static std::uint64_t GetEditRevision();
    // Grows whenever a line is dropped: a line found live stays live while this keeps its value.
    static std::uint64_t GetDropCount();
    // A line without cells that has this one's other members.
    std::unique_ptr<CLine> CloneWithoutCells() const;

    CLineList* GetList() const { return m_list; }
    // The neighbours in the list; null at its ends.
    CLine* GetNext() const { return m_next; }
    CLine* GetPrev() const { return m_prev; }
    // The neighbours in the flow, which goes on in other frames; headers and footers are not chained.
    CLine* GetNextInFlow() const;
    CLine* GetPrevInFlow() const;
    // Takes the line out of its list; null when it is in none.
    std::unique_ptr<CLine> Unlink();
    void UnlinkAndDelete();
    CFrame* GetFrame() const;
    CPage* GetPage() const;
    // Null unless the line is on a page of a document.
    CTavoWordDoc* GetDocument() const;

    CCharCellArray& GetCells() { return m_cells; }
    const CCharCellArray& GetCells() const { return m_cells; }
    int GetCellCount() const { return m_cells.GetCount(); }
    // Null where there is no such cell.
    CCharCell* GetCellAt(int index) { return HasCellAt(index) ? &m_cells[index] : nullptr; }
    const CCharCell* GetCellAt(int index) const { return HasCellAt(index) ? &m_cells[index] : nullptr; }
    CCharCell* GetFirstCell() { return GetCellAt(0); }
    const CCharCell* GetFirstCell() const { return GetCellAt(0); }
    CCharCell* GetLastCell() { return GetCellAt(GetCellCount() - 1); }
    const CCharCell* GetLastCell() const { return GetCellAt(GetCellCount() - 1); }
    // The first cell when none is text.
    const CCharCell* GetFirstTextCell() const;
    bool EndsWithLineBreak() const;
    bool EndsWithTextLineBreak() const;

    // The x of each cell and of the end of the last; valid while the line is Laid.
    std::vector<int>& GetCellPositions() { return m_cellPositions; }
    const std::vector<int>& GetCellPositions() const { return m_cellPositions; }
    // 0 where there is none.
    int GetCellPosition(int index) const;
    // For markers and floating anchors: the positions of the other cells stay valid.
    void InsertZeroWidthCell(int index, CCharCell cell);
    void RemoveZeroWidthCell(int index);

    int GetParaFormatIndex() const { return m_paraFormatIndex; }
    void SetParaFormatIndex(int index) { m_paraFormatIndex = index; }
    int GetStyleId() const { return m_styleId; }
    void SetStyleId(int id) { m_styleId = id; }
    // The footnote or endnote whose text this is; 0 for other lines.
    int GetNoteNumber() const { return m_noteNumber; }
    void SetNoteNumber(int number) { m_noteNumber = number; }
    // The paragraph's number within its list level. The Word import keeps its restart flag here.
    int GetListItemNumber() const { return m_listItemNumber; }
    void SetListItemNumber(int number) { m_listItemNumber = number; }
    // 1-based number of the paragraph's list definition; 0 none.
    int GetListDefNumber() const { return m_listDefNumber; }
    void SetListDefNumber(int number) { m_listDefNumber = number; }
    int GetListLevel() const { return m_flags.GetField(LineFlag::ListLevelBits); }
    // For every line of the paragraph, or for this one alone. The low four bits count.
    void SetListLevel(int level);
    void SetOwnListLevel(int level) { m_flags.SetField(LineFlag::ListLevelBits, level); }

    // The base line, from the top of the frame.
    int GetY() const { return m_y; }
    void SetY(int y) { m_y = y; }
    bool IsPlaced() const { return m_y != kNotPlaced; }
    int GetAscent() const { return m_ascent; }
    void SetAscent(int ascent) { m_ascent = ascent; }
    int GetDescent() const { return m_descent; }
    void SetDescent(int descent) { m_descent = descent; }
    // The height that line spacing starts from: for a line with anchors that of its largest font.
    int GetHeight() const;

    // How far below the base line the objects anchored in this line, or in earlier ones of its frame, keep text away.
    int GetObjectReach() const { return m_objectReach; }
    void SetObjectReach(int reach) { m_objectReach = reach; }

    // Any of the flags.
    bool HasFlag(Flags<LineFlag> flags) const { return m_flags.HasAny(flags); }
    void SetFlag(Flags<LineFlag> flags, bool on = true) { SetFlags(on ? m_flags | flags : m_flags.Without(flags)); }
    void ClearFlag(Flags<LineFlag> flags) { SetFlag(flags, false); }
    Flags<LineFlag> GetFlags() const { return m_flags; }
    void SetFlags(Flags<LineFlag> flags);
    Flags<TableContinuation> GetTableContinuation() const;
    void SetTableContinuation(Flags<TableContinuation> state);
    bool StartsParagraph() const { return HasFlag(LineFlag::ParagraphStart); }
    bool EndsParagraph() const { return HasFlag(LineFlag::ParagraphEnd); }
    bool NeedsLayout() const { return HasFlag(LineFlag::NeedsLayout); }
    void MarkForLayout();
    bool HasValidPositions() const { return HasFlag(LineFlag::Laid) && !NeedsLayout(); }
    // The line may hold anchors: it has cells, and either has the flag or has not been laid since it changed.
    bool IsDirty() const;

    // A paragraph's last line, or one ending in a line break, with nothing else in it than floating anchors.
    bool HoldsOnlyFloatingAnchors(CTavoWordDoc& document) const;
    // The first table anchored here, which learns its anchor. Anchors of deleted frames before it are removed.
    CFrame* FindTableAnchor(CTavoWordDoc& document, AnchorSearch search = AnchorSearch::ByFlags);
    std::vector<int> CollectTableAnchors(CTavoWordDoc& document, AnchorSearch search = AnchorSearch::ByFlags) const;
    bool HasInlineTableAnchor() const;
    CCharCell* GetFirstAnchorCell();
    CCharCell* GetLastAnchorCell();
    // Only when the first table anchored here has that id.
    void MoveTableAnchorToStart(CTavoWordDoc& document, int tableId);
    // When the line begins with the continuation of a table that ends the previous frame: the x of that part.
    std::optional<int> GetContinuedTableX(CTavoWordDoc& document) const;
    // Where a floating frame anchored here belongs on the page, by its position base and offset.
    CRect GetAnchoredFrameRect(const CFrame& frame, const AnchoredRectOptions& options = {}) const;

    // These never return null. All but the last cross frames.
    CLine* GetFlowStart() const;
    CLine* GetFlowEnd() const;
    CLine* GetParagraphStart() const;
    CLine* GetParagraphEnd() const;
    // Also stops at a line that needs layout.
    CLine* GetParagraphStartInList() const;

    // The generated number or bullet at the start of the paragraph.
    int CountListNumberCells() const;
    void MarkListNumberCells(int count);

    void Serialize(CRecordArchive& archive);

private:
    friend class CLineList;

    bool HasCellAt(int index) const { return index >= 0 && index < GetCellCount(); }
    void CopyMembers(const CLine& source);
    CPoint GetParagraphBasedCorner(const CFrame& frame, bool avoidFirstAnchor) const;

    CLineList* m_list = nullptr;
    CLine* m_next = nullptr;
    CLine* m_prev = nullptr;
    CCharCellArray m_cells;
    int m_paraFormatIndex = 0;
    int m_styleId = kNormalStyleId;
    int m_y = 0;
    int m_ascent = 0;
    int m_descent = 0;
    int m_objectReach = 0;
    Flags<LineFlag> m_flags = LineFlag::NeedsLayout;
    int m_noteNumber = 0;
    int m_listItemNumber = 0;
    int m_listDefNumber = 0;
    std::vector<int> m_cellPositions;
};

// Answers CLine::IsLive for a line that a loop holds and asks about again and again: the set of live lines is asked
// only when the line is another one, or a line has been dropped since it was last found live.
class CLiveLineCheck
{
public:
    bool IsLive(const CLine* line)
    {
        if (line && line == m_line && m_drops == CLine::GetDropCount())
            return true;
        const bool live = CLine::IsLive(line);
        m_line = live ? line : nullptr;
        m_drops = CLine::GetDropCount();
        return live;
    }
    // For a line that the caller knows to be live now.
    void Confirm(const CLine* line)
    {
        m_line = line;
        m_drops = CLine::GetDropCount();
    }

private:
    const CLine* m_line = nullptr;
    std::uint64_t m_drops = 0;
};
