#pragma once

#include "framework/core/Object.h"
#include "tables/TableRow.h"

class CTablePenStroke;

constexpr int kNoTableId = -1;

// The word is stored, unknown bits included.
enum class TableFlag : uint32_t
{
    BreakMode = 0x3, // a field; see CTable::IsNeverBroken
    Continued = 0x4, // the caret does not rest beside its anchor
    FixedHeights = 0x8,
};

// The content of a table frame: one part of a table. A table in the text that page breaks have cut has one part on
// each page, all with the same id (see paging/TableParts.h); any other table is a single part. Coordinates are page
// twips.
class CTable : public CObject
{
public:
    CTable() = default;
    CTable(const CTable&) = delete;
    CTable& operator=(const CTable&) = delete;
    ~CTable() override;

    // The frame that owns this part; it tells the part so with SetFrame.
    bool HasFrame() const { return m_frame != nullptr; }
    CFrame& GetFrame() const { return *m_frame; }
    void SetFrame(CFrame* frame) { m_frame = frame; }
    CPage* GetPage() const;
    const CRect& GetFrameRect() const;
    // These change the frame's rectangle and nothing else.
    void SetFrameRect(const CRect& rect);
    void SetFrameRight(int x);
    void SetFrameBottom(int y);
    // Whether the table stands in the text, rather than floating.
    bool IsInline() const;

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    Flags<TableFlag> GetFlags() const { return m_flags; }
    void SetFlags(Flags<TableFlag> flags) { m_flags = flags; }
    bool HasFixedHeights() const { return m_flags.Has(TableFlag::FixedHeights); }
    bool IsNeverBroken() const { return m_flags.GetField(TableFlag::BreakMode) == kBreakNever; }
    void SetNeverBroken(bool never) { m_flags.SetField(TableFlag::BreakMode, never ? kBreakNever : 0); }
    // How many leading rows of the first part are shown again above every later part.
    int GetHeaderRowCount() const { return m_headerRows; }
    void SetHeaderRowCount(int count) { m_headerRows = count; }
    // The room that this part keeps for them above its own rows.
    int GetHeaderSpace() const;
    // The area that is repainted when a floating table changes.
    const CRect& GetExtent() const { return m_extent; }
    void SetExtent(const CRect& extent) { m_extent = extent; }

    // ---- Rows and cells of this part. Look-ups give null where there is none.

    using CellRange = CLinkedRange<CTableCell, &CTableCell::GetNextInTable>;
    CLinkedRange<CTableRow> Rows() const { return CLinkedRange<CTableRow>(m_firstRow); }
    CellRange Cells() const { return CellRange(GetFirstCell()); }
    CTableRow* GetFirstRow() const { return m_firstRow; }
    CTableRow* GetLastRow() const { return m_lastRow; }
    int GetRowCount() const { return m_rowCount; }
    CTableRow* GetRowAt(int index) const;
    CTableCell* GetFirstCell() const;
    CTableCell* GetLastCell() const;

    // Links the row in front of `next`, or at the end when that is null.
    CTableRow& InsertRow(std::unique_ptr<CTableRow> row, CTableRow* next);
    CTableRow& AppendRow(std::unique_ptr<CTableRow> row) { return InsertRow(std::move(row), nullptr); }
    CTableRow& AppendRow() { return AppendRow(std::make_unique<CTableRow>()); }
    void InsertRows(RowList rows, CTableRow* next);
    std::unique_ptr<CTableRow> UnlinkRow(CTableRow& row);
    // Takes out the row and all rows after it; nothing for null.
    RowList UnlinkRowsFrom(CTableRow* row);
    // Makes these the part's rows, each pointing at this part, and gives back those it had.
    RowList SetFirstRow(RowList rows);
    void RemoveEmptyRows();
    // Links the cell into the row that starts at its top, which is made when there is none.
    CTableCell& PlaceCell(std::unique_ptr<CTableCell> cell);
    // After cells moved up or down: files each under the row of its top, in order of height.
    void SortCellsIntoRows();

    // ---- Geometry

    // The cell that holds the point, and its row within this part and index in the row.
    CTableCell* HitTest(CPoint point, CCellPos* position = nullptr) const;
    // The cell that starts at the point's x and holds its y.
    CTableCell* FindCellAtLeft(CPoint point) const;
    CTableRow* FindRowByTop(int y) const;
    // The cells that end at the part's bottom, left to right.
    std::vector<CTableCell*> CollectBottomCells() const;
    bool HasFormula() const;

    // The page body or note area that carries a table in the text, through any cells it is nested in.
    struct BodyFrame
    {
        CFrame* frame = nullptr;
        int insets = 0; // the top and bottom inner margins of that frame and of those cells
    };
    BodyFrame FindBodyFrame(CTavoWordDoc& doc) const;

    // As the cell's operations, over all parts of the table. There is no search of one part alone: every caller
    // asks where a note stands in the document's order, in which a table counts whole and each cut cell once.
    std::optional<CTextPos> FindNoteMark(CTavoWordDoc& doc, NoteKind kind, SearchDirection direction,
                                         std::optional<int> number = std::nullopt);
    int RenumberNoteMarks(CTavoWordDoc& doc, NoteKind kind, int number);

    // ---- Row heights

    // Whether the cell's row grows and shrinks with its text.
    bool FollowsContent(const CTableCell& cell) const;
    // The smallest height that a cell of the first row needs for its first line; 0 without cells.
    int GetMinFirstRowHeight(CTavoWordDoc& doc) const;
    // The smallest set height in the first row, kept below the height of the carrying frame.
    int GetMinSetHeight(CTavoWordDoc& doc) const;
    // Where to cut the part so that nothing lies below `limit`; not above `topLimit`.
    int FindBreakY(CTavoWordDoc& doc, int limit, int topLimit) const;
    // After rows of two parts came together: merges the continuation pieces of the row where they meet into their
    // earlier pieces, which are returned. The row is deleted when nothing else is in it.
    // The parts of tables nested in the joined cells are joined too; their rows are fitted to their text only when
    // asked. A cell of the first row that was never laid out is laid out then.
    std::vector<CTableCell*> JoinSplitCells(CTavoWordDoc& doc, CTableRow& seam, bool fitNestedRows = true);

    // ---- Pen and eraser

    // Finds the stroke's kind, moves its ends onto the grid of its start cell, and tells whether it does anything.
    bool SnapStroke(CTablePenStroke& stroke) const;
    // Carries out a snapped stroke, with undo and layout. The part may no longer exist afterwards.
    void ApplyStroke(CTavoWordDoc& doc, const CTablePenStroke& stroke);

    void Serialize(CRecordArchive& archive);

private:
    static constexpr int kBreakNever = 2;

    CTableRow* m_firstRow = nullptr;
    CTableRow* m_lastRow = nullptr;
    int m_rowCount = 0;
    CFrame* m_frame = nullptr;
    int m_id = kNoTableId;
    Flags<TableFlag> m_flags;
    int m_headerRows = 0;
    CRect m_extent;
};
