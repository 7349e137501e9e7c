#pragma once

#include "framework/core/Geometry.h"

class CDC;
class CDrawContext;
class CFrame;

// Draws the lines of a text frame with their shading, backgrounds, decorations and borders.
// Lines that still need layout are laid first.
void DrawFrameLines(CDC& dc, const CDrawContext& context, CFrame& frame);

// Draws the separator line of a header, a footer, a note area or the endnotes of a page body, when their options ask
// for one. A coordinate of 0 in `position` (page twips) places it by the frame's own edge.
void DrawNoteSeparator(CDC& dc, const CDrawContext& context, const CFrame& frame, CPoint position = {});

// Shrinks a rectangle in page twips so that it keeps clear of the header, footer and note areas of the frame's page.
void ExcludeFloatingFrames(const CFrame& frame, CRect& rect);
