#pragma once

#include "editsvc/undo/records/ObjectRecords.h"
#include "editsvc/undo/records/TextRecords.h"
#include "tables/CellSelectionRecord.h"
#include "tables/TableCell.h"

// What was selected in a table: cells, or else a place in the text of one cell.
struct TableSelectionState
{
    CCellSelectionRecord cells;
    std::optional<CTextLocation> caret;
};

// The base of the payloads that concern one table, which is found again by its id.
struct CUndoTableData : CUndoData
{
    int tableId = -1;
    TableSelectionState selection; // what the next replay selects
};

// The size of one cell, relative to the top left corner of its table, as if the table were not broken over pages.
struct CCellRectRecord
{
    CRect rect;
    int setHeight = 0;
};

struct CCellGeometryRecord : CCellRectRecord
{
    int key = 0; // CTableCell::GetPieceKey, by which all table payloads name cells
    CCellBorders borders;
    std::optional<CCellDiagonals> diagonals;
    std::optional<CCellFormula> formula;
};

// The rows of a table with their cells in order.
struct TableGeometry
{
    CSize size;
    std::vector<std::vector<CCellGeometryRecord>> rows;
};

// The base of the payloads of commands that add, remove, move or resize cells and rows. The capture keeps the geometry
// of the whole table, and a replay exchanges it with the current one, so the command reports nothing about the cells
// and rows that it adds or moves. It must only, after joining the table's parts,
//   - call SaveText before it moves text into or out of a cell, and
//   - hand each cell that it removes to Keep. (Emptied rows it simply deletes.)
struct CUndoTableStructure : CUndoTableData
{
    // Keeps a copy of the cell's text; later calls for the same cell do nothing.
    void SaveText(const CTableCell& cell);
    // Takes over an unlinked cell, and takes the frames and bookmarks in the text that it still has out of the
    // document.
    void Keep(CTavoWordDoc& doc, std::unique_ptr<CTableCell> cell);

    void VisitFrames(const FrameVisitor& visit) const override;

    struct SavedText
    {
        int key = 0;
        std::unique_ptr<CLineList> lines;
    };

    TableGeometry geometry;
    std::vector<SavedText> texts;
    std::vector<std::unique_ptr<CTableCell>> removedCells;
    CDetachedObjects objects; // of the removed cells
};

struct CUndoDeleteCellsData : CUndoTableStructure
{
};

struct CUndoInsertCellsData : CUndoTableStructure
{
};

struct CUndoMergeCellsData : CUndoTableStructure
{
};

struct CUndoSplitCellsData : CUndoTableStructure
{
};

// Column widths and row heights.
struct CUndoTableGeometry : CUndoTableStructure
{
};

// The row that Tab adds after the last cell.
struct CUndoAppendRow : CUndoTableStructure
{
};

// Sums and averages written into cells: the cells' texts and formulas as they were.
struct CUndoTableFormula : CUndoTableStructure
{
};

// A line stroke of the table pen.
struct CUndoTableDraw : CUndoTableStructure
{
};

// A line stroke of the eraser, or a diagonal stroke of either tool.
struct CUndoTableErase : CUndoTableStructure
{
};

// A table that was split in two; the command adds nothing. The geometry is always that of the whole table, and the
// removed cells are those that the split put under cells spanning its line.
struct CUndoSplitTable : CUndoTableStructure
{
    int caretCellKey = 0;
    int newTableId = -1;      // of the lower table
    TableGeometry lowerTable; // while the split is undone
    int lowerFrameId = 0;     // the frame of the lower table, once the split is undone
};

// Two tables that were joined.
struct CUndoMergeTable : CUndoTableData
{
    int firstJoinedRow = 0;
    std::vector<ParagraphAttributes> paragraphs; // of the upper table's last anchor line and the two lines after it
    // The table that followed, for the split to give its frame back its id.
    struct
    {
        int tableId = -1;
        int frameId = 0;
    } lowerFrame;

    // The command fills in what the lower table loses.
    int joinedTableId = -1;
    int headerRows = 0;
    bool fixedHeight = false;
    CCharCellArray paragraphEnds; // that stood between the two tables, in text order
};

// The text of cells that were cleared or pasted over.
struct CUndoCellContents : CUndoTableData
{
    void VisitFrames(const FrameVisitor& visit) const override { objects.VisitFrames(visit); }

    std::vector<CUndoTableStructure::SavedText> contents;
    CDetachedObjects objects;
};

struct CUndoDiagonalData : CUndoTableData
{
    struct Entry
    {
        int key = 0;
        std::optional<CCellDiagonals> diagonals;
    };

    std::vector<Entry> entries;
};

// The attributes of one cell.
struct CUndoCellAttrEntry
{
    int key = 0;
    CCellBorders borders;
    std::optional<CCellDiagonals> diagonals;
    std::unique_ptr<CFrame> frame; // a copy of the cell's frame without its text
};

struct CUndoCellAttrData : CUndoTableData
{
    void VisitFrames(const FrameVisitor& visit) const override;

    std::vector<CUndoCellAttrEntry> entries;
};

// A new table in the text. Its one entry exists while it is out of the document.
struct CUndoTableInsert : CUndoFrameEntries
{
    int tableId = -1;
    bool addedParagraphEnd = false; // the command sets it when it put a paragraph end behind the table
    CCharCell paragraphEnd;         // that cell, while it is out
};

// A conversion between text and a table, which the command fills. It holds what the document lacks: `text` in the table
// state, `frames` in the text state. The objects and bookmarks in the text belong to both states and stay where they
// are.
struct CUndoTextTableData : CUndoData
{
    void VisitFrames(const FrameVisitor& visit) const override;

    bool addedParagraphEnd = false; // the table state has an extra paragraph end behind the table
    bool floating = false;          // the states differ by one frame only: the floating table or its text box
    CTextLocation start;            // of the text, or of the (first) anchor
    CTextLocation end;              // of the text, in the text state
    CLineList text;                 // just as it stood in the document, with all its markers
    std::vector<std::unique_ptr<CFrame>> frames; // the parts of the table in order, or the one floating frame
    CCharCellArray markers; // bookmark ends that stand right in front of the anchor in the table state only
    // The anchor and the added paragraph end as they stood, once the table state was left.
    CCharCellArray tableCells;
};
