#pragma once

#include "tables/TableRow.h"

// What the layout does to a table in the text that does not fit its page, or fits again. Heights are page twips.

class CFrame;
class CLine;
class CTable;
class CTableCell;
class CTableRow;
class CTavoWordDoc;

struct TableOverflow
{
    CFrame* frame = nullptr; // null when the table fits, or cannot be broken above the limit
    int index = 0;           // of its anchor cell
    int breakY = 0;
};

// What must fit above the limit for a table to be broken there.
enum class FirstRowNeed
{
    SetHeight,
    FirstLine, // tables nested in the cells at the break are broken first
};

// The first table anchored in the line, unless it is marked never to break; `breakY` has no meaning.
TableOverflow FindBreakableTable(CTavoWordDoc& doc, const CLine& line);
// That table, when it reaches below the limit, and where to break it.
TableOverflow FindOverflowingTable(CTavoWordDoc& doc, const CLine& line, int limit, FirstRowNeed need);

// The part of the same table, with rows, that starts the next line with cells.
CFrame* FindNextPartInLine(CTavoWordDoc& doc, const CFrame& part, CLine& line);
// Gives a new part (see CreateContinuationFrame) to the document and anchors it behind the cell before `index`, at
// the start of another line, which is returned.
CLine& AnchorTablePart(CTavoWordDoc& doc, CLine& line, std::unique_ptr<CFrame> part, int index);

// The same, but always in a new line of the same frame.
CLine& AnchorTableInNewLine(CTavoWordDoc& doc, CLine& line, std::unique_ptr<CFrame> table, int index);

// Moves what lies below `breakY` to the front of the next part, cutting the cells that cross it. Without a break the
// part keeps only its first row. `holder` is the frame being laid out. False when nothing could be moved.
bool MoveOverflowRows(CTavoWordDoc& doc, CFrame& holder, CFrame& part, CFrame& nextPart, std::optional<int> breakY);
// Moves the row and those below it into a next part that has no rows yet, as MoveOverflowRows does, for a row that no
// cell above it reaches into. Its cost is that of the rows moved, not of those kept. False when nothing was moved.
bool MoveRowsToEmptyPart(CTavoWordDoc& doc, CFrame& holder, CFrame& part, CFrame& nextPart, CTableRow& row);
// Cuts the part's rows before `row` and gives them back; the part then ends at the row's top, unless the row was its
// first.
RowList DetachRowsFrom(CTable& part, CTableRow& row);

// False for a part that holds nothing worth keeping; its piece is then given back to the cell, and the caller removes
// it.
bool TablePartHasContent(CTavoWordDoc& doc, CTable& part);

enum class PullBack
{
    Nothing = 0, // the next part may have been removed with its anchor, having held no text
    Rows = 1,    // call AppendRowsFromPart, and remove the next part
    Keep = 2,
};
// Decides whether the start of the next part fits into the room below this one.
PullBack TryPullBackTablePart(CTavoWordDoc& doc, CTable& part, CTable& nextPart, int room);
// Moves all rows of the next part to the end of this one and returns their height.
int AppendRowsFromPart(CTavoWordDoc& doc, CTable& part, CTable& nextPart);

// Merges the parts of one table that are anchored in a run of lines of one frame, as long as they fit it.
bool JoinTablePartsInLines(CTavoWordDoc& doc, CLine& firstLine, CLine* lastLine);

// Fits the cell's row to its text, and so on outwards through the cells that its table is nested in.
void RefitCellPiece(CTavoWordDoc& doc, CTableCell& cell);
