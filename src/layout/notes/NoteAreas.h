#pragma once

// Footnote texts stand in a note area at the foot of the column that holds their references.
// The area and its column store each other's id.

#include "framework/core/Geometry.h"

class CFrame;
class CLine;
class CPage;
class CTavoWordDoc;

// Puts the page's note areas at the foot of their columns, but not beyond `limit` (a y, or an x in vertical text).
void LayoutNoteFrames(CPage& page, int limit);

// Gathers the page's footnote texts in its first note area and links that to its first column.
void MergeNoteAreas(CPage& page);

// With `first`, the rectangle of a new area for the column `frame`; else that of the area `frame`, one note deeper.
CRect ComputeNoteAreaRect(const CFrame& frame, bool first);

// A note area without content, linked to a column; it is in no list yet.
std::unique_ptr<CFrame> CreateLinkedFrame(CFrame& bodyFrame, const CRect& rect);
// The same, holding the first line of footnote `number`.
std::unique_ptr<CFrame> CreateNoteFrame(CFrame& bodyFrame, const CRect& rect, int number);
// The first line of a new footnote text: its number and a paragraph end.
std::unique_ptr<CLine> CreateNoteLine(const CFrame& frame, int number);

// Inserts the first line of a new footnote among the lines of an area, which then takes `rect`.
CLine* InsertNoteTextAndResize(CFrame& noteArea, const CRect& rect, int number);

// The note area of the nearest earlier column of the same page that has one.
CFrame* FindLinkedNoteFrame(const CFrame& bodyFrame);

// The last line of the area that fits in it and belongs to note `number` or an earlier one.
CLine* FindNoteInsertLine(const CFrame& noteArea, int number);

// Moves the text of a footnote, and what follows it in its area, to the area of the next column.
void MoveNoteToNextColumn(CTavoWordDoc& doc, CPage& page, CFrame& bodyFrame, int number);

// Deletes the areas without lines from this one on along the flow.
void RemoveEmptyNoteFrames(CFrame& noteArea);

// After an edit of note `number`: lay the page again when the area's text overflows it, or no longer fills it.
bool NoteOverflowStep(CTavoWordDoc& doc, CFrame& noteArea, int number);
bool NoteShrinkStep(CTavoWordDoc& doc, CFrame& noteArea, int number);
