#pragma once

class CLine;
class CTavoWordDoc;

// How far ReflowFlow goes at least; without either end, until the rest is stable.
struct FlowRun
{
    const CLine* through = nullptr;
    bool toEnd = false;
    bool paginate = false; // apply the keep rules on the way
};
// Reflows line after line. Returns the line where it stopped; null at the end of the flow.
CLine* ReflowFlow(CTavoWordDoc& doc, CLine& first, FlowRun run);

// Applies the keep and widow rules of the paragraphs from `first` to `stop` (null: the end of the flow).
// Returns the line where it stopped.
CLine* Paginate(CTavoWordDoc& doc, CLine* first, CLine* stop);

// Moves the unchanged lines after a reflowed one to their new heights. Returns the first line that it did not move.
CLine* ShiftStableLines(CTavoWordDoc& doc, CLine& line);

// The top that a line gets below `previous`, the line before it in its frame.
int ComputeShiftedY(const CTavoWordDoc& doc, const CLine& previous, const CLine& line);
