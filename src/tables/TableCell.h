#pragma once

#include "framework/core/Geometry.h"
#include "framework/core/String.h"
#include "model/text/TextPos.h"
#include "tables/CellBorder.h"
#include "tables/CellPos.h"

class CFrame;
class CLineList;
class CPage;
class CRecordArchive;
class CTable;
class CTableRow;
class CTavoWordDoc;
enum class NoteKind;
enum class SearchDirection;

// Which piece of a cell that page breaks have cut. The values are stored.
enum class SplitState
{
    Whole = 0,
    First = 1,
    Middle = 2,
    Last = 3,
};

// The values are stored.
enum class FormulaKind
{
    None = 0,
    HorizontalSum = 1,
    VerticalSum = 2,
    HorizontalAverage = 3,
    VerticalAverage = 4,
};

// A sum or average over the cells from `first` up to the one before the formula's own. Unused indexes are -1.
struct CCellFormula
{
    bool IsVertical() const { return kind == FormulaKind::VerticalSum || kind == FormulaKind::VerticalAverage; }
    bool IsAverage() const { return kind == FormulaKind::HorizontalAverage || kind == FormulaKind::VerticalAverage; }

    FormulaKind kind = FormulaKind::None;
    CCellPos first{-1, -1};
    CCellPos last{-1, -1}; // only carried
};

enum class TableCellFlag : uint8_t
{
    FixedHeight = 0x1,    // the row does not follow this cell's text
    KeepsSetHeight = 0x2, // a piece without text keeps its share of the set height
};

// What a cell's frame takes from another's, besides the text direction and vertical alignment.
enum class CellFrameItem
{
    Paragraph = 0x1, // the formats of the first paragraph
    Placement = 0x2, // page, rectangle and inner margins
    Shape = 0x4,     // the fill
};
DECLARE_FLAGS(CellFrameItem);
constexpr Flags<CellFrameItem> kAllCellFrameItems =
    CellFrameItem::Paragraph | CellFrameItem::Placement | CellFrameItem::Shape;

// How much of its text a cell must have room for.
enum class MinHeightOf
{
    FirstLine,
    AllLines,
};

// One cell. Its geometry, in page twips, is that of its frame, which holds its text. A cell in a table has a frame.
class CTableCell
{
public:
    CTableCell();
    explicit CTableCell(std::unique_ptr<CFrame> frame);
    CTableCell(const CTableCell&) = delete;
    CTableCell& operator=(const CTableCell&) = delete;
    ~CTableCell();

    // Neighbours in the row, and owners; null where there is none.
    CTableCell* GetNext() const { return m_next; }
    CTableCell* GetPrev() const { return m_prev; }
    CTableRow* GetRow() const { return m_row; }
    CTable* GetTable() const;
    CFrame* GetTableFrame() const;
    // The next cell of the part in reading order.
    CTableCell* GetNextInTable() const;
    // Link a cell into this one's row, and return it.
    CTableCell& InsertAfter(std::unique_ptr<CTableCell> cell);
    CTableCell& InsertBefore(std::unique_ptr<CTableCell> cell);

    bool HasFrame() const { return m_frame != nullptr; }
    CFrame& GetFrame() const { return *m_frame; }
    // A piece of a cut cell may have no lines.
    CLineList& GetLines() const;
    // Links the frame and the cell both ways; returns the former frame.
    std::unique_ptr<CFrame> SetFrame(std::unique_ptr<CFrame> frame);

    const CRect& GetRect() const;
    int GetLeft() const { return GetRect().left; }
    int GetTop() const { return GetRect().top; }
    int GetRight() const { return GetRect().right; }
    int GetBottom() const { return GetRect().bottom; }
    int GetWidth() const { return GetRect().Width(); }
    int GetHeight() const { return GetRect().Height(); }
    // From the top-left corner of the table part's frame.
    CRect GetRectInTable() const;
    // These change the frame's rectangle and nothing else.
    void SetRect(const CRect& rect);
    void SetLeft(int x);
    void SetTop(int y);
    void SetRight(int x);
    void SetBottom(int y);

