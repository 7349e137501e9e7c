#pragma once

#include "model/text/TextPos.h"

class CListDef;

// The generated numbers and bullets at the start of listed paragraphs.

// Null for a paragraph that is not listed.
const CListDef* GetLineListDef(CTavoWordDoc& document, const CLine& line);
// Falls back to the current one of the default definitions.
const CListDef* GetLineListDefOrCurrent(CTavoWordDoc& document, const CLine& line);

// The bookmark markers at the start of the line.
int CountLeadingMarkers(const CLine& line);
// Moves to the first number cell behind the leading markers; false when the line has none.
bool FindListNumberStart(CTextPos& position);
// Moves behind the leading markers and the number cells; false when nothing else follows in the line.
bool SkipListNumberCells(CTextPos& position);
bool RangeHasListNumberCells(const CTextPos& start, const CTextPos& end);
// Number cells stand on both sides of the offset.
bool IsInsideListNumber(const CLine& line, int offset);
