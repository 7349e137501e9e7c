#pragma once

// The entry points that lay text out again after a change.

#include "layout/flow/Redraw.h"
#include "layout/reflow/ReflowCode.h"

class CCaret;
class CFrame;
class CFramePtrList;
class CLine;
class CPage;
class CTavoWordDoc;

// How the row of an edited table cell follows the cell's text.
enum class RowFit
{
    Auto = 0,          // grow or shrink
    Grow = 1,          // only grow
    Shrink = 2,        // only shrink
    GrowAndShrink = 3, // as Auto; a split cell is also fitted when its text still ends in the same piece
};

// Reflows one line, moving it on to the next frame or page when its own is full.
ReflowCode ReflowLines(CTavoWordDoc& doc, CLine& line, ReflowOptions options = {});

// Reflows from a line until the rest is stable, with no follow-up. Returns the line where it stopped, null at the end.
CLine* ReflowFromLine(CTavoWordDoc& doc, CLine* line);

// Reflows every line of a frame without letting one leave it; a line that does not fit ends up not placed.
// From `from` when the lines before it are laid and stay as they are.
void ReflowFrameLines(CTavoWordDoc& doc, CFrame& frame, CLine* from = nullptr);

// Reflows from a line until the rest is stable, then paginates, renumbers footnotes and sizes or aligns the frame.
// Returns the line where it stopped. Nothing happens for a null line.
CLine* RelayoutFromLine(CTavoWordDoc& doc, CLine* line);

// As RelayoutFromLine, but at least through `last`; with no last line, to the end of the flow.
CLine* RelayoutRange(CTavoWordDoc& doc, CLine* first, CLine* last = nullptr);

// Lays the lines from `first` through `last` (null: the end of the flow) and repaints what moved.
void RelayoutAndRedraw(CTavoWordDoc& doc, CLine* first, CLine* last, RedrawFlags flags = {});

// The entry after an edit between two lines: relayout, redraw, and whatever the kind of their frame asks for.
void RelayoutEditedLines(CTavoWordDoc& doc, CLine* first, CLine* last, RowFit fit = RowFit::Auto,
                         RedrawFlags flags = {});

// Lays lines of a table cell, then fits the cell's row to them.
void RelayoutCellAndFitRow(CTavoWordDoc& doc, CFrame& cellFrame, CLine* first, CLine* last, RowFit fit = RowFit::Auto,
                           RedrawFlags flags = {});

// For an edit of many cells at once, so that the text after each table is laid once and not once a cell. The table of
// a cell that can wait so, as its frame: one that stands inline in the body text and is not split; null for any other.
CFrame* GetBodyTableOfCell(const CFrame& cellFrame);
// Lays the edited lines of such a cell and fits its row, as RelayoutEditedLines does, but leaves the text around the
// table as it is. True when the row moved.
bool RelayoutCellKeepingTable(CTavoWordDoc& doc, CFrame& cellFrame, CLine& first, CLine& last, RedrawFlags flags = {});
// After the rows of such tables moved (their frames, in the order of the text): updates where each stands in the
// body, and gives the first and the last body line that must then be laid again (null when none). The caller lays
// them, then calls FinishResizedTables.
std::pair<CLine*, CLine*> AnchorResizedTables(CTavoWordDoc& doc, std::span<CFrame* const> tables);
void FinishResizedTables(CTavoWordDoc& doc, std::span<CFrame* const> tables);
// Whether the cell's text is all placed and its row would neither grow nor shrink for it.
bool IsCellFitted(CTavoWordDoc& doc, const CFrame& cellFrame);

// Lays a text frame from its first line to the end of its flow; nothing for other frames.
void RelayoutFrame(CTavoWordDoc& doc, CFrame& frame);

// Lays and repaints the body text of a page, refilling an empty first column from the text that follows.
void RelayoutPage(CTavoWordDoc& doc, CPage& page);

// Lays and repaints the text around frames that were placed, moved or resized.
void RelayoutAroundObjects(CTavoWordDoc& doc, CFramePtrList& frames);

// Lays the line that anchors an inline frame, and so on outwards through the frames around it.
void RelayoutAnchorOfFrame(CTavoWordDoc& doc, CFrame& frame);

// Lays a line again when the table part that ends it has shrunk, so that rows of the next part can come back.
void RelayoutIfTableShrank(CTavoWordDoc& doc, CLine& line, RowFit fit = RowFit::Auto, RedrawFlags flags = {});

// Removes the run of lines without cells at `line`, or after it when it has cells. True when one was removed.
bool RemoveEmptyLines(CLine& line, CCaret* caret, bool pull);

// Removes the frame's last line when it is an empty paragraph that follows other text.
bool RemoveTrailingEmptyParagraph(CTavoWordDoc& doc, CFrame& frame);
