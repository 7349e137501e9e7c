#pragma once

// Inserting, cutting and deleting cells. The touched lines are marked for layout, which is left to the caller.
// A call that fails changes nothing.

class CCharCellArray;
class CFrame;
class CFrameList;
class CLine;
class CLineList;
class CTavoWordDoc;
struct CCharCell;
enum class DeleteDirection;

// Records the cells as typing; without `recordUndo` the undo history is cleared. False when there are none.
bool InsertCellsIntoLine(CTavoWordDoc& doc, CLine& line, int index, const CCharCellArray& cells, bool recordUndo);

// Inserts one cell. Without `recordUndo` the undo history is left alone.
void InsertCell(CTavoWordDoc& doc, CLine& line, int index, CCharCell cell, bool recordUndo);

// Deletes cells from a position on, across lines. While undo is suspended this clears the undo history.
bool DeleteCellsWithUndo(CTavoWordDoc& doc, CLine& line, int index, int count, DeleteDirection direction,
                         bool recordUndo);

struct ReplaceOptions
{
    bool recordUndo = true; // otherwise the undo history is cleared
    bool moveCaret = false; // to the end of the new cells
};
// Replaces `count` cells by copies of `cells` (null: by nothing).
bool ReplaceCellsWithUndo(CTavoWordDoc& doc, CLine& line, int index, int count, const CCharCellArray* cells,
                          ReplaceOptions options);

// Deletes the text between two positions with its objects, notes and whole bookmarks. It records no undo.
bool DeleteRange(CTavoWordDoc& doc, CLine& first, CLine& last, int firstIndex, int lastIndex);

// Moves `count` cells from a position on, across lines, to the end of `cut`. False when the flow has not that many.
bool CutCells(CLine& line, int index, int count, CCharCellArray& cut);

// Moves the text between two positions to the end of `cut`. The first and last line stay, perhaps without cells.
bool CutRangeToLineList(CLine& first, CLine& last, int firstIndex, int lastIndex, CLineList& cut);

// Moves the frames of the anchor cells from the document to `detached`. True when there was one.
bool DetachAnchoredFrames(CTavoWordDoc& doc, const CCharCellArray& cells, CFrameList& detached);

// Removes the run of anchors of a split table's parts at a position; each frame goes to the head of `detached`.
void DeleteSplitTableAnchors(CTavoWordDoc& doc, CLine& line, int index, const CFrame& tableFrame, CFrameList& detached);
