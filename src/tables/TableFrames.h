#pragma once

// Making, copying, finding, moving and measuring table frames. Coordinates are page twips.

#include "framework/core/Geometry.h"
#include "model/text/TextPos.h"

class CFrame;
class CLine;
class CPage;
class CTable;
class CTableCell;
class CTableRow;
class CTavoWordDoc;

struct TableSize
{
    int rows = 0;
    int columns = 0;
};

// No command makes a column narrower than this.
constexpr int kMinColumnWidth = 120;
constexpr int kMinCellHeight = 20;
// Every cell takes a frame id, and those have 16 bits in the text and in files.
constexpr int kMaxTableCells = 60000;

// ---- Making. The frames belong to the page, but are in no frame list yet.

// A table frame with equal cells; its rectangle is cut to whole multiples of them. With a model it takes that frame's
// text direction, outer margins and protection. Null for more than kMaxTableCells.
std::unique_ptr<CFrame> CreateTableFrame(CTavoWordDoc& doc, CPage* page, const CFrame* model, int tableId, CRect rect,
                                         TableSize size, int headerRows = 0);
// A frame without rows that continues a part: same id, flags, header rows and sides, and no height.
std::unique_ptr<CFrame> CreateContinuationFrame(CTavoWordDoc& doc, CPage* page, const CFrame& part);
// The rows alone; the table's extent is the rectangle that they cover.
std::unique_ptr<CTable> BuildTableRows(CTavoWordDoc& doc, CPage* page, const CRect& rect, TableSize size);
// Appends `count` cells to the row, each as large as `first` and the first one there.
void CreateRowCells(CTavoWordDoc& doc, CPage* page, CTableRow& row, CRect first, int count);
// A cell frame of the default table format, with one empty paragraph.
std::unique_ptr<CFrame> CreateCellFrame(CTavoWordDoc& doc, CPage* page, const CRect& rect);

// ---- Copying

using CellFrameCopier = std::function<std::unique_ptr<CFrame>(const CFrame& cellFrame)>;
// A copy of a part with the given id, whose cell frames come from the copier; null when that gives null.
std::unique_ptr<CTable> CloneTable(const CTable& source, int tableId, const CellFrameCopier& copyFrame);
// Gives a frame a plain copy of another's table, with the same ids.
bool CopyTableContent(CFrame& target, const CFrame& source);

// ---- Finding. Null where there is none.

// True for a floating table, false for one in the text, nothing without a table or its frame.
std::optional<bool> IsFloatingTable(const CTable* table);
CFrame* GetTableFrameOfCell(const CTableCell* cell);
// The part that the cell at an index of the line anchors.
CTable* GetTableAt(CTavoWordDoc& doc, const CLine& line, int index);

struct AnchoredTable
{
    CTable* table = nullptr;
    int index = 0; // of the anchor cell in its line
};
// The first table that stands in the line, from an index on. Floating ones do not count: the callers break, join
// and measure the parts that the lines place, and a floating part keeps its own rectangle, so it is never cut at a
// line; counted, it would also hide an inline part that follows it in the same line.
AnchoredTable FindTableInLine(CTavoWordDoc& doc, const CLine& line, int firstIndex = 0);
// The parts that stand in a frame's own lines.
std::vector<CTable*> CollectAnchoredTables(CTavoWordDoc& doc, const CFrame& textFrame);
// The position before the anchor cell of a table frame; not valid when there is none.
CTextPos FindTableFrameAnchor(CTavoWordDoc& doc, CFrame& tableFrame);
// The frame of the first part of a table on the pages that are being edited. It is found in the frame lists, not by
// walking the text, so it brings no anchor position; a caller that needs one asks FindTableFrameAnchor, which keeps
// the anchor it found on the frame.
CFrame* FindTableFrameById(CTavoWordDoc& doc, int tableId);

// ---- Removing a part. Its frame is deleted, and the table editor turns to `keep`, or else to the part before it.

// Removes the anchor cell and leaves the line.
void RemoveTableAnchor(CTavoWordDoc& doc, CLine& line, CTable& part, CTable* keep = nullptr);
// Removes the line too when the anchor was all it held.
void RemoveTableLine(CTavoWordDoc& doc, CLine& line, CTable& part, CTable* keep = nullptr);
// Removes an anchor cell whose frame no longer exists; the caret keeps its place in the text. True when the line,
// left empty, was removed too.
bool RemoveDanglingAnchor(CTavoWordDoc& doc, CLine& line, int index);

// ---- Moving. The cells are given to the page and what is anchored in them moves along; the table's frame stays.

void OffsetTable(CTavoWordDoc& doc, CPage* page, CFrame& tableFrame, CSize by);
// From a row to the end of its part, from a cell to the end of its row; nothing for null.
void OffsetTableRows(CTavoWordDoc& doc, CPage* page, CTableRow* firstRow, CSize by);
void OffsetCells(CTavoWordDoc& doc, CPage* page, CTableCell* firstCell, CSize by);
void OffsetCell(CTavoWordDoc& doc, CPage* page, CTableCell& cell, CSize by);
// Gives a cell another rectangle on its page; what is anchored in it follows its top-left corner.
void MoveCellTo(CTavoWordDoc& doc, CTableCell& cell, const CRect& rect);
// Scales the cells and the frame into the rectangle and fits the rows; false for a table without width or height.
bool ScaleTableToRect(CTavoWordDoc& doc, CFrame& tableFrame, const CRect& rect);
// Narrows every part of a table to the width, its columns in proportion; the cells are laid again, the text around
// the table is the caller's to lay. Nothing when the table is not wider.
void NarrowTable(CTavoWordDoc& doc, CFrame& tableFrame, int width);
void SetTableCellMargins(CTable& table, const CRect& margins);

// ---- Measuring and repainting

// Lays the cell's text out and gives the height that it needs, its set height included; nothing for a cell too tall to
// measure. With `laidFrom` the lines before it are laid and stay as they are.
std::optional<int> MeasureCellHeight(CTavoWordDoc& doc, CTableCell& cell, CLine* laidFrom = nullptr);
// The height that the lines of a cell frame take as they are laid, with its inner margins.
int GetCellTextHeight(CTavoWordDoc& doc, const CFrame& cellFrame);
// After lines went from one frame to another: the caret learns the frame of its line.
void FollowCaretLine(CTavoWordDoc& doc);
// The characters of a cell without its last paragraph end.
int CountCellChars(const CTableCell& cell);
// Lays out the text around a table in the text, or repaints a floating one.
void RelayoutTable(CTavoWordDoc& doc, CTable& table);
// The extent becomes the frame's rectangle with room for borders and shadow; extending never makes it smaller.
void SetTableExtent(CTable& table);
void ExtendTableExtent(CTable& table);
void InvalidateFloatingTable(CTavoWordDoc& doc, CTable& table);
void InvalidateTableBelowCell(CTavoWordDoc& doc, CTable& table, const CTableCell& cell);

// The toolbar's grid: inserts a table at the caret or, without a caret, lets the user draw it.
void InsertTableFromGrid(CTavoWordDoc& doc, TableSize size);
