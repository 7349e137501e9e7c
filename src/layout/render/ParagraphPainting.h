#pragma once

// The shading and the borders of paragraphs. Neighbouring paragraphs that look alike share one rectangle.

class CDC;
class CDrawContext;
class CFrame;
class CLine;

// Both draw the whole of each rectangle that a line from `first` up to `end` (null: the frame's end) is part of.
void DrawParagraphShading(CDC& dc, const CDrawContext& context, const CFrame& frame, const CLine& first,
                          const CLine* end);
void DrawParagraphBorders(CDC& dc, const CDrawContext& context, const CFrame& frame, const CLine& first,
                          const CLine* end);
