#pragma once

// The parts of a table that page breaks have cut, and the pieces of its cut cells. Parts are table frames with one id
// whose anchor cells follow one another in the text. Look-ups give null where there is none.

#include "framework/core/Geometry.h"

class CFrame;
class CLine;
class CTable;
class CTableCell;
class CTableRow;
class CTavoWordDoc;
class CTextPos;

CTable* GetPrevTablePart(CTavoWordDoc& doc, const CTable& part);
CTable* GetNextTablePart(CTavoWordDoc& doc, const CTable& part);
CTable& GetFirstTablePart(CTavoWordDoc& doc, CTable& part);
CTable& GetLastTablePart(CTavoWordDoc& doc, CTable& part);
// All parts of the part's table, and all their rows and cells, in order.
std::vector<CTable*> GetTableParts(CTavoWordDoc& doc, CTable& part);
std::vector<CTableRow*> GetAllTableRows(CTavoWordDoc& doc, CTable& part);
std::vector<CTableCell*> GetAllTableCells(CTavoWordDoc& doc, CTable& part);
// The table whose anchor comes before or after the anchor at the position, with nothing but anchors between them.
CTable* FindPrevTableAnchor(CTavoWordDoc& doc, const CTextPos& anchor);
CTable* FindNextTableAnchor(CTavoWordDoc& doc, const CTextPos& anchor);

// The cell in whose text a table stands, that cell's part, and the outermost of the parts around it.
CTableCell* GetContainingCell(CTavoWordDoc& doc, const CTable& part);
CTable* GetContainingTable(CTavoWordDoc& doc, const CTable& part);
CTable* GetOutermostTable(CTavoWordDoc& doc, const CTable& part);

CTableCell* GetPrevCellPiece(CTavoWordDoc& doc, const CTableCell& cell);
CTableCell* GetNextCellPiece(CTavoWordDoc& doc, const CTableCell& cell);
// A whole cell is its own first and last piece.
CTableCell& GetFirstCellPiece(CTavoWordDoc& doc, CTableCell& cell);
CTableCell& GetLastCellPiece(CTavoWordDoc& doc, CTableCell& cell);
// All pieces of the cell, in order.
std::vector<CTableCell*> GetCellPieces(CTavoWordDoc& doc, CTableCell& cell);
// The ends of the cell's text over all its pieces.
CLine* GetCellFirstLine(CTavoWordDoc& doc, CTableCell& cell);
CLine* GetCellLastLine(CTavoWordDoc& doc, CTableCell& cell);

// The height in twips of the rows that later parts show again; 0 when there are none.
int GetHeaderRowsHeight(CTavoWordDoc& doc, CTable& part);

// The cells of all parts, a cut cell once, with their rectangles as if the table were not broken and its top-left
// corner were (0, 0).
struct StackedCell
{
    CTableCell* cell = nullptr; // its first piece
    CRect rect;
};
std::vector<StackedCell> StackTableCells(CTavoWordDoc& doc, CTable& part);
CRect GetStackedRect(CTavoWordDoc& doc, CTableCell& cell);
CSize GetStackedSize(CTavoWordDoc& doc, CTable& part);

// Joins the parts of each table that follow one another in the frame's own lines; true when there were any.
bool JoinNestedTableParts(CTavoWordDoc& doc, CFrame& textFrame, bool fitRows = true);
// Makes the parts from `first` to `last` (null: the table's last) one, without telling the table editor. The joined
// cells are laid again; the rows keep the heights of the pieces, for the next pagination to break again.
bool JoinTablePartsQuiet(CTavoWordDoc& doc, CTable& first, CTable* last = nullptr);
// The same, and each joined cell is then fitted to its text.
bool JoinTablePartsAndFit(CTavoWordDoc& doc, CTable& first, CTable* last = nullptr);
