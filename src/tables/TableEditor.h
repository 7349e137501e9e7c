#pragma once

#include "framework/window/Window.h"
#include "tables/Table.h"
#include "tables/TableFrames.h"
#include "tables/TablePenStroke.h"
#include "tables/editor/TableEditorTypes.h"
#include "tables/editor/TableGrid.h"

class CCaret;
enum class BorderAttribute;
enum class CaretMode : std::uint8_t;
class CCharCellArray;
class CCellSelectionRecord;
class CClipboardData;
class CCmdEngine;
class CDC;
class CFrameList;
class CTableEdit;
class CObjectProps;
struct CCellProps;
struct CUndoMergeTable;
struct SeparatedText;

// A document's controller of tables: all table commands, keys and mouse actions go through it. It knows the current
// table and the cell selection, and fits the rows to cells whose text changed. Row indexes count over all parts of a
// table. Lengths are twips. An operation that lacks what it needs does nothing and gives false or null.
class CTableEditor
{
public:
    explicit CTableEditor(CTavoWordDoc& doc);
    CTableEditor(const CTableEditor&) = delete;
    CTableEditor& operator=(const CTableEditor&) = delete;
    ~CTableEditor();

    void Reset();
    CTavoWordDoc& GetDocument() const { return m_doc; }
    // Every editor lets go of a cell or a part that is being deleted.
    static void ForgetCell(const CTableCell& cell);
    static void ForgetTable(const CTable& table);

    // ---- Ids

    int NewTableId();
    int GetIdCounter() const { return m_idCounter; }
    void SetIdCounter(int counter) { m_idCounter = counter; }
    void Serialize(CRecordArchive& archive);
    // The same record for a counter that is kept without an editor.
    static void SerializeIdCounter(CRecordArchive& archive, int& counter);

    // ---- The current table

    CTable* GetCurrentTable() const { return m_table; }
    int GetCurrentTableId() const { return m_table ? m_table->GetId() : kNoTableId; }
    bool SetCurrentTable(CFrame& tableFrame);
    // Makes the first part of that table current, after putting the caret away.
    bool SelectTableById(int id);
    // Makes the table of a cell frame current.
    bool SyncToCaretCell(CFrame& cellFrame);
    void LeaveTable();
    // Turns to another part when `removed` is the current one.
    void ReplaceCurrentPart(const CTable& removed, CTable* part);

    // ---- Walking a table

    CTable& GetFirstPart(CTable& part) const;
    CTable& GetLastPart(CTable& part) const;
    CTableRow* GetNextRow(const CTableRow& row) const;
    CTableRow* GetPrevRow(const CTableRow& row) const;
    // Over all parts, so also the number of rows before the row in the whole table; -1 for a row of none.
    int GetRowIndex(const CTableRow& row) const;
    int GetRowCount(CTable& part) const;
    CTableRow* GetRow(CTable& part, int index) const;
    // Of the current table.
    CTableCell* GetCell(CCellPos position) const;
    // The index in its row, -1 outside one.
    int GetCellIndex(const CTableCell& cell) const;
    // The row index over all parts and the index in the row; {-1, -1} for a cell in no row.
    CCellPos GetCellPosition(const CTableCell& cell) const;
    // The number of different left edges.
    int CountGridColumns(CTable& part) const;
    bool TableHasFormulas(CTable& part) const;
    // Whether both frames are cells of one table.
    static bool IsSameTable(const CFrame& first, const CFrame& second);

    // The cells of the same part that touch a side of the cell. Those on the right lie within its height.
    static std::vector<CTableCell*> CollectLeftNeighbours(const CTableCell& cell);
    static std::vector<CTableCell*> CollectRightNeighbours(const CTableCell& cell);
    static std::vector<CTableCell*> CollectUpperNeighbours(const CTableCell& cell);
    // The nearest cell above or below, in any part, that holds the cell's left edge.
    CTableCell* FindCellAboveInColumn(CTableCell& cell) const;
    CTableCell* FindCellBelow(CTableCell& cell) const;

    // ---- The grid: the different row tops of the current table, its parts stacked

    // Call it after cells were moved. Dropping also lowers set heights that their cells no longer have.
    bool BuildGrid(ZeroWidthCells zeroWidth = ZeroWidthCells::Drop);
    // Ends with the table's height.
    const std::vector<int>& GetRowTops() const { return GetGrid().rowTops; }

    // ---- The caret

