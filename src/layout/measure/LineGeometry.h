#pragma once

// Where lines and their cells lie. Rectangles are in page twips; other values are relative to the line's frame.

#include "framework/core/Geometry.h"

class CFrame;
class CLine;
class CTavoWordDoc;

// Where the text of a line starts and how long it may be, measured along the line from the frame's edge.
struct LineExtent
{
    int start = 0;
    int width = 0;
};
LineExtent GetLineTextExtent(const CTavoWordDoc& doc, const CFrame& frame, const CLine& line);

// The line's text column, from its top to the end of the spacing below it. None for a line that is not placed.
std::optional<CRect> GetLineBoxRect(const CTavoWordDoc& doc, const CFrame& frame, const CLine& line);

// As an index of GetCellRangeRect: the start or the end of the line.
constexpr int kLineEdge = -1;
// The highlight of the cells [from, to) of a line.
std::optional<CRect> GetCellRangeRect(CTavoWordDoc& doc, const CFrame& frame, CLine& line, int from, int to);

// The area to repaint for a line, with room for overhanging glyphs and paragraph borders.
std::optional<CRect> GetLineInvalidRect(const CTavoWordDoc& doc, const CFrame& frame, const CLine& line);

// The band, across the whole frame, that a line's shading and borders fill.
std::optional<CRect> GetLineDrawRect(const CTavoWordDoc& doc, const CFrame& frame, const CLine& line);

// Base line + descent + the spacing below.
int GetLineBottom(const CFrame& frame, const CLine& line);

enum class SpaceAfter
{
    Include,
    Omit,
};
// The gap that the paragraph's line spacing leaves below the line, and its space after when the line ends it.
int GetLineSpacingBelow(const CTavoWordDoc& doc, const CLine& line, SpaceAfter spaceAfter = SpaceAfter::Include);

// The x of a cell; the cell count gives the end of the line. A line that needs layout is reflowed first.
int GetCharXInLine(CTavoWordDoc& doc, CLine& line, int index);

// The room that one cell takes along its line.
int GetCellAdvance(CTavoWordDoc& doc, const CLine& line, int index);
