#include "layout/flow/TextWrap.h"

#include "document/TavoWordDoc.h"
#include "framework/core/Numeric.h"
#include "layout/flow/LineTraits.h"
#include "layout/measure/FlowAxes.h"
#include "model/page/PageArray.h"
#include "model/text/Line.h"

namespace
{
// Horizontal text is not set in a gap of this width or less.
constexpr int kUselessGap = 380;

bool KeepsTextAway(const CFrame& frame)
{
    return frame.GetWrapMode() == WrapMode::Around || frame.GetWrapMode() == WrapMode::TopAndBottom;
}

// Frames that are positioned from a paragraph are found through their anchors instead.
bool BelongsInWrapList(const CPage& page, const CFrame& frame)
{
    return frame.GetPage() == &page && KeepsTextAway(frame) && frame.IsFloating() &&
           frame.GetPositionBase() != PositionBase::Paragraph;
}

const CFrameList* GetObjectsOf(const CPage& page)
{
    const CTavoWordDoc* doc = page.GetDocument();
    if (!doc)
        return nullptr;
    return page.GetOwner() == &doc->GetMasterPages() ? &doc->GetMasterFloatingFrames() : &doc->GetFloatingFrames();
}

void AddFurniture(CPage& page)
{
    for (const CFrame& frame : page.GetPageFrames())
    {
        if (KeepsTextAway(frame))
            page.GetWrapList().Add(frame);
    }
}

bool Overlaps(const CRect& a, const CRect& b)
{
    return a.top < b.bottom && a.bottom > b.top && a.left < b.right && a.right > b.left;
}

// An object that lets text stand on one side of it only keeps the line's band free on that side: the larger side is
// the wider of the two stretches of the band beside it. Only horizontal bands have sides across them.
CRect ExcludedSpan(const CRect& band, CRect rect, WrapSide side, bool horizontal)
{
    if (!horizontal || side == WrapSide::Both)
        return rect;
    const bool textLeft =
        side == WrapSide::Larger ? rect.left - band.left >= band.right - rect.right : side == WrapSide::Left;
    if (textLeft)
        rect.right = std::max(rect.right, band.right);
    else
        rect.left = std::min(rect.left, band.left);
    return rect;
}

void Exclude(WrapExclusions& exclusions, const CRect& band, const CRect& rect, WrapMode mode, WrapSide side,
             bool horizontal)
{
    if (CountOf(exclusions) >= kMaxWrapExclusions || !Overlaps(rect, band))
        return;
    if (mode == WrapMode::TopAndBottom)
        exclusions = {band};
    else
        exclusions.push_back(ExcludedSpan(band, rect, side, horizontal));
}

void CutOut(LineSegments& segments, int nearEdge, int farEdge)
{
    LineSegments rest;
    for (const LineSegment& segment : segments)
    {
        if (segment.start < nearEdge)
            rest.push_back({segment.start, std::min(segment.end, nearEdge)});
        if (segment.end > farEdge)
            rest.push_back({std::max(segment.start, farEdge), segment.end});
    }
    segments = std::move(rest);
}

// Text passes a hanging object at its side margins, but may come right up to its foot.
CRect GetHangingRect(const CFrame& frame, const CFrame& object)
{
    CRect rect = object.GetRect();
    const CRect& margins = object.GetMargins();
    rect.InflateRect(frame.IsVertical() ? CRect(0, margins.top, 0, margins.bottom)
                                        : CRect(margins.left, 0, margins.right, 0));
    return rect;
}

// The objects among the first cells of a line that text in `frame` must avoid.
void AddObstacles(CTavoWordDoc& doc, const CFrame& frame, const CLine& line, int cellCount, bool withHanging,
                  std::vector<AnchoredObstacle>& obstacles)
{
    for (int index = 0; index < cellCount; ++index)
    {
        const CFrame* object = GetAnchoredFrame(doc, line.GetCellAt(index));
        if (!object)
            continue;
        if (object->IsFloating() && KeepsTextAway(*object))
            obstacles.push_back({line.GetAnchoredFrameRect(*object, {.withMargins = true}), object->GetWrapMode(),
                                 object->GetWrapSide()});
        else if (withHanging && object->IsHanging())
            obstacles.push_back({GetHangingRect(frame, *object), WrapMode::Around});
    }
}

// The line before `line` whose objects may still reach below `top`. The columns of a page are searched whole; a frame
// that may be very long only as far as its lines know of such objects.
const CLine* FindEarlierAnchorLine(const CTavoWordDoc& doc, const CFrame& frame, const CLine& line, int top)
{
    if (frame.IsBody() && !doc.IsWebLayout())
    {
        const CLine* earlier = line.GetPrevInFlow();
        return earlier && earlier->GetPage() == frame.GetPage() ? earlier : nullptr;
    }
    const CLine* earlier = line.GetPrev();
    return earlier && earlier->GetObjectReach() > 0 && earlier->GetY() + earlier->GetObjectReach() > top ? earlier
                                                                                                         : nullptr;
}
} // namespace

