#pragma once

// Text flows around objects: the band of a line, less what it must avoid, gives the segments that it may fill.

#include "framework/core/Geometry.h"
#include "model/frame/FrameType.h"

class CFrame;
class CLine;
class CPage;
class CTavoWordDoc;

// A free stretch of a line's band in page twips: x in horizontal text, y in vertical text.
struct LineSegment
{
    int start = 0;
    int end = 0;

    int Width() const { return end - start; }
    bool operator==(const LineSegment&) const = default;
};
using LineSegments = std::vector<LineSegment>;

// The rectangles that a line must avoid, in page twips; no more than kMaxWrapExclusions.
using WrapExclusions = std::vector<CRect>;
constexpr int kMaxWrapExclusions = 50;

// An object anchored in the text that other text must avoid, with its margins, in page twips.
struct AnchoredObstacle
{
    CRect rect;
    WrapMode mode = WrapMode::Around;
    WrapSide side = WrapSide::Both;
};

// Lists anew the frames that the page's text wraps around.
void RebuildPageWrapList(CPage& page);
// Brings the entries up to date with their frames, which may have moved or gone, without looking for new objects.
void RefreshPageWrapList(CPage& page);
// Adds or updates the entry of one frame; a frame that text does not wrap around loses its entry.
void AddPageWrapFrame(CPage& page, const CFrame& frame);
void RemovePageWrapFrame(CPage& page, const CFrame& frame);

// The obstacles anchored in earlier lines, or in the first `cellCount` cells of `line`, that reach below the
// frame-relative `top`.
std::vector<AnchoredObstacle> FindAnchoredObstacles(CTavoWordDoc& doc, const CFrame& frame, const CLine& line,
                                                    int cellCount, int top);
// The value of CLine::GetObjectReach for a line that has just been laid.
int ComputeObjectReach(CTavoWordDoc& doc, const CFrame& frame, const CLine& line);

// The free segments of a line's band, in order; empty when objects cover all of it.
LineSegments ComputeLineSegments(CTavoWordDoc& doc, const CPage* page, const CFrame& frame, const CLine& line,
                                 const CRect& band);
LineSegments ComputeLineSegments(const CPage* page, const CFrame& frame, const CRect& band,
                                 const std::vector<AnchoredObstacle>& obstacles);
// The whole band as one segment.
LineSegments SetSingleSegment(int start, int end);

// The entries of the page's wrap list that reach into the band; in a horizontal band an object that lets text stand
// on one side of it only covers the other side too.
WrapExclusions CollectWrapRects(const CPage& page, const CRect& band, bool horizontal);
// Adds the obstacles that reach into the band, likewise.
void CollectAnchoredWrapRects(const std::vector<AnchoredObstacle>& obstacles, const CRect& band,
                              WrapExclusions& exclusions, bool horizontal);

// Cut the exclusions out of a stretch along x (H) or y (V). Horizontal gaps too narrow for text are dropped.
LineSegments SubtractExclusionsH(const WrapExclusions& exclusions, int start, int end);
LineSegments SubtractExclusionsV(const WrapExclusions& exclusions, int start, int end);

// The room for text from the frame-relative `y` to the frame's end or the next object that blocks whole lines.
int GetFreeExtentBelow(const CPage& page, const CFrame& frame, int y);

// How far the page's header, or its footer and the column's note area, reach with their margins into a body frame.
int GetHeaderIntrusion(const CPage& page, const CFrame& frame);
int GetFooterIntrusion(const CPage& page, const CFrame& frame);
