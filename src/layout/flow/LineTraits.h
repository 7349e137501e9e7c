#pragma once

// What layout asks of a line and its cells. These read the cells, so they also hold for lines that are not laid yet.

#include "model/text/CharCell.h"

class CLine;
struct CParaFormat;

const CParaFormat& GetParaFormat(const CTavoWordDoc& doc, const CLine& line);

// A paragraph end or a line break.
bool IsHardBreak(const CCharCell& cell);
bool IsSpace(const CCharCell& cell);
bool IsHorizontalRule(const CCharCell& cell);

bool EndsWithParagraphEnd(const CLine& line);
bool EndsWithHardBreak(const CLine& line);
// No text of the same paragraph comes before the line.
bool BeginsParagraph(const CLine& line);

// The frame, or the inline table, that a cell anchors; null for any other cell and for none.
CFrame* GetAnchoredFrame(CTavoWordDoc& doc, const CCharCell* cell);
CFrame* GetInlineTable(CTavoWordDoc& doc, const CCharCell* cell);

// A table cell whose text runs on in a piece of the table's next part.
bool IsContinuedCell(const CFrame& frame);

// The room that `percent` of a width adds after a cell.
int ComputeSpacing(int width, int percent);

// Calls visit(frame, index) for each frame anchored in the line.
void ForEachAnchoredFrame(CTavoWordDoc& doc, const CLine& line, const std::function<void(CFrame&, int)>& visit);