void RebuildPageWrapList(CPage& page)
{
    page.GetWrapList().Clear();
    AddFurniture(page);
    if (const CFrameList* objects = GetObjectsOf(page))
    {
        for (const CFrame& frame : *objects)
        {
            if (BelongsInWrapList(page, frame))
                page.GetWrapList().Add(frame);
        }
    }
}

void RefreshPageWrapList(CPage& page)
{
    page.GetWrapList().RefreshObjects([&page](int frameId) -> const CFrame* {
        const CFrameList* objects = GetObjectsOf(page);
        const CFrame* frame = objects ? objects->FindByIdDeep(frameId) : nullptr;
        return frame && BelongsInWrapList(page, *frame) ? frame : nullptr;
    });
    AddFurniture(page);
}

void AddPageWrapFrame(CPage& page, const CFrame& frame)
{
    if (BelongsInWrapList(page, frame))
        page.GetWrapList().Add(frame);
    else
        RemovePageWrapFrame(page, frame);
}

void RemovePageWrapFrame(CPage& page, const CFrame& frame)
{
    page.GetWrapList().Remove(frame);
}

std::vector<AnchoredObstacle> FindAnchoredObstacles(CTavoWordDoc& doc, const CFrame& frame, const CLine& line,
                                                    int cellCount, int top)
{
    std::vector<AnchoredObstacle> obstacles;
    if (doc.GetFloatingFrames().IsEmpty() && doc.GetMasterFloatingFrames().IsEmpty())
        return obstacles;

    AddObstacles(doc, frame, line, cellCount, false, obstacles);
    for (const CLine* earlier = &line; (earlier = FindEarlierAnchorLine(doc, frame, *earlier, top));)
    {
        if (!earlier->HasFlag(LineFlag::HasAnchors) || !earlier->IsPlaced())
            continue;
        const bool hangsHere =
            earlier->GetFrame() == &frame && earlier->GetDescent() > 0 && earlier->GetY() + earlier->GetDescent() > top;
        AddObstacles(doc, frame, *earlier, earlier->GetCellCount(), hangsHere, obstacles);
    }
    std::erase_if(obstacles,
                  [&](const AnchoredObstacle& obstacle) { return PageToFlow(frame, obstacle.rect).bottom <= top; });
    return obstacles;
}

int ComputeObjectReach(CTavoWordDoc& doc, const CFrame& frame, const CLine& line)
{
    int bottom = line.GetY() + line.GetDescent();
    if (const CLine* previous = line.GetPrev(); previous && previous->GetObjectReach() > 0)
        bottom = std::max(bottom, previous->GetY() + previous->GetObjectReach());

    std::vector<AnchoredObstacle> own;
    AddObstacles(doc, frame, line, line.HasFlag(LineFlag::HasAnchors) ? line.GetCellCount() : 0, false, own);
    for (const AnchoredObstacle& obstacle : own)
        bottom = std::max<int>(bottom, PageToFlow(frame, obstacle.rect).bottom);
    return bottom - line.GetY();
}

