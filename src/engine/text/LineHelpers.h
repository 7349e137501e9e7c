#pragma once

// Small questions about lines and positions that all of the engine asks.

#include "layout/flow/LineTraits.h"
#include "model/text/LineList.h"
#include "model/text/TextPos.h"

// A paragraph end or a line break: the caret may stand before one, never behind it.
bool IsEndMark(const CCharCell* cell);

// The last offset of the line at which the caret may stand.
int GetLastCaretOffset(const CLine& line);

// Before the line's last cell, whatever that is.
CTextPos BeforeLastCell(CLine& line);

// Behind the line's cells; but the last cell of a flow, or of the body text that note texts follow, stays out of
// every selection.
CTextPos GetWholeLineEnd(CLine& line);

// The id of the field whose markers enclose the position; 0 for none.
int GetFieldIdAt(CTextPos position);

bool HasWordBreakBefore(const CLine& line, int offset);

// Whether the layout may move the first word of a wrapped line back up when that word changes.
bool MayRejoinPreviousLine(CTavoWordDoc& doc, const CLine& line);

// Where the caret and the drop marker end below the line, in twips from the frame's edge.
int GetMarkerFoot(const CTavoWordDoc& doc, const CLine& line);

// Reflows a placed line that has changed; false when its cells have no positions.
bool EnsureCellPositions(CTavoWordDoc& doc, CLine& line);

// Which boundary wins when x lies halfway between two.
enum class BoundaryTie
{
    Left,
    Right,
};

// The offset nearest to x at which the caret may stand, in a line whose cells have positions.
int FindNearestBoundary(const CLine& line, int x, BoundaryTie tie);

// The frame's extent in the direction in which its text runs.
int GetLineLength(const CFrame& frame);

// Visits the lines of a flow from `first` through `last`.
template <class Visitor>
void ForEachLine(CLine* first, const CLine* last, Visitor visit)
{
    for (CLine* line = first; line; line = line == last ? nullptr : line->GetNextInFlow())
        visit(*line);
}