    SplitState GetSplitState() const { return m_splitState; }
    void SetSplitState(SplitState state) { m_splitState = state; }
    bool IsSplit() const { return m_splitState != SplitState::Whole; }
    // Whether the cell has a piece in an earlier part, or in a later one.
    bool IsContinuation() const { return m_splitState == SplitState::Middle || m_splitState == SplitState::Last; }
    bool IsContinued() const { return m_splitState == SplitState::First || m_splitState == SplitState::Middle; }
    // Makes this piece the cell's last one, or the whole cell.
    void EndPieces();
    // What the pieces of one cell share: the frame id of the first.
    int GetPieceKey() const;
    // Takes over the lines and the height of the piece that follows; false when either cell is whole.
    bool AppendPiece(CTableCell& next);

    // The height in twips below which the cell does not shrink; 0 for none.
    int GetSetHeight() const { return m_setHeight; }
    void SetSetHeight(int height) { m_setHeight = height; }
    bool HasFlag(TableCellFlag flag) const { return m_flags.Has(flag); }
    void SetFlag(TableCellFlag flag, bool on = true) { m_flags.Set(flag, on); }

    CCellBorders& GetBorders() { return m_borders; }
    const CCellBorders& GetBorders() const { return m_borders; }
    const std::optional<CCellDiagonals>& GetDiagonals() const { return m_diagonals; }
    void SetDiagonals(const std::optional<CCellDiagonals>& diagonals) { m_diagonals = diagonals; }
    const std::optional<CCellFormula>& GetFormula() const { return m_formula; }
    void SetFormula(const std::optional<CCellFormula>& formula) { m_formula = formula; }

    // Gives the cell a new frame with one empty paragraph, placed and set like the model when there is one.
    void CreateCellFrame(CTavoWordDoc& doc, CPage* page, const CRect& rect, const CFrame* model = nullptr);
    // Takes the other's set height, flags, borders and diagonals.
    void CopyAttributes(const CTableCell& source);
    void CopyFrameSettings(const CTableCell& source, Flags<CellFrameItem> items);
    // Makes this a whole, empty cell with a new frame that looks like the source and lies where it does. The split
    // state is not copied: callers work on joined tables, or copy a new row from the bottom cells of a table's last
    // part, which may be last pieces, and a new cell is never a piece of anything.
    void CopyFrom(CTavoWordDoc& doc, const CTableCell& source);

    // Whether the text is no more than one paragraph end.
    bool IsEmpty() const;
    // The text of a cell that can hold a number: one short paragraph of plain text.
    std::optional<CString> GetNumberText() const;
    // The height that the cell needs for its set height and its text; 0 without lines.
    int GetMinHeight(CTavoWordDoc& doc, MinHeightOf text) const;
    // Before the first or last reference to a note (with that number) in all pieces and the tables nested in them.
    std::optional<CTextPos> FindNoteMark(CTavoWordDoc& doc, NoteKind kind, SearchDirection direction,
                                         std::optional<int> number = std::nullopt);
    // Numbers those references and their texts from `number` on (0: as the first is); returns the next number.
    // A continuation piece leaves this to the first.
    int RenumberNoteMarks(CTavoWordDoc& doc, NoteKind kind, int number);
    // Has the view repaint the cell.
    void Invalidate(CTavoWordDoc& doc) const;

    void Serialize(CRecordArchive& archive);

private:
    friend class CTableRow;

    CTableCell* m_next = nullptr;
    CTableCell* m_prev = nullptr;
    CTableRow* m_row = nullptr;
    std::unique_ptr<CFrame> m_frame;
    SplitState m_splitState = SplitState::Whole;
    int m_setHeight = 0;
    Flags<TableCellFlag> m_flags;
    CCellBorders m_borders;
    std::optional<CCellDiagonals> m_diagonals;
    std::optional<CCellFormula> m_formula;
};

// Cells by row, top to bottom, each row left to right.
using CellRows = std::vector<std::vector<CTableCell*>>;

// The height that a table in the text may take in the frame that anchors it; nothing for a floating table.
std::optional<int> GetRoomAtAnchor(CTavoWordDoc& doc, const CTable& table);
