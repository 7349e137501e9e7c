#pragma once

#include "model/text/TextLocation.h"
#include "model/text/TextRange.h"

class CLineList;
class CPage;

// Small steps of editing that undo, replace and paste share. None of them records undo or lays text out.

// Nothing when the position cannot be placed in its frame's text.
std::optional<CTextLocation> LocationOf(CTavoWordDoc& doc, const CTextPos& pos);

// The same place, named so that the next cell of the flow lies in the position's own line.
CTextPos BeforeNextCell(CTextPos pos);
// The place `count` cells on; nothing when the flow ends first.
std::optional<CTextPos> AdvanceByCells(CTextPos pos, int count);

// Sets the paragraph flags of the lines from `first` to `last`, and of the line after them, by their cells, and marks
// the range for layout.
void RepairParagraphFlags(CLine& first, const CLine& last);

// Moves the lines, of which there must be one, into the text and gives the range that they take.
CTextRange SpliceLinesIn(const CTextPos& pos, CLineList& lines);
// Puts cells into the position's line.
void InsertCellsAt(const CTextPos& pos, std::span<const CCharCell> cells);
// Takes `count` cells from the position on out of the text; nothing, and no change, when there are not that many.
std::optional<CCharCellArray> TakeCellsAt(const CTextPos& pos, int count);

// Tells the frames anchored in the lines where their anchor cells stand.
void LinkAnchors(CTavoWordDoc& doc, CLine& first, const CLine& last);
// Gives a frame, its members and its cells a page. The frames anchored in its text are left alone: for a frame that is
// out of the document, its anchor cells may name frames that are not its own.
void SetOwnPage(CFrame& frame, CPage* page);
