#pragma once

// Layout never paints: it tells the views which rectangles of which pages have changed.

#include "framework/core/Flags.h"
#include "framework/core/Geometry.h"

class CFrame;
class CFramePtrList;
class CLine;
class CPage;
class CTavoWordDoc;

enum class RedrawFlag
{
    YieldToKeys = 1, // stop after the first line while keyboard input is waiting
    Full = 2,        // also repaint the range's old extent and what is left of its frames
};
DECLARE_FLAGS(RedrawFlag);
using RedrawFlags = Flags<RedrawFlag>;

// Twips repainted around a frame, for its handles and outline.
constexpr int kRedrawMargin = 120;

// Sends a rectangle in page twips to the views, unless redraw is suspended.
void InvalidatePageRect(CTavoWordDoc& doc, CPage& page, const CRect& rect);

// Repaints the lines from `first` to `last` (null: as far as can be seen), one rectangle a frame.
void RedrawLineRange(CTavoWordDoc& doc, CLine* first, CLine* last);
void RedrawLineRangeEx(CTavoWordDoc& doc, CLine* first, CLine* last, RedrawFlags flags = {});

// The line up to which the redraw of a range that starts in `frame` goes.
CLine* LastLineOfRangeInFrame(CTavoWordDoc& doc, const CFrame& frame, CLine& first, const CLine* last);

void InvalidateFrame(CTavoWordDoc& doc, const CFrame& frame);
void InvalidateFrames(CTavoWordDoc& doc, const CFramePtrList& frames);

// Tells the views when the active page array no longer holds `oldPageCount` pages.
void NotifyIfPageCountChanged(CTavoWordDoc& doc, int oldPageCount);
