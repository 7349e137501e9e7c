#pragma once

// Gathers the cells of a text that refer to something outside it, through groups, tables and anchored frames.

#include "model/text/CharCell.h"

class CFrame;
class CFrameList;
class CFramePtrList;
class CLineList;
class CTavoWordDoc;

struct SpecialCells
{
    CCharCellArray bookmarks; // start and end markers
    CCharCellArray notes;     // footnote and endnote references
    CCharCellArray anchors;
};

// Each appends to `cells` and returns true when they hold anything.
bool CollectSpecialCells(CTavoWordDoc& doc, const CFramePtrList& frames, SpecialCells& cells);
bool CollectSpecialCellsInFrameList(CTavoWordDoc& doc, const CFrameList& frames, SpecialCells& cells);
bool CollectSpecialCellsInFrame(CTavoWordDoc& doc, const CFrame& frame, SpecialCells& cells);
bool CollectSpecialCellsInLines(CTavoWordDoc& doc, const CLineList& lines, SpecialCells& cells);
