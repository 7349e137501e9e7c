#pragma once

// Text frames that follow their text: auto-sizing boxes, and vertically aligned boxes and cells.

class CFrame;
class CLine;
class CPage;
class CTavoWordDoc;

// GrowAutoSizeFrame stretched a frame in the relayout under way.
inline bool g_bAutoSizeGrown = false;

// The first line that is not placed or reaches past the frame's end inset; null when all fit.
CLine* FindFirstOverflowLine(const CFrame& frame);

// Stretches an overflowing frame to the edge of the paper, for FitAutoSizeFrame to shrink afterwards.
bool GrowAutoSizeFrame(CPage& page, CFrame& frame);
// Ends a stretched frame just below its text. True when its edge moved.
bool FitAutoSizeFrame(CPage& page, CFrame& frame);

// True when the first line stands where laying the frame from its top puts it: no vertical alignment moved it.
bool IsContentAtTop(const CTavoWordDoc& doc, const CFrame& frame);

// Takes a vertically aligned block back to the top and reflows what did not fit. Returns where reflow stopped.
CLine* ReTopFrameContent(CTavoWordDoc& doc, CFrame& frame);

// Shift the lines to the frame's vertical alignment, or back to where laying from the top puts them (below the space
// before the first paragraph). True when they moved.
// With `moveObjects` the frames anchored in them follow.
bool AlignFrameContentVertically(CTavoWordDoc& doc, CFrame& frame, bool moveObjects = true);
bool ResetFrameContentToTop(CTavoWordDoc& doc, CFrame& frame, bool moveObjects = true);