LineSegments ComputeLineSegments(const CPage* page, const CFrame& frame, const CRect& band,
                                 const std::vector<AnchoredObstacle>& obstacles)
{
    const bool horizontal = !frame.IsVertical();
    WrapExclusions exclusions = page && frame.IsBody() ? CollectWrapRects(*page, band, horizontal) : WrapExclusions();
    CollectAnchoredWrapRects(obstacles, band, exclusions, horizontal);
    if (frame.IsVertical())
        return SubtractExclusionsV(exclusions, band.top, band.bottom);
    return exclusions.empty() ? SetSingleSegment(band.left, band.right)
                              : SubtractExclusionsH(exclusions, band.left, band.right);
}

LineSegments ComputeLineSegments(CTavoWordDoc& doc, const CPage* page, const CFrame& frame, const CLine& line,
                                 const CRect& band)
{
    const int top = PageToFlow(frame, band).top;
    return ComputeLineSegments(page, frame, band, FindAnchoredObstacles(doc, frame, line, line.GetCellCount(), top));
}

LineSegments SetSingleSegment(int start, int end)
{
    return {{start, end}};
}

WrapExclusions CollectWrapRects(const CPage& page, const CRect& band, bool horizontal)
{
    WrapExclusions exclusions;
    for (const WrapEntry& entry : page.GetWrapList().GetEntries())
        Exclude(exclusions, band, entry.rect, entry.mode, entry.side, horizontal);
    return exclusions;
}

void CollectAnchoredWrapRects(const std::vector<AnchoredObstacle>& obstacles, const CRect& band,
                              WrapExclusions& exclusions, bool horizontal)
{
    for (const AnchoredObstacle& obstacle : obstacles)
        Exclude(exclusions, band, obstacle.rect, obstacle.mode, obstacle.side, horizontal);
}

LineSegments SubtractExclusionsH(const WrapExclusions& exclusions, int start, int end)
{
    LineSegments segments = SetSingleSegment(start, end);
    for (const CRect& rect : exclusions)
        CutOut(segments, rect.left, rect.right);
    std::erase_if(segments, [](const LineSegment& segment) { return segment.Width() <= kUselessGap; });
    return segments;
}

LineSegments SubtractExclusionsV(const WrapExclusions& exclusions, int start, int end)
{
    LineSegments segments = SetSingleSegment(start, end);
    for (const CRect& rect : exclusions)
        CutOut(segments, rect.top, rect.bottom);
    return segments;
}

int GetFreeExtentBelow(const CPage& page, const CFrame& frame, int y)
{
    int extent = GetFlowHeight(frame) - y;
    for (const WrapEntry& entry : page.GetWrapList().GetEntries())
    {
        const int distance = PageToFlow(frame, entry.rect).top - y;
        if (entry.mode == WrapMode::TopAndBottom && distance > 0)
            extent = std::min(extent, distance);
    }
    return extent;
}

int GetHeaderIntrusion(const CPage& page, const CFrame& frame)
{
    const CFrame* header = page.GetHeaderFrame();
    return header ? std::max<int>(PageToFlow(frame, header->GetMarginRect()).bottom, 0) : 0;
}

int GetFooterIntrusion(const CPage& page, const CFrame& frame)
{
    int intrusion = 0;
    for (const CFrame* foot : {page.FindNoteFrame(frame.GetLinkedId()), page.GetFooterFrame()})
    {
        if (foot)
            intrusion = std::max<int>(intrusion, GetFlowHeight(frame) - PageToFlow(frame, foot->GetMarginRect()).top);
    }
    return intrusion;
}