    // With a plain caret; with a caret in any state; and the latter after putting the caret away.
    CTableCell* GetCaretCell() const;
    CTableCell* GetCaretCellAnyState() const;
    CTableCell* TakeCaretCell();
    // Hides the caret or the text selection and leaves the caret without a state.
    void PutCaretAway();
    // Ends a cell selection and puts the caret at the start of the cell's text.
    CTableCell* MoveCaretToCell(CCellPos position);
    bool MoveCaretIntoCell(CTableCell& cell);
    void RefreshCaret();
    // Whether the character, or the virtual key, was consumed.
    bool OnTabKey(wchar_t character);
    bool OnKeyDown(UINT key);
    // Adds a row when the caret is in the table's last cell.
    bool AppendRow();

    // ---- Changed cells

    void AddChangedCell(CTableCell& cell);
    // Fits the rows to the changed cells and forgets them.
    void UpdateChangedCells(TableRelayout relayout = TableRelayout::Yes);
    void UpdateCell(CTableCell& cell, TableRelayout relayout);
    // A table that an import is still filling fits its rows once, when it is done: until then a table
    // inside one of its cells lays the lines around its anchor again, and leaves the row as it is.
    void BeginTableBuild(const CTable& table) { m_tablesBeingBuilt.push_back(&table); }
    void EndTableBuild(const CTable& table) { std::erase(m_tablesBeingBuilt, &table); }
    bool IsTableBeingBuilt(const CTable* table) const
    {
        return table && std::ranges::find(m_tablesBeingBuilt, table) != m_tablesBeingBuilt.end();
    }
    // Fits all tables on the pages after one up to another (0: the last), as is needed after opening a document.
    void RemeasureTables(int afterPage = 0, int lastPage = 0);
    // Fits the frames and cells around a table in the text, outwards.
    void RemeasureAnchorChain(CFrame& tableFrame);
    // Fits every row and drops the rows without cells.
    void NormalizeRows(CTable& part);

    // ---- Parts

    // Makes the parts from `first` to `last` (null: the table's last) one, and that the current table. The next
    // layout breaks it again.
    bool JoinTableParts(CTable& first, CTable* last = nullptr);
    // Joins all parts of the current table, which is returned, and of the tables around it.
    CTable* JoinCurrentTable();
    // Fits the changed cells, then lays out and repaints the current table and the text around it.
    void RelayoutCurrentTable();
    // Lays the text out from the table's first part to its last.
    void RelayoutAllParts(CTable& part);
    // The first part of the outermost table around this one, or else of this one.
    CTable& GetOutermostFirstPart(CTable& part) const;
    // The heights that a part may take where it is anchored, and in the body frame after that one.
    std::optional<PartSpace> GetPartSpace(CTable& part) const;

    // ---- The cell selection

    bool IsCellSelectionMode() const { return m_cellSelectionMode; }
    void SetCellSelectionMode(bool on);
    // After a second F4 the navigation keys extend the selection.
    bool IsExtendMode() const { return m_extendMode; }
    void SetExtendMode(bool on);
    // In reading order, with all pieces of cut cells.
    std::vector<CTableCell*> GetSelectedCells() const;
    // By rows, a cut cell once.
    CellRows GetSelectedRows() const;
    // As if the table were not broken and its corner were (0, 0): what was asked for, and what the selected cells
    // cover. The two differ when cells span beyond the block.
    std::optional<CRect> GetSelectionRect() const;
    std::optional<CRect> GetSelectedBounds() const;
    bool IsCellSelected(const CFrame& cellFrame) const;
    // The cells where the selection began and where it ends now: a drag's first and last cell, or the first and last
    // of cells selected as a list. Null without a selection.
    CTableCell* GetSelectionAnchor() const { return m_cellSelectionMode ? m_anchorCell : nullptr; }
    CTableCell* GetSelectionEnd() const { return m_cellSelectionMode ? m_activeCell : nullptr; }
    TableSelectionType GetSelectionType() const;
    // The tests behind the types of whole tables, rows and columns.
    bool IsWholeTableSelected() const;
    bool IsWholeRowsSelected() const;
    bool IsWholeColumnsSelected() const;
    bool IsSelectionRectangular() const;
    // Whether a selected cell is protected or holds a locked input field.
    bool SelectionHasFlaggedContent() const;

