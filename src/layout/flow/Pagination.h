#pragma once

class CLine;
class CTavoWordDoc;

// Applies the keep and widow rules of the paragraphs from `first` to `stop` (null: the end of the flow).
// Returns the line where it stopped.
CLine* Paginate(CTavoWordDoc& doc, CLine* first, CLine* stop);

// Moves the unchanged lines after a reflowed one to their new heights. Returns the first line that it did not move.
CLine* ShiftStableLines(CTavoWordDoc& doc, CLine& line);

// The top that a line gets below `previous`, the line before it in its frame.
int ComputeShiftedY(const CTavoWordDoc& doc, const CLine& previous, const CLine& line);
