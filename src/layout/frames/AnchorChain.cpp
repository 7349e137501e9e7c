// From an object outwards to the text that holds it.

#include "layout/frames/FrameAnchors.h"

#include "layout/flow/LineTraits.h"
#include "model/frame/Frame.h"
#include "model/text/Line.h"
#include "tables/TableCell.h"

std::optional<CTextPos> LocateAnchor(CTavoWordDoc& doc, const CFrame& frame)
{
    CLine* known = frame.GetAnchorLine();
    if (known && known->GetPage() && GetAnchoredFrame(doc, known->GetCellAt(frame.GetAnchorIndex())) == &frame)
        return CTextPos(known, frame.GetAnchorIndex());

    const std::optional<CTextPos> onPage =
        frame.GetPage() ? FindAnchorCellOfFrame(doc, *frame.GetPage(), frame.GetId()) : std::nullopt;
    return onPage ? onPage : FindFrameAnchor(doc, frame.GetId());
}

bool UpdateFrameAnchor(CTavoWordDoc& doc, CFrame& frame)
{
    const std::optional<CTextPos> anchor = frame.IsInline() ? LocateAnchor(doc, frame) : std::nullopt;
    if (anchor)
        frame.SetAnchor(anchor->line, anchor->offset);
    return anchor.has_value();
}

std::optional<BodyAnchor> GetBodyAnchor(const CFrame& frame)
{
    const CFrame* inner = &frame;
    for (int depth = 0; inner && depth < kMaxFrameNesting; ++depth)
    {
        const CFrame* anchored = inner->GetTableCell() ? inner->GetTableCell()->GetTableFrame() : inner;
        CLine* line = anchored ? anchored->GetAnchorLine() : nullptr;
        CFrame* holder = line ? line->GetFrame() : nullptr;
        if (holder && holder->IsBody())
            return BodyAnchor{holder, CTextPos(line, anchored->GetAnchorIndex())};
        inner = holder;
    }
    return std::nullopt;
}