    // Null stands for the anchor of the present selection, or else the caret's cell.
    void SelectOneCell(CTableCell* cell = nullptr);
    void SelectColumns(CTableCell& cell, CTableCell* other = nullptr);
    void SelectRows(CTableCell& cell, CTableCell* other = nullptr);
    bool SelectAll();
    // Enters cell-selection mode with these cells of the current table and all their pieces. It paints nothing.
    void SetSelectedCells(const std::vector<CTableCell*>& cells);
    // Selects the recorded cells again or, when they were not selected, puts the caret into the first.
    bool RestoreCellSelection(const CCellSelectionRecord& record);
    // Forgets the selected cells; ClearCellSelection also erases their highlight and leaves the mode.
    void ClearSelectionRanges();
    void ClearCellSelection();
    // Inverting twice leaves the screen as it was.
    void InvertSelection(CDC& dc) const;
    void InvalidateSelection() const;

    // ---- Mouse and keys

    // The point is in page twips; only the current table's parts on that page are tested.
    TableHit HitTest(const CPage& page, CPoint point) const;
    // The innermost object anchored in a cell's text under the point, as the engine's hit test finds it.
    CFrame* FindObjectInCell(const CFrame& cellFrame, CPoint point) const;
    // The point is in client pixels and the keys are MK_ bits. True when the engine is to handle the event too.
    bool OnTableMouse(CDC& dc, TableMouseEvent event, CPoint point, UINT keys);
    // F4, and the navigation keys in extend mode.
    void OnSelectionKey(UINT key);
    // Arrow keys with a cell selection: the border within the selection (left and right only); the border with all
    // that follows it; the border with the columns right of it scaled.
    void KeyResizeColumn(UINT key);
    void KeyResizeSelection(UINT key);
    void KeyResizeCellEdge(UINT key);
    CTablePenStroke& GetPenStroke() { return m_penStroke; }

    // ---- Moving the bottom or right border of a cell

    // Without a device context no rubber band is drawn.
    bool BeginBorderDrag(CDC* dc, CTableCell& cell, BorderMove move);
    // The position is a page x or y; it is kept within the limits of the move.
    void TrackBorderDrag(CDC* dc, int position);
    bool EndBorderDrag(CDC* dc);

    // ---- Sizes

    // Gives the width that was set, 0 when nothing changed.
    int SetCellWidth(CTableCell& cell, int width, CellWidthFit fit = CellWidthFit::Exact);
    void SetCellHeight(CTableCell& cell, int height);
    // Changes the cell's width, not below what its text needs, and moves the columns right of it.
    void ResizeCellWidth(CTableCell& cell, int width);
    void WidenCellForObject(CTableCell& cell, int objectWidth);
    // The width that the cell's lines take unbroken or, when that exceeds the wanted one, its longest word takes.
    int GetMinContentWidth(const CTableCell& cell, std::optional<int> wantedWidth = std::nullopt) const;
    // The inner width beside the widest object anchored in the cell.
    int GetCellFreeWidth(const CTableCell& cell) const;
    bool Distribute(Flags<DistributeAxis> axes);
    bool SizeToLargest();
    bool SizeToSmallest();

    // ---- Making tables

    NewTableSettings& GetNewTableSettings() { return m_newTable; }
    // Inserts the table of the settings at the caret, or lets the user draw it.
    void OnInsertTable();
    // An inline table of the paragraph's width at the caret, with a new id; no column is narrower than the minimum.
    // At the end of the frame's text it asks for an empty paragraph after the table, and tells whether one was added.
    CFrame* InsertTableAtCaret(TableSize size, Flags<AtCaretFlag> flags = {}, bool* addedParagraphEnd = nullptr);
    // Gives the new table's frame. The text is not laid out.
    CFrame* InsertTable(TableInsertion& insertion);
    // The frame belongs to the page but is in no frame list yet.
    std::unique_ptr<CFrame> CreateFloatingTable(CPage& page, int tableId, CRect rect, TableSize size);
    bool OnTextToTable(AskUser ask);
    // Converts the selected text or, from the clipboard, pastes text and converts that.
    bool TextToTable(TableSeparator separator, TableTextSource source);
    bool TableToText(TableSeparator separator);

    // ---- Whole tables

    bool OnSplitTable();
    bool OnMergeTable();
    // The two without undo record and layout. A split puts an empty paragraph between the two tables unless told that
    // the paragraphs between them are brought back otherwise, as by the undo of a merge.
    bool SplitTableAtCaret(bool separate = true);
    // With a required id, only the table of that id is joined on: an undo must not merge a table that came later.
    bool MergeWithNextTable(CUndoMergeTable* undo = nullptr, int requiredId = -1);
    bool DeleteTable();

