#pragma once

// Moving lines between the frames of a flow, and removing the pages that this leaves empty.

class CFrame;
class CLine;
class CPage;
class CTavoWordDoc;

// The break that a paragraph end carries in its cell flags.
enum class LineBreakKind
{
    None = 0,
    Column = 1,
    Page = 2,
};
LineBreakKind GetLineBreakKind(const CLine& line);

// More lines than this cannot stand in a frame.
int GetLineCapacity(const CFrame& frame);

// Moves a line and those after it out of a full page body or table cell, adding a page when the flow ends there.
bool MoveLinesToNextFrame(CTavoWordDoc& doc, CPage& page, CFrame& frame, CLine& line);

// Moves a line and all later body text of its page to the next page, which is added when there is none.
bool MoveLinesToNewPage(CTavoWordDoc& doc, CPage& page, CFrame& frame, CLine& line);

// Moves a line and those after it in its frame to the front of `target`; they need layout afterwards.
void MoveLinesToFrame(CLine& line, CFrame& target);

// What becomes of the pages without lines that a pull reaches across.
enum class PassedPages
{
    Keep,
    Drop, // when the text is laid to its end, so that no later step through it crosses them again
};

// Moves the first line of `source` to the end of `target`. A page body that runs empty is refilled in turn.
bool PullLinesFromFrame(CFrame& target, CFrame& source, PassedPages passed = PassedPages::Keep);

// The line that refills `source` after `moved` has left it for `target`; null when it needs none.
CLine* NextLineToPull(const CFrame& target, const CLine& moved, const CFrame& source);

// Marks a line and those after it in its frame as not placed.
void UnplaceLinesFrom(CTavoWordDoc& doc, CLine& line);

// The number of the first footnote reference from a line to the end of its frame (or of its page); 0 for none.
int FindFirstFootnoteRef(CTavoWordDoc& doc, const CLine& line);
int FindFootnoteRefInFrames(CTavoWordDoc& doc, const CFrame& frame, const CLine& line);

// Move the text of a footnote, and of those after it, on to the next column or page. False when it is not here.
bool MoveFootnoteForFullFrame(CTavoWordDoc& doc, CPage& page, CFrame& frame, int number);
bool MoveFootnoteToNextPage(CTavoWordDoc& doc, CPage& page, int number);

// The same for the footnotes that a line of a column, and those after it, reference.
bool MoveFootnotesOfLines(CTavoWordDoc& doc, CFrame& frame, const CLine& line);

// Removes the empty pages from a page number on. True when one went.
bool RemoveEmptyPagesFrom(CTavoWordDoc& doc, int pageNumber);

// Removes the pages without lines between two pages, so that no later step through the text crosses them again.
// True when one went.
bool RemoveEmptyPagesBetween(CTavoWordDoc& doc, const CPage& page, const CPage& later);
