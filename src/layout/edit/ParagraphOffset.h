#pragma once

#include "model/text/TextPos.h"

class CFrame;
class CLine;
class CTavoWordDoc;

// A position that no relayout changes: a paragraph of a flow and a cell of it, both counted from 0.
struct ParagraphOffset
{
    int paragraph = 0;
    int offset = 0;

    auto operator<=>(const ParagraphOffset&) const = default;
};

// None when the line is not in the frame's flow.
std::optional<ParagraphOffset> LineToParagraphOffset(CTavoWordDoc& doc, const CFrame& frame, const CLine& line,
                                                     int offset);

// A place beyond the flow gives none, or with `clamp` the flow's end.
std::optional<CTextPos> ParagraphOffsetToLine(CLine& flowStart, ParagraphOffset place, bool clamp);