    // ---- Rows, columns and cells. The forms without arguments ask the user.

    bool InsertCells();
    bool InsertCells(CellInsertion where, int repeatCount);
    bool DeleteCells();
    bool DeleteCells(CellDeletion what);
    bool MergeCells();
    bool SplitCells();
    bool SplitCells(TableSize size, bool mergeFirst = false);

    // ---- Borders, diagonals and fill of the selected cells

    // The cell border dialog over the selected cells, owned by `parent`; true when its changes were applied.
    bool TableProperties(CWindow parent = nullptr);
    std::optional<CCellProps> GetSelectionProps() const;
    // The cells join the changed ones. A border towards a cell outside the selection is set on both sides.
    void ApplyCellProps(const CCellProps& props);
    // With undo and layout.
    bool ApplyCellPropsWithUndo(const CCellProps& props);
    // Without a selection, of the caret's cell.
    bool SetDiagonals(Flags<Diagonal> shown);
    std::optional<CObjectProps> GetFillProps() const;
    // With undo.
    bool ApplyFill(const CObjectProps& edited, const CObjectProps& old);
    bool SetFillColor(COLORREF color);
    // The toolbar's line type, width or colour, taken from the value, for all borders of the selected cells (and, for
    // the colour, their diagonals).
    bool SetBorderAttribute(BorderAttribute attribute, const CCellBorder& value);
    bool SetBorderType(LineType type);
    bool SetBorderWidth(int width);
    bool SetBorderColor(COLORREF color);

    // ---- Sums and averages

    void InsertFormula(FormulaKind kind);
    void Recalculate();
    bool ClearSelectedFormulas();

    // ---- Clipboard

    // Adds a floating table made of copies of the selected cells to the fragment's frames.
    bool CopySelectionAsTable(CFrameList& frames, CClipboardData& fragment);
    // Copies of the selected cells, filled out to a rectangle, in page twips within `bounds`; null without a cell
    // selection.
    std::unique_ptr<CTable> BuildTableFromSelection(CRect& bounds, CClipboardData& fragment);
    // Fills the selected cells with the text of the block, repeated as often as needed. The block is left unchanged.
    bool PasteIntoCells(const CTable& block);

private:
    // What was asked for, from which the selection's rectangle follows.
    enum class SelectionShape
    {
        Block, // between the anchor and the active cell
        Columns,
        Rows,
        Listed, // just the selected cells
    };

    // The left button is down in a table, and not on a border.
    struct CellDrag
    {
        SelectionShape shape = SelectionShape::Block;
        bool inText = false;   // it began in a cell's text, which is selected while it stays there
        CaretMode caretMode{}; // put away while it is outside that cell; none at first
    };

    CCmdEngine& GetEngine() const;
    CCaret& GetCaret() const;
    const TableGrid& GetGrid() const;
    bool IsLocked(const CTableCell& cell) const;
    void DropZeroWidthCells();

    void BuildSelection(SelectionShape shape, CTableCell& anchor, CTableCell& active);
    // A cut cell is selected by its first piece.
    void SetSelectionAnchor(CTableCell& cell);
    void SetSelectionEnd(CTableCell& cell);
    // The block widened to whole columns or whole rows of the stacked table.
    CRect SetColumnSelectionRect(const CRect& block) const;
    CRect SetRowSelectionRect(const CRect& block) const;
    // The selected cells with every piece of the cut ones.
    std::vector<CTableCell*> ExtendSelectionToPieces() const;
    // Leaves out the continuation pieces and the rows that are then empty.
    static void DropSelectedPieces(CellRows& rows);
    void Select(SelectionShape shape, CTableCell& anchor, CTableCell& active);
    void UpdateSelectionHighlight(CDC* dc, SelectionShape shape, CTableCell& anchor, CTableCell& active);
    void InvertSelectedCells(CDC& dc, const std::unordered_set<const CTableCell*>& cells) const;
    // What a command works on: the selected rows, or else the caret's cell, whose table becomes current.
    CellRows GetTargetRows();

