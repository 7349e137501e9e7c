#pragma once

#include "model/text/Line.h"
#include "model/text/TextPos.h"

// Returns false to end the walk. It gets the position before the cell.
using CellVisitor = std::function<bool(const CTextPos& position, const CCharCell& cell)>;

// Visits the cells of one kind in reading order: from a line to the end of its flow, and at each anchor through the
// text box or table there. Laid lines that lack the flag for such cells are passed over.
void WalkCellsOfKind(CTavoWordDoc& document, CLine* first, CellKind kind, LineFlag lineFlag, const CellVisitor& visit);
