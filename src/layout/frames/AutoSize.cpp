#include "layout/frames/AutoSize.h"

#include "document/TavoWordDoc.h"
#include "layout/LayoutState.h"
#include "layout/flow/LineTraits.h"
#include "layout/flow/Relayout.h"
#include "layout/flow/TextWrap.h"
#include "layout/frames/FrameMoves.h"
#include "layout/measure/FlowAxes.h"
#include "layout/measure/LineGeometry.h"
#include "model/format/ParaFormat.h"
#include "model/page/Page.h"
#include "model/text/LineList.h"

namespace
{
// Imported text may be longer than a page; its box is given this many paper heights to be measured in.
constexpr int kBulkStretchPages = 3;

bool IsWhollyPlaced(const CFrame& frame)
{
    return frame.GetFirstLine() && frame.GetFirstLine()->IsPlaced() && frame.GetLastLine()->IsPlaced();
}

// How far the first line stands below the frame's inset.
int GetTopOffset(const CFrame& frame)
{
    const CLine& first = *frame.GetFirstLine();
    return first.GetY() - first.GetAscent() - GetFlowInsets(frame).top;
}

bool ShiftLines(CTavoWordDoc& doc, CFrame& frame, int shift, bool moveObjects)
{
    if (shift == 0)
        return false;
    for (CLine* line = frame.GetFirstLine(); line && line->IsPlaced(); line = line->GetNext())
    {
        line->SetY(line->GetY() + shift);
        line->SetFlag(LineFlag::Touched);
    }
    if (moveObjects)
    {
        const CSize offset = FlowOffsetToPage(frame, shift);
        OffsetFrameContent(doc, frame, offset.cx, offset.cy);
    }
    return true;
}

// Whether text that was aligned downwards fits once it stands at the top.
bool FitsFromTop(CFrame& frame)
{
    CTavoWordDoc* doc = frame.GetDocument();
    if (!doc || !frame.GetLastLine())
        return true;
    if (frame.GetLastLine()->IsPlaced())
        return false;
    ReTopFrameContent(*doc, frame);
    return frame.GetLastLine()->IsPlaced();
}

void RelayoutAroundResizedFrame(CTavoWordDoc& doc, CPage& page, CFrame& frame)
{
    if (frame.IsInline())
    {
        RelayoutAnchorOfFrame(doc, frame);
    }
    else if ((frame.IsNoteArea() || frame.IsHeaderOrFooter()) && frame.GetWrapMode() != WrapMode::None)
    {
        RebuildPageWrapList(page);
        RelayoutPage(doc, page);
    }
}
} // namespace

CLine* FindFirstOverflowLine(const CFrame& frame)
{
    const int limit = GetFlowHeight(frame) - GetFlowInsets(frame).bottom;
    CLine* line = frame.GetFirstLine();
    while (line && line->IsPlaced() && GetLineBottom(frame, *line) <= limit)
        line = line->GetNext();
    return line;
}

bool GrowAutoSizeFrame(CPage& page, CFrame& frame)
{
    if (frame.GetVerticalAlign() != VerticalAlign::Top && FitsFromTop(frame))
        return false;

    g_bAutoSizeGrown = false;
    CRect rect = frame.GetRect();
    if (frame.IsVertical() ? rect.left <= 0 : rect.bottom >= page.GetPaperHeight())
        return false;
    if (frame.IsVertical())
        rect.left = 0;
    else
        rect.bottom = page.GetPaperHeight() * (g_bRedrawSuspended ? kBulkStretchPages : 1);
    frame.SetRect(rect);
    frame.SetFlag(FrameFlag::Stretched);
    g_bAutoSizeGrown = true;
    return true;
}

bool FitAutoSizeFrame(CPage& page, CFrame& frame)
{
    CTavoWordDoc* doc = page.GetDocument();
    if (!doc || !frame.HasFlag(FrameFlag::Stretched) || !frame.GetLastLine())
        return false;

    const bool wasStretched = std::exchange(g_bAutoSizeGrown, false);
    const int inset = GetFlowInsets(frame).bottom;
    const int oldDepth = GetFlowHeight(frame);
    const int depth = GetLineBottom(frame, *frame.GetLastLine()) + inset;
    if (depth == oldDepth)
        return false;

    frame.SetRect(GetFlowBand(frame, 0, depth));
    const CRect changed = GetFlowBand(frame, depth, wasStretched ? depth - inset : oldDepth).Normalized();
    InvalidatePageRect(*doc, page, changed.Inflated(kRedrawMargin, kRedrawMargin));
    RelayoutAroundResizedFrame(*doc, page, frame);
    return true;
}

bool IsContentAtTop(const CTavoWordDoc& doc, const CFrame& frame)
{
    const CLine* first = frame.GetFirstLine();
    return first && first->IsPlaced() && GetTopOffset(frame) == GetParaFormat(doc, *first).spaceBefore;
}

CLine* ReTopFrameContent(CTavoWordDoc& doc, CFrame& frame)
{
    CLine* line = frame.GetFirstLine();
    const int offset = line && line->IsPlaced() ? GetTopOffset(frame) - GetParaFormat(doc, *line).spaceBefore : 0;
    if (offset <= 0)
        return nullptr;

    for (; line && line->IsPlaced() && !line->HasFlag(LineFlag::HasAnchors); line = line->GetNext())
        line->SetY(line->GetY() - offset);

    // Lines that were placed keep their cells.
    for (bool pull = false; line; line = line->GetNext())
    {
        pull = pull || !line->IsPlaced();
        if (ReflowLines(doc, *line, {.pullCells = pull, .mayDefer = false}) == ReflowCode::Stop)
            break;
    }
    return line;
}

bool AlignFrameContentVertically(CTavoWordDoc& doc, CFrame& frame, bool moveObjects)
{
    const VerticalAlign align = frame.GetVerticalAlign();
    if (align == VerticalAlign::Top || !IsWhollyPlaced(frame))
        return false;

    const CRect insets = GetFlowInsets(frame);
    const int blockTop = insets.top + GetTopOffset(frame) - GetParaFormat(doc, *frame.GetFirstLine()).spaceBefore;
    const int blockBottom = std::max(GetLineBottom(frame, *frame.GetLastLine()), frame.GetFloatingObjectsBottom());
    const int free = GetFlowHeight(frame) - insets.top - insets.bottom - (blockBottom - blockTop);
    if (free < 0 || (free == 0 && !frame.IsTableCell()))
        return false;

    const int above = align == VerticalAlign::Center ? free / 2 : align == VerticalAlign::Bottom ? free : 0;
    return ShiftLines(doc, frame, insets.top + above - blockTop, moveObjects);
}

bool ResetFrameContentToTop(CTavoWordDoc& doc, CFrame& frame, bool moveObjects)
{
    if (!IsWhollyPlaced(frame))
        return false;
    // Where laying from the top puts the first line: below its paragraph's space before, as ReTopFrameContent leaves
    // it.
    const int spaceBefore = GetParaFormat(doc, *frame.GetFirstLine()).spaceBefore;
    return ShiftLines(doc, frame, spaceBefore - GetTopOffset(frame), moveObjects);
}