    bool OnKeyInSelection(UINT key);
    bool OnKeyAtCaret(CTableCell& cell, UINT key);
    CTableCell* FindCellForKey(CTableCell& cell, UINT key) const;
    // The neighbours that the keys move to, without leaving the table; null where the key leaves it. Each goes on
    // from the cell's first piece.
    enum class RowEnd
    {
        First,
        Last,
    };
    CTableCell* MoveToPrevCell(CTableCell& cell) const;
    CTableCell* MoveToNextCell(CTableCell& cell) const;
    CTableCell* MoveToCellAbove(CTableCell& cell) const;
    CTableCell* MoveToCellBelow(CTableCell& cell) const;
    // Null when that is the cell itself.
    CTableCell* MoveToRowStart(CTableCell& cell, RowEnd end) const;
    CTableCell* MoveToColumnTop(CTableCell& cell, RowEnd end) const;
    // Whether the table has a cell, row or part in the key's direction.
    bool CanMoveFromCell(CTableCell& cell, UINT key) const;
    void PlaceCaret(const CTextPos& position);
    bool LeaveTableByKey(CTableCell& cell, UINT key);

    bool OnButtonDown(CDC& dc, CPoint point, UINT keys);
    CFrame* FindTableUnderPoint(const CPage& page, CPoint client) const;
    BorderMove ChooseColumnMove(const CTableCell& cell, UINT keys);
    bool IsOnSelectedCellEdge(const CTableCell& cell) const;
    // Without a shape the drag begins in the cell's text; else it selects from the cell. Ending tells whether a drag
    // was on.
    void BeginCellDrag(CDC& dc, CTableCell& cell, std::optional<SelectionShape> shape);
    bool ExtendCellDrag(CDC& dc, CPoint point);
    bool EndCellDrag();
    void TrackBorderAt(CDC& dc, CPoint point);

    void DrawBorderTracker(CDC* dc) const;
    void MoveBorderByKey(UINT key, BorderReach reach, BorderScope scope);
    bool MoveRowBorder(CTableCell& cell, int change);
    bool MoveColumnBorder(CTableCell& cell, BorderMove move, int change);
    bool CanGrowRow(const CTableCell& cell, int growth) const;
    bool SizeToExtreme(const int& (*choose)(const int&, const int&));
    bool DistributeSelection(const CellRows& rows, Flags<DistributeAxis> axes);
    // Take out exactly the band; a cell that reaches beyond it keeps its text and shrinks by the overlap.
    static void DeleteSelectedRows(CTableEdit& edit, const CRect& band);
    // The first cell takes the text of the others and their place; it is returned.
    static CTableCell& MergeSelectedCells(CTableEdit& edit, std::span<CTableCell* const> cells, const CRect& block);
    static void DeleteSelectedColumns(CTableEdit& edit, const CRect& band);

    // An inline table in the text at the caret, which is then put into its first cell.
    bool InsertInlineTable(const NewTableSettings& settings);
    bool PasteTextForTable();
    // Inserts the text at the caret and selects it.
    bool InsertTextLines(const CString& text);
    // The cells' text cut into rows and columns; nothing when it makes no table.
    std::optional<SeparatedText> MeasureTextForTable(TableSeparator separator, TableTextSource source,
                                                     const CCharCellArray& cells, const CLine& firstLine) const;
    bool ConvertSelectionToTable(TableSeparator separator, TableTextSource source);

    inline static CTableEditor* s_first = nullptr; // of all editors in the process
    CTableEditor* m_nextEditor = nullptr;

    CTavoWordDoc& m_doc;
    CTable* m_table = nullptr;
    int m_idCounter = 0;
    NewTableSettings m_newTable;
    CTablePenStroke m_penStroke;
    std::optional<BorderDrag> m_drag;
    BorderScope m_columnScope = BorderScope::LineOnly; // of the last column-border drag; Shift with Ctrl keeps it
    std::optional<CellDrag> m_cellDrag;
    mutable std::optional<TableGrid> m_grid; // made when it is asked for

    std::vector<CTableCell*> m_changedCells; // null where a cell was deleted
    std::unordered_map<const CTableCell*, size_t> m_changedIndex;
    std::vector<const CTable*> m_tablesBeingBuilt; // innermost last

    // A cut cell is named by its first piece, which lives as long as the cell, however the table breaks.
    bool m_cellSelectionMode = false;
    bool m_extendMode = false;
    SelectionShape m_shape = SelectionShape::Listed;
    std::unordered_set<const CTableCell*> m_selection;
    CTableCell* m_anchorCell = nullptr;
    CTableCell* m_activeCell = nullptr;
};
