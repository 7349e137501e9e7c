#pragma once

// A table that runs over pages is a chain of table frames with one table id, whose anchors follow one another.

class CFrame;
class CLine;
class CTavoWordDoc;
struct CCharCell;
struct CTextPos;

bool IsSameSplitTable(const CFrame* a, const CFrame* b);

// Whether the cells on both sides of a position anchor two parts of one table.
bool IsBetweenAnchorCells(CTavoWordDoc& doc, const CLine& line, int offset);

// The table part that begins `line` when it continues the one that ends `previous`.
CFrame* IsSplitTableContinuation(CTavoWordDoc& doc, const CLine& previous, const CLine& line);
// The part that continues a table anchored in the line.
CFrame* FindSplitTableContinuation(CTavoWordDoc& doc, CLine& line);

// The line of the first, or of the last, part of the table in a line; the line itself when the table is whole.
CLine* SkipSplitTableAnchorsBack(CTavoWordDoc& doc, CLine& line);
CLine* SkipFlaggedLines(CTavoWordDoc& doc, CLine& line);

// The anchor of the first part of the table to which an inline frame belongs.
std::optional<CTextPos> FindFirstSplitTableAnchor(CTavoWordDoc& doc, const CFrame& frame, int tableId);

// The cell before a position in the flow; with `move` the position steps onto it.
const CCharCell* StepBackOneCell(CTextPos& pos, bool move);
