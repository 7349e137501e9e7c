#include "layout/frames/SplitTables.h"

#include "layout/flow/LineTraits.h"
#include "layout/flow/Navigation.h"
#include "layout/frames/FrameAnchors.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"

namespace
{
// The frame of the second cell, when both anchor parts of one table.
CFrame* GetSecondPart(CTavoWordDoc& doc, const CCharCell* first, const CCharCell* second)
{
    CFrame* part = GetAnchoredFrame(doc, second);
    return IsSameSplitTable(GetAnchoredFrame(doc, first), part) ? part : nullptr;
}
} // namespace

bool IsSameSplitTable(const CFrame* a, const CFrame* b)
{
    return a && b && a->IsTable() && b->IsTable() && a->GetTableId() == b->GetTableId();
}

bool IsBetweenAnchorCells(CTavoWordDoc& doc, const CLine& line, int offset)
{
    if (line.GetCellCount() == 0)
        return false;
    const CLine* previous = offset == 0 ? line.GetPrevInFlow() : nullptr;
    const CLine* next = offset == line.GetCellCount() ? line.GetNextInFlow() : nullptr;
    return GetSecondPart(doc, previous ? previous->GetLastCell() : line.GetCellAt(offset - 1),
                         next ? next->GetFirstCell() : line.GetCellAt(offset)) != nullptr;
}

CFrame* IsSplitTableContinuation(CTavoWordDoc& doc, const CLine& previous, const CLine& line)
{
    return GetSecondPart(doc, previous.GetLastCell(), line.GetFirstCell());
}

CFrame* FindSplitTableContinuation(CTavoWordDoc& doc, CLine& line)
{
    const std::vector<int> anchors = line.CollectTableAnchors(doc);
    if (anchors.empty())
        return nullptr;
    for (size_t second = 1; second < anchors.size(); ++second)
    {
        if (CFrame* part = GetSecondPart(doc, line.GetCellAt(anchors[second - 1]), line.GetCellAt(anchors[second])))
            return part;
    }
    CLine* next = NextNonEmptyLine(line);
    CFrame* part = next ? next->FindTableAnchor(doc) : nullptr;
    return IsSameSplitTable(GetAnchoredFrame(doc, line.GetCellAt(anchors.back())), part) ? part : nullptr;
}

CLine* SkipSplitTableAnchorsBack(CTavoWordDoc& doc, CLine& line)
{
    CLine* first = &line;
    while (first->GetPrevInFlow() && IsSplitTableContinuation(doc, *first->GetPrevInFlow(), *first))
        first = first->GetPrevInFlow();
    return first;
}

CLine* SkipFlaggedLines(CTavoWordDoc& doc, CLine& line)
{
    CLine* last = &line;
    while (FindSplitTableContinuation(doc, *last) && NextNonEmptyLine(*last))
        last = NextNonEmptyLine(*last);
    return last;
}

std::optional<CTextPos> FindFirstSplitTableAnchor(CTavoWordDoc& doc, const CFrame& frame, int tableId)
{
    std::optional<CTextPos> anchor = frame.IsInline() && tableId >= 0 ? LocateAnchor(doc, frame) : std::nullopt;
    if (!anchor || !anchor->GetFrame() || !anchor->GetFrame()->IsBody())
        return anchor;
    for (;;)
    {
        const CFrame* before = GetAnchoredFrame(doc, StepBackOneCell(*anchor, false));
        if (!before || !before->IsTable() || before->GetTableId() != tableId)
            return anchor;
        StepBackOneCell(*anchor, true);
    }
}

const CCharCell* StepBackOneCell(CTextPos& pos, bool move)
{
    if (!pos.IsValid())
        return nullptr;
    CLine* line = pos.offset > 0 ? pos.line : pos.line->GetPrevInFlow();
    if (!line || line->GetCellCount() == 0)
        return nullptr;
    const CTextPos before(line, (pos.offset > 0 ? pos.offset : line->GetCellCount()) - 1);
    if (move)
        pos = before;
    return before.GetCell();
}
