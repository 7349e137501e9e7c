#pragma once

// Adding pages, and the odd and even masters of a two-sided document.

class CColumnSet;
class CFrame;
class CFrameList;
class CPageNumbering;
class CPageSetup;
class CTavoWordDoc;

// Inserts a page after page `number`, with the paper, columns, header and footer of its like.
// Returns its first body frame; null when there is no page to take them from.
CFrame* InsertPageAfter(CTavoWordDoc& doc, int number);

// Switches the pages from `number` on to the master of their new parity, moving their frames sideways.
void RemirrorPagesFrom(CTavoWordDoc& doc, int number);

// Moves the rectangles of a list's frames, and nothing in them.
void OffsetFrames(CFrameList& frames, int dx, int dy);

// Gives the master pages a paper and their columns: `matching` where the numbering's parity test accepts the page.
void SetupPageMasters(CTavoWordDoc& doc, const CPageSetup& setup, const CPageNumbering& numbering,
                      const CColumnSet& matching, const CColumnSet& other);
